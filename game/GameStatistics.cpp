/*
 * Keeps the player's figures inside Game and records which of them changed. Each setter passes its
 * members and the new values to storeIfChanged, which raises a bit in m_statChanges, or in
 * m_skillChanges for skills; the bits add up, as nothing here lowers them. Experience also has a
 * history: sampleExperience compares the current total with the oldest stored sample to get a
 * rate, and resetExpPerHour starts that history afresh.
 */
#include "game/Game.h"

#include "engine/Globals.h"
#include "ui/panels/StatusRefresh.h"

#include <algorithm>
#include <tuple>

namespace
{
const std::size_t MAX_EXPERIENCE_SAMPLES = 60;
const std::uint8_t FULL_PERCENT = 100;
const std::size_t CLASSIC_SKILL_COUNT = 7;
const std::uint16_t FIRST_ADDED_SKILL_BIT = 0x80;

// Stores the values and raises the bit only when one of them differs; NaN never equals, so a
// NaN capacity always counts as a change.
template<typename Members, typename Values>
void storeIfChanged(std::uint16_t& mask, std::uint16_t bit, Members members, const Values& values)
{
	// The members come as a tuple of references from std::tie, so although it is passed by value,
	// the assignment below writes into Game. The group is stored as a whole, and one differing
	// value raises the bit.
	if(members == values)
		return;
	members = values;
	mask |= bit;
}

// 100 for a maximum of 0. A value above its maximum counts as full instead of wrapping in a byte.
std::uint8_t percentOf(std::uint32_t value, std::uint32_t maximum)
{
	if(maximum == 0)
		return FULL_PERCENT;
	// The product is taken in 64 bits because value * 100 overflows 32 bits above 42,949,672. The
	// division rounds down, so 199 of 200 gives 99.
	return std::uint8_t(std::min<std::uint64_t>(std::uint64_t(value) * 100 / maximum, FULL_PERCENT));
}

// Skills 0..6 have a bit each; the six added skills share one bit per pair.
std::uint16_t skillChangeBit(std::size_t skill)
{
	if(skill < CLASSIC_SKILL_COUNT)
		return std::uint16_t(1u << skill);
	// Skills 7 and 8 give 0x80, 9 and 10 give 0x100, 11 and 12 give 0x200, so a raised bit names
	// the pair but not which of the two changed.
	return std::uint16_t(FIRST_ADDED_SKILL_BIT << ((skill - CLASSIC_SKILL_COUNT) / 2));
}
}

void Game::setLevel(std::uint16_t level, std::uint8_t percent)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_LEVEL, std::tie(m_level, m_levelPercent), std::tie(level, percent));
}

void Game::setExperience(std::uint64_t experience)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_EXPERIENCE, std::tie(m_experience), std::tie(experience));
}

void Game::setCapacity(double freeCapacity, double totalCapacity)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_CAPACITY, std::tie(m_freeCapacity, m_totalCapacity),
		std::tie(freeCapacity, totalCapacity));
}

void Game::setHealth(std::uint32_t health, std::uint32_t maxHealth)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_HEALTH, std::tie(m_health, m_maxHealth, m_healthPercent),
		std::make_tuple(health, maxHealth, percentOf(health, maxHealth)));
}

void Game::setMana(std::uint32_t mana, std::uint32_t maxMana)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_MANA, std::tie(m_mana, m_maxMana, m_manaPercent),
		std::make_tuple(mana, maxMana, percentOf(mana, maxMana)));
}

void Game::setMagicLevel(std::uint16_t level, std::uint16_t baseLevel, std::uint8_t percent)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_MAGIC_LEVEL, std::tie(m_magicLevel, m_baseMagicLevel, m_magicLevelPercent),
		std::tie(level, baseLevel, percent));
}

void Game::setStamina(std::uint16_t minutes)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_STAMINA, std::tie(m_stamina), std::tie(minutes));
}

void Game::setSoul(std::uint8_t soul)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_SOUL, std::tie(m_soul), std::tie(soul));
}

void Game::setBaseSpeed(std::uint16_t speed)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_BASE_SPEED, std::tie(m_baseSpeed), std::tie(speed));
}

void Game::setRegenerationTime(std::uint16_t seconds)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_REGENERATION_TIME, std::tie(m_regenerationTime), std::tie(seconds));
}

void Game::setOfflineTrainingTime(std::uint16_t minutes)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_OFFLINE_TRAINING_TIME, std::tie(m_offlineTrainingTime),
		std::tie(minutes));
}

void Game::setXpGainRates(std::uint16_t base, std::uint16_t voucher, std::uint16_t lowLevel, std::uint16_t store,
	std::uint16_t stamina)
{
	storeIfChanged(m_statChanges, STAT_CHANGE_XP_GAIN_RATE,
		std::tie(m_baseXpGainRate, m_xpVoucherBonus, m_lowLevelBonus, m_xpStoreBonus, m_staminaBonus),
		std::tie(base, voucher, lowLevel, store, stamina));
}

void Game::setXpBonus(double bonus)
{
	// Shares its bit with setXpGainRates, so the bit alone does not tell which of the two calls
	// raised it.
	storeIfChanged(m_statChanges, STAT_CHANGE_XP_GAIN_RATE, std::tie(m_xpBonus), std::tie(bonus));
}

void Game::setSkill(std::size_t skill, std::uint16_t level, std::uint16_t baseLevel, std::uint8_t percent)
{
	// This check must precede std::tie, which binds references to the array elements at this
	// index.
	if(skill >= SKILL_COUNT)
		return;
	storeIfChanged(m_skillChanges, skillChangeBit(skill),
		std::tie(m_skillLevels[skill], m_skillBaseLevels[skill], m_skillPercents[skill]),
		std::tie(level, baseLevel, percent));
}

void Game::sampleExperience()
{
	if(!m_expSamples.empty())
	{
		const auto& [oldestTick, oldestExperience] = m_expSamples.front();
		// Signed: after a death the experience falls and the rate is negative, not enormous.
		auto gained = std::int64_t(m_experience - oldestExperience);
		const TickStamp seconds = (g_tickStamp - oldestTick) / 1000;
		// Samples less than a second apart give 0 seconds, so the divisor is held at 1 or more. A
		// gain of 1,500 over 60,000 ticks gives 25.
		m_expPerSecond = double(gained) / std::max(double(seconds), 1.0);
	}
	m_expSamples.emplace_back(g_tickStamp, m_experience);
	if(m_expSamples.size() > MAX_EXPERIENCE_SAMPLES)
		m_expSamples.erase(m_expSamples.begin());
	updateStatisticsWindow();
}

void Game::resetExpPerHour()
{
	// With no samples left, the next sampleExperience only records a starting point, and the rate
	// stays 0 until the call after it.
	m_expSamples.clear();
	m_expPerSecond = 0;
}
