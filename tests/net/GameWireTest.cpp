#include "engine/Globals.h"
#include "net/Connection.h"
#include "net/ProtocolLogin.h"
#include "support/GameWire.h"

#include <gtest/gtest.h>
#include <new>

// Code under test that replaces the connection (a login after a death, say) frees the wire's one;
// a build without the address sanitizer may hand the new connection the same address. The wire
// must not take that one for its own and send its marker through a login protocol.
TEST(GameWire, ANewConnectionAtTheFreedAddressIsNotTheWires)
{
	GameWire wire;
	ASSERT_TRUE(wire.isOpen());
	Connection* place = g_connection;
	place->~Connection();
	g_connection = new(place) Connection("127.0.0.1", 1, "", "", new ProtocolLogin());
	EXPECT_TRUE(wire.takeSent().empty());
	wire.close();
	EXPECT_EQ(g_connection, place);
	Connection::destroy(g_connection);
	g_connection = nullptr;
}
