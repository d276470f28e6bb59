#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_PanelWindow.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/LogCapture.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/VipList.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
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
		wire = std::make_unique<GameWire>();
		ASSERT_TRUE(wire->isOpen());
	}
	void TearDown() override
	{
		wire.reset();
		g_engine.closeConnection();
		if(g_engine.getContextMenu())
			g_engine.closeContextMenu();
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
	// The texts of the open context menu, top to bottom; empty without one.
	static std::vector<std::string> menuTexts()
	{
		std::vector<std::string> texts;
		if(GUI_ContextMenu* menu = g_engine.getContextMenu())
			for(const ContextMenuChild& entry : menu->getEntries())
				texts.push_back(entry.m_text);
		return texts;
	}
	// The screen rect of the list's first row or header drawn with the text.
	Rect rowRect(const std::string& text)
	{
		surface().m_calls.clear();
		drawPanels();
		const Rect& list = window(PANEL_WINDOW_VIP_LIST)->findChild(1006)->getRect();
		for(const SurfaceCall& call : surface().callsTo("drawText"))
			if(call.text == text && list.contains(std::int32_t(call.arguments[1]), std::int32_t(call.arguments[2])))
				return Rect(std::int32_t(call.arguments[1]), std::int32_t(call.arguments[2]), 20, 8);
		ADD_FAILURE() << text << " is not shown";
		return Rect(0, 0, 0, 0);
	}
	static void rightClick(std::int32_t x, std::int32_t y)
	{
		g_engine.onMouseMove(x, y);
		g_engine.onRButtonDown(x, y);
		g_engine.onRButtonUp(x, y);
		drainEvents();
		EngineTestAccess::resetPointer(g_engine);
	}
	// Chooses the entry of the open menu with the text, as a click on it does.
	static void choose(const std::string& text)
	{
		GUI_ContextMenu* menu = g_engine.getContextMenu();
		ASSERT_NE(menu, nullptr);
		for(const ContextMenuChild& entry : menu->getEntries())
			if(entry.m_text == text)
			{
				const std::uint32_t eventId = entry.m_eventId;
				g_engine.closeContextMenu();
				onVipEvent(eventId, 1);
				return;
			}
		ADD_FAILURE() << "no menu entry " << text;
	}
	static VipMenuContext entryContext(std::uint32_t id)
	{
		VipMenuContext context;
		context.kind = VIP_MENU_ENTRY;
		context.playerId = id;
		return context;
	}
	static void leftClick(std::int32_t x, std::int32_t y)
	{
		g_engine.onLButtonDown(x, y);
		g_engine.onLButtonUp(x, y);
		drainEvents();
	}

	std::unique_ptr<GameWire> wire;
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

TEST_F(VipListTest, StatusesReachTheirEntriesWhereverSortsAndRemovalsMovedThem)
{
	const std::vector<std::pair<std::uint32_t, std::string>> entries = {{1, "Dan"}, {2, "Cid"}, {3, "Bob"}, {4, "Amy"}};
	for(const auto& [id, name] : entries)
		setVipEntry(id, name, "", 0, false, 0, {});
	sortVipList();
	ASSERT_EQ(getVipEntries().front().name, "Amy");
	for(const auto& [id, name] : entries)
		updateVipStatus(id, std::uint8_t(id % 3));
	setVipEntry(5, "Eve", "", 0, false, 0, {});
	updateVipStatus(5, 2);
	for(const VipPlayers& entry : getVipEntries())
	{
		EXPECT_EQ(entry.status, entry.id % 3) << entry.name;
		EXPECT_EQ(findVipEntry(entry.id), &entry) << entry.name;
	}
	EXPECT_EQ(findVipEntry(6), nullptr);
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

TEST_F(VipListTest, EntriesAddedRenamedEditedOrRemovedAfterASortTakeTheirPlacesAtTheNext)
{
	// Names and icons by id; the list must hold exactly these, in the order of the sort method.
	std::map<std::uint32_t, std::pair<std::string, std::uint32_t>> listed;
	auto set = [&listed](std::uint32_t id, const std::string& name, std::uint32_t icon) {
		setVipEntry(id, name, "", icon, false, 1, {});
		listed[id] = {name, icon};
	};
	auto expectListed = [this, &listed](std::uint8_t method) {
		shown();
		const std::vector<VipPlayers>& entries = getVipEntries();
		ASSERT_EQ(entries.size(), listed.size());
		for(std::size_t place = 0; place < entries.size(); ++place)
		{
			const VipPlayers& entry = entries[place];
			ASSERT_EQ(listed.count(entry.id), 1u) << entry.id;
			EXPECT_EQ(entry.name, listed[entry.id].first);
			EXPECT_EQ(entry.icon, listed[entry.id].second);
			EXPECT_EQ(findVipEntry(entry.id), &entry);
			EXPECT_TRUE(isVip(entry.name));
			if(place > 0)
				EXPECT_FALSE(method == 0 ? entry.name < entries[place - 1].name : entry.icon < entries[place - 1].icon)
					<< place;
		}
	};
	// Names and icons out of order; the ids tell the entries apart.
	for(std::uint32_t id = 1; id <= 40; ++id)
		set(id, "N" + std::to_string((id * 17) % 41), (id * 7) % 11);
	toggleVipList();
	expectListed(0);

	// New entries, entries renamed under their ids (to the front, the end and between) and removals
	// of the first, the last and one inside; then the drawing sorts.
	for(std::uint32_t id = 41; id <= 50; ++id)
		set(id, "M" + std::to_string(id), id % 11);
	set(3, "A", 3);
	set(7, "Z", 7);
	set(12, "N20a", 4);
	set(45, "B", 2);
	const std::vector<VipPlayers>& entries = getVipEntries();
	for(const char* which : {"first", "last", "inside"})
	{
		SCOPED_TRACE(which);
		const std::string where = which;
		const VipPlayers& entry = entries[where == "first" ? 0 : where == "last" ? entries.size() - 1 : 20];
		const std::uint32_t id = entry.id;
		const std::string name = entry.name;
		openVipContextMenu(10, 10, entryContext(id));
		choose("Remove " + name);
		listed.erase(id);
		EXPECT_FALSE(isVip(name));
		EXPECT_EQ(findVipEntry(id), nullptr);
	}
	expectListed(0);

	// By type: every entry, then only those whose edit changed the icon.
	openVipContextMenu(10, 10, VipMenuContext());
	choose("Sort by type");
	expectListed(2);
	for(const std::uint32_t id : {5u, 18u, 33u, 47u})
	{
		applyVipEdit(id, "", 10 - listed[id].second, false, {});
		listed[id].second = 10 - listed[id].second;
	}
	expectListed(2);
	openVipContextMenu(10, 10, VipMenuContext());
	choose("Sort by name");
	expectListed(0);
}

TEST_F(VipListTest, RightClicksOpenTheMenuOfTheRowTheHeaderOrTheWindow)
{
	useVersion(1110);
	setVipGroups({{"Friends", 1, true}}, 0);
	setVipEntry(7, "Amy", "", 0, false, 1, {1});
	toggleVipList();
	const Rect amy = rowRect("Amy");
	rightClick(amy.x + 2, amy.y + 2);
	std::vector<std::string> texts = menuTexts();
	ASSERT_FALSE(texts.empty());
	// The row's menu alone: the window's menu does not open over it.
	EXPECT_EQ(texts.front(), "Edit Amy");
	EXPECT_EQ(texts.back(), "Copy Name");
	EXPECT_EQ(getVipMenuContext().kind, VIP_MENU_ENTRY);
	g_engine.closeContextMenu();

	const Rect header = rowRect("Friends");
	rightClick(header.x + 2, header.y + 2);
	texts = menuTexts();
	EXPECT_NE(std::find(texts.begin(), texts.end(), "Remove group Friends"), texts.end());
	EXPECT_EQ(getVipMenuContext().kind, VIP_MENU_GROUP);
	g_engine.closeContextMenu();

	// Below the last row: the window's menu.
	const Rect list = window(PANEL_WINDOW_VIP_LIST)->findChild(1006)->getRect();
	rightClick(list.x + 20, list.y + list.h - 8);
	texts = menuTexts();
	ASSERT_FALSE(texts.empty());
	EXPECT_EQ(texts.front(), "Add new VIP");
	EXPECT_EQ(getVipMenuContext().kind, VIP_MENU_WINDOW);
	g_engine.closeContextMenu();

	// A right press on a row released elsewhere in the list opens the window's menu instead.
	g_engine.onMouseMove(amy.x + 2, amy.y + 2);
	g_engine.onRButtonDown(amy.x + 2, amy.y + 2);
	g_engine.onMouseMove(list.x + 20, list.y + list.h - 8);
	g_engine.onRButtonUp(list.x + 20, list.y + list.h - 8);
	drainEvents();
	EngineTestAccess::resetPointer(g_engine);
	EXPECT_EQ(getVipMenuContext().kind, VIP_MENU_WINDOW);

	// The configure button opens the window's menu too.
	g_engine.closeContextMenu();
	onVipEvent(1002, 1);
	EXPECT_EQ(menuTexts().front(), "Add new VIP");
}

TEST_F(VipListTest, TheMenuOffersWhatTheContextTheFeaturesAndTheOptionsAllow)
{
	setVipEntry(7, "Amy", "", 0, false, 1, {});
	const std::vector<std::string> sorts = {"Sort by name", "Sort by type", "Sort by status"};
	struct Case
	{
		std::uint32_t m_version;
		VipMenuContext m_context;
		std::int32_t m_ownChannel;
		std::uint8_t m_groupsLeft;
		std::vector<std::string> m_texts;
	};
	VipMenuContext group;
	group.kind = VIP_MENU_GROUP;
	group.groupId = 4;
	VipMenuContext unknownGroup = group;
	unknownGroup.groupId = 5;
	const Case cases[] = {
		{772, VipMenuContext(), -1, 0,
			{"Add new VIP", "Sort by name", "Sort by type", "Sort by status", "Hide offline VIPs"}},
		{772, entryContext(7), -1, 0,
			{"Edit Amy", "Remove Amy", "Message to Amy", "Add new VIP", "Sort by name", "Sort by type",
				"Sort by status", "Hide offline VIPs", "Copy Name"}},
		// An own private channel adds invite and exclude; a gone entry only loses its own entries.
		{772, entryContext(8), 9, 0,
			{"Add new VIP", "Invite to private chat", "Exclude from private chat", "Sort by name", "Sort by type",
				"Sort by status", "Hide offline VIPs", "Copy Name"}},
		{1110, group, -1, 2,
			{"Add new VIP", "Edit group Buddies", "Remove group Buddies", "Add new group", "Sort by name",
				"Sort by type", "Sort by status", "Hide offline VIPs", "Hide groups"}},
		{1110, unknownGroup, -1, 0,
			{"Add new VIP", "Sort by name", "Sort by type", "Sort by status", "Hide offline VIPs", "Hide groups"}},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::to_string(&test - cases));
		useVersion(test.m_version);
		setVipGroups({{"Buddies", 4, true}}, test.m_groupsLeft);
		g_chat.setOwnChannelId(test.m_ownChannel);
		openVipContextMenu(10, 10, test.m_context);
		EXPECT_EQ(menuTexts(), test.m_texts);
		g_engine.closeContextMenu();
	}
	g_chat.setOwnChannelId(-1);

	// The current method is ticked, the others not; a method out of range ticks none.
	for(std::uint8_t method : {0, 1, 2, 7})
	{
		g_engine.setVipSortMethod(method);
		openVipContextMenu(10, 10, VipMenuContext());
		std::vector<std::uint32_t> ticked;
		for(const ContextMenuChild& entry : g_engine.getContextMenu()->getEntries())
			if(entry.m_flags & CONTEXT_MENU_TICKED)
				ticked.push_back(entry.m_eventId);
		const std::vector<std::uint32_t> expected = method == 0 ? std::vector<std::uint32_t>{2009}
			: method == 1                                      ? std::vector<std::uint32_t>{2011}
			: method == 2                                      ? std::vector<std::uint32_t>{2010}
																: std::vector<std::uint32_t>{};
		EXPECT_EQ(ticked, expected) << int(method);
		g_engine.closeContextMenu();
	}
}

TEST_F(VipListTest, MenuActionsChangeTheListAndTheOptions)
{
	useVersion(1110);
	setVipGroups({{"Friends", 1, true}, {"Guild", 2, true}}, 0);
	setVipEntry(7, "Amy", "", 3, false, 1, {1});
	setVipEntry(8, "Bob", "", 1, false, 0, {});
	toggleVipList();
	EXPECT_EQ(shown(), (std::vector<std::string>{"Friends", "Amy", "Guild", "No Group", "Bob"}));

	openVipContextMenu(10, 10, VipMenuContext());
	choose("Sort by type");
	EXPECT_EQ(g_engine.getBuddySortMethod(), 2);
	openVipContextMenu(10, 10, VipMenuContext());
	choose("Hide groups");
	EXPECT_EQ(shown(), (std::vector<std::string>{"Bob", "Amy"}));
	openVipContextMenu(10, 10, VipMenuContext());
	choose("Hide offline VIPs");
	EXPECT_EQ(shown(), (std::vector<std::string>{"Amy"}));
	openVipContextMenu(10, 10, VipMenuContext());
	choose("Show offline VIPs");
	openVipContextMenu(10, 10, VipMenuContext());
	choose("Show groups");
	EXPECT_FALSE(g_engine.getBuddyHideOffline());
	EXPECT_FALSE(g_engine.getBuddyHideGroups());

	// Removing a group leaves its id in the entries: Amy is in no section any more.
	VipMenuContext friends;
	friends.kind = VIP_MENU_GROUP;
	friends.groupId = 1;
	openVipContextMenu(10, 10, friends);
	choose("Remove group Friends");
	EXPECT_EQ(wire->takeSentText(), std::vector<std::string>{GameWire::describe({0xDF, 3, 1})});
	EXPECT_EQ(getVipGroups().size(), 1u);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Guild", "No Group", "Bob"}));

	SDL_SetClipboardText("");
	openVipContextMenu(10, 10, entryContext(8));
	choose("Copy Name");
	char* copied = SDL_GetClipboardText();
	EXPECT_STREQ(copied, "Bob");
	SDL_free(copied);

	openVipContextMenu(10, 10, entryContext(8));
	choose("Message to Bob");
	EXPECT_EQ(wire->takeSentText(), std::vector<std::string>{GameWire::withText({0x9A}, "Bob")});

	// Removing an entry takes it and its name away at once and asks the server to.
	openVipContextMenu(10, 10, entryContext(8));
	choose("Remove Bob");
	EXPECT_EQ(wire->takeSentText(), std::vector<std::string>{GameWire::describe({0xDD, 8, 0, 0, 0})});
	EXPECT_FALSE(isVip("Bob"));
	ASSERT_EQ(getVipEntries().size(), 1u);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Guild"}));

	// The same events for a closed window or a gone entry change nothing.
	openVipContextMenu(10, 10, entryContext(7));
	g_engine.closeContextMenu();
	toggleVipList();
	onVipEvent(2001, 1);
	EXPECT_TRUE(isVip("Amy"));
	toggleVipList();
	openVipContextMenu(10, 10, entryContext(8));
	g_engine.closeContextMenu();
	onVipEvent(2001, 1);
	EXPECT_EQ(getVipEntries().size(), 1u);
	// An entry event after a window menu finds no entry either.
	openVipContextMenu(10, 10, VipMenuContext());
	g_engine.closeContextMenu();
	onVipEvent(2001, 1);
	EXPECT_TRUE(isVip("Amy"));
	EXPECT_TRUE(wire->takeSentText().empty());
}

TEST_F(VipListTest, ADoubleClickWithoutMovingThePointerMessagesTheEntry)
{
	setVipEntry(7, "Amy", "", 0, false, 1, {});
	toggleVipList();
	const Rect amy = rowRect("Amy");
	const std::int32_t x = amy.x + 2;
	const std::int32_t y = amy.y + 2;
	const std::vector<std::string> message = {GameWire::withText({0x9A}, "Amy")};
	g_engine.onMouseMove(x, y);
	leftClick(x, y);
	EXPECT_TRUE(wire->takeSentText().empty());
	leftClick(x, y);
	EXPECT_EQ(wire->takeSentText(), message);
	// A move between the clicks makes the second one a first click again.
	drawPanels();
	leftClick(x, y);
	g_engine.onMouseMove(x + 1, y);
	leftClick(x + 1, y);
	EXPECT_TRUE(wire->takeSentText().empty());
	leftClick(x + 1, y);
	EXPECT_EQ(wire->takeSentText(), message);
	EngineTestAccess::resetPointer(g_engine);
}

TEST_F(VipListTest, EveryLineOfALongListIsDrawnInItsPlaceWhereverTheListIsScrolled)
{
	useVersion(1110);
	setVipGroups({{"Friends", 1, true}, {"Empty", 7, true}, {"Guild", 2, true}}, 0);
	// Every third entry in both groups (one of them naming the guild twice), the next in the guild,
	// the next in no group; every fourth offline. Added backwards, so only the sort puts them in order.
	struct Member
	{
		std::string m_name;
		std::vector<std::uint8_t> m_groups;
		bool m_online;
	};
	std::vector<Member> members;
	for(std::uint32_t k = 0; k < 30; ++k)
	{
		const std::vector<std::uint8_t> groups = k == 3 ? std::vector<std::uint8_t>{2, 1, 2}
			: k % 3 == 0                                 ? std::vector<std::uint8_t>{1, 2}
			: k % 3 == 1                                 ? std::vector<std::uint8_t>{2}
														 : std::vector<std::uint8_t>{};
		members.push_back({(k < 10 ? "M0" : "M") + std::to_string(k), groups, k % 4 != 0});
	}
	for(std::uint32_t k = 30; k-- > 0;)
		setVipEntry(100 + k, members[k].m_name, "", 0, false, members[k].m_online ? 1 : 0, members[k].m_groups);
	// What the whole list shows: each group's header and its members in name order, a group
	// without members only its header, then the entries in no group; or every entry.
	auto wholeList = [&members](bool grouped, bool hideOffline) {
		std::vector<std::string> lines;
		auto section = [&](const char* heading, auto isMember) {
			if(heading)
				lines.push_back(heading);
			for(const Member& member : members)
				if((member.m_online || !hideOffline) && isMember(member))
					lines.push_back(member.m_name);
		};
		auto inGroup = [](std::uint8_t id) {
			return [id](const Member& member) {
				return std::count(member.m_groups.begin(), member.m_groups.end(), id) != 0;
			};
		};
		if(!grouped)
			section(nullptr, [](const Member&) { return true; });
		else
		{
			section("Friends", inGroup(1));
			section("Empty", inGroup(7));
			section("Guild", inGroup(2));
			section("No Group", [](const Member& member) { return member.m_groups.empty(); });
		}
		return lines;
	};
	toggleVipList();
	GUI_Container* list = window(PANEL_WINDOW_VIP_LIST)->findChildAs<GUI_Container>(1006);
	ASSERT_NE(list, nullptr);
	const Rect area = list->getRect();
	const struct
	{
		bool m_grouped;
		bool m_hideOffline;
	} views[] = {{true, false}, {true, true}, {false, false}, {false, true}};
	for(const auto& view : views)
	{
		SCOPED_TRACE(std::to_string(view.m_grouped) + std::to_string(view.m_hideOffline));
		g_engine.setVipHideGroups(!view.m_grouped);
		g_engine.setVipHideOffline(view.m_hideOffline);
		markVipListDirty();
		const std::vector<std::string> whole = wholeList(view.m_grouped, view.m_hideOffline);
		// From the top down by wheel steps: each drawing shows a run of the whole list, the runs
		// move down, and together they show every line, the first at the top and the last at the end.
		while(list->getScrollBar().getValue() > 0)
			g_engine.onMouseWheel(area.x + 10, area.y + 10, true);
		std::vector<bool> drawn(whole.size(), false);
		std::size_t start = 0;
		for(std::int32_t last = -1; last != list->getScrollBar().getValue();
			g_engine.onMouseWheel(area.x + 10, area.y + 10, false))
		{
			last = list->getScrollBar().getValue();
			const std::vector<std::string> texts = shown();
			ASSERT_FALSE(texts.empty());
			while(start + texts.size() <= whole.size() &&
				  !std::equal(texts.begin(), texts.end(), whole.begin() + std::ptrdiff_t(start)))
				++start;
			ASSERT_LE(start + texts.size(), whole.size()) << "at " << last << " not a run: " << texts.front();
			std::fill(drawn.begin() + std::ptrdiff_t(start), drawn.begin() + std::ptrdiff_t(start + texts.size()), true);
		}
		EXPECT_EQ(std::count(drawn.begin(), drawn.end(), false), 0);
		EXPECT_GT(list->getScrollBar().getValue(), 0);
	}
}

// The rows follow every change of the entries, their groups and statuses, with offline entries
// hidden: each group shows the entries in it that are not offline, in name order.
TEST_F(VipListTest, TheRowsFollowEveryChangeOfEntriesGroupsAndStatuses)
{
	useVersion(1110);
	setVipGroups({{"Friends", 1, true}, {"Guild", 2, true}}, 0);
	g_engine.setVipHideOffline(true);
	toggleVipList();
	const struct
	{
		const char* m_what;
		std::function<void()> m_change;
		std::vector<std::string> m_shown;
	} steps[] = {
		{"entries in one, in both and in no group",
			[] {
				setVipEntry(1, "Amy", "", 0, false, 1, {1});
				setVipEntry(2, "Bob", "", 0, false, 1, {1, 2});
				setVipEntry(3, "Cid", "", 0, false, 1, {});
			},
			{"Friends", "Amy", "Bob", "Guild", "Bob", "No Group", "Cid"}},
		{"an entry set again under its id, in another group",
			[] { setVipEntry(2, "Bob", "", 0, false, 1, {2}); }, {"Friends", "Amy", "Guild", "Bob", "No Group", "Cid"}},
		{"a log-out", [] { updateVipStatus(1, 0); }, {"Friends", "Guild", "Bob", "No Group", "Cid"}},
		{"an edit puts an entry into both groups, one of them named twice",
			[] { applyVipEdit(3, "", 0, false, {1, 2, 1}); }, {"Friends", "Cid", "Guild", "Bob", "Cid"}},
		{"the third state", [] { updateVipStatus(1, 2); }, {"Friends", "Amy", "Cid", "Guild", "Bob", "Cid"}},
		{"a removal through the menu",
			[] {
				openVipContextMenu(0, 0, entryContext(2));
				choose("Remove Bob");
			},
			{"Friends", "Amy", "Cid", "Guild", "Cid"}},
		{"a group removed through the menu",
			[] {
				openVipContextMenu(0, 0, VipMenuContext{VIP_MENU_GROUP, 2, 0});
				choose("Remove group Guild");
			},
			{"Friends", "Amy", "Cid"}},
		{"the flat view", [] { g_engine.setVipHideGroups(true); }, {"Amy", "Cid"}},
		{"a new login", [] { clearVipData(); }, {}},
	};
	// The list's height from the lines: a header and its separator take 16 pixels and the next line
	// comes 20 below it, a row 14 and the next 16 below; the grouped view starts at -1, the flat one
	// at -6. Lines miscounted under a group would leave a gap or overlap the next section.
	auto heightOf = [](const std::vector<std::string>& lines) {
		const bool grouped = !g_engine.getBuddyHideGroups();
		std::int32_t y = grouped ? -1 : -6;
		std::int32_t bottom = 0;
		for(const std::string& line : lines)
		{
			const bool heading = line == "Friends" || line == "Guild" || line == "No Group";
			bottom = std::max(bottom, y + (heading ? 16 : 14));
			y += heading ? 20 : 16;
		}
		return bottom;
	};
	GUI_Container* list = window(PANEL_WINDOW_VIP_LIST)->findChildAs<GUI_Container>(1006);
	ASSERT_NE(list, nullptr);
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.m_what);
		step.m_change();
		markVipListDirty();
		EXPECT_EQ(shown(), step.m_shown);
		EXPECT_EQ(list->getContentHeight(), heightOf(step.m_shown));
	}
}

// A server sending entries without end, each with a long description: past the bytes the list keeps,
// the entries set longest ago go, an entry set again since stays, names and rows follow, and it is
// told once.
TEST_F(VipListTest, PastWhatTheListKeepsTheEntriesSetLongestAgoGo)
{
	LogCapture log;
	const std::string description(60000, 'd');
	const std::uint32_t count = std::uint32_t(2 * VipEntries::MAX_BYTES / description.size());
	for(std::uint32_t id = 1; id <= count; ++id)
	{
		setVipEntry(id, "V" + std::to_string(100000 + id), description, 0, false, 1, {});
		if(id % 10 == 0)
			setVipEntry(2, "V100002", description, 0, false, 1, {});
	}
	std::vector<std::uint32_t> kept;
	for(const VipPlayers& entry : getVipEntries())
		kept.push_back(entry.id);
	std::sort(kept.begin(), kept.end());
	ASSERT_GT(kept.size(), 2u);
	EXPECT_EQ(kept[0], 2u);
	EXPECT_GT(kept[1], 3u);
	EXPECT_EQ(kept.back(), count);
	// The rest are the newest, none missing between them.
	EXPECT_EQ(kept.back() - kept[1] + 2, kept.size());
	EXPECT_LE(kept.size() * description.size(), VipEntries::MAX_BYTES);
	// Only the oldest go: most of what the list keeps is still kept.
	EXPECT_GT(kept.size() * description.size(), VipEntries::MAX_BYTES / 2);
	EXPECT_FALSE(isVip("V100001"));
	EXPECT_TRUE(isVip("V100002"));
	toggleVipList();
	const std::vector<std::string> texts = shown();
	ASSERT_FALSE(texts.empty());
	EXPECT_EQ(texts.front(), "V100002");
	EXPECT_EQ(texts[1], "V" + std::to_string(100000 + kept[1]));
	EXPECT_EQ(log.getLines().size(), 1u);
}

TEST_F(VipListTest, AStatusChangeShowsInTheRowsOfItsEntry)
{
	useVersion(1110);
	setVipGroups({{"Friends", 1, true}, {"Guild", 2, true}}, 0);
	setVipEntry(7, "Amy", "", 0, false, 0, {1, 2});
	setVipEntry(8, "Bob", "", 0, false, 1, {2});
	toggleVipList();
	auto colours = [this](const std::string& text) {
		std::vector<std::vector<std::int64_t>> found;
		shown();
		for(const SurfaceCall& call : surface().callsTo("drawText"))
			if(call.text == text)
				found.push_back({call.arguments[5], call.arguments[6], call.arguments[7]});
		return found;
	};
	const std::vector<std::int64_t> red = {248, 96, 96};
	const std::vector<std::int64_t> green = {96, 248, 96};
	const std::vector<std::int64_t> orange = {255, 152, 84};
	EXPECT_EQ(colours("Amy"), (std::vector<std::vector<std::int64_t>>{red, red}));
	updateVipStatus(7, 1);
	EXPECT_EQ(colours("Amy"), (std::vector<std::vector<std::int64_t>>{green, green}));
	updateVipStatus(7, 2);
	EXPECT_EQ(colours("Amy"), (std::vector<std::vector<std::int64_t>>{orange, orange}));
	// With offline entries hidden a log-out takes the rows away and a log-in brings them back.
	g_engine.setVipHideOffline(true);
	updateVipStatus(7, 0);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Friends", "Guild", "Bob"}));
	updateVipStatus(7, 1);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Friends", "Amy", "Guild", "Amy", "Bob"}));
	updateVipStatus(8, 0);
	EXPECT_EQ(shown(), (std::vector<std::string>{"Friends", "Amy", "Guild", "Amy"}));
}

TEST_F(VipListTest, AListOfEntriesInManyGroupsHoldsRowsForAboutWhatItShows)
{
	// 300 entries in 250 groups each are 75,000 rows; the list holds those near its view.
	useVersion(1110);
	std::vector<VipGroups> groups;
	std::vector<std::uint8_t> ids;
	for(std::uint8_t id = 1; id <= 250; ++id)
	{
		groups.push_back({"G" + std::to_string(id), id, true});
		ids.push_back(id);
	}
	setVipGroups(groups, 0);
	for(std::uint32_t k = 0; k < 300; ++k)
		setVipEntry(k + 1, "P" + std::to_string(1000 + k), "", 0, false, 1, ids);
	toggleVipList();
	shown();
	GUI_Container* list = window(PANEL_WINDOW_VIP_LIST)->findChildAs<GUI_Container>(1006);
	ASSERT_NE(list, nullptr);
	const std::size_t linesInView = std::size_t(list->getRect().h / 16 + 1);
	EXPECT_LE(list->getChildren().size(), 8 * linesInView);
	// Scrolled to the end: the last group's last row, and still no more.
	list->getScrollBar().setValue(list->getScrollBar().getMaximum());
	const std::vector<std::string> texts = shown();
	ASSERT_FALSE(texts.empty());
	EXPECT_EQ(texts.back(), "P1299");
	EXPECT_LE(list->getChildren().size(), 8 * linesInView);
}

TEST_F(VipListTest, SortedByStatusTheListStaysInStatusOrderThroughEveryChange)
{
	g_engine.setVipSortMethod(1);
	std::map<std::string, std::uint8_t> statusOf;
	for(std::uint32_t id = 1; id <= 12; ++id)
	{
		const std::string name = "V" + std::to_string(id);
		statusOf[name] = std::uint8_t(id % 3);
		setVipEntry(id, name, "", 0, false, statusOf[name], {});
	}
	toggleVipList();
	// Statuses outside 0 to 2 sort by their value as well; a change to the status an entry has
	// already, to the highest and back to the lowest.
	const std::pair<std::uint32_t, std::uint8_t> changes[] = {{1, 0}, {12, 2}, {5, 7}, {6, 255}, {7, 1}, {6, 0},
		{2, 2}, {5, 7}, {11, 255}, {11, 0}, {3, 1}, {9, 2}};
	for(const auto& [id, status] : changes)
	{
		SCOPED_TRACE(std::to_string(id) + " to " + std::to_string(status));
		updateVipStatus(id, status);
		statusOf["V" + std::to_string(id)] = status;
		std::vector<std::uint8_t> drawn;
		for(const std::string& name : shown())
			drawn.push_back(statusOf.at(name));
		EXPECT_EQ(drawn.size(), 12u);
		EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(), std::greater<std::uint8_t>()));
		for(const VipPlayers& entry : getVipEntries())
			EXPECT_EQ(findVipEntry(entry.id), &entry);
	}
}
