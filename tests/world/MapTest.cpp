#include "WorldFixture.h"

#include "engine/Globals.h"
#include "foundation/MessageBox.h"
#include "game/Channel.h"
#include "game/Chat.h"
#include "gui/GUI_Console.h"
#include "support/LogCapture.h"
#include "support/MapTestAccess.h"
#include "ui/panels/BattleList.h"
#include "world/Creature.h"
#include "world/DistanceEffect.h"
#include "world/Effect.h"
#include "world/Item.h"
#include "world/KnownCreatures.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <map>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_boxes;

void captureBox(const char*, const char* message)
{
	g_boxes.push_back(message);
}

enum : std::uint16_t
{
	GROUND = 100,
	RAISED_GROUND = 101,
	RAISED_TOP = 102,
	COMMON = 103,
	ROOF = 104,
	TOP3 = 105,
};

class MapTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		m_savedSink = setErrorMessageSink(captureBox);
		g_boxes.clear();
		registerType(0, GROUND, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 10));
		ThingType raised = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground | ThingFlag::Elevation, 11);
		raised.m_elevation = 16;
		registerType(0, RAISED_GROUND, raised);
		ThingType raisedTop = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::TopOrder1 | ThingFlag::Elevation, 12);
		raisedTop.m_elevation = 16;
		registerType(0, RAISED_TOP, raisedTop);
		registerType(0, COMMON, makeType(1, 1, 1, 1, 1, 1, 1, 0, 13));
		registerType(0, ROOF, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground | ThingFlag::FullGround, 14));
		registerType(0, TOP3, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::TopOrder3, 15));
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(CENTRE);
		g_map.markFloorsDirty();
	}

	void TearDown() override
	{
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(Position());
		setErrorMessageSink(m_savedSink);
		WorldTest::TearDown();
	}

	Tile* put(const Position& position, std::uint16_t id)
	{
		Tile* tile = g_map.getOrCreateTile(position);
		tile->addThing(createItem(position, id, 1, -1), false, false);
		return tile;
	}
	Creature* addPlayer()
	{
		auto* player = new Creature();
		player->setId(1);
		g_map.addCreature(1, player);
		g_map.setLocalPlayer(player);
		g_map.getOrCreateTile(CENTRE)->addThing(player, false, false);
		return player;
	}

	const Position CENTRE{100, 100, 7};
	ErrorMessageSink m_savedSink = nullptr;
};
using Sprites = std::vector<std::vector<std::int64_t>>;
}

TEST_F(MapTest, PositionsHaveTheirSlotsAroundTheCentre)
{
	const struct
	{
		Position position;
		bool inside;
	} cases[] = {
		{{92, 94, 7}, true},
		{{109, 107, 7}, true},
		{{91, 100, 7}, false},
		{{110, 100, 7}, false},
		{{93, 95, 6}, true},
		{{92, 94, 6}, false},
		{{100, 100, 16}, false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << int(c.position.z));
		EXPECT_EQ(g_map.getOrCreateTile(c.position) != nullptr, c.inside);
		EXPECT_EQ(g_map.getTile(c.position) != nullptr, c.inside);
	}
	// A map description stores squares with the offset of the centre it is about to use.
	Tile* below = g_map.resetOrCreateTile(Position(92, 94, 8), -1);
	ASSERT_NE(below, nullptr);
	EXPECT_EQ(g_map.getTile(Position(92, 94, 8)), below);
	EXPECT_TRUE(g_boxes.empty());
	// Outside the window: a log line each time, and the player told in the game once per game
	// session, without a system box, which would stop every frame until it is closed.
	g_chat.resetChannels();
	const auto serverLog = [] {
		std::vector<std::string> texts;
		for(const ConsoleMessage& line : g_chat.findChannel(CHANNEL_SERVER_LOG)->m_console->getMessages())
			texts.push_back(line.m_text);
		return texts;
	};
	const std::string told = "The server sent a map square outside the view (110, 100, 7); details are in the "
							 "diagnostics console.";
	LogCapture log;
	EXPECT_EQ(g_map.resetOrCreateTile(Position(110, 100, 7), 0), nullptr);
	EXPECT_EQ(serverLog(), std::vector<std::string>{told});
	EXPECT_EQ(g_map.resetOrCreateTile(Position(100, 108, 7), 0), nullptr);
	EXPECT_EQ(serverLog(), std::vector<std::string>{told});
	ASSERT_EQ(log.getLines().size(), 2u);
	EXPECT_EQ(log.getLines()[0], "Tile Pos: 110, 100, 7\nPlayer Pos: 100, 100, 7\nRows: 18, 6\nOffset: 0");
	EXPECT_EQ(log.getLines()[1], "Tile Pos: 100, 108, 7\nPlayer Pos: 100, 100, 7\nRows: 8, 14\nOffset: 0");
	g_map.reset();
	EXPECT_EQ(g_map.resetOrCreateTile(Position(110, 100, 7), 0), nullptr);
	EXPECT_EQ(serverLog(), std::vector<std::string>(2, told));
	EXPECT_TRUE(g_boxes.empty());
	g_map.deleteTile(Position(92, 94, 8), -1);
	EXPECT_EQ(g_map.getTile(Position(92, 94, 8)), nullptr);
}

// A run of empty squares down a column deletes the tiles of the squares that lie in the window, with
// the floor offset a description uses; squares past the world's bottom edge are not in it.
TEST_F(MapTest, ARunOfEmptySquaresDeletesTheTilesInTheWindow)
{
	const struct
	{
		Position centre;
		Position first;
		std::int32_t offset;
		std::int32_t count;
		std::uint16_t firstDeleted, lastDeleted;
	} cases[] = {
		{{100, 100, 7}, {95, 90, 7}, 0, 8, 94, 97},
		{{100, 100, 7}, {95, 104, 7}, 0, 10, 104, 107},
		{{100, 100, 7}, {95, 96, 7}, 0, 1, 96, 96},
		{{100, 100, 7}, {95, 96, 6}, 1, 3, 96, 98},
		{{100, 100, 7}, {95, 96, 8}, -1, 30, 96, 106},
		{{100, 65530, 7}, {95, 65533, 7}, 0, 5, 65533, 65535},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.first.y << "," << int(c.first.z));
		g_map.shiftTiles(8);
		g_map.setCenterPosition(c.centre);
		// Every square of the column in the window holds a tile.
		const std::int32_t top = std::int32_t(c.centre.y) - 6 + c.offset;
		std::vector<Position> squares;
		for(std::int32_t row = 0; row < Map::ROWS && top + row <= 65535; ++row)
		{
			squares.emplace_back(c.first.x, std::uint16_t(top + row), c.first.z);
			ASSERT_NE(g_map.resetOrCreateTile(squares.back(), c.offset), nullptr);
		}
		g_map.deleteTiles(c.first, c.offset, c.count);
		for(const Position& square : squares)
		{
			const bool deleted = square.y >= c.firstDeleted && square.y <= c.lastDeleted;
			EXPECT_EQ(g_map.getTile(square) == nullptr, deleted) << square.y;
		}
	}
	// Outside the window's columns or floors nothing happens.
	g_map.deleteTiles(Position(91, 100, 7), 0, 14);
	g_map.deleteTiles(Position(95, 100, 16), 0, 14);
}

TEST_F(MapTest, ShiftingMovesEveryFloorOneSquare)
{
	Tile* fifth = put(Position(97, 100, 7), COMMON);
	put(Position(92, 100, 7), COMMON);
	Tile* upper = put(Position(98, 101, 6), COMMON);
	g_map.shiftTiles(1);
	g_map.setCenterPosition(Position(101, 100, 7));
	EXPECT_EQ(g_map.getTile(Position(97, 100, 7)), fifth);
	EXPECT_EQ(g_map.getTile(Position(98, 101, 6)), upper);
	EXPECT_EQ(g_map.getTile(Position(92, 100, 7)), nullptr);
	for(std::uint8_t direction : {std::uint8_t(3), std::uint8_t(0), std::uint8_t(2)})
		g_map.shiftTiles(direction);
	g_map.setCenterPosition(CENTRE);
	EXPECT_EQ(g_map.getTile(Position(97, 100, 7)), fifth);
	g_map.addDistanceEffect(createDistanceEffect(CENTRE, Position(101, 100, 7), 0, 1), 7);
	g_map.addDistanceEffect(createDistanceEffect(CENTRE, Position(101, 100, 7), 0, 1), 16);
	EXPECT_EQ(g_missileCount, 1);
	g_map.shiftTiles(8);
	EXPECT_EQ(g_map.getTile(Position(97, 100, 7)), nullptr);
	EXPECT_EQ(g_missileCount, 0);
}

TEST_F(MapTest, ALongWalkKeepsEveryTileAtItsSquareAndDropsWhatLeavesTheWindow)
{
	// Runs of steps longer than the window each way, then turns at every step. A tile is put on
	// every empty square of three floors before each run and looked for at each step: a square that
	// stayed in the window keeps its tile, one that left it lost it for good.
	const std::uint8_t floors[] = {5, 6, 7};
	const struct
	{
		std::uint8_t m_direction;
		std::int32_t m_steps;
	} runs[] = {{0, 20}, {1, 23}, {2, 31}, {3, 40}, {0, 3}, {1, 1}, {2, 1}, {3, 2}, {2, 15}, {1, 19}};
	const std::int32_t stepX[] = {0, 1, 0, -1};
	const std::int32_t stepY[] = {-1, 0, 1, 0};
	Position centre = CENTRE;
	// The squares of the window around the centre, by the floor's shift of one square per level up.
	auto window = [&centre](std::uint8_t floor) {
		std::vector<Position> squares;
		const std::int32_t shift = std::int32_t(centre.z) - floor;
		for(std::int32_t row = 0; row < Map::ROWS; ++row)
			for(std::int32_t column = 0; column < Map::COLUMNS; ++column)
				squares.emplace_back(std::uint16_t(centre.x - 8 + shift + column),
					std::uint16_t(centre.y - 6 + shift + row), floor);
		return squares;
	};
	auto key = [](const Position& square) {
		return std::uint64_t(square.z) << 32 | std::uint64_t(square.y) << 16 | square.x;
	};
	std::map<std::uint64_t, Tile*> placed;
	for(const auto& run : runs)
	{
		for(std::uint8_t floor : floors)
			for(const Position& square : window(floor))
				if(!g_map.getTile(square))
					placed[key(square)] = g_map.getOrCreateTile(square);
		for(std::int32_t step = 0; step < run.m_steps; ++step)
		{
			SCOPED_TRACE(testing::Message() << int(run.m_direction) << " step " << step);
			g_map.shiftTiles(run.m_direction);
			centre = centre.translatedBy(stepX[run.m_direction], stepY[run.m_direction], 0);
			g_map.setCenterPosition(centre);
			std::map<std::uint64_t, Tile*> kept;
			for(std::uint8_t floor : floors)
				for(const Position& square : window(floor))
				{
					auto found = placed.find(key(square));
					Tile* expected = found == placed.end() ? nullptr : found->second;
					ASSERT_EQ(g_map.getTile(square), expected) << square.x << "," << square.y << "," << int(floor);
					if(expected)
						kept.emplace(key(square), expected);
				}
			std::size_t tiles = 0;
			MapTestAccess::forEachTile(g_map, [&tiles](const Tile&) { ++tiles; });
			ASSERT_EQ(tiles, kept.size());
			placed.swap(kept);
		}
	}
}

TEST_F(MapTest, ATileLeftOnAFloorIsStillDeletedAfterItsNeighboursWent)
{
	// Deleting an empty square must not make the tile's column look empty, nor must scrolling.
	const Position first(96, 100, 7), second(97, 100, 7);
	put(first, COMMON);
	put(second, COMMON);
	ASSERT_NE(g_map.resetOrCreateTile(first, 0), nullptr);
	g_map.deleteTile(Position(97, 101, 7), 0);
	g_map.deleteTile(first, 0);
	// The tile goes one column west in the window and back.
	g_map.shiftTiles(1);
	g_map.shiftTiles(3);
	ASSERT_NE(g_map.getTile(second), nullptr);
	g_map.deleteTiles(Position(97, 94, 7), 0, 14);
	EXPECT_EQ(g_map.getTile(second), nullptr);
	put(second, COMMON);
	g_map.shiftTiles(8);
	EXPECT_EQ(g_map.getTile(second), nullptr);
}

TEST_F(MapTest, CreaturesLeaveTheirTilesWhenTheyGo)
{
	Tile* tile = put(CENTRE, GROUND);
	auto* first = new Creature();
	first->setId(7);
	g_map.addCreature(7, first);
	tile->addThing(first, false, false);
	Tile* next = g_map.getOrCreateTile(Position(101, 100, 7));
	first->setDrawTile(next);
	g_map.setLocalPlayer(first);
	// A second creature under the same id replaces the first, which goes from every tile.
	auto* second = new Creature();
	second->setId(7);
	g_map.addCreature(7, second);
	EXPECT_EQ(g_map.getCreatureById(7), second);
	EXPECT_EQ(g_map.getLocalPlayer(), nullptr);
	EXPECT_EQ(tile->getThingCount(), 1u);
	EXPECT_TRUE(next->getSteppingCreatures().empty());
	// The battle list follows the registry: the first left it, the second joined.
	EXPECT_TRUE(isBattleListed(*second));
	// The same object under its own id again changes nothing.
	g_map.addCreature(7, second);
	EXPECT_EQ(g_map.getCreatureById(7), second);
	EXPECT_TRUE(isBattleListed(*second));
	g_map.reset();
	EXPECT_EQ(g_map.getCreatureById(7), nullptr);
	g_map.removeCreature(7);
}

// A server that sends new creatures without end and never takes one back: past the most the map
// knows, the oldest are forgotten, with their places in the battle list, but never the local player
// or a creature standing in the window; it is told once.
TEST_F(MapTest, PastTheMostKnownCreaturesTheOldestNotInViewAreForgotten)
{
	LogCapture log;
	auto add = [](std::uint32_t id, const Position& position) {
		auto* creature = new Creature();
		creature->setId(id);
		creature->setPosition(position);
		g_map.addCreature(id, creature);
		return creature;
	};
	// The first three: the player far off, one in view, one far off.
	g_map.setLocalPlayer(add(1, Position(5000, 5000, 7)));
	g_map.getOrCreateTile(CENTRE)->addThing(add(2, CENTRE), false, false);
	add(3, Position(5000, 5000, 7));
	const std::uint32_t most = std::uint32_t(KnownCreatures::MAX_KNOWN_CREATURES);
	for(std::uint32_t id = 4; id <= most; ++id)
		add(id, Position(std::uint16_t(1000 + id % 1000), 1000, 7));
	EXPECT_TRUE(log.getLines().empty());
	for(std::uint32_t id = most + 1; id <= most + 10; ++id)
		add(id, Position(1000, 1000, 7));
	for(std::uint32_t id : {1u, 2u, 13u, most, most + 10})
		EXPECT_NE(g_map.getCreatureById(id), nullptr) << id;
	for(std::uint32_t id = 3; id <= 12; ++id)
		EXPECT_EQ(g_map.getCreatureById(id), nullptr) << id;
	EXPECT_TRUE(isBattleListed(*g_map.getCreatureById(13)));
	EXPECT_EQ(log.getLines().size(), 1u);
	// One forgotten may come again, in place of the next oldest.
	add(3, Position(1000, 1000, 7));
	EXPECT_NE(g_map.getCreatureById(3), nullptr);
	EXPECT_EQ(g_map.getCreatureById(13), nullptr);
	EXPECT_NE(g_map.getCreatureById(14), nullptr);
}

TEST_F(MapTest, SweepsRemoveFinishedEffectsAndArrivedMissilesOncePerTick)
{
	registerType(2, 1, makeType(1, 1, 1, 1, 1, 1, 2, 0));
	registerType(3, 1, makeType(1, 1, 1, 3, 3, 1, 1, 0));
	g_tickStamp = 1000;
	Tile* tile = put(CENTRE, GROUND);
	tile->addEffect(createEffect(CENTRE, 0, 1));
	// An effect whose tile is gone is deleted directly.
	Effect* orphan = createEffect(CENTRE, 0, 1);
	g_map.addDistanceEffect(createDistanceEffect(CENTRE, Position(102, 100, 7), 0, 1), 7);
	g_map.addDistanceEffect(createDistanceEffect(CENTRE, Position(102, 100, 7), 1000, 1), 7);
	g_tickStamp = 1250;
	Effect::updateAllPhases();
	g_map.removeFinishedEffects();
	g_map.removeFinishedDistanceEffects();
	EXPECT_TRUE(tile->getEffects().empty());
	EXPECT_EQ(g_effectCount, 0);
	EXPECT_EQ(g_map.getDistanceEffects(7).size(), 1u);
	(void)orphan;
	g_map.removeMagicEffect(CENTRE, 1);
	EXPECT_TRUE(g_map.getDistanceEffects(7).empty());
}

TEST_F(MapTest, RoofsAboveThePlayerLimitTheDrawnFloors)
{
	addPlayer();
	put(CENTRE, GROUND);
	g_map.computeDrawnFloors();
	EXPECT_EQ(g_map.getFirstDrawnFloor(), 7);
	EXPECT_EQ(g_map.getLastDrawnFloor(), 0);
	// A roof drawn over the player's own square.
	put(Position(101, 101, 6), ROOF);
	g_map.computeDrawnFloors();
	EXPECT_EQ(g_map.getLastDrawnFloor(), 7);
	// Underground: two floors below and above, never floor 7.
	g_map.setCenterPosition(Position(100, 100, 10));
	g_map.computeDrawnFloors();
	EXPECT_EQ(g_map.getFirstDrawnFloor(), 12);
	EXPECT_EQ(g_map.getLastDrawnFloor(), 8);
	g_map.setCenterPosition(Position(100, 100, 14));
	g_map.computeDrawnFloors();
	EXPECT_EQ(g_map.getFirstDrawnFloor(), 15);
	g_map.setCenterPosition(CENTRE);
}

TEST_F(MapTest, TilesLiftWhatLiesOnElevatedThings)
{
	addPlayer();
	put(CENTRE, RAISED_GROUND);
	Tile* tile = g_map.getTile(CENTRE);
	tile->addThing(createItem(CENTRE, RAISED_TOP, 1, -1), false, false);
	tile->addThing(createItem(CENTRE, COMMON, 1, -1), false, false);
	tile->addThing(createItem(CENTRE, TOP3, 1, -1), false, false);
	m_surface->m_calls.clear();
	g_map.drawGameView();
	// The centre's square is column 8, row 6: (224, 160) in the game view.
	EXPECT_EQ(takeSprites(), (Sprites{{11, 224, 160}, {12, 208, 144}, {13, 200, 136}, {15, 224, 160}}));
	EXPECT_EQ(tile->getElevation(), 24);
	// Without the base cell an unraised square leaves its ground out but draws the rest.
	Tile plain(Position(101, 100, 7));
	plain.addThing(createItem(plain.getPosition(), GROUND, 1, -1), false, false);
	plain.addThing(createItem(plain.getPosition(), TOP3, 1, -1), false, false);
	plain.draw(64, 64, false);
	EXPECT_EQ(takeSprites(), Sprites{});
	EXPECT_EQ(m_surface->operations(), std::vector<std::string>{});
	// A game view without a local player draws nothing at all.
	g_map.reset();
	g_map.drawGameView();
	EXPECT_TRUE(m_surface->m_calls.empty());
}

TEST_F(MapTest, OverlaysNameTheCreaturesInRangeAndEndWithTheBattleList)
{
	Creature* player = addPlayer();
	player->setName("Hero");
	const struct
	{
		std::uint32_t id;
		Position position;
		std::uint8_t health;
	} others[] = {
		{2, {101, 100, 7}, 50},  // column 9: named
		{3, {109, 100, 7}, 50},  // column 17: outside the named columns
		{4, {99, 100, 7}, 0},    // no health: nothing drawn, but counted as drawn
	};
	for(const auto& other : others)
	{
		auto* creature = new Creature();
		creature->setId(other.id);
		creature->setName("Rat");
		creature->setHealthPercent(other.health);
		g_map.addCreature(other.id, creature);
		g_map.getOrCreateTile(other.position)->addThing(creature, false, false);
	}
	m_surface->m_calls.clear();
	g_map.computeDrawnFloors();
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	// The battle list's pass took the drawn creatures in and cleared their marks for the next frame.
	EXPECT_TRUE(g_map.getCreatureById(2)->isInBattleList());
	EXPECT_FALSE(g_map.getCreatureById(3)->isInBattleList());
	EXPECT_TRUE(g_map.getCreatureById(4)->isInBattleList());
	EXPECT_FALSE(g_map.getCreatureById(2)->isDrawnThisFrame());
	// Health bars: black 28 x 4 with the coloured part inside, for the player and creature 2.
	std::vector<std::vector<std::int64_t>> blackBars;
	for(const SurfaceCall& call : m_surface->callsTo("fillRect"))
		if(call.arguments[2] == 28)
			blackBars.push_back({call.arguments[0], call.arguments[1]});
	// The player's square is column 8: its middle is 16 + 32 * 7 = 240, its top 32 * 5 = 160.
	EXPECT_EQ(blackBars, (std::vector<std::vector<std::int64_t>>{{226, 156}, {258, 156}}));
	EXPECT_EQ(m_surface->operations().back(), "drawLightMap");
}
