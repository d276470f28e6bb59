#pragma once

#include <cstddef>
#include <cstdint>

// One spell of the built-in spell table: the words typed in the chat to cast it, its name, its
// requirements and its costs. Fields a constructor does not take are 0.
struct SpellData
{
	// An instant spell.
	SpellData(const char* words, const char* name, std::uint8_t group, std::uint8_t id, std::uint32_t price,
		std::uint8_t type, std::uint16_t level, std::uint8_t premium, std::uint8_t vocations, std::uint32_t mana,
		std::uint8_t soul, std::uint16_t cooldown, std::uint16_t groupCooldown);
	// A rune spell.
	SpellData(const char* words, const char* name, std::uint8_t group, std::uint8_t id, std::uint32_t price,
		std::uint8_t type, std::uint16_t level, std::uint8_t premium, std::uint8_t vocations, std::uint32_t mana,
		std::uint8_t soul, std::uint16_t runeValue, std::uint16_t cooldown, std::uint16_t groupCooldown);
	// A spell that also belongs to a second group.
	SpellData(const char* words, const char* name, std::uint8_t group, std::uint8_t secondaryGroup, std::uint8_t id,
		std::uint32_t price, std::uint8_t type, std::uint16_t level, std::uint8_t premium, std::uint8_t vocations,
		std::uint32_t mana, std::uint8_t soul, std::uint16_t cooldown, std::uint16_t groupCooldown,
		std::uint16_t secondaryGroupCooldown);

	const char* m_words;
	const char* m_name;
	std::uint32_t m_price = 0;
	std::uint32_t m_mana = 0;
	std::uint16_t m_level = 0;
	std::uint16_t m_cooldown = 0;        // seconds
	std::uint16_t m_groupCooldown = 0;   // seconds
	std::uint16_t m_secondaryGroupCooldown = 0;
	std::uint16_t m_runeValue = 0;
	std::uint8_t m_group = 0;            // 1 attack, 2 healing, 3 support
	std::uint8_t m_secondaryGroup = 0;   // 0 when none
	std::uint8_t m_id = 0;
	std::uint8_t m_type = 0;             // 1 instant, 2 rune
	std::uint8_t m_vocations = 0;        // bit n: vocation n may cast it
	std::uint8_t m_soul = 0;
	std::uint8_t m_premium = 0;
};

const std::size_t SPELL_COUNT = 137;
// The spells in their fixed order, which is not the order of their ids.
extern const SpellData g_spells[SPELL_COUNT];
