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

bool isIpv6Character(unsigned char c)
{
	return std::isxdigit(c) || c == ':' || c == '.';
}
}

bool isPlainHost(const std::string& host)
{
	if(host.empty() || host.size() > 253)
		return false;
	if(host.front() == '[')
	{
		if(host.size() < 4 || host.back() != ']')
			return false;
		for(std::size_t i = 1; i + 1 < host.size(); ++i)
		{
			if(!isIpv6Character(static_cast<unsigned char>(host[i])))
				return false;
		}
		return true;
	}
	if(host.front() == '-' || host.front() == '.')
		return false;
	for(char c : host)
	{
		if(!isHostNameCharacter(static_cast<unsigned char>(c)))
			return false;
	}
	return true;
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
	if(host.size() < 2 || host.front() != '[' || host.back() != ']')
		return false;
	return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}
