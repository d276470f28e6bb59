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
		{"[0:0:0:0:0:0:0:1]", true},
		{"192.0.2.1", false},
		{"128.0.0.1", false},
		{"0.0.0.0", false},
		{"::1", false},
		{"[::ffff:127.0.0.1]", false},
		{"[::2]", false},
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
