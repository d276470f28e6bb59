/*
 * Follows creatures through steps on the global map, with g_tickStamp set by hand instead of a
 * running clock. A step puts the creature on its new tile at once and the picture follows:
 * advanceStep brings progress and offset up to the clock, and one tile, the draw tile, lists the
 * creature as stepping and draws it. The local player can also pre-walk, where the picture goes
 * first and the position changes when the server's step arrives. Creatures are registered with the
 * map under fixed ids, so one has to go before its id is used again.
 */
#include "WorldFixture.h"

#include "engine/Globals.h"
#include "game/Game.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>

namespace
{
const std::uint16_t GROUND = 100;
const std::uint16_t STILL_GROUND = 101;
const std::uint16_t WALKER = 200;

class CreatureWalkTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		ThingType ground = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 10);
		ground.m_groundSpeed = 150;
		registerType(0, GROUND, ground);
		registerType(0, STILL_GROUND, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 11));
		// The fourth argument gives the directions, the seventh the phases and the last the first
		// sprite: 4 * 5 = 20 sprites from 20 on. Looks with separate ranges can be told apart by
		// the sprites drawn.
		ThingType walker = makeType(1, 1, 1, 4, 1, 1, 5, 0, 20);
		walker.m_category = THING_CATEGORY_OUTFIT;
		registerType(THING_CATEGORY_OUTFIT, WALKER, walker);
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(CENTRE);
		for(std::int32_t dy = -1; dy <= 1; ++dy)
			for(std::int32_t dx = -1; dx <= 1; ++dx)
				putGround(Position(CENTRE.x + dx, CENTRE.y + dy, 7), GROUND);
	}

	void TearDown() override
	{
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(Position());
		g_game.setServerBeat(50);
		g_game.disableFeature(FeatureFrameGroups);
		WorldTest::TearDown();
	}

	static Tile* putGround(const Position& position, std::uint16_t id)
	{
		Tile* tile = g_map.getOrCreateTile(position);
		tile->addThing(createItem(position, id, 1, -1), false, false);
		return tile;
	}

	// A creature with a 5-phase outfit on the centre square, registered with the map.
	Creature* addCreature(bool localPlayer = false)
	{
		// The tests do not delete it; it is let go through the map. The id is 5 every time, so a
		// loop has to remove one creature before adding the next.
		auto* creature = new Creature();
		creature->setId(5);
		creature->setOutfit(WALKER, 0, 0, 0, 0, 0, 0, 0);
		g_map.addCreature(5, creature);
		if(localPlayer)
		{
			creature->setIsLocalPlayer(true);
			g_map.setLocalPlayer(creature);
		}
		g_map.getTile(CENTRE)->addThing(creature, false, false);
		return creature;
	}

	static void step(Creature& creature, const Position& to)
	{
		Position from = creature.getPosition();
		creature.walk(from, to, g_map.getTile(from), g_map.getTile(to), false);
	}

	static void advanceTo(Creature& creature, std::uint32_t tick)
	{
		g_tickStamp = tick;
		creature.advanceStep();
	}

	static bool holds(const Tile* tile, const Creature* creature)
	{
		// These are the creatures the tile draws during their steps; they may stand on another
		// tile, so getCreatures is a different list.
		const auto& stepping = tile->getSteppingCreatures();
		return std::find(stepping.begin(), stepping.end(), creature) != stepping.end();
	}

	const Position CENTRE{100, 100, 7};
};
}

TEST_F(CreatureWalkTest, EachStepFacesItsWayAndIsDrawnByTheSouthEasternSquare)
{
	const struct
	{
		std::int32_t dx, dy;
		// Diagonal steps face east or west, while the walk direction keeps the diagonal.
		std::uint8_t facing, walkDirection;
		// The draw tile has the larger x and the larger y of origin and destination, and the draw
		// offset is 32 times its distance from the destination. For the step -1, 1 that is the
		// square 0, 1, neither end of the step, and one square east of the destination, so 32, 0.
		// The walk offset starts with the way back to the origin, here 32, -32.
		std::int32_t drawDx, drawDy; // the draw tile relative to the origin
		std::int32_t offsetX, offsetY;
		std::int32_t startX, startY; // the walk offset at the step's start
	} cases[] = {
		{-1, -1, DIRECTION_WEST, DIRECTION_NORTHWEST, 0, 0, 32, 32, 32, 32},
		{-1, 1, DIRECTION_WEST, DIRECTION_SOUTHWEST, 0, 1, 32, 0, 32, -32},
		{-1, 0, DIRECTION_WEST, DIRECTION_WEST, 0, 0, 32, 0, 32, 0},
		{1, -1, DIRECTION_EAST, DIRECTION_NORTHEAST, 1, 0, 0, 32, -32, 32},
		{1, 1, DIRECTION_EAST, DIRECTION_SOUTHEAST, 1, 1, 0, 0, -32, -32},
		{1, 0, DIRECTION_EAST, DIRECTION_EAST, 1, 0, 0, 0, -32, 0},
		{0, -1, DIRECTION_NORTH, DIRECTION_NORTH, 0, 0, 0, 32, 0, 32},
		{0, 1, DIRECTION_SOUTH, DIRECTION_SOUTH, 0, 1, 0, 0, 0, -32},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
		Creature* creature = addCreature();
		Position to(CENTRE.x + c.dx, CENTRE.y + c.dy, 7);
		step(*creature, to);
		EXPECT_EQ(creature->getPosition(), to);
		EXPECT_TRUE(g_map.getTile(to)->getCreatures().size() == 1);
		EXPECT_EQ(creature->getDirection(), c.facing);
		EXPECT_EQ(creature->getWalkDirection(), c.walkDirection);
		Tile* drawTile = g_map.getTile(Position(CENTRE.x + c.drawDx, CENTRE.y + c.drawDy, 7));
		EXPECT_EQ(creature->getDrawTile(), drawTile);
		EXPECT_TRUE(holds(drawTile, creature));
		EXPECT_EQ(creature->getDrawOffsetX(), c.offsetX);
		EXPECT_EQ(creature->getDrawOffsetY(), c.offsetY);
		advanceTo(*creature, 1);
		EXPECT_TRUE(creature->isMoving());
		EXPECT_EQ(creature->getWalkOffsetX(false), c.startX);
		EXPECT_EQ(creature->getWalkOffsetY(false), c.startY);
		g_map.removeCreature(5);
		// The draw tile need not be where the creature stands, so a removal has to clear its list
		// as well.
		EXPECT_TRUE(drawTile->getSteppingCreatures().empty());
		g_tickStamp = 0;
	}
}

TEST_F(CreatureWalkTest, WithoutTheSquareEastOfADiagonalStepItsOwnTilesDrawIt)
{
	const struct
	{
		// The square that would draw is missing, and the more southern end of the step takes over:
		// the destination going south-west, the origin going north-east. The offset is still
		// measured from the destination: (100 - 101, 100 - 99) squares give -32, 32.
		Position to, missing, drawTile;
		std::int32_t offsetX, offsetY;
	} cases[] = {
		{Position(99, 101, 7), Position(100, 101, 7), Position(99, 101, 7), 0, 0},
		{Position(101, 99, 7), Position(101, 100, 7), CENTRE, -32, 32},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.to.x);
		g_map.deleteTile(c.missing, 0);
		Creature* creature = addCreature();
		step(*creature, c.to);
		EXPECT_EQ(creature->getDrawTile(), g_map.getTile(c.drawTile));
		EXPECT_EQ(creature->getDrawOffsetX(), c.offsetX);
		EXPECT_EQ(creature->getDrawOffsetY(), c.offsetY);
		EXPECT_EQ(creature->getPosition(), c.to);
		g_map.removeCreature(5);
		putGround(c.missing, GROUND);
	}
}

TEST_F(CreatureWalkTest, ADiagonalStepGlidesForTheStraightTimeAndEndsThreeTimesLater)
{
	Creature* creature = addCreature();
	g_tickStamp = 1000;
	step(*creature, Position(101, 101, 7));
	// 150 000 / 220 = 681 ms, rounded up to whole beats of 50: 700; diagonal: 2100.
	advanceTo(*creature, 1350);
	// 350 of 700 ms is half of the 32 pixels, and the offset counts from the destination: -32 + 16
	// = -16.
	EXPECT_EQ(creature->getWalkProgress(), 16);
	EXPECT_EQ(creature->getWalkOffsetX(false), -16);
	advanceTo(*creature, 1700);
	EXPECT_EQ(creature->getWalkProgress(), 32);
	// The glide is over at 1700, but the step lasts until 1000 + 2100 = 3100. In between the
	// creature is walking yet not moving, so the two states must not be mixed up. The extension
	// below shifts the end to 3300.
	EXPECT_TRUE(creature->isWalking());
	EXPECT_FALSE(creature->isMoving());
	creature->extendStep(200);
	advanceTo(*creature, 3099);
	EXPECT_TRUE(creature->isWalking());
	advanceTo(*creature, 3299);
	EXPECT_TRUE(creature->isWalking());
	advanceTo(*creature, 3300);
	EXPECT_FALSE(creature->isWalking());
	EXPECT_EQ(creature->getWalkOffsetX(false), 0);
}

TEST_F(CreatureWalkTest, StepTimesFollowGroundSpeedBeatAndSpeedFormula)
{
	const struct
	{
		bool speedFormula;
		std::uint16_t speed, beat, groundSpeed;
		// The time is 1000 * ground speed / speed, cut to whole milliseconds and raised to whole
		// beats: 150000 / 220 gives 681, and 14 beats of 50 give 700. With the formula, the factor
		// 500 takes the place of the speed: 150000 / 500 = 300.
		std::uint32_t straight;
	} cases[] = {
		{false, 220, 50, 150, 700},
		{true, 220, 50, 150, 300},
		{false, 220, 0, 150, 681}, // a beat of 0 counts as 1
		{false, 0, 50, 150, 150000}, // speed 0 counts as 1
		{false, 220, 50, 0, 0},
	};
	Creature creature;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.speedFormula << " " << c.speed << " " << c.beat << " " << c.groundSpeed);
		if(c.speedFormula)
			g_game.enableFeature(FeatureSpeedFormula);
		else
			g_game.disableFeature(FeatureSpeedFormula);
		creature.setSpeed(c.speed);
		g_game.setServerBeat(c.beat);
		EXPECT_EQ(creature.getStepTime(c.groundSpeed, true), c.straight);
	}
}

TEST_F(CreatureWalkTest, AStepOntoGroundOfSpeedZeroEndsAtOnce)
{
	putGround(Position(101, 100, 7), STILL_GROUND);
	Creature* creature = addCreature();
	g_tickStamp = 500;
	step(*creature, Position(101, 100, 7));
	// The destination's ground sets the step's time, here 0 ms, so the step has to end at the very
	// tick it began.
	advanceTo(*creature, 500);
	EXPECT_FALSE(creature->isWalking());
	EXPECT_EQ(creature->getWalkOffsetX(false), 0);
}

TEST_F(CreatureWalkTest, APreWalkWaitsForTheServerUpToASecondOrTheStepsEnd)
{
	const struct
	{
		Position to;
		bool confirmed;
		// Unconfirmed, a step lasts one second or its own time, whichever is longer: the straight
		// one of 700 ms waits until 2000, the diagonal one of 2100 ms until 3100. Confirmed, the
		// straight one ends after its own time, at 1700.
		std::uint32_t lastWalkingTick;
	} cases[] = {
		{Position(101, 100, 7), false, 1999},
		{Position(101, 101, 7), false, 3099},
		{Position(101, 100, 7), true, 1699},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.to.y << " " << c.confirmed);
		Creature* creature = addCreature(true);
		g_tickStamp = 1000;
		creature->preWalk(CENTRE, c.to);
		EXPECT_TRUE(creature->isPreWalking());
		EXPECT_EQ(creature->getPosition(), CENTRE);
		advanceTo(*creature, 1350);
		// Seen from the origin, where the player still stands, the picture has moved half a square.
		EXPECT_EQ(creature->getWalkOffsetX(true), 16);
		EXPECT_EQ(creature->getWalkOffsetX(false), -16);
		if(c.confirmed)
		{
			step(*creature, c.to);
			EXPECT_FALSE(creature->isPreWalking());
			EXPECT_EQ(creature->getPosition(), c.to);
			advanceTo(*creature, 1500);
			// The server's step carries the pre-walk on instead of starting afresh: 500 * 32 / 700
			// is 22, while a start at 1350 would give 6.
			EXPECT_EQ(creature->getWalkProgress(), 22);
		}
		// Until the end the picture is drawn between the squares by the draw tile.
		advanceTo(*creature, c.lastWalkingTick);
		EXPECT_TRUE(creature->isMoving());
		advanceTo(*creature, c.lastWalkingTick + 1);
		EXPECT_FALSE(creature->isWalking());
		// A pre-walk leaves the position alone, so without confirmation the creature is simply
		// seen on CENTRE again and no move has to be undone.
		EXPECT_EQ(creature->getPosition(), c.confirmed ? c.to : CENTRE);
		EXPECT_EQ(creature->getWalkOffsetX(false), 0);
		g_map.removeCreature(5);
	}
}

TEST_F(CreatureWalkTest, ADirectionAskedForDuringAStepWaitsForItsEnd)
{
	Creature* creature = addCreature();
	step(*creature, Position(100, 101, 7));
	creature->setDirection(DIRECTION_EAST);
	EXPECT_EQ(creature->getDirection(), DIRECTION_SOUTH);
	advanceTo(*creature, 700);
	EXPECT_FALSE(creature->isWalking());
	EXPECT_EQ(creature->getDirection(), DIRECTION_EAST);
}

TEST_F(CreatureWalkTest, AStepShowsOneWalkingPhasePerQuarterSquare)
{
	// 800 ms straight: one pixel every 25 ms.
	ThingType slowGround = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 12);
	slowGround.m_groundSpeed = 176;
	registerType(0, 102, slowGround);
	putGround(Position(100, 101, 7), 102);
	Creature* creature = addCreature();
	step(*creature, Position(100, 101, 7));
	// Phase 0 is standing, and phases 1 to 4 take 8 pixels each: 1 + progress / 8. The rows hold
	// the first and last pixel of each quarter.
	const struct
	{
		std::int32_t progress;
		std::uint8_t phase;
	} cases[] = {{0, 1}, {7, 1}, {8, 2}, {15, 2}, {16, 3}, {23, 3}, {24, 4}, {31, 4}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.progress);
		advanceTo(*creature, std::uint32_t(c.progress) * 25 + 1);
		EXPECT_EQ(creature->getWalkProgress(), c.progress);
		EXPECT_EQ(creature->getOutfitPhase(), c.phase);
	}
	// The same frame again changes nothing, even after the step's time was stretched.
	creature->extendStep(1000);
	advanceTo(*creature, 31 * 25 + 1);
	// Worked out anew over the stretched 1800 ms, 776 ms would give pixel 13 and the picture would
	// jump back.
	EXPECT_EQ(creature->getWalkProgress(), 31);
	advanceTo(*creature, 800);
	EXPECT_EQ(creature->getOutfitPhase(), 0);
	EXPECT_TRUE(creature->isWalking());
}

TEST_F(CreatureWalkTest, WithFrameGroupsALookWithoutMovingFramesWalksInItsIdleOnes)
{
	g_game.enableFeature(FeatureFrameGroups);
	// The walker's idle frames are sprites 20 to 39 (direction, then phase); a second look adds
	// moving frames from sprite 300, and a mount has idle frames only, from sprite 500.
	ThingType moving = makeType(1, 1, 1, 4, 1, 1, 5, 0, 20);
	moving.m_category = THING_CATEGORY_OUTFIT;
	// Group 0 holds the idle frames and group 1 the moving ones. The direction runs fastest, so
	// east (1) in phase 1 is 1 * 4 + 1 = 5 sprites after the first: 25, 305 or 505. The mount is
	// drawn before its rider.
	moving.m_frameGroups[1] = makeType(1, 1, 1, 4, 1, 1, 5, 0, 300).m_frameGroups[0];
	registerType(THING_CATEGORY_OUTFIT, WALKER + 1, moving);
	ThingType mount = makeType(1, 1, 1, 4, 1, 1, 5, 0, 500);
	mount.m_category = THING_CATEGORY_OUTFIT;
	registerType(THING_CATEGORY_OUTFIT, WALKER + 2, mount);
	const struct
	{
		const char* what;
		std::uint16_t look, mount;
		std::vector<std::int64_t> sprites; // east, walking phase 1
	} cases[] = {
		{"idle frames only", WALKER, 0, {25}},
		{"moving frames", WALKER + 1, 0, {305}},
		{"mount with idle frames only", WALKER + 1, WALKER + 2, {505, 305}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Creature* creature = addCreature();
		creature->setOutfit(c.look, 0, 0, 0, 0, 0, 0, c.mount);
		g_tickStamp = 1000;
		step(*creature, Position(101, 100, 7));
		advanceTo(*creature, 1001);
		takeSprites();
		creature->draw(0, 0, false);
		std::vector<std::int64_t> drawn;
		for(const auto& sprite : takeSprites())
			drawn.push_back(sprite[0]);
		EXPECT_EQ(drawn, c.sprites);
		g_map.removeCreature(5);
	}
}

TEST_F(CreatureWalkTest, AJumpMovesWithoutAnimation)
{
	putGround(Position(104, 100, 7), GROUND);
	Creature* creature = addCreature();
	// A move of four squares is not animated, so there is no step to wait for.
	step(*creature, Position(104, 100, 7));
	EXPECT_EQ(creature->getPosition(), Position(104, 100, 7));
	EXPECT_FALSE(creature->isWalking());
	EXPECT_EQ(creature->getWalkOffsetX(false), 0);
}

TEST_F(CreatureWalkTest, AMoveFromATileWithoutTheCreatureChangesNothing)
{
	Creature* creature = addCreature();
	Position elsewhere(99, 99, 7);
	// Calls walk directly, because the helper takes the origin from the creature itself and could
	// not name a wrong tile.
	creature->walk(elsewhere, Position(99, 100, 7), g_map.getTile(elsewhere), g_map.getTile(Position(99, 100, 7)), false);
	EXPECT_EQ(creature->getPosition(), CENTRE);
	EXPECT_FALSE(creature->isWalking());
	EXPECT_EQ(creature->getDrawTile(), nullptr);
}

TEST_F(CreatureWalkTest, CreaturesAndTilesGoWhileAStepIsDrawn)
{
	// Removing a stepping creature, then dropping the tiles under a stepping local player: the
	// tiles must forget them (AddressSanitizer catches any dangling pointer).
	Creature* creature = addCreature();
	step(*creature, Position(99, 99, 7));
	// Going north-west, the origin draws, so two tiles refer to the creature: this one and the
	// destination it stands on. The pointer is fetched now because the creature must not be used
	// after its removal.
	Tile* drawTile = creature->getDrawTile();
	g_map.removeCreature(5);
	EXPECT_TRUE(drawTile->getSteppingCreatures().empty());
	EXPECT_TRUE(g_map.getTile(Position(99, 99, 7))->getCreatures().empty());

	Creature* player = addCreature(true);
	g_tickStamp = 10;
	player->preWalk(CENTRE, Position(101, 100, 7));
	g_map.shiftTiles(8);
	// Dropping the tiles also ends the step, as nothing is left to draw it. The update and the
	// removal that follow have to cope with a player in that state.
	EXPECT_EQ(player->getDrawTile(), nullptr);
	EXPECT_FALSE(player->isWalking());
	g_map.update();
	g_map.removeCreature(5);
	EXPECT_EQ(g_map.getLocalPlayer(), nullptr);
}

TEST_F(CreatureWalkTest, APlayerWhoseNextStepStartsWhileItsSquareIsDrawnLeavesTheOthersDrawnOnce)
{
	// The player pre-walks east; another creature steps west off that square, which draws both. The player's step ends within its own drawing, and the key pressed again starts the
	// next step east at once, drawn by the same square.
	const std::uint16_t OTHER = 201;
	ThingType other = makeType(1, 1, 1, 4, 1, 1, 5, 0, 100);
	other.m_category = THING_CATEGORY_OUTFIT;
	registerType(THING_CATEGORY_OUTFIT, OTHER, other);
	Creature* player = addCreature(true);
	const Position east(101, 100, 7);
	g_tickStamp = 1000;
	g_game.walkInDirection(DIRECTION_EAST);
	ASSERT_TRUE(player->isPreWalking());
	auto* walker = new Creature();
	walker->setId(6);
	walker->setOutfit(OTHER, 0, 0, 0, 0, 0, 0, 0);
	g_map.addCreature(6, walker);
	g_map.getTile(east)->addThing(walker, false, false);
	g_tickStamp = 1900;
	// Going west, the walker is drawn by the square it leaves, which is the player's draw tile
	// too. The player's pre-walk lasts until 2000, so the second key press at 1900 has to wait for
	// its end.
	step(*walker, CENTRE);
	g_game.walkInDirection(DIRECTION_EAST);
	Tile* square = g_map.getTile(east);
	// The player has to come first. As its step ends during the drawing, it leaves this list and
	// joins it again, and the walker moves up; a loop by position over the changing list could
	// skip the walker or draw the player twice.
	ASSERT_EQ(square->getSteppingCreatures(), (std::vector<Creature*>{player, walker}));

	g_tickStamp = 2000;
	takeSprites();
	square->draw(0, 0, true);
	std::int32_t playerDraws = 0, walkerDraws = 0;
	for(const std::vector<std::int64_t>& sprite : takeSprites())
	{
		// The player's sprites begin at 20 and the walker's at 100; the ground's sprite 10 counts
		// for neither.
		playerDraws += sprite[0] >= 20 && sprite[0] < 100;
		walkerDraws += sprite[0] >= 100;
	}
	EXPECT_TRUE(player->isPreWalking());
	EXPECT_EQ(player->getDrawTile(), square);
	EXPECT_EQ(playerDraws, 1);
	EXPECT_EQ(walkerDraws, 1);
	g_map.removeCreature(6);
	g_map.removeCreature(5);
}

// A square holds ten things. From 853 a creature stepping on is added after the creatures there,
// so on a square of a ground and nine creatures it comes eleventh: it stays, and the thing below
// it goes instead, never the local player.
TEST_F(CreatureWalkTest, ACreatureSteppingOntoAFullSquareStaysOnIt)
{
	g_clientVersion = 1098;
	const Position east(101, 100, 7);
	const struct
	{
		const char* m_what;
		bool m_moverIsPlayer;
		bool m_playerOnTheSquare;
		// The ground and creatures 10 to 18 fill positions 0 to 9, and the mover arrives at 10.
		// Creature 18 at 9 goes, or, when 18 is the local player, creature 17 at 8; what lies
		// above moves down, which leaves the mover at 9.
		std::uint32_t m_pushedOut;
	} cases[] = {
		{"a creature", false, false, 18},
		{"the local player", true, false, 18},
		{"a creature onto the local player's square", false, true, 17},
	};
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.m_what);
		Creature* mover = addCreature(test.m_moverIsPlayer);
		Tile* square = g_map.getTile(east);
		for(std::uint32_t id = 10; id <= 18; ++id)
		{
			auto* standing = new Creature();
			standing->setId(id);
			g_map.addCreature(id, standing);
			if(test.m_playerOnTheSquare && id == 18)
			{
				standing->setIsLocalPlayer(true);
				g_map.setLocalPlayer(standing);
			}
			square->addThing(standing, false, false);
		}
		ASSERT_EQ(square->getThingCount(), 10u);

		step(*mover, east);
		EXPECT_EQ(square->getThingCount(), 10u);
		EXPECT_EQ(square->getThing(9), mover);
		EXPECT_TRUE(mover->isWalking());
		// Positions run from 0 to 9 here, so 10, the number of things, means that the creature is
		// not on the square.
		EXPECT_EQ(square->getStackPos(g_map.getCreatureById(test.m_pushedOut)), 10u);
		if(test.m_playerOnTheSquare)
			EXPECT_LT(square->getStackPos(g_map.getLocalPlayer()), 10u);
		// Its next move starts from the square it stands on.
		step(*mover, CENTRE);
		// A move from a tile that does not hold the creature changes nothing, so arriving at
		// CENTRE shows that the full square really held the mover.
		EXPECT_EQ(mover->getPosition(), CENTRE);
		EXPECT_EQ(g_map.getTile(CENTRE)->getStackPos(mover), 1u);

		// The next case uses the same ids and squares again, so the map is emptied first.
		g_map.reset();
	}
}
