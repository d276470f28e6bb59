#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/VipList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class VipListTest : public PanelTest
{
protected:
	void SetUp() override
	{
		PanelTest::SetUp();
		clearVipData();
		setVipGroups({}, 0);
		g_engine.setVipSortMethod(0);
		g_engine.setVipHideOffline(false);
		g_engine.setVipHideGroups(false);
		g_engine.setSavedWindowHeight(PANEL_WINDOW_VIP_LIST, 200);
	}
	void TearDown() override
	{
		clearVipData();
		setVipGroups({}, 0);
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
		PanelTest::TearDown();
	}

	static void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}
	// The texts the open VIP window draws in its list, top to bottom.
	std::vector<std::string> shown()
	{
		surface().m_calls.clear();
		drawPanels();
		GUI_PanelWindow* vip = window(PANEL_WINDOW_VIP_LIST);
		const Rect& list = vip->findChild(1006)->getRect();
		std::vector<std::string> texts;
		for(const SurfaceCall& call : surface().callsTo("drawText"))
			if(list.contains(std::int32_t(call.arguments[1]), std::int32_t(call.arguments[2])))
				texts.push_back(call.text);
		return texts;
	}
};
}

TEST_F(VipListTest, AnEntryWithAListedIdReplacesTheOldOne)
{
	setVipEntry(7, "Amy", "", 0, false, 1, {});
	setVipEntry(8, "Bob", "", 0, false, 0, {});
	EXPECT_TRUE(isVip("Amy"));
	EXPECT_FALSE(isVip("amy"));
	// Renamed under the same id: one entry, and the old name is no VIP any more.
	setVipEntry(7, "Ann", "note", 3, true, 0, {});
	ASSERT_EQ(getVipEntries().size(), 2u);
	EXPECT_FALSE(isVip("Amy"));
	EXPECT_TRUE(isVip("Ann"));
	EXPECT_EQ(getVipEntries()[0].icon, 3u);
	// A name still carried by another entry stays in the index.
	setVipEntry(9, "Bob", "", 0, false, 0, {});
	setVipEntry(8, "Cid", "", 0, false, 0, {});
	EXPECT_TRUE(isVip("Bob"));
	clearVipData();
	EXPECT_FALSE(isVip("Ann"));
	EXPECT_TRUE(getVipEntries().empty());
}

TEST_F(VipListTest, FlatAndGroupedViewsWithSortingAndHiddenOfflineEntries)
{
	setVipEntry(1, "bob", "", 2, false, 0, {1});
	setVipEntry(2, "Amy", "", 5, false, 1, {1, 2});
	setVipEntry(3, "Cid", "", 1, false, 2, {});
	setVipEntry(4, "Dan", "", 0, false, 1, {9});
	toggleVipList();
	ASSERT_TRUE(isVipListOpen());
	// By name: capitals before small letters.
	EXPECT_EQ(shown(), (std::vector<std::string>{"Amy", "Cid", "Dan", "bob"}));
	g_engine.setVipSortMethod(1);
	sortVipList();
	std::vector<std::string> byStatus = shown();
	EXPECT_EQ(byStatus.front(), "Cid");
	EXPECT_EQ(byStatus.back(), "bob");
	g_engine.setVipSortMethod(2);
	sortVipList();
	EXPECT_EQ(shown(), (std::vector<std::string>{"Dan", "Cid", "bob", "Amy"}));
	// A status change while sorting by status sorts again before the next drawing.
	g_engine.setVipSortMethod(1);
	updateVipStatus(1, 2);
	updateVipStatus(3, 0);
	updateVipStatus(77, 1);
	EXPECT_EQ(shown().front(), "bob");
	EXPECT_EQ(shown().back(), "Cid");

	// Groups: a header per group, an entry under each of its groups, the ungrouped last; an
	// entry whose groups are all unknown is in no section.
	useVersion(1110);
	g_engine.setVipSortMethod(0);
	sortVipList();
	setVipGroups({{"Friends", 1, true}, {"Guild", 2, true}}, 3);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Friends", "Amy", "bob", "Guild", "Amy", "No Group", "Cid"}));
	g_engine.setVipHideOffline(true);
	setVipGroups({{"Friends", 1, true}}, 3);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Friends", "Amy", "bob"}));
	// Hidden groups give the flat view.
	g_engine.setVipHideGroups(true);
	setVipGroups({{"Friends", 1, true}}, 3);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Amy", "Dan", "bob"}));
	toggleVipList();
	EXPECT_FALSE(isVipListOpen());
}

TEST_F(VipListTest, ABurstOfEntriesIsSortedAndBuiltOnceWhenDrawn)
{
	toggleVipList();
	shown();
	for(std::uint32_t id = 1000; id > 0; --id)
		setVipEntry(id, "P" + std::to_string(100000 + id), "", 0, false, 1, {});
	// The entries wait for the drawing, which sorts them once.
	EXPECT_EQ(getVipEntries().front().name, "P101000");
	std::vector<std::string> texts = shown();
	ASSERT_GE(texts.size(), 2u);
	EXPECT_EQ(texts[0], "P100001");
	EXPECT_EQ(texts[1], "P100002");
	std::vector<std::string> names;
	for(const VipPlayers& entry : getVipEntries())
		names.push_back(entry.name);
	EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}
