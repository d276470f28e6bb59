/*
 * Checks the character values of a game object: the change bits raised by the setters, the
 * percentages, the experience rate, and the separate table function for the experience of a level.
 * Change bits pile up until they are cleared, so the tests use a fresh game or clear them between
 * steps. The rate depends on the global tick counter, which the tests set by hand before each
 * sample instead of waiting.
 */
#include "engine/Globals.h"
#include "game/Experience.h"
#include "game/Game.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

TEST(Statistics, EachSetterRaisesItsBitOnlyWhenAValueChanges)
{
	struct Case
	{
		const char* name;
		std::uint16_t bit;
		std::function<void(Game&)> set;
	};
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// Each row must move away from the starting values, and some change just one of two: "level
	// percent" keeps level 1, "maximum health" keeps health 100.
	const Case cases[] = {
		{"level", STAT_CHANGE_LEVEL, [](Game& g) { g.setLevel(8, 40); }},
		{"level percent", STAT_CHANGE_LEVEL, [](Game& g) { g.setLevel(1, 40); }},
		{"experience", STAT_CHANGE_EXPERIENCE, [](Game& g) { g.setExperience(4200); }},
		{"capacity", STAT_CHANGE_CAPACITY, [](Game& g) { g.setCapacity(0, 400); }},
		{"health", STAT_CHANGE_HEALTH, [](Game& g) { g.setHealth(50, 100); }},
		{"maximum health", STAT_CHANGE_HEALTH, [](Game& g) { g.setHealth(100, 200); }},
		{"mana", STAT_CHANGE_MANA, [](Game& g) { g.setMana(0, 50); }},
		{"magic level", STAT_CHANGE_MAGIC_LEVEL, [](Game& g) { g.setMagicLevel(0, 0, 5); }},
		{"stamina", STAT_CHANGE_STAMINA, [](Game& g) { g.setStamina(2400); }},
		{"soul", STAT_CHANGE_SOUL, [](Game& g) { g.setSoul(100); }},
		{"base speed", STAT_CHANGE_BASE_SPEED, [](Game& g) { g.setBaseSpeed(220); }},
		{"regeneration", STAT_CHANGE_REGENERATION_TIME, [](Game& g) { g.setRegenerationTime(600); }},
		{"offline training", STAT_CHANGE_OFFLINE_TRAINING_TIME, [](Game& g) { g.setOfflineTrainingTime(720); }},
		{"xp rate parts", STAT_CHANGE_XP_GAIN_RATE, [](Game& g) { g.setXpGainRates(100, 0, 0, 0, 150); }},
		{"xp bonus", STAT_CHANGE_XP_GAIN_RATE, [](Game& g) { g.setXpBonus(0.5); }},
	};
	for(const Case& c : cases)
	{
		Game game;
		c.set(game);
		EXPECT_TRUE(game.isStatChanged(c.bit)) << c.name;
		// The complement stands for all the other bits, so a setter that also raises a foreign bit
		// fails. The cast cuts the result, widened to int by the operator, back to 16 bits.
		EXPECT_FALSE(game.isStatChanged(std::uint16_t(~c.bit))) << c.name;
		game.clearStatChanges();
		// The same values again, now with the bits cleared, must raise nothing.
		c.set(game);
		EXPECT_FALSE(game.isStatChanged(0xFFFF)) << c.name << " repeated";
	}

	// The values a new session starts with count as already sent.
	Game game;
	game.setLevel(1, 0);
	game.setHealth(100, 100);
	game.setStamina(2520);
	game.setBaseSpeed(200);
	game.setXpGainRates(100, 0, 0, 0, 100);
	game.setCapacity(0, 0);
	EXPECT_FALSE(game.isStatChanged(0xFFFF));
	EXPECT_FALSE(game.isStatChanged(0));

	// A NaN capacity never equals the stored one.
	game.setCapacity(nan, 0);
	// Cleared in between, so that only the second call, NaN over a stored NaN, can have raised the
	// bit.
	game.clearStatChanges();
	game.setCapacity(nan, 0);
	EXPECT_TRUE(game.isStatChanged(STAT_CHANGE_CAPACITY));
}

TEST(Statistics, HealthAndManaPercentages)
{
	struct Case
	{
		std::uint32_t value;
		std::uint32_t maximum;
		std::uint8_t percent;
	};
	// Percentages round down: 199 of 200 is 99.5 and gives 99. A maximum of 0 counts as full. The
	// values near 0xFFFFFFFF would overflow 32 bits when multiplied by 100.
	const Case cases[] = {
		{50, 200, 25}, {0, 0, 100}, {7, 0, 100}, {199, 200, 99}, {0, 200, 0},
		{0xFFFFFFFF, 0xFFFFFFFF, 100}, {0xFFFFFFFE, 0xFFFFFFFF, 99},
		// More than the maximum is full, not a wrapped byte.
		{300, 100, 100}, {0xFFFFFFFF, 1, 100},
	};
	for(const Case& c : cases)
	{
		Game game;
		game.setHealth(c.value, c.maximum);
		game.setMana(c.value, c.maximum);
		EXPECT_EQ(game.getHealthPercent(), c.percent) << c.value << "/" << c.maximum;
		EXPECT_EQ(game.getManaPercent(), c.percent) << c.value << "/" << c.maximum;
		// Only the percentage is limited; with 300 of 100 the stored health stays 300.
		EXPECT_EQ(game.getHealth(), c.value);
		EXPECT_EQ(game.getMaxMana(), c.maximum);
	}
}

TEST(Statistics, SkillsRaiseTheirOwnBitAndTheAddedSkillsShareOnePerPair)
{
	// The first seven skills have a bit each. After them 7 and 8 share 0x80, 9 and 10 share 0x100,
	// 11 and 12 share 0x200.
	const std::uint16_t bits[SKILL_COUNT] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x80, 0x100, 0x100, 0x200,
		0x200};
	for(std::size_t skill = 0; skill < SKILL_COUNT; ++skill)
	{
		Game game;
		EXPECT_EQ(game.getSkillLevel(skill), 10);
		// These are the values a skill starts with, so setting them is no change.
		game.setSkill(skill, 10, 10, 0);
		EXPECT_FALSE(game.isSkillChanged(0xFFFF)) << skill;
		game.setSkill(skill, 11, 10, 30);
		EXPECT_TRUE(game.isSkillChanged(bits[skill])) << skill;
		EXPECT_FALSE(game.isSkillChanged(std::uint16_t(~bits[skill]))) << skill;
		EXPECT_FALSE(game.isStatChanged(0xFFFF));
		EXPECT_EQ(game.getSkillLevel(skill), 11);
		EXPECT_EQ(game.getSkillBaseLevel(skill), 10);
		EXPECT_EQ(game.getSkillPercent(skill), 30);
		game.clearSkillChanges();
		EXPECT_FALSE(game.isSkillChanged(0xFFFF));
	}

	Game game;
	// An index past the end is ignored by the setter, and the getters answer 0, not the 10 of an
	// untouched skill.
	game.setSkill(SKILL_COUNT, 50, 50, 50);
	game.setSkill(0xFFFFFFFF, 50, 50, 50);
	EXPECT_FALSE(game.isSkillChanged(0xFFFF));
	EXPECT_EQ(game.getSkillLevel(SKILL_COUNT), 0);
	EXPECT_EQ(game.getSkillBaseLevel(SKILL_COUNT), 0);
	EXPECT_EQ(game.getSkillPercent(0xFFFFFFFF), 0);
}

TEST(Statistics, ExperienceRateOverTheSampleWindow)
{
	Game game;
	g_tickStamp = 1000000;
	game.setExperience(1000);
	game.sampleExperience();
	// A single sample has nothing to be compared with, so the rate is 0.
	EXPECT_EQ(game.getExpPerSecond(), 0);

	// Within one second the time counts as one second.
	g_tickStamp += 999;
	game.setExperience(1030);
	game.sampleExperience();
	EXPECT_EQ(game.getExpPerSecond(), 30);

	// The rate is measured from the oldest sample: 500 in 5 s.
	g_tickStamp = 1005000;
	game.setExperience(1500);
	game.sampleExperience();
	EXPECT_EQ(game.getExpPerSecond(), 100);

	// A death costs experience: the rate goes negative instead of wrapping around.
	g_tickStamp = 1010000;
	game.setExperience(500);
	game.sampleExperience();
	// The oldest sample is still the one with 1000: 500 less over 10 s gives -50.
	EXPECT_EQ(game.getExpPerSecond(), -50);

	// This drops the samples too, so the next one is a first sample again and gives 0.
	game.resetExpPerHour();
	EXPECT_EQ(game.getExpPerSecond(), 0);
	g_tickStamp = 1015000;
	game.sampleExperience();
	EXPECT_EQ(game.getExpPerSecond(), 0);

	// The tick counter wraps after 49.7 days; the five seconds across the wrap are five seconds.
	game.resetExpPerHour();
	// This is 2000 ticks before the wrap, and adding 5000 lands on 3000. The unsigned difference
	// is still 5000, so 500 points in 5 s give 100.
	g_tickStamp = 0xFFFFFFFFu - 1999;
	game.setExperience(1000);
	game.sampleExperience();
	g_tickStamp += 5000;
	game.setExperience(1500);
	game.sampleExperience();
	EXPECT_EQ(game.getExpPerSecond(), 100);
}

TEST(Statistics, TheRateSpansAtMostSixtySamples)
{
	Game game;
	for(std::uint32_t sample = 0; sample < 62; ++sample)
	{
		g_tickStamp = sample * 5000;
		// Squares make the rate depend on which sample is the oldest: from sample 1 it is 3720 /
		// 300 = 12.4, from sample 0 it would be 3721 / 305 = 12.2.
		game.setExperience(sample * sample);
		game.sampleExperience();
	}
	// The 62nd sample measured from the 2nd (sample 1): 60 kept before it was added.
	EXPECT_DOUBLE_EQ(game.getExpPerSecond(), double(61 * 61 - 1) / (60 * 5));
}

TEST(Statistics, ExperienceForLevel)
{
	// Level 0 gives 0 like level 1. 65535 is the largest level 16 bits can hold, and its
	// experience needs a 64-bit result.
	const std::pair<std::uint16_t, std::uint64_t> levels[] = {
		{0, 0}, {1, 0}, {2, 100}, {3, 200}, {8, 4200}, {100, 15694800}, {65535, 4690605401701800ull},
	};
	for(const auto& [level, experience] : levels)
		EXPECT_EQ(experienceForLevel(level), experience) << level;
}
