#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/CatalogueItems.h"
#include "support/GameWire.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Broken server messages found by fuzzing the receive path.

namespace
{
std::uint32_t thingsOnFloor(std::uint8_t z)
{
	const Position& centre = g_map.getCenterPosition();
	std::uint32_t things = 0;
	for(std::int32_t column = 0; column < Map::COLUMNS; ++column)
		for(std::int32_t row = 0; row < Map::ROWS; ++row)
			if(const Tile* tile = g_map.getTile(Position(std::uint16_t(centre.x - 8 + column),
				   std::uint16_t(centre.y - 6 + row), z)))
				things += tile->getThingCount();
	return things;
}
}

// A map description whose last byte starts no thing: before, every tile of the window read 256 made-up
// items from the missing bytes, which took seconds.
TEST(ReceiveRobustness, AMapCutInsideAThingIdLeavesTheWindowEmpty)
{
	const std::uint32_t savedVersion = g_clientVersion;
	installCatalogueItemTypes();
	g_clientVersion = 860;
	g_game.setupFeatures(860, 860);
	const std::vector<std::uint8_t> bytes = {0x64, 100, 0, 100, 0, 7, 0x00};
	auto message = std::make_unique<NetworkMessage>();
	std::copy(bytes.begin(), bytes.end(), message->getBuffer());
	message->setLength(std::uint32_t(bytes.size()));
	ProtocolGame protocol;
	protocol.parseMessage(*message);
	EXPECT_EQ(thingsOnFloor(7), 0u);
	EXPECT_EQ(thingsOnFloor(0), 0u);

	g_map.reset();
	g_map.shiftTiles(8);
	g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}

// Each challenge sent the login again, with a new encryption key the server never learns: a packet
// of challenges cost an RSA block each (seconds), and one more broke the session. Only the first is
// answered.
TEST(ReceiveRobustness, OnlyTheFirstChallengeIsAnswered)
{
	const std::uint32_t savedVersion = g_clientVersion;
	// No encryption yet, so the scripted server reads what is sent.
	g_clientVersion = 760;
	g_game.setupFeatures(760, 760);
	GameWire wire;
	ASSERT_TRUE(wire.isOpen());
	const std::vector<std::uint8_t> bytes = {0x1F, 1, 2, 3, 4, 5, 0x1F, 6, 7, 8, 9, 10, 0x1F, 1, 1, 1, 1, 1};
	auto message = std::make_unique<NetworkMessage>();
	std::copy(bytes.begin(), bytes.end(), message->getBuffer());
	message->setLength(std::uint32_t(bytes.size()));
	ProtocolGame* protocol = g_connection->getProtocol()->getProtocolGame();
	while(!message->eof())
		protocol->parseMessage(*message);
	const auto sent = wire.takeSent();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].at(0), 0x0A);
	wire.close();
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}

// A missile between squares 65535 apart: the square of the distance overflowed a 32-bit integer.
TEST(ReceiveRobustness, AMissileAcrossTheWholeWorldFlies)
{
	const std::uint32_t savedVersion = g_clientVersion;
	g_clientVersion = 1098;
	g_game.setupFeatures(1098, 1098);
	const std::vector<std::uint8_t> bytes = {0x85, 0, 0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 7, 1};
	auto message = std::make_unique<NetworkMessage>();
	std::copy(bytes.begin(), bytes.end(), message->getBuffer());
	message->setLength(std::uint32_t(bytes.size()));
	ProtocolGame protocol;
	protocol.parseMessage(*message);
	EXPECT_TRUE(message->eof());
	g_map.reset();
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}
