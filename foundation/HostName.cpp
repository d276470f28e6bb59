#include "foundation/HostName.h"

#include <arpa/inet.h>
#include <cctype>
#include <strings.h>

namespace
{
bool isHostNameCharacter(unsigned char c)
{
	return std::isalnum(c) || c == '-' || c == '.' || c == '_';
}

// The address of an IPv6 host given with brackets or without; false for any other host. The text
// between the brackets must be the whole address: no zone, no port.
bool readIpv6(const std::string& host, in6_addr& address)
{
	const bool bracketed = host.size() >= 2 && host.front() == '[' && host.back() == ']';
	const std::string text = bracketed ? host.substr(1, host.size() - 2) : host;
	// inet_pton would stop at a NUL and judge only what comes before it.
	return text.find('\0') == std::string::npos && inet_pton(AF_INET6, text.c_str(), &address) == 1;
}
}

bool isIpv6Address(const std::string& host)
{
	in6_addr address;
	return readIpv6(host, address);
}

bool splitHostAndPort(std::string_view address, std::string& host, std::string& port)
{
	size_t hostEnd = address.size();
	if(!address.empty() && address.front() == '[')
	{
		const size_t close = address.find(']');
		if(close == std::string_view::npos || (close + 1 < address.size() && address[close + 1] != ':'))
			return false;
		hostEnd = close + 1;
	}
	else if(const size_t colon = address.find(':'); colon != std::string_view::npos && colon == address.rfind(':'))
		hostEnd = colon;
	if(hostEnd + 1 == address.size())
		return false;
	host = std::string(address.substr(0, hostEnd));
	port = hostEnd < address.size() ? std::string(address.substr(hostEnd + 1)) : std::string();
	return true;
}

bool isPlainHost(const std::string& host)
{
	if(host.empty() || host.size() > 253)
		return false;
	if(isIpv6Address(host))
		return true;
	if(host.front() == '-' || host.front() == '.')
		return false;
	for(char c : host)
	{
		if(!isHostNameCharacter(static_cast<unsigned char>(c)))
			return false;
	}
	return true;
}

std::string urlHost(const std::string& host)
{
	if(!isPlainHost(host))
		return std::string();
	// Of the plain hosts only an IPv6 address holds a colon.
	if(host.front() != '[' && host.find(':') != std::string::npos)
		return "[" + host + "]";
	return host;
}

bool isThisMachine(const std::string& host)
{
	// The C functions below would stop at a NUL and judge only what comes before it.
	if(host.find('\0') != std::string::npos)
		return false;
	if(strcasecmp(host.c_str(), "localhost") == 0)
		return true;
	// inet_pton takes only four decimal parts without leading zeros, unlike the resolver, which
	// also reads "127.1" or octal parts.
	in_addr v4;
	if(inet_pton(AF_INET, host.c_str(), &v4) == 1)
		return (ntohl(v4.s_addr) >> 24) == 127;
	in6_addr v6;
	return readIpv6(host, v6) && IN6_IS_ADDR_LOOPBACK(&v6);
}
