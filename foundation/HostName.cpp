#include "foundation/HostName.h"

#include <cctype>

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
