/*
 * Decodes the server messages about the local player, from stats and skills to condition icons and
 * fight modes, stores the values in g_game and then refreshes the panels that show them. Features
 * and client version decide which fields are on the wire and how wide they are, so parsers read
 * strictly in wire order and consume even values they drop, or the next field would start at the
 * wrong byte. Stats and skills messages share some state: total capacity moves from the first to
 * the second at 1150, magic level at 1200. Change marks in g_game are cleared after the panels
 * have been updated.
 */
#include "net/ProtocolGame.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "ui/dialogs/NpcTrade.h"
#include "ui/panels/StatusRefresh.h"

namespace
{
// Health, mana and both their maxima go through here, so the four always share one width.
std::uint32_t readHealthOrMana(NetworkMessage& message)
{
	return hasFeature(FeatureHealthManaU32) ? message.getU32() : message.getU16();
}

// The percent of a skill record: with hundredths a dropped word comes first.
std::uint8_t readSkillPercent(NetworkMessage& message)
{
	// Without hundredths the record is one byte that already holds the whole percent.
	if(!hasFeature(FeatureSkillPercentHundredths))
		return message.getU8();
	message.getU16();
	// Hundredths are cut, not rounded: 4567 becomes 45, and 10000 becomes 100.
	return std::uint8_t(message.getU16() / 100);
}

// Reads level, then the optional base level, then the optional percent. With withPercent false no
// percent bytes are consumed and 0 is reported.
void readSkillRecord(NetworkMessage& message, bool withPercent, std::uint16_t& level, std::uint16_t& baseLevel,
	std::uint8_t& percent)
{
	const bool wide = hasFeature(FeatureSkillsU16);
	level = wide ? message.getU16() : message.getU8();
	// Stands as the answer when the server sends no base level, so the two then compare as equal.
	baseLevel = level;
	if(hasFeature(FeatureBaseSkills))
		baseLevel = wide ? message.getU16() : message.getU8();
	percent = withPercent ? readSkillPercent(message) : 0;
}
}

void ProtocolGame::parsePlayerStats(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	const std::uint32_t health = readHealthOrMana(message);
	const std::uint32_t maxHealth = readHealthOrMana(message);
	// The 32-bit form counts hundredths, so 40050 means 400.5; the 16-bit form is already in whole
	// units.
	const double freeCapacity = hasFeature(FeatureFreeCapacityU32) ? message.getU32() / 100.0 : message.getU16();
	// Start from the known total, so that setCapacity below keeps it when this message carries
	// none. From 1150 it comes with the skills instead.
	double totalCapacity = g_game.getTotalCapacity();
	if(hasFeature(FeatureTotalCapacity) && version < 1150)
		totalCapacity = message.getU32() / 100.0;
	const std::uint64_t experience = hasFeature(FeatureExperienceU64) ? message.getU64() : message.getU32();
	const std::uint16_t level = message.getU16();
	const std::uint8_t levelPercent = message.getU8();
	if(hasFeature(FeatureXpGainRate))
	{
		if(hasFeature(FeatureXpRateParts))
		{
			const std::uint16_t base = message.getU16();
			// From 1150 this word is not sent; reading it anyway would swallow the low-level rate.
			const std::uint16_t voucher = version < 1150 ? message.getU16() : 0;
			const std::uint16_t lowLevel = message.getU16();
			const std::uint16_t store = message.getU16();
			const std::uint16_t stamina = message.getU16();
			g_game.setXpGainRates(base, voucher, lowLevel, store, stamina);
		}
		else
			g_game.setXpBonus(message.getDouble());
	}
	const std::uint32_t mana = readHealthOrMana(message);
	const std::uint32_t maxMana = readHealthOrMana(message);
	// From 1200 the magic level comes as the first record of parsePlayerSkills.
	if(version < 1200)
	{
		const std::uint8_t magicLevel = message.getU8();
		const std::uint8_t baseMagicLevel = hasFeature(FeatureBaseSkills) ? message.getU8() : magicLevel;
		// Just one argument reads from the message. Two reads in one call would have no fixed
		// order in C++.
		g_game.setMagicLevel(magicLevel, baseMagicLevel, message.getU8());
	}
	const std::uint8_t soul = message.getU8();
	// From here on, an optional field that is not sent is stored as 0 rather than keeping its
	// earlier value.
	const std::uint16_t stamina = hasFeature(FeatureStamina) ? message.getU16() : 0;
	const std::uint16_t baseSpeed = hasFeature(FeatureBaseSkills) ? message.getU16() : 0;
	const std::uint16_t regeneration = hasFeature(FeatureRegenerationTime) ? message.getU16() : 0;
	const std::uint16_t training = hasFeature(FeatureOfflineTraining) ? message.getU16() : 0;
	if(hasFeature(FeatureXpRateParts))
	{
		message.getU16();
		message.getBool();
	}
	g_game.setExperience(experience);
	g_game.setCapacity(freeCapacity, totalCapacity);
	g_game.setHealth(health, maxHealth);
	g_game.setMana(mana, maxMana);
	g_game.setLevel(level, levelPercent);
	g_game.setStamina(stamina);
	g_game.setSoul(soul);
	g_game.setBaseSpeed(baseSpeed);
	g_game.setRegenerationTime(regeneration);
	g_game.setOfflineTrainingTime(training);
	updateStatusBars();
	updateSkillsWindowStats();
	updateStatisticsWindow();
	refreshStatLabels();
	// Has to run before clearStatChanges, which ends the marks that isStatChanged tests.
	if(!g_engine.getIgnoreCapacity() && g_game.isStatChanged(STAT_CHANGE_CAPACITY))
		refreshNpcTradeLabels();
	g_game.clearStatChanges();
}

void ProtocolGame::parsePlayerSkills(NetworkMessage& message)
{
	const std::uint32_t version = getClientVersion();
	std::uint16_t level = 0;
	std::uint16_t baseLevel = 0;
	std::uint8_t percent = 0;
	if(version >= 1200)
	{
		// The magic level has the same layout as a skill record, so the same reader and the same
		// three variables serve both.
		readSkillRecord(message, true, level, baseLevel, percent);
		g_game.setMagicLevel(level, baseLevel, percent);
	}
	const std::size_t skills = hasFeature(FeatureExtraSkills) ? SKILL_COUNT : 7;
	for(std::size_t skill = 0; skill < skills; ++skill)
	{
		// The first seven skills carry a percent. The extra ones send levels alone and get percent
		// 0.
		readSkillRecord(message, skill < 7, level, baseLevel, percent);
		g_game.setSkill(skill, level, baseLevel, percent);
	}
	if(version >= 1150)
	{
		const double totalCapacity = message.getU32() / 100.0;
		message.getU32();
		// This message holds a new total but no free capacity that is used, so the free value is
		// passed back unchanged.
		g_game.setCapacity(g_game.getFreeCapacity(), totalCapacity);
		updateSkillsWindowStats();
		updateStatisticsWindow();
		g_game.clearStatChanges();
	}
	updateSkillsWindowSkills();
	g_game.clearSkillChanges();
}

void ProtocolGame::parseConditionIcons(NetworkMessage& message)
{
	if(hasFeature(FeaturePlayerStatesU32))
		g_game.setConditionIcons(message.getU32());
	else if(hasFeature(FeaturePlayerStatesU16))
		g_game.setConditionIcons(message.getU16());
	else
		g_game.setConditionIcons(message.getU8());
	// Entering a battle counts one extra tick of the away-from-keyboard check at once.
	if((g_game.getConditionIcons() & CONDITION_IN_BATTLE) != 0 && !g_game.isInBattle())
	{
		// Setting the flag first means further icon messages do not count another tick while it
		// stands.
		g_game.setInBattle(true);
		g_game.updateValidationTimer();
	}
}

void ProtocolGame::parseCancelTarget(NetworkMessage& message)
{
	// Servers without target sequences send no number, and 0 is passed on in its place.
	g_game.onCancelTarget(hasFeature(FeatureTargetSequence) ? message.getU32() : 0);
}

// The delays of spells, spell groups and multi-use actions change nothing the client shows.
void ProtocolGame::parseSpellDelay(NetworkMessage& message)
{
	message.getU8();
	message.getU32();
}

void ProtocolGame::parseSpellGroupDelay(NetworkMessage& message)
{
	message.getU8();
	message.getU32();
}

void ProtocolGame::parseMultiUseDelay(NetworkMessage& message)
{
	message.getU32();
}

void ProtocolGame::parsePlayerModes(NetworkMessage& message)
{
	const std::uint8_t fightMode = message.getU8();
	const std::uint8_t chaseMode = message.getU8();
	const std::uint8_t secureMode = message.getU8();
	const std::uint8_t pvpMode = hasFeature(FeaturePvpMode) ? message.getU8() : 0;
	g_game.onPlayerModes(fightMode, chaseMode, secureMode, pvpMode);
}

void ProtocolGame::skipMessage9F(NetworkMessage& message)
{
	message.getBool();
	if(hasFeature(FeaturePremiumUntil))
		message.getU32();
	message.getU8();
	if(getClientVersion() >= 1100)
		message.getBool();
	const std::uint16_t count = message.getU16();
	// The count is a number of bytes to pass over, capped at what is left: a count of 300 with 120
	// bytes unread moves the offset by 120.
	message.setOffset(message.getOffset() + (count < message.getUnreadSize() ? count : message.getUnreadSize()));
}

void ProtocolGame::skipMessageA8(NetworkMessage& message)
{
	const std::uint8_t kind = message.getU8();
	if(getClientVersion() < 1200)
		return;
	// The kind selects the payload: one byte for 1 and 3, two strings for 2, four bytes for 4, one
	// string for 5 and nothing for others. Two closing bytes follow in each case, so kind 4 takes
	// seven bytes in all.
	if(kind == 1 || kind == 3)
		message.getU8();
	else if(kind == 2)
	{
		message.skipString();
		message.skipString();
	}
	else if(kind == 4)
		message.getU32();
	else if(kind == 5)
		message.skipString();
	message.getU8();
	message.getU8();
}

void ProtocolGame::skipMessageA9(NetworkMessage& message)
{
	message.getBool();
	message.getBool();
	message.skipString();
}
