/*
 * Runs the name checks isIgnored and isWhiteListed and the toggleIgnore action against the lists
 * kept by the global engine. The lists, their switches and the VIP data outlive a test, so the
 * fixture puts them into one known state both before and after it. One test walks a table of
 * switch settings over fixed entries; the other adds and removes names and reads the resulting
 * screen text.
 */
#include "engine/Engine.h"
#include "game/IgnoreList.h"
#include "ui/panels/VipList.h"
#include "world/Map.h"

#include <gtest/gtest.h>

namespace
{
class IgnoreList : public ::testing::Test
{
protected:
	void SetUp() override { reset(); }
	void TearDown() override { reset(); }
	// Both lists switched on and VIP messages off is the starting point the toggle test counts on:
	// its first toggle must find an active, empty list.
	static void reset()
	{
		g_engine.getIgnoreList().clear();
		g_engine.getWhiteList().clear();
		g_engine.setIgnoreListActive(true);
		g_engine.setWhiteListActive(true);
		g_engine.setVipMessagesAllowed(false);
		clearVipData();
	}
};
}

TEST_F(IgnoreList, TheTestsFollowTheSwitchesAndMatchNamesExactly)
{
	g_engine.getIgnoreList()["Eve"] = true;
	g_engine.getWhiteList()["Ann"] = false;
	// Vic is in neither list, only in the VIP data. He passes as white-listed when VIP messages
	// are allowed, even with the white list switched off.
	setVipEntry(99, "Vic", "", 0, false, 0, {});
	struct Case
	{
		bool ignoreOn, whiteOn, vipsAllowed;
		const char* name;
		bool ignored, whiteListed;
	};
	const Case cases[] = {
		{true, true, false, "Eve", true, false},
		{true, true, false, "eve", false, false},
		{false, true, false, "Eve", false, false},
		{true, true, false, "Ann", false, true},
		{true, false, false, "Ann", false, false},
		{true, true, false, "Vic", false, false},
		{true, false, true, "Vic", false, true},
		{true, true, true, "Ann", false, true},
		{true, true, true, "vic", false, false},
	};
	for(const Case& test : cases)
	{
		g_engine.setIgnoreListActive(test.ignoreOn);
		g_engine.setWhiteListActive(test.whiteOn);
		g_engine.setVipMessagesAllowed(test.vipsAllowed);
		EXPECT_EQ(isIgnored(test.name), test.ignored) << test.name << test.ignoreOn << test.whiteOn << test.vipsAllowed;
		EXPECT_EQ(isWhiteListed(test.name), test.whiteListed)
			<< test.name << test.ignoreOn << test.whiteOn << test.vipsAllowed;
	}
	// Switching the list off keeps its entries.
	EXPECT_EQ(g_engine.getIgnoreList().count("Eve"), 1u);
}

TEST_F(IgnoreList, ToggleAddsTemporarilyRemovesAndSwitchesTheListOn)
{
	// Each change is told on the screen.
	auto told = [] { return g_map.getScreenText(0).getLastText(); };
	toggleIgnore("Bob");
	EXPECT_EQ(g_engine.getIgnoreList().at("Bob"), false);
	EXPECT_EQ(told(), "You are now ignoring player Bob.");
	toggleIgnore("Bob");
	EXPECT_EQ(g_engine.getIgnoreList().count("Bob"), 0u);
	EXPECT_EQ(told(), "You are no longer ignoring player Bob.");

	// With the list off: switched on, and a listed name keeps its permanent flag.
	g_engine.getIgnoreList()["Eve"] = true;
	g_engine.setIgnoreListActive(false);
	// With the list off, this call switches it on and leaves Eve in place; only the next toggle,
	// with the list active, removes her.
	toggleIgnore("Eve");
	EXPECT_TRUE(g_engine.isIgnoreListActive());
	EXPECT_EQ(g_engine.getIgnoreList().at("Eve"), true);
	EXPECT_EQ(told(), "You are now ignoring player Eve.");
	// A permanent entry goes all the same.
	toggleIgnore("Eve");
	EXPECT_TRUE(g_engine.getIgnoreList().empty());
	EXPECT_EQ(told(), "You are no longer ignoring player Eve.");
}
