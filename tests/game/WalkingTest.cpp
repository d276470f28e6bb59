#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/StraightPath.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using Sent = std::vector<std::string>;
const Position START(100, 100, 7);
const std::uint16_t GROUND_ID = 100;

// The local player on ground around START, in the game over a captured connection, with paths
// drawn straight (x first, then y).
class Walking : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedVersion = g_clientVersion;
		m_savedChaseMode = g_engine.getChaseMode();
		m_savedAutoChaseOff = g_engine.getAutoChaseOff();
		g_engine.setChaseMode(0);
		g_engine.setAutoChaseOff(false);
		g_clientVersion = 1098;
		g_tickStamp = 50000;
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(START);
		g_game = Game();
		g_game.setPathFinder(straightPath);
		std::vector<ThingType>& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
		items.resize(GROUND_ID + 1);
		items[GROUND_ID] = ThingType();
		items[GROUND_ID].m_id = GROUND_ID;
		items[GROUND_ID].m_category = THING_CATEGORY_ITEM;
		items[GROUND_ID].m_flags = ThingFlag::Ground;
		for(std::int32_t dy = -2; dy <= 2; ++dy)
			for(std::int32_t dx = -2; dx <= 2; ++dx)
				if(dx != -2) // nothing to walk on west of the player's column -1
					layGround(Position(std::uint16_t(START.x + dx), std::uint16_t(START.y + dy), START.z));
		m_player = new Creature();
		m_player->setId(0x10000001);
		m_player->setIsLocalPlayer(true);
		g_map.addCreature(m_player->getId(), m_player);
		g_map.getTile(START)->addThing(m_player, false, false);
		g_map.setLocalPlayer(m_player);
		ASSERT_TRUE(m_wire.isOpen());
		EngineTestAccess::setInGame(g_engine, true);
		takeShown();
	}
	void TearDown() override
	{
		EngineTestAccess::setInGame(g_engine, false);
		m_wire.close();
		g_engine.setChaseMode(m_savedChaseMode);
		g_engine.setAutoChaseOff(m_savedAutoChaseOff);
		g_map.shiftTiles(8);
		g_map.reset();
		g_thingTypes.unload();
		g_game = Game();
		g_clientVersion = m_savedVersion;
	}

	static void layGround(const Position& position)
	{
		g_map.getOrCreateTile(position)->addThing(createItem(position, GROUND_ID, 1, -1), false, false);
	}
	// A click on the game view in this frame.
	static void clickTo(const Position& destination)
	{
		g_engine.setWalkRequestTime(g_tickStamp);
		g_game.autoWalk(destination);
	}
	// The server moves the player one square, as its move message does.
	void serverMoves(const Position& to)
	{
		const Position from = m_player->getPosition();
		m_player->walk(from, to, g_map.getTile(from), g_map.getOrCreateTile(to), false);
	}
	// Moves the player straight to a square, as a server does over many steps, without telling the
	// session of any step.
	void placePlayer(const Position& at)
	{
		g_map.getTile(m_player->getPosition())->removeThing(m_player, false);
		g_map.getOrCreateTile(at)->addThing(m_player, false, false);
	}
	// The failure text on the screen; a mark replaces it as it is read, so that each look sees only
	// what was shown since the last.
	static std::string takeShown()
	{
		const std::string text = g_map.getScreenText(0).getLastText();
		g_game.showTextMessage(MessageMode::Failure, "-");
		return text;
	}

	GameWire m_wire;
	Creature* m_player = nullptr;
	std::uint32_t m_savedVersion = 772;
	std::uint8_t m_savedChaseMode = 0;
	bool m_savedAutoChaseOff = false;
};

Position east(std::int32_t squares)
{
	return Position(std::uint16_t(START.x + squares), START.y, START.z);
}
} // namespace

TEST_F(Walking, AKeyStepIsShownAtOnceAndTheServerConfirmsIt)
{
	g_game.walkInDirection(DIRECTION_NORTH);
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 65"});
	EXPECT_TRUE(m_player->isPreWalking());
	EXPECT_EQ(m_player->getPosition(), START);
	serverMoves(START.translated(DIRECTION_NORTH));
	EXPECT_FALSE(m_player->isPreWalking());
	EXPECT_EQ(m_player->getPosition(), START.translated(DIRECTION_NORTH));
}

TEST_F(Walking, KeysPressedDuringAStepActWhenItEnds)
{
	// The same key again steps once more; a released key does not.
	g_game.walkInDirection(DIRECTION_EAST);
	g_game.walkInDirection(DIRECTION_EAST);
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 66"});
	m_player->stopWalk();
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 66"});
	g_game.walkInDirection(DIRECTION_EAST);
	g_game.releaseWalkKey();
	m_player->stopWalk();
	EXPECT_EQ(m_wire.takeSentText(), Sent{});
	// Another direction is taken without pressing it again.
	g_game.walkInDirection(DIRECTION_SOUTH);
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 67"});
	g_game.walkInDirection(DIRECTION_NORTH);
	g_game.releaseWalkKey();
	m_player->stopWalk();
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 65"});
}

TEST_F(Walking, ASquareWithoutGroundIsNotPossible)
{
	placePlayer(Position(START.x - 1, START.y, START.z));
	g_game.walkInDirection(DIRECTION_WEST);
	EXPECT_EQ(m_wire.takeSentText(), Sent{});
	EXPECT_FALSE(m_player->isWalking());
	EXPECT_EQ(takeShown(), "Sorry, not possible.");
}

TEST_F(Walking, AWalkKeyDropsTheChaseWhenThePlayerAskedForIt)
{
	g_engine.setChaseMode(1);
	g_game.setAttackTargetId(5);
	g_game.walkInDirection(DIRECTION_NORTH);
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 65"});
	m_player->stopWalk();
	g_engine.setAutoChaseOff(true);
	g_game.walkInDirection(DIRECTION_NORTH);
	EXPECT_EQ(g_engine.getChaseMode(), 0);
	EXPECT_EQ(m_wire.takeSentText(), (Sent{GameWire::describe({0xA0, g_engine.getAttackMode(), 0, g_engine.getSecureMode()}),
		"sent 65"}));
}

TEST_F(Walking, AOneSquarePathIsAKeyStepAndALongOneGoesInSegments)
{
	clickTo(east(1));
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 66"});
	EXPECT_EQ(g_game.getAutoWalkDestination().x, 0xFFFF);
	m_player->stopWalk();

	// A path of 200 steps to and fro from the start: its first 127 go out, and the first is shown
	// at once.
	g_game.setPathFinder([](const Position& from, const Position& to) {
		if(from != START)
			return straightPath(from, to);
		FoundPath found;
		for(int step = 0; step < 200; ++step)
			found.steps.push_back(step % 2 == 0 ? DIRECTION_WEST : DIRECTION_EAST);
		return found;
	});
	const Position destination(START.x + 1, START.y + 2, START.z);
	clickTo(destination);
	GameWire::Bytes toAndFro = {0x64, 127};
	for(int step = 0; step < 127; ++step)
		toAndFro.push_back(step % 2 == 0 ? 1 : 5);
	EXPECT_EQ(m_wire.takeSentText(), Sent{GameWire::describe(toAndFro)});
	EXPECT_TRUE(m_player->isPreWalking());
	EXPECT_EQ(g_game.getWalkQueue().size(), 199u);
	// The server's step of a square the client has not walked yet takes it off the queue.
	m_player->stopWalk();
	EXPECT_EQ(g_game.getWalkQueue().size(), 198u);
	g_game.onPlayerStep(DIRECTION_EAST);
	EXPECT_EQ(g_game.getWalkQueue().size(), 197u);

	// At the end of the segment, one square east, the rest is planned from there.
	placePlayer(east(1));
	m_player->stopWalk();
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 64 02 07 07"});
	EXPECT_EQ(g_game.getAutoWalkDestination(), destination);

	// A server step elsewhere ends the plan.
	g_game.onPlayerStep(DIRECTION_NORTH);
	EXPECT_TRUE(g_game.getWalkQueue().empty());
	EXPECT_EQ(g_game.getAutoWalkDestination().x, 0xFFFF);
}

TEST_F(Walking, TheOwnSquareAndClicksOfOtherFramesPlanNothing)
{
	g_engine.setWalkRequestTime(g_tickStamp - 1);
	g_game.autoWalk(east(5));
	EXPECT_EQ(g_game.getAutoWalkDestination().x, 0xFFFF);
	EXPECT_TRUE(g_game.getWayPoints().empty());

	clickTo(START);
	EXPECT_EQ(g_game.getAutoWalkDestination(), START);
	EXPECT_EQ(m_wire.takeSentText(), Sent{});
	g_game.walkNextStep();
	EXPECT_EQ(g_game.getAutoWalkDestination().x, 0xFFFF);
}

TEST_F(Walking, PathFailuresNameTheirReason)
{
	static std::uint8_t result = 0;
	g_game.setPathFinder([](const Position&, const Position&) {
		FoundPath found;
		found.result = result;
		return found;
	});
	const std::pair<std::uint8_t, const char*> cases[] = {{3, "Destination is out of range."}, {8, "Destination is out of range."},
		{4, "There is no way."}, {11, "There is no way."}, {7, "Sorry, not possible."}, {9, "First go downstairs."},
		{10, "First go upstairs."}, {1, "Cannot find path for unknown reason."}, {6, "Cannot find path for unknown reason."},
		{200, "Cannot find path for unknown reason."}};
	for(const auto& [code, text] : cases)
	{
		result = code;
		clickTo(east(code % 2 == 0 ? 3 : 4));
		EXPECT_EQ(takeShown(), text) << int(code);
		EXPECT_EQ(m_wire.takeSentText(), Sent{}) << int(code);
	}
	m_player->setSpeed(0);
	clickTo(east(5));
	EXPECT_EQ(takeShown(), "Sorry, not possible.");
}

TEST_F(Walking, ARefusedStepIsPlannedAgainAtOnceAndTenAtOneSquareEndTheWalk)
{
	for(std::int32_t dx = 3; dx <= 8; ++dx)
		layGround(east(dx));
	// A refused key step turns the player.
	g_game.onCancelWalk(DIRECTION_SOUTH);
	EXPECT_EQ(m_player->getDirection(), DIRECTION_SOUTH);
	// Two steps east go through; the server refuses the third while the client shows it.
	clickTo(east(8));
	for(std::int32_t step = 1; step <= 2; ++step)
	{
		serverMoves(east(step));
		m_player->stopWalk();
	}
	EXPECT_TRUE(m_player->isPreWalking());
	m_wire.takeSent();
	GameWire::Bytes rest = {0x64, 6};
	rest.insert(rest.end(), 6, 1);
	// Each refusal plans the walk again from the square the player stands on and shows its first
	// step; the tenth refusal in a row there ends the walk.
	for(int cancel = 0; cancel < 11; ++cancel)
	{
		SCOPED_TRACE(cancel);
		EXPECT_EQ(g_game.getAutoWalkDestination(), east(8));
		g_tickStamp += 10;
		g_game.onCancelWalk(DIRECTION_EAST);
		EXPECT_EQ(m_player->getPosition(), east(2));
		if(cancel == 10)
			break;
		EXPECT_EQ(m_wire.takeSentText(), Sent{GameWire::describe(rest)});
		EXPECT_TRUE(m_player->isPreWalking());
		EXPECT_EQ(g_game.getWalkQueue().size(), 5u);
	}
	EXPECT_EQ(g_game.getAutoWalkDestination().x, 0xFFFF);
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 69"});
}

TEST_F(Walking, ANewDestinationWithoutAWayStopsTheOldWalk)
{
	static const Position unreachable(START.x + 2, START.y + 2, START.z);
	g_game.setPathFinder([](const Position& from, const Position& to) {
		FoundPath found = straightPath(from, to);
		if(to == unreachable)
		{
			found.steps.clear();
			found.result = 4;
		}
		return found;
	});
	clickTo(east(2));
	ASSERT_TRUE(m_player->isPreWalking());
	m_wire.takeSent();
	// Clicked while the first step is shown: the walk east stops at once, and the way is looked for
	// once the step has ended.
	g_tickStamp += 10;
	clickTo(unreachable);
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 69"});
	EXPECT_TRUE(g_game.getWalkQueue().empty());
	serverMoves(east(1));
	m_player->stopWalk();
	EXPECT_EQ(takeShown(), "There is no way.");
	EXPECT_EQ(m_wire.takeSentText(), Sent{});
	EXPECT_EQ(m_player->getPosition(), east(1));
}

TEST_F(Walking, ARepeatingPatternOfDestinationsIsBlockedUntilANewOne)
{
	// Ten destinations in turn: the sixth round completes a pattern seen five times before.
	std::size_t clicks = 0;
	while(!g_game.isWayPointRepeatBlocked() && clicks < 100)
	{
		clickTo(Position(std::uint16_t(START.x + 1 + clicks % 10), START.y + 1, START.z));
		++clicks;
	}
	EXPECT_EQ(clicks, 60u);
	m_wire.takeSent();
	const Position before = g_game.getAutoWalkDestination();
	clickTo(Position(START.x + 3, START.y + 1, START.z));
	EXPECT_EQ(g_game.getAutoWalkDestination(), before);
	EXPECT_EQ(m_wire.takeSentText(), Sent{});
	clickTo(Position(START.x + 1, START.y + 2, START.z));
	EXPECT_FALSE(g_game.isWayPointRepeatBlocked());
	EXPECT_EQ(g_game.getAutoWalkDestination(), Position(START.x + 1, START.y + 2, START.z));

	// The same destination twice in a row counts once; the history keeps 1500.
	const std::size_t recorded = g_game.getWayPoints().size();
	clickTo(Position(START.x + 1, START.y + 2, START.z));
	EXPECT_EQ(g_game.getWayPoints().size(), recorded);
	for(std::uint16_t i = 0; i < 1600; ++i)
		clickTo(Position(std::uint16_t(START.x + 1 + i % 40), std::uint16_t(START.y + 3 + i / 40), START.z));
	EXPECT_EQ(g_game.getWayPoints().size(), 1500u);
}

TEST_F(Walking, TargetsAndStopsEndThePlannedWalk)
{
	Creature rat;
	rat.setId(0x40000001);
	// A follow always ends the walk to a square; an attack only while chasing.
	for(const bool chase : {false, true})
	{
		g_engine.setChaseMode(chase ? 1 : 0);
		clickTo(east(30));
		m_player->resetWalk();
		m_wire.takeSent();
		g_game.sendAttack(&rat);
		EXPECT_EQ(g_game.getAutoWalkDestination().x == 0xFFFF, chase) << chase;
		clickTo(east(40));
		m_player->resetWalk();
		m_wire.takeSent();
		g_game.sendFollow(&rat);
		EXPECT_EQ(g_game.getAutoWalkDestination().x, 0xFFFF) << chase;
		EXPECT_EQ(m_wire.takeSentText(), (Sent{"sent 69", "sent a1 00 00 00 00", "sent a2 01 00 00 40"})) << chase;
	}
	// Stopping everything: the walk, then the targets with one stop message.
	clickTo(east(30));
	m_player->resetWalk();
	m_wire.takeSent();
	g_game.setAttackTargetId(5);
	g_game.stopCurrentAction();
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
	EXPECT_EQ(m_wire.takeSentText(), (Sent{"sent 69", "sent be"}));
	g_game.stopCurrentAction();
	EXPECT_EQ(m_wire.takeSentText(), Sent{});
}

TEST_F(Walking, ThePlayersMapFindsTheWayByDefault)
{
	g_game.setPathFinder(findMapPath);
	const Position destination(START.x + 2, START.y + 2, START.z);
	clickTo(destination);
	const std::vector<GameWire::Bytes> sent = m_wire.takeSent();
	ASSERT_EQ(sent.size(), 1u);
	ASSERT_EQ(sent[0].size(), 6u);
	EXPECT_EQ(sent[0][0], 0x64);
	EXPECT_EQ(sent[0][1], 4);
	// The steps lead to the square clicked: east is 1, south 7.
	EXPECT_EQ(std::count(sent[0].begin() + 2, sent[0].end(), 1), 2);
	EXPECT_EQ(std::count(sent[0].begin() + 2, sent[0].end(), 7), 2);

	// A square on the floor below asks to go there first, and the walk to the old square stops.
	m_player->resetWalk();
	clickTo(Position(START.x, START.y, START.z + 1));
	EXPECT_EQ(takeShown(), "First go downstairs.");
	EXPECT_EQ(m_wire.takeSentText(), Sent{"sent 69"});
}
