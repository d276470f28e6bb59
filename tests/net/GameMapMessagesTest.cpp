#include "NetFixture.h"

#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Game.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "world/Automap.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::uint16_t PLAIN = 100;
const std::uint16_t OTHER = 101;
const std::uint16_t GROUND = 110;
const std::uint32_t PLAYER = 0x10000001;
const std::int32_t FLOOR_TILES = Map::COLUMNS * Map::ROWS;
// Client version 900: a stack position on 0x6A, no tile environment word, no tile refresh.
const std::uint32_t VERSION = 900;

void appendPosition(Bytes& bytes, const Position& position)
{
	appendU16(bytes, position.x);
	appendU16(bytes, position.y);
	bytes.push_back(position.z);
}

// A new creature record (kind 0x61) at client version 900.
Bytes creatureRecord(std::uint32_t id)
{
	Bytes bytes;
	appendU16(bytes, 0x61);
	appendU32(bytes, 0);
	appendU32(bytes, id);
	addString(bytes, "Knight");
	for(int field : {100, 2, 30, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 220, 0, 0, 0, 0, 0})
		bytes.push_back(std::uint8_t(field));
	return bytes;
}

Bytes itemRecord(std::uint16_t id)
{
	Bytes bytes;
	appendU16(bytes, id);
	return bytes;
}

// A description of an area of the given number of tiles, in the order the client reads them; the
// tiles not listed are empty and written as runs of skipped tiles, which run on across floors.
Bytes description(std::int32_t tiles, const std::map<std::int32_t, Bytes>& things)
{
	Bytes bytes;
	std::int32_t index = 0;
	while(index < tiles)
	{
		auto found = things.find(index);
		if(found != things.end())
			bytes.insert(bytes.end(), found->second.begin(), found->second.end());
		++index;
		auto next = things.lower_bound(index);
		std::int32_t gap = (next == things.end() ? tiles : next->first) - index;
		std::int32_t skip = std::min(gap, 255);
		appendU16(bytes, std::uint16_t(0xFF00 + skip));
		index += skip;
		gap -= skip;
		// A longer run goes on with empty tiles that are read, each followed by its own run.
		while(gap > 0)
		{
			skip = std::min(gap - 1, 255);
			appendU16(bytes, std::uint16_t(0xFF00 + skip));
			index += 1 + skip;
			gap -= 1 + skip;
		}
	}
	return bytes;
}

Bytes message(std::uint8_t opcode, const Bytes& body)
{
	Bytes bytes = {opcode};
	bytes.insert(bytes.end(), body.begin(), body.end());
	return bytes;
}

Bytes mapDescription(const Position& centre, std::int32_t floors, const std::map<std::int32_t, Bytes>& things)
{
	Bytes body;
	appendPosition(body, centre);
	Bytes area = description(floors * FLOOR_TILES, things);
	body.insert(body.end(), area.begin(), area.end());
	return message(0x64, body);
}

// Index of a tile in the area order: floor by floor, column by column, row by row.
std::int32_t areaIndex(std::int32_t floor, std::int32_t column, std::int32_t row)
{
	return floor * FLOOR_TILES + column * Map::ROWS + row;
}

std::uint16_t topItemId(const Position& position)
{
	const Tile* tile = g_map.getTile(position);
	if(!tile || tile->getThingCount() == 0)
		return 0;
	const Item* item = tile->getThing(tile->getThingCount() - 1)->getItem();
	return item ? item->getId() : 0;
}

std::int32_t tilesHolding(const Creature* creature)
{
	std::int32_t count = 0;
	for(std::uint8_t z = 0; z < Map::FLOORS; ++z)
		for(std::int32_t dy = -20; dy <= 20; ++dy)
			for(std::int32_t dx = -20; dx <= 20; ++dx)
			{
				const Position& centre = g_map.getCenterPosition();
				const Tile* tile = g_map.getTile(Position(std::uint16_t(centre.x + dx), std::uint16_t(centre.y + dy), z));
				if(tile)
					count += std::int32_t(std::count(tile->getCreatures().begin(), tile->getCreatures().end(), creature));
			}
	return count;
}

bool logged(const LogCapture& log, const std::string& text)
{
	for(const std::string& line : log.getLines())
		if(line.find(text) != std::string::npos)
			return true;
	return false;
}

class GameMapMessages : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.clear();
		items.resize(GROUND + 1);
		for(std::uint16_t id = 0; id < items.size(); ++id)
		{
			items[id].m_id = id;
			items[id].m_category = THING_CATEGORY_ITEM;
		}
		items[GROUND].m_flags = ThingFlag::Ground;
		g_game.setPlayerId(PLAYER);
	}

	void TearDown() override
	{
		g_map.reset();
		g_map.shiftTiles(8);
		g_thingTypes.m_types[THING_CATEGORY_ITEM].clear();
		g_game.setPlayerId(0);
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
	}

	// The map around the centre on floor 7 with the player on the centre's tile and an item under it.
	void enterAt(const Position& centre)
	{
		Bytes standing = itemRecord(PLAIN);
		Bytes player = creatureRecord(PLAYER);
		standing.insert(standing.end(), player.begin(), player.end());
		parseAndCheckAlignment(VERSION, mapDescription(centre, 8, {{areaIndex(0, 8, 6), standing}}));
	}

	std::uint32_t m_savedVersion = 772;
};
}

TEST_F(GameMapMessages, MapDescriptionReadsTheVisibleFloorsAndRunsSkipsOn)
{
	struct Case
	{
		std::uint8_t m_z;
		std::vector<std::uint8_t> m_floors;
	};
	// Floor 7 and above show 7 down to 0; below ground two floors up and down, at most 15.
	const Case cases[] = {
		{7, {7, 6, 5, 4, 3, 2, 1, 0}},
		{10, {8, 9, 10, 11, 12}},
		{14, {12, 13, 14, 15}},
	};
	const Position centre(100, 200, 7);
	for(const Case& test : cases)
	{
		SCOPED_TRACE(int(test.m_z));
		// One item on the last tile of each floor: the empty run before it crosses the floor above.
		std::map<std::int32_t, Bytes> things;
		for(std::size_t floor = 0; floor < test.m_floors.size(); ++floor)
			things[areaIndex(std::int32_t(floor), Map::COLUMNS - 1, Map::ROWS - 1)] = itemRecord(PLAIN);
		const Position at(centre.x, centre.y, test.m_z);
		parseAndCheckAlignment(VERSION, mapDescription(at, std::int32_t(test.m_floors.size()), things));
		EXPECT_EQ(g_map.getCenterPosition(), at);
		for(std::uint8_t floor : test.m_floors)
		{
			const std::int32_t offset = std::int32_t(test.m_z) - floor;
			const Position last(std::uint16_t(at.x - 8 + offset + 17), std::uint16_t(at.y - 6 + offset + 13), floor);
			const Position first(std::uint16_t(at.x - 8 + offset), std::uint16_t(at.y - 6 + offset), floor);
			EXPECT_EQ(topItemId(last), PLAIN) << int(floor);
			// The area's very first tile is read (empty); every later first tile lies in a run.
			if(floor != test.m_floors.front())
				EXPECT_EQ(g_map.getTile(first), nullptr) << int(floor);
		}
	}
}

TEST_F(GameMapMessages, ThePlayerStandsOnOneTileAcrossDescriptions)
{
	const Position centre(100, 200, 7);
	enterAt(centre);
	Creature* player = g_map.getCreatureById(PLAYER);
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->getPosition(), centre);
	EXPECT_EQ(tilesHolding(player), 1);

	// The same creature described again on another tile leaves the first one.
	Bytes update;
	const Position east(101, 200, 7);
	appendPosition(update, east);
	Bytes known;
	appendU16(known, 0x62);
	appendU32(known, PLAYER);
	for(int field : {100, 1, 30, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 220, 0, 0, 0, 0})
		known.push_back(std::uint8_t(field));
	update.insert(update.end(), known.begin(), known.end());
	appendU16(update, 0xFF00);
	parseAndCheckAlignment(VERSION, message(0x69, update));
	EXPECT_EQ(player->getPosition(), east);
	EXPECT_EQ(tilesHolding(player), 1);
}

TEST_F(GameMapMessages, SlicesScrollAndReadTheStripThatCameIntoView)
{
	struct Case
	{
		std::uint8_t m_opcode;
		std::int32_t m_stepX, m_stepY;
		// The first tile of the strip relative to the new centre, and the strip's length.
		std::int32_t m_left, m_top, m_tiles;
	};
	const Case cases[] = {
		{0x65, 0, -1, -8, -6, Map::COLUMNS},
		{0x66, 1, 0, 9, -6, Map::ROWS},
		{0x67, 0, 1, -8, 7, Map::COLUMNS},
		{0x68, -1, 0, -8, -6, Map::ROWS},
	};
	const Position start(100, 200, 7);
	for(const Case& test : cases)
	{
		SCOPED_TRACE(int(test.m_opcode));
		enterAt(start);
		// The strip's first tile on floor 7 holds an item; every other tile of the 8 floors is empty.
		parseAndCheckAlignment(VERSION, message(test.m_opcode, description(8 * test.m_tiles, {{0, itemRecord(OTHER)}})));
		const Position centre(std::uint16_t(start.x + test.m_stepX), std::uint16_t(start.y + test.m_stepY), 7);
		EXPECT_EQ(g_map.getCenterPosition(), centre);
		EXPECT_EQ(topItemId(Position(std::uint16_t(centre.x + test.m_left), std::uint16_t(centre.y + test.m_top), 7)),
			OTHER);
		// The tiles already known moved with the window.
		EXPECT_NE(g_map.getTile(start), nullptr);
		EXPECT_EQ(g_map.getCreatureById(PLAYER)->getPosition(), start);
	}
}

TEST_F(GameMapMessages, ThingsAreAddedTransformedRemovedAndMoved)
{
	const Position centre(100, 200, 7);
	enterAt(centre);
	const Position north(100, 199, 7);
	Bytes tile;
	appendPosition(tile, north);
	appendU16(tile, 0xFF00);
	parseAndCheckAlignment(VERSION, message(0x69, tile));
	ASSERT_NE(g_map.getTile(north), nullptr);

	// Add at the end of the stack, then transform the item at stack position 0.
	Bytes add;
	appendPosition(add, north);
	add.push_back(255);
	Bytes item = itemRecord(PLAIN);
	add.insert(add.end(), item.begin(), item.end());
	parseAndCheckAlignment(VERSION, message(0x6A, add));
	EXPECT_EQ(topItemId(north), PLAIN);
	Bytes transform;
	appendPosition(transform, north);
	transform.push_back(0);
	Bytes other = itemRecord(OTHER);
	transform.insert(transform.end(), other.begin(), other.end());
	parseAndCheckAlignment(VERSION, message(0x6B, transform));
	EXPECT_EQ(topItemId(north), OTHER);
	EXPECT_EQ(g_map.getTile(north)->getThingCount(), 1u);

	// The player moves north by id and back by stack position; it is on one tile all along.
	Creature* player = g_map.getCreatureById(PLAYER);
	Bytes byId;
	appendU16(byId, 0xFFFF);
	appendU32(byId, PLAYER);
	appendPosition(byId, north);
	parseAndCheckAlignment(VERSION, message(0x6D, byId));
	EXPECT_EQ(player->getPosition(), north);
	EXPECT_EQ(tilesHolding(player), 1);
	// The move is a step: the creature turns and glides from the old square instead of jumping.
	EXPECT_TRUE(player->isWalking());
	EXPECT_EQ(player->getDirection(), DIRECTION_NORTH);
	EXPECT_EQ(player->getWalkOffsetY(false), 32);
	Bytes byStack;
	appendPosition(byStack, north);
	// Creatures come before the common items in the stack.
	byStack.push_back(0);
	appendPosition(byStack, centre);
	parseAndCheckAlignment(VERSION, message(0x6D, byStack));
	EXPECT_EQ(player->getPosition(), centre);
	EXPECT_EQ(tilesHolding(player), 1);

	// Removing the creature by id takes it off its tile but keeps it known; an item is deleted.
	Bytes removeCreature;
	appendU16(removeCreature, 0xFFFF);
	appendU32(removeCreature, PLAYER);
	parseAndCheckAlignment(VERSION, message(0x6C, removeCreature));
	EXPECT_EQ(g_map.getCreatureById(PLAYER), player);
	EXPECT_EQ(tilesHolding(player), 0);
	Bytes removeItem;
	appendPosition(removeItem, north);
	removeItem.push_back(0);
	parseAndCheckAlignment(VERSION, message(0x6C, removeItem));
	EXPECT_EQ(g_map.getTile(north)->getThingCount(), 0u);
}

// A ground goes only to stack position 0; one sent for any other position is thrown away, never
// kept by nobody (the leak checker watches), and the messages behind it are still read.
TEST_F(GameMapMessages, AGroundTheTileRefusesIsDeleted)
{
	const Position centre(100, 200, 7);
	enterAt(centre);
	Tile* tile = g_map.getTile(centre);
	ASSERT_NE(tile, nullptr);
	ASSERT_EQ(tile->getThingCount(), 2u);
	// An add (0x6A) or transform (0x6B) of an item at a stack position of the centre's square.
	auto thingAt = [&](std::uint8_t opcode, std::uint8_t stackPos, std::uint16_t id) {
		Bytes body;
		appendPosition(body, centre);
		body.push_back(stackPos);
		const Bytes item = itemRecord(id);
		body.insert(body.end(), item.begin(), item.end());
		parseAndCheckAlignment(VERSION, message(opcode, body));
	};
	for(std::uint8_t stackPos : {1, 2, 9, 200, 254})
	{
		SCOPED_TRACE(int(stackPos));
		thingAt(0x6A, stackPos, GROUND);
		EXPECT_EQ(tile->getThingCount(), 2u);
	}
	// The transform takes the old item off before the tile refuses the ground in its place.
	thingAt(0x6A, 255, PLAIN);
	ASSERT_EQ(tile->getThingCount(), 3u);
	thingAt(0x6B, 1, GROUND);
	EXPECT_EQ(tile->getThingCount(), 2u);
	EXPECT_EQ(tile->getGround(), nullptr);
}

TEST_F(GameMapMessages, ProblemsAreLoggedAndTheMessagesStayInStep)
{
	const Position centre(100, 200, 7);
	enterAt(centre);
	const Position outside(300, 300, 7);
	const Position emptyTile(100, 199, 7);
	Bytes tile;
	appendPosition(tile, emptyTile);
	appendU16(tile, 0xFF00);
	parseAndCheckAlignment(VERSION, message(0x69, tile));

	struct Case
	{
		std::uint8_t m_opcode;
		Bytes m_body;
		const char* m_line;
	};
	auto body = [](std::initializer_list<Bytes> parts) {
		Bytes bytes;
		for(const Bytes& part : parts)
			bytes.insert(bytes.end(), part.begin(), part.end());
		return bytes;
	};
	auto position = [](const Position& at) {
		Bytes bytes;
		appendPosition(bytes, at);
		return bytes;
	};
	auto byId = [](std::uint32_t id) {
		Bytes bytes;
		appendU16(bytes, 0xFFFF);
		appendU32(bytes, id);
		return bytes;
	};
	const Case cases[] = {
		{0x6A, body({position(outside), {255}, itemRecord(PLAIN)}), "[ProtocolGame::parseTileAddThing] Tile not found(X: 300, Y: 300, Z: 7)."},
		{0x6B, body({position(emptyTile), {3}, itemRecord(PLAIN)}), "[ProtocolGame::parseTileTransformThing] Thing not found(X: 100, Y: 199, Z: 7, Stack: 3)."},
		{0x6B, byId(0x40000077), "[ProtocolGame::parseTileTransformThing] Creature not found(X: 65535, Y: 0, Z: 0, ID: 1073741943)."},
		{0x6C, body({position(emptyTile), {0}}), "[ProtocolGame::parseTileRemoveThing] Thing not found(X: 100, Y: 199, Z: 7, Stack: 0)."},
		{0x6C, byId(0x40000077), "[ProtocolGame::parseTileRemoveThing] Creature not found"},
		// An unknown old tile or creature still reads the new position.
		{0x6D, body({position(outside), {1}, position(centre)}), "[ProtocolGame::parseTileMoveCreature] Old tile not found(X: 300, Y: 300, Z: 7)."},
		{0x6D, body({byId(0x40000077), position(centre)}), "[ProtocolGame::parseTileMoveCreature] Creature not found"},
		{0x6D, body({byId(PLAYER), position(outside)}), "[ProtocolGame::parseTileMoveCreature] New tile not found(X: 300, Y: 300, Z: 7)."},
		{0x6D, body({position(centre), {1}, position(emptyTile)}), "[ProtocolGame::parseTileMoveCreature] Thing is not a valid creature(X: 100, Y: 200, Z: 7, Stack: 1)."},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_line);
		LogCapture log;
		parseAndCheckAlignment(VERSION, message(test.m_opcode, test.m_body));
		EXPECT_TRUE(logged(log, test.m_line));
	}
	EXPECT_EQ(tilesHolding(g_map.getCreatureById(PLAYER)), 1);

	// A tile without an end marker stops after 256 entries.
	Bytes endless;
	appendPosition(endless, emptyTile);
	for(int entry = 0; entry < 256; ++entry)
		appendU16(endless, PLAIN);
	{
		LogCapture log;
		parseAndCheckAlignment(VERSION, message(0x69, endless));
		EXPECT_TRUE(logged(log, "[ProtocolGame::setTileDescription] Too many things(X: 100, Y: 199, Z: 7, Stack: 11)."));
	}
	EXPECT_LE(g_map.getTile(emptyTile)->getThingCount(), 10u);
}

TEST_F(GameMapMessages, FloorChangesReadTheFloorsThatComeIntoView)
{
	struct Case
	{
		std::uint8_t m_opcode;
		std::uint8_t m_from;
		std::int32_t m_floorsRead;
		std::int32_t m_step;
	};
	const Case cases[] = {
		{0xBE, 8, 6, 1},
		{0xBE, 10, 1, 1},
		{0xBE, 5, 0, 1},
		{0xBF, 7, 3, -1},
		{0xBF, 9, 1, -1},
		{0xBF, 13, 0, -1},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(int(test.m_opcode));
		SCOPED_TRACE(int(test.m_from));
		g_map.shiftTiles(8);
		g_map.setCenterPosition(Position(100, 200, test.m_from));
		const Bytes floors = test.m_floorsRead ? description(test.m_floorsRead * FLOOR_TILES, {}) : Bytes();
		parseAndCheckAlignment(VERSION, message(test.m_opcode, floors));
		const std::int32_t dz = test.m_opcode == 0xBE ? -1 : 1;
		EXPECT_EQ(g_map.getCenterPosition(), Position(std::uint16_t(100 + test.m_step), std::uint16_t(200 + test.m_step),
												 std::uint8_t(test.m_from + dz)));
	}

	// At the edge floors nothing changes and an error is logged.
	for(auto [opcode, floor] : {std::pair<std::uint8_t, std::uint8_t>{0xBE, 0}, {0xBF, 15}})
	{
		LogCapture log;
		g_map.setCenterPosition(Position(100, 200, floor));
		parseAndCheckAlignment(VERSION, message(opcode, {}));
		EXPECT_EQ(g_map.getCenterPosition(), Position(100, 200, floor));
		EXPECT_FALSE(log.getLines().empty());
	}
}

// The squares the server describes on the player's floor land in the explored map, with the colour
// and walking cost of what lies there; the minimap follows the player.
TEST_F(GameMapMessages, ExploredSquaresLandInTheAutomap)
{
	TempFolder folder;
	const std::string savedFolder = g_automapFolder;
	g_automapFolder = folder.path();
	g_automap.clear();
	PlayerFileWrites::writeAll();
	const std::uint16_t MARKED = OTHER + 1;
	auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
	items.resize(MARKED + 1);
	items[MARKED].m_id = MARKED;
	items[MARKED].m_category = THING_CATEGORY_ITEM;
	items[PLAIN].m_flags |= ThingFlag::Ground;
	items[PLAIN].m_groundSpeed = 150;
	items[PLAIN].m_minimapColor = 24;
	items[OTHER].m_minimapColor = 180;
	items[MARKED].m_minimapColor = 210;
	auto square = [](const Position& at) { return std::make_pair(g_automap.getColor(at), g_automap.getSpeed(at)); };
	using Square = std::pair<std::uint8_t, std::uint8_t>;

	const Position centre(100, 200, 7);
	const Position ground(94, 197, 7);
	const Position emptied(95, 197, 7);
	const Position above(95, 196, 6);
	// Squares explored before: the description says one is empty now; the floor above is not the
	// player's and keeps what it had.
	g_automap.setTile(emptied.x, emptied.y, emptied.z, 99, 99);
	g_automap.setTile(above.x, above.y, above.z, 99, 99);
	parseAndCheckAlignment(VERSION, mapDescription(centre, 8, {{areaIndex(0, 2, 3), itemRecord(PLAIN)},
																	 {areaIndex(1, 2, 3), itemRecord(PLAIN)}}));
	EXPECT_EQ(g_automap.getPlayerPosition(), centre);
	EXPECT_EQ(g_automap.getCenterPosition(), centre);
	EXPECT_EQ(square(ground), Square(24, 150));
	EXPECT_EQ(square(emptied), Square(0, 0));
	EXPECT_EQ(square(above), Square(99, 99));

	// Items added, transformed and removed repaint the square; the topmost coloured item wins.
	Bytes add;
	appendPosition(add, ground);
	add.push_back(255);
	Bytes other = itemRecord(OTHER);
	add.insert(add.end(), other.begin(), other.end());
	parseAndCheckAlignment(VERSION, message(0x6A, add));
	EXPECT_EQ(square(ground), Square(180, 150));
	Bytes transform;
	appendPosition(transform, ground);
	transform.push_back(1);
	Bytes marked = itemRecord(MARKED);
	transform.insert(transform.end(), marked.begin(), marked.end());
	parseAndCheckAlignment(VERSION, message(0x6B, transform));
	EXPECT_EQ(square(ground), Square(210, 150));
	Bytes remove;
	appendPosition(remove, ground);
	remove.push_back(1);
	parseAndCheckAlignment(VERSION, message(0x6C, remove));
	EXPECT_EQ(square(ground), Square(24, 150));

	// A single tile update, and the strip a step brings into view.
	const Position updated(100, 199, 7);
	Bytes tile;
	appendPosition(tile, updated);
	Bytes groundThenOther = itemRecord(PLAIN);
	groundThenOther.insert(groundThenOther.end(), other.begin(), other.end());
	tile.insert(tile.end(), groundThenOther.begin(), groundThenOther.end());
	appendU16(tile, 0xFF00);
	parseAndCheckAlignment(VERSION, message(0x69, tile));
	EXPECT_EQ(square(updated), Square(180, 150));
	parseAndCheckAlignment(VERSION, message(0x66, description(8 * Map::ROWS, {{0, itemRecord(PLAIN)}})));
	EXPECT_EQ(square(Position(110, 194, 7)), Square(24, 150));
	EXPECT_EQ(g_automap.getPlayerPosition(), Position(101, 200, 7));

	// Going up a floor moves the minimap with the player.
	parseAndCheckAlignment(VERSION, message(0xBE, {}));
	EXPECT_EQ(g_automap.getPlayerPosition(), Position(102, 201, 6));
	EXPECT_EQ(g_automap.getCenterPosition(), Position(102, 201, 6));

	g_automap.clear();

	PlayerFileWrites::writeAll();
	g_automapFolder = savedFolder;
}

// A packet of map descriptions, each centred in another automap area, records only the first so many
// areas; the rest of the packet is still read in step, and the next packet records again.
TEST_F(GameMapMessages, OnePacketReachesOnlySoManyAutomapAreas)
{
	TempFolder folder;
	const std::string savedFolder = g_automapFolder;
	g_automapFolder = folder.path();
	g_automap.clear();
	PlayerFileWrites::writeAll();
	const std::uint32_t areas = Automap::NEW_AREAS_PER_PACKET + 4;
	auto centreOf = [](std::uint32_t area) { return Position(std::uint16_t(area * 256 + 128), 128, 7); };
	Bytes packet;
	for(std::uint32_t area = 0; area < areas; ++area)
	{
		const Bytes description = mapDescription(centreOf(area), 8, {});
		packet.insert(packet.end(), description.begin(), description.end());
	}
	LogCapture log;
	parseAndCheckAlignment(VERSION, packet);
	EXPECT_EQ(g_map.getCenterPosition(), centreOf(areas - 1));
	for(std::uint32_t area = 0; area < areas; ++area)
	{
		SCOPED_TRACE(area);
		// Described squares without a tile are explored and not walkable; unexplored ones cost 250.
		EXPECT_EQ(g_automap.getSpeed(centreOf(area)), area < Automap::NEW_AREAS_PER_PACKET ? 0 : 250);
	}
	EXPECT_TRUE(logged(log, "[Automap]"));

	parseAndCheckAlignment(VERSION, mapDescription(centreOf(areas), 8, {}));
	EXPECT_EQ(g_automap.getSpeed(centreOf(areas)), 0);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automapFolder = savedFolder;
}
