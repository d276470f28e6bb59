#pragma once

// The texts, tooltips and bar values of the skills and statistics windows, from the game's
// values. Differences are taken in 64 bits and clamped at 0, rates that are negative, not a
// number or below one point an hour count as none, and percentages above 100 count as 100.

#include <cstdint>
#include <string>

// The row ids of the skills window.
enum SkillRowId : std::int32_t
{
	SKILL_ROW_LEVEL = 1100,
	SKILL_ROW_EXPERIENCE = 1101,
	SKILL_ROW_XP_GAIN_RATE = 1102,
	SKILL_ROW_HITPOINTS = 1103,
	SKILL_ROW_MANA = 1104,
	SKILL_ROW_SOUL = 1105,
	SKILL_ROW_CAPACITY = 1106,
	SKILL_ROW_SPEED = 1107,
	SKILL_ROW_FOOD = 1108,
	SKILL_ROW_STAMINA = 1109,
	SKILL_ROW_OFFLINE_TRAINING = 1110,
	SKILL_ROW_MAGIC_LEVEL = 1111,
	SKILL_ROW_FIRST_SKILL = 1112,
	SKILL_ROW_CRITICAL_HIT = 1119,
	SKILL_ROW_LIFE_LEECH = 1122,
	SKILL_ROW_MANA_LEECH = 1125,
	SKILL_ROW_LAST = 1127
};

// The row ids of the statistics window.
enum StatisticsRowId : std::int32_t
{
	STATISTICS_ROW_TO_LEVEL = 1100,
	STATISTICS_ROW_PER_HOUR = 1101,
	STATISTICS_ROW_NEXT_LEVEL = 1102,
	STATISTICS_ROW_BAR = 1200
};

struct BarColor
{
	std::uint8_t red;
	std::uint8_t green;
	std::uint8_t blue;
	bool operator==(const BarColor& other) const
	{
		return red == other.red && green == other.green && blue == other.blue;
	}
};

std::string skillValueText(std::int32_t rowId);
// Empty: the row has no tooltip.
std::string skillTooltip(std::int32_t rowId);
// The colour of a value against its base: green above, orange below, grey when equal.
BarColor skillValueColor(std::uint32_t current, std::uint32_t base);
// The XP gain rate in percent, from its parts or its single bonus as the protocol sends them.
std::uint32_t currentXpGainRate();
// What the XP gain rate is measured against: the base rate where the server sends one, else 100.
std::uint32_t referenceXpGainRate();
std::uint8_t staminaBarPercent(std::uint16_t minutes);
BarColor staminaBarColor(std::uint16_t minutes);
std::uint8_t offlineTrainingBarPercent(std::uint16_t minutes);

std::string statisticsValueText(std::int32_t rowId);
std::string statisticsTooltip(std::int32_t rowId);
// From red at 0 through yellow to green at 100 percent.
BarColor levelBarColor(std::uint8_t percent);
