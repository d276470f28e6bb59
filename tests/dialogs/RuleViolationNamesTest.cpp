/*
 * Checks the names that the rule violation lookups give for action and reason codes, setting the
 * global client version before each lookup because the lookups take only the code.
 */
#include "engine/Globals.h"
#include "ui/dialogs/RuleViolationNames.h"

#include <gtest/gtest.h>
#include <string>

TEST(RuleViolationNames, FollowTheClientVersion)
{
	const std::uint32_t saved = g_clientVersion;
	struct Case
	{
		std::uint32_t m_version;
		bool m_isAction;
		std::uint8_t m_code;
		std::string m_name;
	};
	// Neighbouring versions differ: action 6 is "Statement Review" for 772 but "Address
	// Suspension" for 771, where 7 is already unknown.
	const Case cases[] = {
		{772, true, 0, "Notation"},
		{772, true, 6, "Statement Review"},
		{772, true, 7, "Address Suspension"},
		{772, true, 8, "Unknown action"},
		{771, true, 1, "Name Lock"},
		{771, true, 6, "Address Suspension"},
		{771, true, 7, "Unknown action"},
		{1250, true, 255, "Unknown action"},
		{730, false, 0, "1a) Insulting character name"},
		{726, false, 29, "Failed payment"},
		{728, false, 30, "Unknown reason"},
		{725, false, 0, "1a) Offensive character name"},
		{731, false, 0, "1a) Offensive character name"},
		{772, false, 30, "Sabotaging an auction"},
		{819, false, 31, "Failed payment"},
		{819, false, 32, "Unknown reason"},
		{820, false, 0, "1a) Offensive Character Name"},
		{1098, false, 22, "Sabotaging an Auction"},
		{1098, false, 23, "Unknown reason"},
		{1098, false, 30, "Unknown reason"},
		{713, false, 255, "Unknown reason"},
	};
	for(const Case& test : cases)
	{
		g_clientVersion = test.m_version;
		const char* name = test.m_isAction ? ruleViolationActionName(test.m_code) : ruleViolationReasonName(test.m_code);
		// m_name is a std::string, so this compares characters, not pointers. A failed EXPECT lets
		// the loop go on, so the saved version is still restored below.
		EXPECT_EQ(name, test.m_name) << test.m_version << (test.m_isAction ? " action " : " reason ") << int(test.m_code);
	}
	g_clientVersion = saved;
}
