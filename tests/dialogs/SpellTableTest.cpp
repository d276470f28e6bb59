/*
 * Walks the whole spell table once, checking each row's ranges and how its fields depend on each
 * other. Sets collect words, names and ids to find duplicates, and two counters are compared with
 * fixed totals at the end.
 */
#include "ui/dialogs/SpellTable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

// Chat parsing and the spell list rely on these holding for every row.
TEST(SpellTable, RowsKeepTheirBoundsAndAreUnique)
{
	std::set<std::string> words;
	std::set<std::string> names;
	std::set<int> ids;
	size_t runes = 0;
	size_t secondGroup = 0;
	for(const SpellData& spell : g_spells)
	{
		const std::string name = spell.m_name;
		SCOPED_TRACE(name);
		// insert reports false in second when the value is already there, which exposes a
		// duplicate.
		EXPECT_TRUE(words.insert(spell.m_words).second);
		EXPECT_TRUE(names.insert(name).second);
		EXPECT_TRUE(ids.insert(spell.m_id).second);
		EXPECT_LE(std::strlen(spell.m_words), 21u);
		EXPECT_LE(name.size(), 27u);
		EXPECT_LE(spell.m_id, 145);
		EXPECT_LE(spell.m_price, 50000u);
		EXPECT_LE(spell.m_mana, 3000u);
		EXPECT_GE(spell.m_level, 1);
		EXPECT_LE(spell.m_level, 200);
		EXPECT_GE(spell.m_cooldown, 1);
		EXPECT_LE(spell.m_cooldown, 1800);
		EXPECT_LE(spell.m_soul, 5);
		EXPECT_LE(spell.m_premium, 1);
		EXPECT_EQ(spell.m_runeValue, 0);
		EXPECT_NE(spell.m_vocations, 0);
		// Only bits 1 to 4 may be set: 0x06 passes, 0x01 fails.
		EXPECT_EQ(spell.m_vocations & ~0x1E, 0);
		ASSERT_TRUE(spell.m_group >= 1 && spell.m_group <= 3);
		if(spell.m_group == 1)
			EXPECT_TRUE(spell.m_groupCooldown == 2 || spell.m_groupCooldown == 4);
		else
			EXPECT_EQ(spell.m_groupCooldown, spell.m_group == 2 ? 1 : 2);
		ASSERT_TRUE(spell.m_type == 1 || spell.m_type == 2);
		if(spell.m_type == 2)
		{
			++runes;
			// The name needs at least four characters, or substr throws.
			EXPECT_EQ(name.substr(name.size() - 4), "Rune");
		}
		if(spell.m_secondaryGroup != 0)
		{
			++secondGroup;
			EXPECT_TRUE(spell.m_secondaryGroup == 4 || spell.m_secondaryGroup == 5);
			EXPECT_GE(spell.m_secondaryGroupCooldown, 8);
			EXPECT_LE(spell.m_secondaryGroupCooldown, 600);
			EXPECT_EQ(spell.m_type, 1);
		}
		else
			EXPECT_EQ(spell.m_secondaryGroupCooldown, 0);
	}
	// Adding or removing a rune row means changing this total too.
	EXPECT_EQ(runes, 34u);
	EXPECT_EQ(secondGroup, 7u);
}
