#include "foundation/HostName.h"

#include <gtest/gtest.h>

// This machine is what the client can tell without a resolver: anything else counts as another
// machine, in the safe direction.
TEST(HostName, ThisMachineIsTheLoopbackByAddressOrLocalhost)
{
	const std::pair<std::string, bool> cases[] = {
		{"127.0.0.1", true},
		{"127.255.255.254", true},
		{"localhost", true},
		{"LocalHost", true},
		{"[::1]", true},
		{"::1", true},
		{"[0:0:0:0:0:0:0:1]", true},
		{"0:0::1", true},
		{"192.0.2.1", false},
		{"128.0.0.1", false},
		{"0.0.0.0", false},
		{"::", false},
		{"[::ffff:127.0.0.1]", false},
		{"::ffff:127.0.0.1", false},
		{"[::2]", false},
		{"2001:db8::1", false},
		{"[::1", false},
		{"::1]", false},
		{"[::1]:7171", false},
		{std::string("::1\0", 4), false},
		{"127.1", false},
		{"0177.0.0.1", false},
		{"127.0.0.1.", false},
		{"localhost.", false},
		{"localhost.example.test", false},
		{"127.example.test", false},
		{std::string("localhost\0.example.test", 22), false},
		{std::string("127.0.0.1\0", 10), false},
		{"", false},
	};
	for(const auto& [host, local] : cases)
		EXPECT_EQ(isThisMachine(host), local) << host;
}

// What every connection hands the network library: an IPv6 address as a URL writes it, in brackets,
// whether it came with them or without; any other host as it came; nothing for a host that could
// change the URL's meaning or is no address.
TEST(HostName, AUrlWritesAnIpv6AddressInBracketsAndRefusesWhatIsNoHost)
{
	const std::pair<std::string, std::string> cases[] = {
		{"login.example.test", "login.example.test"},
		{"localhost", "localhost"},
		{"127.0.0.1", "127.0.0.1"},
		{"::1", "[::1]"},
		{"[::1]", "[::1]"},
		{"2001:db8::7", "[2001:db8::7]"},
		{"[2001:DB8:0:0:0:0:0:7]", "[2001:DB8:0:0:0:0:0:7]"},
		{"::ffff:192.0.2.1", "[::ffff:192.0.2.1]"},
		{"[::1", ""},
		{"::1]", ""},
		{"[[::1]]", ""},
		{"[]", ""},
		{"[::1]:7171", ""},
		{"127.0.0.1:7171", ""},
		{"[127.0.0.1]", ""},
		{"[localhost]", ""},
		{"1:2", ""},
		{":::1", ""},
		{"fe80::1%eth0", ""},
		{"[fe80::1%25eth0]", ""},
		{"user@::1", ""},
		{"::1/path", ""},
		{" ::1", ""},
		{"", ""},
	};
	for(const auto& [host, inUrl] : cases)
	{
		EXPECT_EQ(urlHost(host), inUrl) << host;
		EXPECT_EQ(isPlainHost(host), !inUrl.empty()) << host;
	}
}

// A host and its port as a URL's authority writes them (RFC 3986): an IPv6 address takes brackets
// to carry a port, and without them its colons are all the address's.
TEST(HostName, AnAddressPartsIntoItsHostAndPortOnlyWhereAPortCanBeToldApart)
{
	struct Case
	{
		const char* m_address;
		bool m_parts;
		const char* m_host;
		const char* m_port;
	};
	const Case cases[] = {
		{"login.example.test", true, "login.example.test", ""},
		{"login.example.test:7171", true, "login.example.test", "7171"},
		{"192.0.2.1:7171", true, "192.0.2.1", "7171"},
		{"2001:db8::1", true, "2001:db8::1", ""},
		{"2001:db8::1:7171", true, "2001:db8::1:7171", ""},
		{"[2001:db8::1]", true, "[2001:db8::1]", ""},
		{"[2001:db8::1]:7171", true, "[2001:db8::1]", "7171"},
		{"[2001:db8::1]:", false, "", ""},
		{"login.example.test:", false, "", ""},
		{"[2001:db8::1", false, "", ""},
		{"[2001:db8::1]7171", false, "", ""},
		{"[2001:db8::1]]:7171", false, "", ""},
	};
	for(const Case& test : cases)
	{
		std::string host;
		std::string port;
		EXPECT_EQ(splitHostAndPort(test.m_address, host, port), test.m_parts) << test.m_address;
		if(test.m_parts)
			EXPECT_EQ(std::make_pair(host, port), std::make_pair(std::string(test.m_host), std::string(test.m_port)))
				<< test.m_address;
	}
}
