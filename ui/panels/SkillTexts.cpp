/*
 * Turns the current values of g_game into the texts, tooltips, bar percentages and colours of the
 * skills and statistics rows. The public functions pick a row by its id and pass the raw numbers
 * through small helpers that clamp, round down and format them; a row without a text gives an
 * empty string. Client version and protocol features decide which stamina and XP rules apply.
 * Nothing is cached, so a text is as fresh as the call. The two windows reuse the ids 1100 to 1102
 * for different rows, so an id must go to the functions of its own window.
 */
#include "ui/panels/SkillTexts.h"

#include "foundation/TextHelpers.h"
#include "game/Experience.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "net/Protocol.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace
{
// Skills 0 to 6 belong to the plain rows 1112 to 1118; the extra skills follow from index 7 and
// start at row 1120, just after the first tooltip zone.
const std::size_t FIRST_EXTRA_SKILL = 7;
const std::int32_t SKILL_ROW_FIRST_EXTRA = 1120;

// Stamina thresholds in minutes: the bonus hours, and the hours below which gains are cut.
const std::uint32_t STAMINA_RULES_FROM_VERSION = 841;
// The bonus needs 40 hours (2400 minutes) before this version and 41 hours (2460) from it on; the
// low limit is 14 hours in both.
const std::uint32_t LATER_BONUS_FROM_VERSION = 855;
const std::uint16_t BONUS_STAMINA = 2400;
const std::uint16_t LATER_BONUS_STAMINA = 2460;
const std::uint16_t LOW_STAMINA = 840;
const std::uint32_t OFFLINE_TRAINING_FULL = 720;

// Text beyond 4095 characters is cut. The arguments are not checked against the pattern, which is
// why 64-bit values are cast to unsigned long long for %llu by the callers.
std::string format(const char* pattern, ...)
{
	char buffer[4096];
	va_list arguments;
	va_start(arguments, pattern);
	std::vsnprintf(buffer, sizeof(buffer), pattern, arguments);
	va_end(arguments);
	return buffer;
}

std::string grouped(std::uint64_t value)
{
	return addThousandsSeparators(std::to_string(value));
}

// Gives 0 where the unsigned subtraction would wrap, as when the experience is already past the
// level's need.
std::uint64_t difference(std::uint64_t to, std::uint64_t from)
{
	return to > from ? to - from : 0;
}

std::uint8_t toGo(std::uint8_t percent)
{
	// Without the cap, 120 percent would give -20, which as a byte is 236.
	return std::uint8_t(100 - std::min<std::uint8_t>(percent, 100));
}

// A double as a whole number of at least 0: not a number and negative values are 0, values past
// the range the largest.
std::uint64_t wholeNumber(double value)
{
	// Written as a negated comparison so that not a number, which fails every comparison, also
	// returns 0. Fractions below 1 end here too.
	if(!(value >= 1.0))
		return 0;
	// As a double this limit is 2 to the power of 64, the first value that no longer fits;
	// converting it or more would be undefined.
	if(value >= 18446744073709551615.0)
		return UINT64_MAX;
	return std::uint64_t(value);
}

// Experience per hour; 0 while no rate is known.
double experiencePerHour()
{
	double perHour = g_game.getExpPerSecond() * 3600.0;
	// A rate of 0.0002 points a second is 0.72 an hour and counts as none. Infinity is dropped as
	// well, so a rate above 0 can be divided by and printed.
	return perHour >= 1.0 && std::isfinite(perHour) ? perHour : 0.0;
}

std::uint64_t experienceToNextLevel()
{
	// Widened before the addition, so level 65535 gives 65536 and is caught by the cap below
	// instead of wrapping to level 0.
	std::uint32_t next = std::uint32_t(g_game.getLevel()) + 1;
	std::uint64_t needed = next > UINT16_MAX ? experienceForLevel(UINT16_MAX) : experienceForLevel(std::uint16_t(next));
	return difference(needed, g_game.getExperience());
}

// Hours and minutes until the next level at the current rate; false without a rate.
bool timeToNextLevel(std::uint64_t& hours, std::uint64_t& minutes)
{
	// On false the two outputs keep what the caller put in them. With 4500 points missing at 3000
	// an hour the total is 1.5, which gives 1 hour and 30 minutes; both parts are rounded down.
	double perHour = experiencePerHour();
	if(perHour <= 0)
		return false;
	double total = double(experienceToNextLevel()) / perHour;
	hours = wholeNumber(total);
	minutes = wholeNumber((total - std::floor(total)) * 60.0);
	return true;
}

std::string hoursAndMinutes(std::uint32_t minutes)
{
	// The minutes are padded to two digits: 65 becomes 1:05.
	return format("%u:%02u", minutes / 60, minutes % 60);
}

// Level 15 on a base of 12 with 30 percent done reads "15 = 12+3" and 70 percent to go. The
// smaller value is subtracted from the larger in both branches, because %u can't show a negative
// difference.
std::string levelAndBonus(std::uint16_t current, std::uint16_t base, std::uint8_t percent)
{
	std::uint32_t left = toGo(percent);
	if(current > base)
		return format("%u = %u+%u\nYou have %u percent to go", current, base, current - base, left);
	if(current < base)
		return format("%u = %u-%u\nYou have %u percent to go", current, base, base - current, left);
	return format("You have %u percent to go", left);
}

std::string experienceTooltip()
{
	const std::uint64_t missing = experienceToNextLevel();
	std::uint64_t hours = 0, minutes = 0;
	if(!timeToNextLevel(hours, minutes))
		return format("%llu XP for next level", static_cast<unsigned long long>(missing));
	return format("%llu XP for next level, currently %llu XP per hour, next level in %llu hours and %llu minutes",
		static_cast<unsigned long long>(missing), static_cast<unsigned long long>(wholeNumber(experiencePerHour())),
		static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes));
}

// The limits are tested from the top down, so the last line is left for stamina from 840 minutes
// up to the bonus. At 2430 minutes the bonus text appears for version 854 but not for 855.
// Versions before 841 know neither bonus nor penalty.
std::string staminaTooltip()
{
	const std::uint16_t m = g_game.getStamina();
	const std::uint32_t hours = m / 60u, minutes = m % 60u;
	const std::uint32_t version = Protocol::getClientVersion();
	const char* const none = "You have no stamina left and receive no more experience and loot";
	if(version < STAMINA_RULES_FROM_VERSION)
		return m > 0 ? format("You have %u hours and %u minutes left", hours, minutes) : none;
	if(m >= (version < LATER_BONUS_FROM_VERSION ? BONUS_STAMINA : LATER_BONUS_STAMINA))
		return format("You have %u hours and %u minutes left and receive 50%% more experience (premium only)", hours,
			minutes);
	if(m < LOW_STAMINA)
		return m > 0 ? format("You have %u hours and %u minutes left and receive 50%% less experience and no loot",
						   hours, minutes)
					 : none;
	return format("You have %u hours and %u minutes left", hours, minutes);
}

std::string capacityText()
{
	return grouped(wholeNumber(g_game.getFreeCapacity()));
}

// The single XP bonus in whole percent: not a number counts as none, and the bonus is cut to a
// range any sum of it stays inside.
std::int64_t xpBonusPercent()
{
	const double percent = g_game.getXpBonus() * 100.0;
	// Only not a number differs from itself. It would otherwise pass through the min and max below
	// as the lower limit, -4294967296.
	if(!(percent == percent))
		return 0;
	return std::int64_t(std::max(-4294967296.0, std::min(percent, 4294967296.0)));
}

// Brings a 64-bit sum back to what %u can print: -30 becomes 0, and anything past 32 bits becomes
// the largest value.
std::uint32_t clampedToPercent(std::int64_t value)
{
	return std::uint32_t(std::max<std::int64_t>(0, std::min<std::int64_t>(value, UINT32_MAX)));
}

// Lists the parts that currentXpGainRate adds up, under the same two feature checks, so a change
// to the calculation there has to be made here too.
std::string xpGainRateTooltip()
{
	std::string text = format("Your current XP gain rate amounts to %u%%\nYour XP gain rate is calculated as fellows:"
							  "\n- Base XP gain rate: %u%%",
		currentXpGainRate(), referenceXpGainRate());
	if(!hasFeature(FeatureXpGainRate))
		return text;
	const std::int32_t tournament = g_game.getTournamentFactor();
	// A negative factor brings its own minus sign from %d, so only a positive one gets a plus.
	if(tournament != 0)
		text += format("\n- Tournament Factor: %s%d%%", tournament >= 1 ? "+" : "", tournament);
	if(!hasFeature(FeatureXpRateParts))
	{
		if(g_game.getXpBonus() != 0)
			text += format("\n- XP bonus: +%u%%", clampedToPercent(xpBonusPercent()));
		return text;
	}
	// Each pattern is used as a format string with its bonus as the only argument, so it must hold
	// exactly one number field. Parts that are 0 are left out of the list.
	const struct
	{
		std::uint16_t bonus;
		const char* pattern;
	} bonuses[] = {{g_game.getLowLevelBonus(), "\n- Low level bonus: +%u%% (until level 50)"},
		{g_game.getXpVoucherBonus(), "\n- XP voucher: +%u%%"}, {g_game.getXpStoreBonus(), "\n- XP store: +%u%%"}};
	for(const auto& part : bonuses)
		if(part.bonus != 0)
			text += format(part.pattern, part.bonus);
	// The bonus is a factor in hundredths: 100 changes nothing and is not listed, 150 is shown as
	// x1.500000.
	if(g_game.getStaminaBonus() != 100)
		text += format("\n- Stamina bonus: x%f", g_game.getStaminaBonus() / 100.0);
	return text;
}
}

// Has three cases: a fixed 100 without the rate feature, 100 plus tournament factor and single
// bonus without the separate parts, and otherwise the sum of the parts times the stamina bonus.
// The sums are made in 64 bits because the tournament factor can be negative.
std::uint32_t currentXpGainRate()
{
	if(!hasFeature(FeatureXpGainRate))
		return 100;
	const std::int64_t tournament = g_game.getTournamentFactor();
	if(!hasFeature(FeatureXpRateParts))
		return clampedToPercent(100 + tournament + xpBonusPercent());
	const std::int64_t sum = std::int64_t(g_game.getBaseXpGainRate()) + tournament + g_game.getXpVoucherBonus() +
		g_game.getLowLevelBonus() + g_game.getXpStoreBonus();
	// Base 100 with voucher 50 and store 50 makes 200, and a stamina bonus of 150 raises it to
	// 300. Multiplying before dividing loses less: 75 with 150 gives 112.
	return clampedToPercent(sum * g_game.getStaminaBonus() / 100);
}

std::uint32_t referenceXpGainRate()
{
	return hasFeature(FeatureXpGainRate) ? g_game.getBaseXpGainRate() : 100;
}

std::string skillValueText(std::int32_t rowId)
{
	switch(rowId)
	{
		case SKILL_ROW_LEVEL:
			return grouped(g_game.getLevel());
		case SKILL_ROW_EXPERIENCE:
			return grouped(g_game.getExperience());
		case SKILL_ROW_XP_GAIN_RATE:
			return format("%u%%", currentXpGainRate());
		case SKILL_ROW_HITPOINTS:
			return grouped(g_game.getHealth());
		case SKILL_ROW_MANA:
			return grouped(g_game.getMana());
		case SKILL_ROW_SOUL:
			return grouped(g_game.getSoul());
		case SKILL_ROW_CAPACITY:
			return capacityText();
		case SKILL_ROW_SPEED:
			return grouped(g_game.getBaseSpeed());
		case SKILL_ROW_FOOD:
			// The regeneration time is in seconds, while stamina and training time are already in
			// minutes: 3700 seconds are 61 minutes and show as 1:01.
			return hoursAndMinutes(g_game.getRegenerationTime() / 60u);
		case SKILL_ROW_STAMINA:
			return hoursAndMinutes(g_game.getStamina());
		case SKILL_ROW_OFFLINE_TRAINING:
			return hoursAndMinutes(g_game.getOfflineTrainingTime());
		case SKILL_ROW_MAGIC_LEVEL:
			return grouped(g_game.getMagicLevel());
		default:
			break;
	}
	// Row 1112 is skill 0 and row 1118 is skill 6; the critical hit row, 1119, is the end and not
	// part of the range.
	if(rowId >= SKILL_ROW_FIRST_SKILL && rowId < SKILL_ROW_CRITICAL_HIT)
		return grouped(g_game.getSkillLevel(std::size_t(rowId - SKILL_ROW_FIRST_SKILL)));
	// The extra skills come in blocks of a tooltip zone and two rows.
	if(rowId >= SKILL_ROW_FIRST_EXTRA && rowId <= SKILL_ROW_LAST && (rowId - SKILL_ROW_CRITICAL_HIT) % 3 != 0)
	{
		std::int32_t offset = rowId - SKILL_ROW_FIRST_EXTRA;
		// Two skills for every three rows: row 1120 is skill 7 and 1121 is skill 8, then row 1123
		// has offset 3 and gives 7 + 2 = 9, up to row 1127 with skill 12.
		std::size_t skill = FIRST_EXTRA_SKILL + std::size_t(offset / 3 * 2 + offset % 3);
		return grouped(g_game.getSkillLevel(skill)) + "%";
	}
	return "";
}

// Texts for the extra skills hang on their zone rows and join the values of the two rows below;
// asking for one of those two rows, such as 1120, returns an empty string.
std::string skillTooltip(std::int32_t rowId)
{
	switch(rowId)
	{
		case SKILL_ROW_LEVEL:
			return format("You have %u percent to go", toGo(g_game.getLevelPercent()));
		case SKILL_ROW_EXPERIENCE:
			return experienceTooltip();
		case SKILL_ROW_XP_GAIN_RATE:
			return xpGainRateTooltip();
		case SKILL_ROW_HITPOINTS:
			return format("You have %u of %u Hit Points left", g_game.getHealth(), g_game.getMaxHealth());
		case SKILL_ROW_MANA:
			return format("You have %u of %u Mana left", g_game.getMana(), g_game.getMaxMana());
		case SKILL_ROW_CAPACITY:
			// Without the feature there is no total to compare with, so the row goes without a
			// tooltip.
			if(!hasFeature(FeatureTotalCapacity))
				return "";
			return format("You have %f of %f Capacity left", g_game.getFreeCapacity(), g_game.getTotalCapacity());
		case SKILL_ROW_FOOD:
		{
			std::uint16_t seconds = g_game.getRegenerationTime();
			if(seconds == 0)
				return "You are hungry\nIf you eat something you will regenerate Hit Points and Mana over time";
			return format("You are satiated for %u minutes and %u seconds", seconds / 60u, seconds % 60u);
		}
		case SKILL_ROW_STAMINA:
			return staminaTooltip();
		case SKILL_ROW_OFFLINE_TRAINING:
		{
			std::uint16_t minutes = g_game.getOfflineTrainingTime();
			return format("You have %u hours and %u minutes of offline training time left", minutes / 60u, minutes % 60u);
		}
		case SKILL_ROW_MAGIC_LEVEL:
			return levelAndBonus(g_game.getMagicLevel(), g_game.getBaseMagicLevel(), g_game.getMagicLevelPercent());
		case SKILL_ROW_CRITICAL_HIT:
			// Skills 7 and 8 are the ones skillValueText shows in rows 1120 and 1121; the two
			// leech texts use the next pairs in the same way.
			return format("You have a %u%% chance to cause %u%% extra damage", g_game.getSkillLevel(7), g_game.getSkillLevel(8));
		case SKILL_ROW_LIFE_LEECH:
			return format("You have a %u%% chance to get %u%% of the damage as health gain", g_game.getSkillLevel(9),
				g_game.getSkillLevel(10));
		case SKILL_ROW_MANA_LEECH:
			return format("You have a %u%% chance to get %u%% of the damage as mana gain", g_game.getSkillLevel(11),
				g_game.getSkillLevel(12));
		default:
			break;
	}
	if(rowId >= SKILL_ROW_FIRST_SKILL && rowId < SKILL_ROW_CRITICAL_HIT)
	{
		std::size_t skill = std::size_t(rowId - SKILL_ROW_FIRST_SKILL);
		return levelAndBonus(g_game.getSkillLevel(skill), g_game.getSkillBaseLevel(skill), g_game.getSkillPercent(skill));
	}
	return "";
}

BarColor skillValueColor(std::uint32_t current, std::uint32_t base)
{
	if(current > base)
		return {68, 172, 36};
	if(current < base)
		return {255, 152, 84};
	return {175, 175, 175};
}

std::uint8_t staminaBarPercent(std::uint16_t minutes)
{
	// A full bar is 56 hours under the old rules and 42 hours from version 841 on. Under the newer
	// ones 1260 minutes fill half of it, and more than 2520 stay at 100.
	std::uint32_t full = Protocol::getClientVersion() < STAMINA_RULES_FROM_VERSION ? 3360 : 2520;
	return std::uint8_t(std::min<std::uint32_t>(100, minutes * 100u / full));
}

BarColor staminaBarColor(std::uint16_t minutes)
{
	const std::uint32_t version = Protocol::getClientVersion();
	if(version < STAMINA_RULES_FROM_VERSION)
		return {192, 96, 0};
	// Uses the same limits as staminaTooltip, so the bar is green just when the text promises the
	// bonus. Red covers both the penalty and no stamina at all.
	if(minutes >= (version < LATER_BONUS_FROM_VERSION ? BONUS_STAMINA : LATER_BONUS_STAMINA))
		return {0, 255, 0};
	if(minutes >= LOW_STAMINA)
		return {192, 96, 0};
	return {255, 0, 0};
}

std::uint8_t offlineTrainingBarPercent(std::uint16_t minutes)
{
	// 360 minutes are half of the 12 hours that fill the bar.
	return std::uint8_t(std::min<std::uint32_t>(100, minutes * 100u / OFFLINE_TRAINING_FULL));
}

std::string statisticsValueText(std::int32_t rowId)
{
	std::uint64_t hours = 0, minutes = 0;
	switch(rowId)
	{
		case STATISTICS_ROW_TO_LEVEL:
			return grouped(experienceToNextLevel());
		case STATISTICS_ROW_PER_HOUR:
			return grouped(wholeNumber(experiencePerHour()));
		case STATISTICS_ROW_NEXT_LEVEL:
			// Without a rate the row shows a dash, and statisticsTooltip leaves its tooltip empty.
			if(!timeToNextLevel(hours, minutes))
				return "-";
			return format("%lluh  %llum", static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes));
		default:
			return "";
	}
}

std::string statisticsTooltip(std::int32_t rowId)
{
	std::uint64_t hours = 0, minutes = 0;
	switch(rowId)
	{
		case STATISTICS_ROW_TO_LEVEL:
			return format("You need %llu XP for the next level", static_cast<unsigned long long>(experienceToNextLevel()));
		case STATISTICS_ROW_PER_HOUR:
			return format("You are doing %llu XP per hour", static_cast<unsigned long long>(wholeNumber(experiencePerHour())));
		case STATISTICS_ROW_NEXT_LEVEL:
			if(!timeToNextLevel(hours, minutes))
				return "";
			return format("Your next level in %llu hours and %llu minutes", static_cast<unsigned long long>(hours),
				static_cast<unsigned long long>(minutes));
		// The bar has a tooltip but no value text, so statisticsValueText returns an empty string
		// for its id.
		case STATISTICS_ROW_BAR:
			return format("You have %u percent to go", toGo(g_game.getLevelPercent()));
		default:
			return "";
	}
}

BarColor levelBarColor(std::uint8_t percent)
{
	// Capped first, since above 100 the red part, 200 - 2 * p, would fall below 0 and wrap. At 25
	// percent the colour is 200, 100, 0; at 50 both formulas meet at 200, 200, 0, so there is no
	// jump; at 75 it is 50, 200, 0.
	std::uint32_t p = std::min<std::uint8_t>(percent, 100);
	if(p >= 50)
		return {std::uint8_t(200 - 2 * p), 200, 0};
	return {200, std::uint8_t(4 * p), 0};
}
