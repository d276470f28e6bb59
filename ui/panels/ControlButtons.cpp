/*
 * Fills the small window of control buttons and carries out their clicks. buildControlButtons
 * takes the places for the client version from layoutFor and has makeButton turn each into a
 * widget, using the pictures, tooltips and event id in LOOKS. Toggles ask a callback whether their
 * window is open, so no button state is stored here. Clicks arrive at onControlButton, which opens
 * or toggles the matching window or sends a request to the server.
 */
#include "ui/panels/ControlButtons.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_RadioButton.h"
#include "gui/GUI_RadioIcon.h"
#include "gui/GUI_StaticImage.h"
#include "gui/Skin.h"
#include "ui/dialogs/HelpMenu.h"
#include "ui/dialogs/OptionsMenu.h"
#include "ui/dialogs/SpellList.h"
#include "ui/panels/BattleWindow.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/SkillsWindow.h"
#include "ui/panels/StatisticsWindow.h"
#include "ui/panels/VipList.h"

#include <vector>

namespace
{
// Each value is the index of the button's row in LOOKS, so a new button needs its entry at the
// same position in both.
enum ControlButton
{
	BUTTON_SKILLS,
	BUTTON_BATTLE,
	BUTTON_VIP,
	BUTTON_STATISTICS,
	BUTTON_QUEST_LOG,
	BUTTON_OPTIONS,
	BUTTON_HELP,
	BUTTON_UNJUSTIFIED_POINTS,
	BUTTON_PREY,
	BUTTON_SPELL_LIST,
	BUTTON_COMPENDIUM,
	BUTTON_REWARD_WALL,
	BUTTON_LEXICARIUM,
	BUTTON_ANALYTICS,
	BUTTON_TOURNAMENT_WINDOW,
	BUTTON_TOURNAMENT_LEADERBOARD,
	BUTTON_FRIENDS,
	BUTTON_PARTY,
	BUTTON_TOURNAMENT_NOTICE
};

// LOOKS repeats these ids as plain numbers; the two must agree, or a click ends up at the wrong
// case in onControlButton.
enum ControlEvent : std::uint32_t
{
	EVENT_SKILLS = 1000,
	EVENT_BATTLE = 1001,
	EVENT_VIP = 1002,
	EVENT_STATISTICS = 1003,
	EVENT_QUEST_LOG = 1004,
	EVENT_OPTIONS = 1005,
	EVENT_HELP = 1006,
	EVENT_SPELL_LIST = 1009,
	EVENT_PARTY = 1017
};

// As a checked callback this makes makeButton create a toggle icon that stays unpressed, where a
// null callback would give a plain icon.
bool never()
{
	return false;
}

// The first four numbers are the places of the normal and pressed pictures on the skin sheet. The
// event is the id passed to onControlButton, and the checked tooltip goes to the widget together
// with the callback.
struct ButtonLook
{
	std::int32_t normalX, normalY, pressedX, pressedY;
	const char* tooltip;
	// Null for a plain button; `never` for a toggle whose window does not exist.
	bool (*checked)();
	const char* checkedTooltip;
	std::uint32_t event;
	// Before version 1000 the toggles are captioned push buttons.
	const char* caption;
};

// Indexed by ControlButton, so the order of the rows matters. The statistics row has no picture
// coordinates because only the layout before version 1000 uses it, where the caption is shown
// instead.
const ButtonLook LOOKS[] = {
	{332, 384, 232, 384, "Open skills window", isSkillsWindowOpen, "Close skills window", 1000, "Skills"},
	{252, 384, 152, 384, "Open battle list", isBattleListOpen, "Close battle list", 1001, "Battle"},
	{272, 384, 172, 384, "Open VIP list", isVipListOpen, "Close VIP list", 1002, "VIP"},
	{0, 0, 0, 0, "Open statistics window", isStatisticsWindowOpen, "Close statistics window", 1003, "Exp/H"},
	{292, 384, 192, 384, "Open quest log", nullptr, "", 1004, nullptr},
	{312, 128, 332, 128, "Open options", nullptr, "", 1005, nullptr},
	{412, 223, 412, 203, "Open help menu", nullptr, "", 1006, nullptr},
	{202, 98, 202, 118, "Open unjustifiedpoints window", never, "", 1007, nullptr},
	{352, 246, 352, 226, "Open prey window", never, "", 1008, nullptr},
	{352, 286, 352, 266, "Open spell list", never, "", 1009, nullptr},
	{372, 366, 372, 346, "Open compendium window", nullptr, "", 1010, nullptr},
	{352, 406, 352, 386, "Open reward wall", nullptr, "", 1011, nullptr},
	{352, 326, 352, 306, "Open Velun Lexicarium", nullptr, "", 1012, nullptr},
	{392, 306, 392, 286, "Open analytics selector windows", never, "", 1013, nullptr},
	{60, 747, 392, 366, "Open tournament window", nullptr, "", 1014, nullptr},
	{392, 346, 392, 326, "Open tournament leaderboard window", never, "", 1015, nullptr},
	{392, 266, 392, 246, "Open friends window", nullptr, "", 1016, nullptr},
	{412, 263, 412, 243, "Open party list", isPartyListOpen, "Close party list", 1017, nullptr},
	{532, 432, 532, 432, "Opens tournament window. Only available on Tournament game worlds.", nullptr, "", 0,
		nullptr},
};

// Takes the place of the options row in LOOKS from version 1215 on; the pictures differ, while the
// tooltip and event are the same.
const ButtonLook OPTIONS_FROM_1215 = {352, 366, 352, 346, "Open options", nullptr, "", 1005, nullptr};

struct Placed
{
	ControlButton button;
	std::int32_t x;
	std::int32_t y;
};

// The buttons of a client version in the order they are added.
std::vector<Placed> layoutFor(std::uint32_t version)
{
	// The ranges are tested from the oldest version up and the first match returns, so each test
	// relies on the ones before it. Version 1110, for example, fails the first three and gets the
	// layout up to 1129. Buttons stand in rows at y 3, 25 and 47.
	if(version < 1000)
		return {{BUTTON_SKILLS, 8, 3}, {BUTTON_BATTLE, 45, 3}, {BUTTON_VIP, 82, 3}, {BUTTON_STATISTICS, 124, 3}};
	if(version <= 1052)
		return {{BUTTON_SKILLS, 8, 3}, {BUTTON_BATTLE, 30, 3}, {BUTTON_VIP, 52, 3}, {BUTTON_QUEST_LOG, 74, 3},
			{BUTTON_OPTIONS, 102, 3}, {BUTTON_HELP, 124, 3}};
	if(version <= 1101)
		return {{BUTTON_SKILLS, 8, 3}, {BUTTON_BATTLE, 30, 3}, {BUTTON_VIP, 52, 3},
			{BUTTON_UNJUSTIFIED_POINTS, 96, 3}, {BUTTON_QUEST_LOG, 74, 3}, {BUTTON_OPTIONS, 124, 3}};
	if(version <= 1129)
		return {{BUTTON_SKILLS, 30, 3}, {BUTTON_BATTLE, 52, 3}, {BUTTON_VIP, 74, 3},
			{BUTTON_UNJUSTIFIED_POINTS, 52, 25}, {BUTTON_PREY, 74, 25}, {BUTTON_QUEST_LOG, 30, 25},
			{BUTTON_OPTIONS, 124, 3}};
	if(version <= 1139)
	{
		std::vector<Placed> layout = {{BUTTON_SKILLS, 19, 3}, {BUTTON_BATTLE, 41, 3}, {BUTTON_VIP, 63, 3},
			{BUTTON_UNJUSTIFIED_POINTS, 63, 25}, {BUTTON_PREY, 41, 25}, {BUTTON_SPELL_LIST, 85, 3},
			{BUTTON_QUEST_LOG, 19, 25}};
		// Within this range only versions 1132 to 1139 have the compendium; it goes in before the
		// options button to keep that one last.
		if(version >= 1132)
			layout.push_back({BUTTON_COMPENDIUM, 85, 25});
		layout.push_back({BUTTON_OPTIONS, 124, 3});
		return layout;
	}
	if(version <= 1214)
		return {{BUTTON_SKILLS, 8, 3}, {BUTTON_BATTLE, 30, 3}, {BUTTON_VIP, 52, 3},
			{BUTTON_UNJUSTIFIED_POINTS, 30, 25}, {BUTTON_PREY, 52, 25}, {BUTTON_SPELL_LIST, 8, 25},
			{BUTTON_ANALYTICS, 124, 25}, {BUTTON_QUEST_LOG, 74, 3}, {BUTTON_REWARD_WALL, 96, 3},
			{BUTTON_COMPENDIUM, 74, 25}, {BUTTON_LEXICARIUM, 96, 25}, {BUTTON_OPTIONS, 124, 3}};
	if(version <= 1219)
		return {{BUTTON_SKILLS, 8, 3}, {BUTTON_BATTLE, 30, 3}, {BUTTON_VIP, 52, 3},
			{BUTTON_UNJUSTIFIED_POINTS, 30, 25}, {BUTTON_PREY, 52, 25}, {BUTTON_SPELL_LIST, 8, 25},
			{BUTTON_ANALYTICS, 8, 47}, {BUTTON_TOURNAMENT_LEADERBOARD, 52, 47}, {BUTTON_QUEST_LOG, 74, 3},
			{BUTTON_REWARD_WALL, 96, 3}, {BUTTON_COMPENDIUM, 74, 25}, {BUTTON_LEXICARIUM, 96, 25},
			{BUTTON_TOURNAMENT_WINDOW, 30, 47}, {BUTTON_OPTIONS, 124, 3}};
	// Version 1220 and later. One place depends on the world: a tournament world gets the
	// leaderboard button, others a picture with a notice.
	return {{BUTTON_SKILLS, 8, 3}, {BUTTON_BATTLE, 30, 3}, {BUTTON_VIP, 74, 3}, {BUTTON_UNJUSTIFIED_POINTS, 30, 25},
		{BUTTON_PREY, 52, 25}, {BUTTON_SPELL_LIST, 8, 25}, {BUTTON_ANALYTICS, 74, 25},
		{g_game.isTournamentWorld() ? BUTTON_TOURNAMENT_LEADERBOARD : BUTTON_TOURNAMENT_NOTICE, 96, 25},
		{BUTTON_PARTY, 52, 3}, {BUTTON_QUEST_LOG, 96, 3}, {BUTTON_REWARD_WALL, 8, 47}, {BUTTON_COMPENDIUM, 30, 47},
		{BUTTON_LEXICARIUM, 52, 47}, {BUTTON_TOURNAMENT_WINDOW, 74, 47}, {BUTTON_FRIENDS, 96, 47},
		{BUTTON_OPTIONS, 124, 3}};
}

// Leaves room for the rows of layoutFor: a button is 20 px high, so the rows end at 23, 45 and 67,
// each 3 px short of the window's 26, 48 or 70. The limits match the versions at which layoutFor
// starts a second and a third row, so change both together.
std::int32_t heightFor(std::uint32_t version)
{
	if(version < 1102)
		return 26;
	return version < 1215 ? 48 : 70;
}

// Picks the kind of widget by testing in order: the notice picture, then a captioned button for
// old versions, then a plain icon when there is no checked callback, and a toggle icon for the
// rest.
GUI_Element* makeButton(const Placed& placed, std::uint32_t version)
{
	const ButtonLook& look =
		placed.button == BUTTON_OPTIONS && version >= 1215 ? OPTIONS_FROM_1215 : LOOKS[placed.button];
	if(placed.button == BUTTON_TOURNAMENT_NOTICE)
	{
		// Has no handler, so clicking it does nothing; it is made interactive all the same, as it
		// carries a tooltip.
		auto* notice =
			new GUI_StaticImage(Rect(placed.x, placed.y, 20, 20), SKIN_SHEET, look.normalX, look.normalY, 0, look.tooltip);
		notice->setInteractive();
		return notice;
	}
	if(version < 1000 && look.caption)
	{
		// The statistics button is wider than the other three captioned ones. Placed at x 124, it
		// ends at 167.
		std::int32_t width = placed.button == BUTTON_STATISTICS ? 43 : 34;
		auto* button = new GUI_RadioButton(Rect(placed.x, placed.y, width, 20), look.caption, 0, look.tooltip);
		button->setCheckedCallback(look.checked, look.checkedTooltip);
		button->setHandler(onControlButton, look.event);
		return interactive(button);
	}
	const Rect rect(placed.x, placed.y, 20, 20);
	if(!look.checked)
		return dialogIcon(rect, look.normalX, look.normalY, look.pressedX, look.pressedY, 0, look.tooltip, onControlButton,
			look.event);
	auto* toggle =
		new GUI_RadioIcon(rect, SKIN_SHEET, look.normalX, look.normalY, look.pressedX, look.pressedY, 0, look.tooltip);
	// The callback lets the toggle follow its window even when that is closed by other means than
	// this button.
	toggle->setCheckedCallback(look.checked, look.checkedTooltip);
	toggle->setHandler(onControlButton, look.event);
	return interactive(toggle);
}
}

void buildControlButtons()
{
	const std::uint32_t version = g_clientVersion;
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_CONTROL_BUTTONS);
	const bool existing = window != nullptr;
	// An existing window is emptied and filled again, so it can be built anew without adding a
	// second one or docking it again.
	if(existing)
		window->clearChildren();
	else
		window = new GUI_PanelWindow(
			Rect(0, 0, FRAME_WINDOW_WIDTH, heightFor(version)), false, PANEL_WINDOW_CONTROL_BUTTONS, false);
	for(const Placed& placed : layoutFor(version))
		window->addChild(makeButton(placed, version));
	// A window that was already there only needs its panel laid out again; a new one still has to
	// be docked, in the fixed right side bar.
	if(existing)
		window->relayoutPanel();
	else
		dockOrDiscard(window, FIXED_RIGHT_SIDEBAR_ID);
}

// The second parameter is unnamed because a button click needs no value; the id alone decides.
void onControlButton(std::uint32_t eventId, std::int32_t)
{
	switch(eventId)
	{
		case EVENT_SKILLS:
			toggleSkillsWindow();
			break;
		case EVENT_BATTLE:
			toggleBattleList();
			break;
		case EVENT_VIP:
			toggleVipList();
			break;
		case EVENT_STATISTICS:
			openStatisticsWindow();
			break;
		case EVENT_QUEST_LOG:
			// No window is opened here: the click only sends the request for the quest log.
			g_game.sendRequestQuestLog();
			break;
		case EVENT_OPTIONS:
			openOptionsMenu();
			break;
		case EVENT_HELP:
			openHelpMenu();
			break;
		case EVENT_PARTY:
			togglePartyList();
			break;
		// The spell list has no other way in.
		case EVENT_SPELL_LIST:
			openSpellList();
			break;
		default:
			break;
	}
}
