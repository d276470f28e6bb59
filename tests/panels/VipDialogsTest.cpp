/*
 * Checks the dialogs of the VIP list: adding a name, adding or editing a group, and editing an
 * entry with its note, icon, notify box and groups. A test opens a menu on a context, passes the
 * chosen event to onVipEvent(), fills in the dialog's widgets and sends the event of its Ok or
 * Cancel button. The outcome is read from the VIP entries, from the data the engine stores, and
 * from what GameWire recorded as sent. The selected icon is shared state outside the dialog, which
 * opening an edit sets and Ok reads.
 */
#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/VipDialogs.h"
#include "ui/panels/VipList.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// The VIP window open with two entries, Amy (id 7) and Bob (id 8), sorted by name.
class VipDialogsTest : public PanelTest
{
protected:
	void SetUp() override
	{
		PanelTest::SetUp();
		// Entries, groups and list options are global, so they are set to known values before the
		// window opens and shows them.
		clearVipData();
		setVipGroups({}, 0);
		g_engine.setVipSortMethod(0);
		g_engine.setVipHideOffline(false);
		g_engine.setVipHideGroups(false);
		g_engine.setSavedWindowHeight(PANEL_WINDOW_VIP_LIST, 200);
		// Amy has icon 4 and notify off, Bob icon 2 and notify on; the tests below rely on Amy's
		// values.
		setVipEntry(7, "Amy", "old note", 4, false, 1, {});
		setVipEntry(8, "Bob", "", 2, true, 1, {});
		toggleVipList();
		drawPanels();
		// Created last, so that the recording starts after the window is set up.
		wire = std::make_unique<GameWire>();
		ASSERT_TRUE(wire->isOpen());
	}
	void TearDown() override
	{
		wire.reset();
		g_engine.closeConnection();
		g_engine.closeDialogs();
		if(g_engine.getContextMenu())
			g_engine.closeContextMenu();
		// Like the groups and the version below, the entries would otherwise reach the next test.
		clearVipData();
		setVipGroups({}, 0);
		useVersion(772);
		PanelTest::TearDown();
	}

	static void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}
	// Chooses a menu entry opened on the context, as a click on it does.
	static void chooseFromMenu(const VipMenuContext& context, std::uint32_t eventId)
	{
		// The event carries only a number. Opening the menu is what hands over the entry or group
		// the choice applies to, so it has to come before onVipEvent() even though the menu is
		// closed at once.
		openVipContextMenu(10, 10, context);
		g_engine.closeContextMenu();
		onVipEvent(eventId, 1);
	}
	static VipMenuContext entry(std::uint32_t id)
	{
		VipMenuContext context;
		context.kind = VIP_MENU_ENTRY;
		context.playerId = id;
		return context;
	}
	static GUI_Window& dialog()
	{
		GUI_Window* current = g_engine.getCurrentDialog();
		// A function that returns a reference cannot use ASSERT, so a missing dialog is reported
		// and then still dereferenced. Tests check getCurrentDialog() first where the dialog might
		// not have opened.
		EXPECT_NE(current, nullptr);
		return *current;
	}
	template<typename Widget>
	static Widget* child(std::int32_t elementId)
	{
		// Gives null both for a missing element and for one of another type, so a null check on
		// the result covers the two.
		return dynamic_cast<Widget*>(dialog().findChild(elementId));
	}
	static void click(std::int32_t x, std::int32_t y)
	{
		g_engine.onMouseMove(x, y);
		g_engine.onLButtonDown(x, y);
		g_engine.onLButtonUp(x, y);
		drainEvents();
	}
	// Looks the entry up on each call, so it shows the current values; it must not be used after
	// clearVipData().
	static const VipPlayers& amy() { return *findVipEntry(7); }

	std::unique_ptr<GameWire> wire;
};
}

TEST_F(VipDialogsTest, OneLineDialogsOpenFromTheMenuAndCloseWithTheirButtons)
{
	useVersion(1110);
	setVipGroups({{"Guild", 3, true}}, 5);
	VipMenuContext guild;
	guild.kind = VIP_MENU_GROUP;
	guild.groupId = 3;
	struct Case
	{
		VipMenuContext m_context;
		std::uint32_t m_menuEvent;
		std::int32_t m_type;
		std::string m_title;
		std::string m_text;
		// What Ok sends with the name box left as it opened.
		std::string m_sent;
	};
	// The two group dialogs send the same first byte, 0xDF, and differ in the second. Editing adds
	// the group's id, 3, before the name.
	const Case cases[] = {
		{VipMenuContext(), 2003, 28, "Add to VIP list", "", GameWire::withText({0xDC}, "")},
		{VipMenuContext(), 2008, 30, "Add VIP Group(User-Created groups left: 5)", "",
			GameWire::withText({0xDF, 1}, "")},
		{guild, 2006, 31, "Edit VIP group", "Guild", GameWire::withText({0xDF, 2, 3}, "Guild")},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_title);
		chooseFromMenu(test.m_context, test.m_menuEvent);
		ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(dialog().getDialogType(), test.m_type);
		EXPECT_EQ(dialog().getTitle(), test.m_title);
		ASSERT_NE(child<GUI_TextBox>(3000), nullptr);
		EXPECT_EQ(child<GUI_TextBox>(3000)->getText(), test.m_text);
		// Opening it again replaces it.
		GUI_Window* first = g_engine.getCurrentDialog();
		chooseFromMenu(test.m_context, test.m_menuEvent);
		EXPECT_NE(g_engine.getCurrentDialog(), first);
		EXPECT_EQ(g_engine.findDialog(test.m_type), g_engine.getCurrentDialog());
		// Another dialog's buttons leave it alone; its own Cancel and Ok close it.
		onVipEvent(test.m_type == 28 ? 1601 : 1201, 1);
		EXPECT_NE(g_engine.getCurrentDialog(), nullptr);
		// In each of the three dialogs Ok has the number after Cancel, which is why cancel + 1 is
		// used below.
		const std::uint32_t cancel = test.m_type == 28 ? 1200 : test.m_type == 30 ? 1600 : 1800;
		onVipEvent(cancel, 1);
		EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
		// Covers opening, the foreign Ok and Cancel: none of them may send anything. Taking the
		// texts also empties the record, so the check after Ok sees just its own message.
		EXPECT_TRUE(wire->takeSentText().empty());
		chooseFromMenu(test.m_context, test.m_menuEvent);
		onVipEvent(cancel + 1, 1);
		EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(wire->takeSentText(), std::vector<std::string>{test.m_sent});
	}
	// The server decides: Ok on a group name changes no group here.
	EXPECT_EQ(getVipGroups().front().name, "Guild");
	// The title carries the groups left when the dialog opened.
	chooseFromMenu(VipMenuContext(), 2008);
	setVipGroups({{"Guild", 3, true}}, 4);
	EXPECT_EQ(dialog().getTitle(), "Add VIP Group(User-Created groups left: 5)");
	g_engine.closeDialogs();
	// Without groups left, or while the window is closed, nothing opens.
	setVipGroups({{"Guild", 3, true}}, 0);
	chooseFromMenu(VipMenuContext(), 2008);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	toggleVipList();
	onVipEvent(2003, 1);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}

TEST_F(VipDialogsTest, TheEditDialogShowsTheEntryAndItsGroups)
{
	struct Case
	{
		std::uint32_t m_version;
		std::vector<VipGroups> m_groups;
		std::int32_t m_height;
		std::vector<std::int32_t> m_checked;
		std::vector<std::int32_t> m_unchecked;
	};
	// The dialog grows to 341 px only when the version has groups and the list is not empty. At
	// 772 a group is set and still adds nothing.
	const Case cases[] = {
		{772, {{"Guild", 3, true}}, 261, {}, {10003}},
		{1110, {}, 261, {}, {10003}},
		{1110, {{"Guild", 3, true}, {"Friends", 1, true}}, 261 + 48 + 32, {10003}, {10001}},
	};
	// Amy belongs to group 3. A group's check box has the id 10000 plus the group's id, so 10003
	// is the one expected to be checked.
	setVipEntry(7, "Amy", "old note", 4, false, 1, {3});
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_version);
		useVersion(test.m_version);
		setVipGroups(test.m_groups, 0);
		// A value that is not Amy's, so the 4 expected below can only come from opening the
		// dialog.
		setVipSelectedIcon(9);
		chooseFromMenu(entry(7), 2000);
		ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(dialog().getDialogType(), 29);
		EXPECT_EQ(dialog().getRect().h, test.m_height);
		EXPECT_EQ(getVipSelectedIcon(), 4u);
		ASSERT_NE(child<GUI_MultiTextBox>(3000), nullptr);
		EXPECT_EQ(child<GUI_MultiTextBox>(3000)->getText(), "old note");
		ASSERT_NE(child<GUI_CheckBox>(1402), nullptr);
		EXPECT_FALSE(child<GUI_CheckBox>(1402)->isChecked());
		for(std::int32_t id : test.m_checked)
			EXPECT_TRUE(child<GUI_CheckBox>(id) && child<GUI_CheckBox>(id)->isChecked()) << id;
		// A box that does not exist passes as well, which is what the first two cases need, having
		// no group boxes.
		for(std::int32_t id : test.m_unchecked)
			EXPECT_FALSE(child<GUI_CheckBox>(id) && child<GUI_CheckBox>(id)->isChecked()) << id;
		g_engine.closeDialogs();
	}
}

TEST_F(VipDialogsTest, OkOfTheEditAppliesItAndStoresItWithoutServerDetails)
{
	struct Case
	{
		std::uint32_t m_version;
		std::uint8_t m_sortMethod;
		// Decides the network check too: a locally stored edit must send nothing, any other must
		// send its details.
		bool m_storedLocally;
		std::vector<std::string> m_order;
	};
	// Amy's icon goes from 4 to 6, past Bob's 5: only sorting by type moves her. The engine keeps
	// what it stored for good, so the case storing it comes last.
	const Case cases[] = {
		{1110, 0, false, {"Amy", "Bob"}},
		{1110, 2, false, {"Bob", "Amy"}},
		{772, 2, true, {"Bob", "Amy"}},
	};
	for(const Case& test : cases)
	{
		// The index of the case, because two of them share a version.
		SCOPED_TRACE(std::to_string(&test - cases));
		useVersion(test.m_version);
		// The case before has changed Amy, so both entries are set again. With icons 4 and 5 Amy
		// comes first in either sort order until the edit.
		setVipEntry(7, "Amy", "old note", 4, false, 1, {});
		setVipEntry(8, "Bob", "", 5, true, 1, {});
		g_engine.setVipSortMethod(test.m_sortMethod);
		sortVipList();
		drawPanels();
		// The group list in another order than the ids.
		setVipGroups({{"Trade", 9, true}, {"Guild", 3, true}, {"Friends", 1, true}}, 0);
		chooseFromMenu(entry(7), 2000);
		child<GUI_MultiTextBox>(3000)->setText("new, \"quoted\" note");
		child<GUI_CheckBox>(1402)->setChecked(true);
		// The group boxes exist only in these versions; at 772 child() would give null.
		if(test.m_version >= 1110)
		{
			child<GUI_CheckBox>(10009)->setChecked(true);
			child<GUI_CheckBox>(10001)->setChecked(true);
		}
		// Stands in for a click on an icon, which has its own test below.
		setVipSelectedIcon(6);
		onVipEvent(1401, 1);
		EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(amy().description, "new, \"quoted\" note");
		EXPECT_EQ(amy().icon, 6u);
		EXPECT_TRUE(amy().notify);
		const std::vector<std::uint8_t> groups = test.m_version >= 1110 ? std::vector<std::uint8_t>{1, 9}
																		: std::vector<std::uint8_t>{};
		EXPECT_EQ(amy().groups, groups);
		EXPECT_EQ(g_engine.findVipData(7) != nullptr, test.m_storedLocally);
		// With the server keeping the details they go out, the group ids in ascending order.
		const std::vector<std::string> sent = wire->takeSentText();
		// After 0xDE come the id 7 in four bytes, lowest first, and the note as text. Then follow
		// the icon 6 in four bytes, 1 for notify, the number of groups, 2, and the ids 1 and 9.
		// Group 9 is listed before group 1, so the ids must have been sorted.
		if(test.m_storedLocally)
			EXPECT_TRUE(sent.empty());
		else
			EXPECT_EQ(sent, std::vector<std::string>{GameWire::withText(
						 {0xDE, 7, 0, 0, 0}, "new, \"quoted\" note", {6, 0, 0, 0, 1, 2, 1, 9})});
		drawPanels();
		std::vector<std::string> order;
		for(const VipPlayers& listed : getVipEntries())
			order.push_back(listed.name);
		EXPECT_EQ(order, test.m_order);
	}
}

TEST_F(VipDialogsTest, AnEditWhoseEntryWentIsStillStoredAndCancelKeepsTheEntry)
{
	chooseFromMenu(entry(8), 2000);
	child<GUI_MultiTextBox>(3000)->setText("gone");
	onVipEvent(1400, 1);
	EXPECT_EQ(findVipEntry(8)->description, "");
	// Holds only as long as nothing earlier in the program has stored Bob, since the engine keeps
	// stored entries. The test above confirms edits of Amy alone.
	EXPECT_EQ(g_engine.findVipData(8), nullptr);

	chooseFromMenu(entry(8), 2000);
	child<GUI_MultiTextBox>(3000)->setText("gone");
	// The entry disappears while its dialog is open, so Ok has to store the note under id 8
	// without finding the entry in the list.
	clearVipData();
	onVipEvent(1401, 1);
	ASSERT_NE(g_engine.findVipData(8), nullptr);
	EXPECT_EQ(g_engine.findVipData(8)->m_description, "gone");
}

TEST_F(VipDialogsTest, AnIconIsChosenOnlyByAReleaseOnIt)
{
	chooseFromMenu(entry(7), 2000);
	drawPanels();
	// The icons are the dialog's children after the notify box, types 0 to 10, 21 px apart.
	const Rect& box = dialog().findChild(1402)->getRect();
	// The added 8 px move the point from the frame's corner into the icon, here and in y, which
	// comes to 96 px above the notify box.
	const std::int32_t firstX = box.x + 8;
	const std::int32_t y = box.y - 182 + 78 + 8;
	auto iconX = [firstX](std::int32_t type) { return firstX + 21 * type; };
	struct Case
	{
		const char* m_what;
		// Where the pointer goes between press and release; when empty, the button is released
		// where it was pressed.
		std::vector<std::pair<std::int32_t, std::int32_t>> m_moves;
		std::uint32_t m_selected;
	};
	const Case cases[] = {
		{"released on it", {}, 6},
		{"moved off before the release", {{iconX(6), y + 40}}, 4},
		{"moved off and back", {{iconX(6), y + 40}, {iconX(6) + 1, y}}, 6},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_what);
		// Back to 4 each time, so a 6 chosen by the case before cannot pass for a new choice.
		setVipSelectedIcon(4);
		g_engine.onMouseMove(iconX(6), y);
		g_engine.onLButtonDown(iconX(6), y);
		// Follows the pointer, so that the release happens where the last move ended.
		std::pair<std::int32_t, std::int32_t> at(iconX(6), y);
		for(const auto& move : test.m_moves)
		{
			g_engine.onMouseMove(move.first, move.second);
			at = move;
		}
		g_engine.onLButtonUp(at.first, at.second);
		drainEvents();
		// Each case starts without pointer state left from the press before it.
		EngineTestAccess::resetPointer(g_engine);
		EXPECT_EQ(getVipSelectedIcon(), test.m_selected);
	}
	// The empty frame stands for no icon.
	click(iconX(0), y);
	EXPECT_EQ(getVipSelectedIcon(), 0u);
	// Zero is a valid choice that Ok must apply, not a sign that nothing was selected.
	onVipEvent(1401, 1);
	EXPECT_EQ(amy().icon, 0u);
}
