/*
 * Checks the life of effects and missiles: how many may exist at once, which class is made for a
 * type, and what they show as time passes. Each test registers the types it needs, creates objects
 * from them and moves the global tick stamp by hand, so timing is exact. Live objects are counted
 * in globals and leave the count when deleted, which is why the tests own them through unique
 * pointers. Drawing is checked through the list of sprites and positions it produced.
 */
#include "WorldFixture.h"

#include "engine/Globals.h"
#include "world/DistanceEffect.h"
#include "world/Effect.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace
{
using EffectTest = WorldTest;
using Sprites = std::vector<std::vector<std::int64_t>>;
}

TEST_F(EffectTest, AtMost200EffectsAndAFreeSlotIsUsedAgain)
{
	registerType(2, 1, makeType(1, 1, 1, 1, 1, 1, 4, 0));
	std::vector<std::unique_ptr<Effect>> effects;
	for(int i = 0; i < 200; ++i)
		effects.emplace_back(createEffect(Position(100, 100, 7), 0, 1));
	EXPECT_EQ(g_effectCount, 200);
	// With 200 alive, the next creation gives null instead of pushing out an older effect.
	EXPECT_EQ(createEffect(Position(100, 100, 7), 0, 1), nullptr);
	// Deleting one from the middle moves the last into its place.
	Effect* last = g_liveEffects.back();
	// Deleted in a statement of its own. Within a single reset the new effect would be created
	// before the old one is deleted, still at the cap, and come back null.
	effects[50].reset();
	EXPECT_EQ(g_liveEffects[50], last);
	effects[50].reset(createEffect(Position(100, 100, 7), 0, 1));
	EXPECT_NE(effects[50], nullptr);
	effects.clear();
	EXPECT_EQ(g_effectCount, 0);
	EXPECT_TRUE(g_liveEffects.empty());
}

TEST_F(EffectTest, PhasesWithoutAnAnimatorLast100Milliseconds)
{
	registerType(2, 1, makeType(1, 1, 1, 1, 1, 1, 4, 0, 11));
	g_tickStamp = 1000;
	// Created at 1000 with a delay of 500, so it is pending up to 1499 and starts at 1500.
	std::unique_ptr<Effect> effect(createEffect(Position(100, 100, 7), 500, 1));
	std::unique_ptr<Effect> unknown(createEffect(Position(100, 100, 7), 0, 5000));
	EXPECT_TRUE(dynamicType(*unknown) == typeid(EffectNULL));
	for(std::uint32_t tick : {1000u, 1499u})
	{
		g_tickStamp = tick;
		EXPECT_TRUE(effect->isPending());
	}
	// The phase is the time since 1500 divided by 100: tick 1650 gives 1 and 1899 gives 3. At 1900
	// it reaches 4, the number of phases, and the effect is finished. After 256 phases an
	// eight-bit count would be back at 0, which the later rows rule out.
	const struct
	{
		std::uint32_t tick;
		std::uint8_t phase;
		bool finished;
	} steps[] = {{1500, 0, false}, {1650, 1, false}, {1899, 3, false}, {1900, 4, true},
		// Left unswept, a finished effect stays finished: 256 phases on, and long after.
		{1500 + 25600, 4, true}, {1500 + 25650, 4, true}, {4000000000u, 4, true}};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.tick);
		g_tickStamp = step.tick;
		// Phases are brought up to the tick stamp here for all live effects, so this comes before
		// they are read.
		Effect::updateAllPhases();
		EXPECT_FALSE(effect->isPending());
		EXPECT_EQ(effect->getPhase(), step.phase);
		EXPECT_EQ(effect->isFinished(), step.finished);
		EXPECT_TRUE(unknown->isFinished());
	}
	// With the clock set back, the phase is worked out afresh as 1, and the type's first sprite 11
	// plus 1 gives sprite 12.
	g_tickStamp = 1650;
	Effect::updateAllPhases();
	effect->draw(32, 32);
	EXPECT_EQ(takeSprites(), (Sprites{{12, 32, 32}}));
}

TEST_F(EffectTest, LargeOrLongEffectsLookTheirSpritesUp)
{
	// Ten phases still get the class made for the size, while eleven phases, or a size of 3 by 3,
	// fall back to the general one.
	registerType(2, 1, makeType(2, 2, 1, 1, 1, 1, 10, 0));
	registerType(2, 2, makeType(1, 1, 1, 1, 1, 1, 11, 0));
	registerType(2, 3, makeType(3, 3, 1, 1, 1, 1, 1, 0, 1));
	std::unique_ptr<Effect> sized(createEffect(Position(1, 1, 7), 0, 1));
	std::unique_ptr<Effect> longOne(createEffect(Position(1, 1, 7), 0, 2));
	std::unique_ptr<Effect> large(createEffect(Position(1, 1, 7), 0, 3));
	EXPECT_TRUE(dynamicType(*sized) == typeid(Effect2X2));
	EXPECT_TRUE(dynamicType(*longOne) == typeid(Effect));
	EXPECT_TRUE(dynamicType(*large) == typeid(Effect));
	large->draw(96, 96);
	EXPECT_EQ(takeSprites().size(), 9u);
}

TEST_F(EffectTest, MissilesShowTheDirectionOfTheirCourse)
{
	registerType(3, 1, makeType(1, 1, 1, 3, 3, 1, 1, 0, 1));
	const Position from(100, 100, 7);
	// Pattern x runs from 0 in the west to 2 in the east, and y from 0 in the north to 2 in the
	// south; north is a negative dy. A course of 1 east and 3 north counts as straight north, but
	// 2 east and 1 north as diagonal. Without any distance the missile points south.
	const struct
	{
		const char* what;
		std::int32_t dx, dy;
		std::uint8_t x, y;
	} cases[] = {
		{"3 east", 3, 0, 2, 1},
		{"3 west", -3, 0, 0, 1},
		{"3 east and 3 north", 3, -3, 2, 0},
		{"3 west and 3 south", -3, 3, 0, 2},
		{"3 west and 3 north", -3, -3, 0, 0},
		{"3 east and 3 south", 3, 3, 2, 2},
		{"1 east and 3 north", 1, -3, 1, 0},
		{"2 east and 1 north", 2, -1, 2, 0},
		{"3 south", 0, 3, 1, 2},
		{"its own square", 0, 0, 1, 2},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Position to(std::uint16_t(100 + c.dx), std::uint16_t(100 + c.dy), 7);
		std::unique_ptr<DistanceEffect> missile(createDistanceEffect(from, to, 0, 1));
		EXPECT_EQ(missile->getPatternX(), c.x);
		EXPECT_EQ(missile->getPatternY(), c.y);
		missile->draw(0, 0);
		// The nine sprites lie row by row from 1, so 3 east, at x 2 and y 1, draws 1 + 2 + 3 = 6.
		EXPECT_EQ(takeSprites(), (Sprites{{1 + c.x + 3 * c.y, 0, 0}}));
	}
}

TEST_F(EffectTest, MissilesFlyTenSquaresASecondWithinTheirCap)
{
	registerType(3, 1, makeType(1, 1, 1, 3, 3, 1, 1, 0));
	g_tickStamp = 1000;
	std::unique_ptr<DistanceEffect> missile(createDistanceEffect(Position(100, 100, 7), Position(103, 100, 7), 0, 1));
	std::unique_ptr<DistanceEffect> still(createDistanceEffect(Position(100, 100, 7), Position(100, 100, 7), 0, 1));
	// Three squares at ten a second take 0.3 seconds, so 150 milliseconds after the start the
	// missile is halfway.
	EXPECT_FLOAT_EQ(missile->getFlightSeconds(), 0.3f);
	EXPECT_FLOAT_EQ(missile->getProgress(), 0.0f);
	EXPECT_FLOAT_EQ(still->getProgress(), 0.0f);
	g_tickStamp = 1150;
	EXPECT_FLOAT_EQ(missile->getProgress(), 0.5f);
	g_tickStamp = 1001;
	// A missile to its own square has arrived a millisecond after its start.
	EXPECT_GT(still->getProgress(), 1.0f);
	std::vector<std::unique_ptr<DistanceEffect>> more;
	// These 98 and the two above make 100, the cap for missiles.
	for(int i = 0; i < 98; ++i)
		more.emplace_back(createDistanceEffect(Position(100, 100, 7), Position(101, 100, 7), 0, 1));
	EXPECT_EQ(g_missileCount, 100);
	EXPECT_EQ(createDistanceEffect(Position(100, 100, 7), Position(101, 100, 7), 0, 1), nullptr);
	std::unique_ptr<DistanceEffect> unknown;
	// Makes room first, since at the cap the creation could give null, which is dereferenced
	// below.
	more.pop_back();
	unknown.reset(createDistanceEffect(Position(100, 100, 7), Position(101, 100, 7), 0, 5000));
	EXPECT_TRUE(dynamicType(*unknown) == typeid(DistanceEffectNULL));
}
