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
