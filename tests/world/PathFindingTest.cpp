#include "AutomapFixture.h"

#include "world/Automap.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>
#include <vector>

namespace
{
enum : std::uint16_t
{
	GROUND = 100,
	WALL = 101,
	BUSH = 102,
};

const Position CENTRE{100, 100, 7};
// The automap's colour of squares a path only enters as its goal.
const std::uint8_t AVOIDED = 210;

using Path = std::vector<Direction>;

// Every square of the map window's floor 7 has walkable ground of speed 100.
class PathFindingTest : public AutomapTest
{
protected:
	void SetUp() override
	{
		AutomapTest::SetUp();
		ThingType ground = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 10);
		ground.m_groundSpeed = 100;
		registerType(0, GROUND, ground);
		registerType(0, WALL, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::NotWalkable, 11));
		registerType(0, BUSH, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::NotPathable, 12));
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(CENTRE);
		for(std::uint16_t x = 92; x <= 109; ++x)
			for(std::uint16_t y = 94; y <= 107; ++y)
				put(Position(x, y, 7), GROUND);
	}

	void TearDown() override
	{
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(Position());
		AutomapTest::TearDown();
	}

	static void put(const Position& position, std::uint16_t id)
	{
		g_map.getOrCreateTile(position)->addThing(createItem(position, id, 1, -1), false, false);
	}

	// A creature others may walk through, so that only the path finder keeps off its square.
	Creature* addCreature(const Position& position, std::uint32_t id)
	{
		auto* creature = new Creature();
		creature->setId(id);
		creature->setUnpassable(false);
		creature->setPosition(position);
		g_map.addCreature(id, creature);
		g_map.getTile(position)->addThing(creature, false, false);
		return creature;
	}

	// The squares a path steps on, first step first.
	static std::vector<Position> squaresOf(const Position& start, const Path& path)
	{
		std::vector<Position> squares;
		Position square = start;
		for(auto step = path.rbegin(); step != path.rend(); ++step)
			squares.push_back(square = square.translated(*step));
		return squares;
	}

	static bool steps(const Position& start, const Path& path, const Position& square)
	{
		std::vector<Position> squares = squaresOf(start, path);
		return std::find(squares.begin(), squares.end(), square) != squares.end();
	}
};
}

TEST_F(PathFindingTest, RefusesWithoutSearching)
{
	put(CENTRE, WALL);
	const struct
	{
		Position start, goal;
		Kvt::PathFindResult result;
	} cases[] = {
		{CENTRE, {200, 72, 7}, Kvt::PATH_OUT_OF_RANGE},
		{CENTRE, {0, 128, 7}, Kvt::PATH_OUT_OF_RANGE},
		{CENTRE, {300, 100, 8}, Kvt::PATH_OUT_OF_RANGE},
		{CENTRE, {101, 100, 8}, Kvt::PATH_GO_DOWNSTAIRS},
		{CENTRE, {101, 100, 6}, Kvt::PATH_GO_UPSTAIRS},
		{CENTRE, CENTRE, Kvt::PATH_SAME_POSITION},
		// The centre is the one square the map knows for certain; here it cannot be entered.
		{{102, 100, 7}, CENTRE, Kvt::PATH_NO_WAY},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.goal.x << "," << c.goal.y << "," << int(c.goal.z));
		auto found = g_map.findPathKvt(c.start, c.goal);
		EXPECT_EQ(found.second, c.result);
		EXPECT_TRUE(found.first.empty());
	}
}

TEST_F(PathFindingTest, ListsTheStepsLastStepFirst)
{
	auto east = g_map.findPathKvt(CENTRE, Position(103, 100, 7));
	EXPECT_EQ(east.second, Kvt::PATH_FOUND);
	EXPECT_EQ(east.first, Path({DIRECTION_EAST, DIRECTION_EAST, DIRECTION_EAST}));

	put(Position(101, 100, 7), WALL);
	auto around = g_map.findPathKvt(CENTRE, Position(101, 99, 7));
	EXPECT_EQ(around.second, Kvt::PATH_FOUND);
	EXPECT_EQ(around.first, Path({DIRECTION_EAST, DIRECTION_NORTH}));
	EXPECT_EQ(CENTRE.translatedByPath(std::vector<std::uint8_t>(around.first.begin(), around.first.end())),
		Position(101, 99, 7));
}

TEST_F(PathFindingTest, TheGoalMayHoldWhatTheWayMustAvoid)
{
	const Position goal(102, 100, 7);
	const Position between(101, 100, 7);
	const struct
	{
		const char* what;
		bool creature;
		Position at;
		std::size_t steps;
	} cases[] = {
		{"creature on the goal", true, goal, 2},
		{"creature on the way", true, between, 4},
		{"unpathable thing on the goal", false, goal, 2},
		{"unpathable thing on the way", false, between, 4},
	};
	std::uint32_t id = 1;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Creature* creature = c.creature ? addCreature(c.at, id) : nullptr;
		Item* bush = c.creature ? nullptr : createItem(c.at, BUSH, 1, -1);
		if(bush)
			g_map.getTile(c.at)->addThing(bush, false, false);
		auto found = g_map.findPathKvt(CENTRE, goal);
		EXPECT_EQ(found.second, Kvt::PATH_FOUND);
		EXPECT_EQ(found.first.size(), c.steps);
		EXPECT_EQ(squaresOf(CENTRE, found.first).back(), goal);
		EXPECT_FALSE(steps(CENTRE, Path(found.first.begin() + 1, found.first.end()), c.at));
		if(creature)
		{
			g_map.getTile(c.at)->removeThing(creature, false);
			g_map.removeCreature(id++);
		}
		else
			g_map.getTile(c.at)->removeThing(bush, false);
	}
}

TEST_F(PathFindingTest, BeyondTheMapWindowTheAutomapDecides)
{
	// A walled field far from the window; the corridor runs from the start three squares east to
	// the goal, and a detour leaves it southwards.
	const Position start(200, 200, 7);
	const Position goal(204, 200, 7);
	const Position middle(202, 200, 7);
	const struct
	{
		const char* what;
		std::uint8_t middleColor, middleSpeed, goalColor;
		std::uint8_t corridorSpeed;
		std::int32_t detourDepth;
		Kvt::PathFindResult result;
		std::size_t steps;
	} cases[] = {
		{"open corridor", 0, 100, 0, 100, 0, Kvt::PATH_FOUND, 4},
		{"avoided colour on the way", AVOIDED, 100, 0, 100, 2, Kvt::PATH_FOUND, 8},
		{"avoided colour on the way, no detour", AVOIDED, 100, 0, 100, 0, Kvt::PATH_NO_WAY, 0},
		{"avoided colour on the goal", 0, 100, AVOIDED, 100, 0, Kvt::PATH_FOUND, 4},
		{"walking cost 0 on the way", 0, 0, 0, 100, 0, Kvt::PATH_NO_WAY, 0},
		// Three unexplored squares cost 7.5: a detour of eight steps is cheaper, one of ten is not.
		{"unexplored corridor, short detour", 0, 250, 0, 250, 2, Kvt::PATH_FOUND, 8},
		{"unexplored corridor, long detour", 0, 250, 0, 250, 3, Kvt::PATH_FOUND, 4},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		paint(190, 190, 215, 215, 7, 0, 0);
		paint(201, 200, 203, 200, 7, 0, c.corridorSpeed);
		g_automap.setTile(start.x, start.y, 7, 0, 100);
		g_automap.setTile(goal.x, goal.y, 7, c.goalColor, 100);
		g_automap.setTile(middle.x, middle.y, 7, c.middleColor, c.middleSpeed);
		if(c.detourDepth > 0)
		{
			std::uint16_t bottom = std::uint16_t(200 + c.detourDepth);
			paint(200, 201, 200, bottom, 7, 0, 100);
			paint(200, bottom, 204, bottom, 7, 0, 100);
			paint(204, 201, 204, bottom, 7, 0, 100);
		}
		auto found = g_map.findPathKvt(start, goal);
		EXPECT_EQ(found.second, c.result);
		EXPECT_EQ(found.first.size(), c.steps);
		if(!found.first.empty())
			EXPECT_EQ(squaresOf(start, found.first).back(), goal);
	}
}

TEST_F(PathFindingTest, GivesUpAfterTenThousandSquares)
{
	// The goal is walled in; around it lies unexplored land, where every square may be walked.
	const Position start(1000, 1000, 7);
	const Position goal(1040, 1000, 7);
	paint(1039, 999, 1041, 1001, 7, 0, 0);
	g_automap.setTile(goal.x, goal.y, 7, 0, 100);
	auto found = g_map.findPathKvt(start, goal);
	EXPECT_EQ(found.second, Kvt::PATH_NO_WAY);
	EXPECT_TRUE(found.first.empty());

	// Opened on the far side, it is found.
	g_automap.setTile(1041, 1000, 7, 0, 100);
	found = g_map.findPathKvt(start, goal);
	EXPECT_EQ(found.second, Kvt::PATH_FOUND);
	EXPECT_EQ(squaresOf(start, found.first).back(), goal);
}

TEST_F(PathFindingTest, FollowsAWayFarFromTheStart)
{
	// A loop of corridors reaching 140 squares east and 130 west of the start: the goal two rows
	// below lies behind the loop's far end, and squares 256 apart are both visited.
	const Position start(1000, 1000, 7);
	const Position goal(1000, 1002, 7);
	paint(860, 995, 1150, 1005, 7, 0, 0);
	paint(870, 1000, 1140, 1000, 7, 0, 100);
	paint(1140, 1000, 1140, 1002, 7, 0, 100);
	paint(1000, 1002, 1140, 1002, 7, 0, 100);
	auto found = g_map.findPathKvt(start, goal);
	EXPECT_EQ(found.second, Kvt::PATH_FOUND);
	EXPECT_EQ(found.first.size(), 140u + 2u + 140u);
	EXPECT_EQ(squaresOf(start, found.first).back(), goal);
}
