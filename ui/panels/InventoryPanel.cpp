/*
 * Builds the inventory window in its minimised or maximised form from tables of positions and
 * pictures, and answers its buttons. buildInventoryPanel empties a window that exists, or creates
 * one, and lets one of the two form builders fill it; client version, expert mode and GM rights
 * decide which controls appear. The buttons raise event ids that onInventoryPanel turns into a
 * game call, a dialog or a rebuild in the other form. refreshStatLabels later finds labels by id
 * and updates just their text.
 */
#include "ui/panels/InventoryPanel.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/TextHelpers.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_RadioIcon.h"
#include "gui/GUI_StaticImage.h"
#include "gui/Skin.h"
#include "ui/dialogs/HelpMenu.h"
#include "ui/dialogs/InfoWindow.h"
#include "ui/dialogs/OptionsMenu.h"
#include "ui/panels/GUI_Icons.h"
#include "ui/panels/GUI_InventoryItem.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"

#include <cmath>
#include <cstdio>

namespace
{
// The attack, chase and PvP ids must stay consecutive and in this order, because onInventoryPanel
// subtracts the first id of a group to get the mode.
enum InventoryEvent : std::uint32_t
{
	EVENT_OPTIONS = 1000,
	EVENT_HELP = 1001,
	EVENT_STOP = 1002,
	EVENT_QUESTS = 1003,
	EVENT_OFFENSIVE = 1004,
	EVENT_BALANCED = 1005,
	EVENT_DEFENSIVE = 1006,
	EVENT_STAND = 1007,
	EVENT_CHASE = 1008,
	EVENT_SECURE = 1009,
	EVENT_DOVE = 1010,
	EVENT_WHITE_HAND = 1011,
	EVENT_YELLOW_HAND = 1012,
	EVENT_RED_FIST = 1013,
	EVENT_MINIMISE = 1016,
	EVENT_MAXIMISE = 1017,
	EVENT_LOGOUT = 1018,
	EVENT_FULL_LIGHT = 1019
};

const std::int32_t WIDTH = 172;
const std::int32_t MAXIMISED_HEIGHT = 170;
const std::int32_t MINIMISED_HEIGHT = 64;
// From this client version on, the PvP modes take the place of the Options and Help buttons; the
// test is inclusive, so 1000 has them and 999 does not.
const std::uint32_t FIRST_PVP_VERSION = 1000;
const std::uint32_t FIRST_QUEST_LOG_VERSION = 790;

const char* const CAPACITY_TOOLTIP = "Capacity: The amount of weight you are able to carry.";

struct Point
{
	std::int32_t x;
	std::int32_t y;
};

// A radio icon of the fight modes with its place in each form.
struct ModeIcon
{
	Point minimised;
	Point maximised;
	Point normal;
	Point pressed;
	const char* tooltip;
	// The PvP pictures shown when the server does not let the player choose.
	Point fixed;
	std::uint32_t eventId;
	// A lambda without captures converts to this plain function pointer, so each table row can
	// carry its own test of the engine's current mode.
	bool (*checked)();
};

const ModeIcon FIGHT_MODES[] = {
	{{56, 4}, {124, 19}, {82, 98}, {82, 118},
		"Offensive: Increases your attack strength but reduces\nyour defense. Your magical damage is not affected.",
		{0, 0}, EVENT_OFFENSIVE, [] { return g_engine.getAttackMode() == 1; }},
	{{76, 4}, {124, 39}, {102, 98}, {102, 118},
		"Balanced: Balances out your attack strength as well as your\ndefense strength. Your magical damage is not "
		"affected.",
		{0, 0}, EVENT_BALANCED, [] { return g_engine.getAttackMode() == 2; }},
	{{96, 4}, {124, 59}, {122, 98}, {122, 118},
		"Defensive: Increases your defense but reduces your\nattack strength. Your magical damage is not affected.",
		{0, 0}, EVENT_DEFENSIVE, [] { return g_engine.getAttackMode() == 3; }},
	{{56, 26}, {147, 19}, {142, 98}, {142, 118}, "Stand while fighting", {0, 0}, EVENT_STAND,
		[] { return g_engine.getChaseMode() == CHASE_MODE_STAND; }},
	{{76, 26}, {147, 39}, {162, 98}, {162, 118}, "Chase opponent", {0, 0}, EVENT_CHASE,
		[] { return g_engine.getChaseMode() == CHASE_MODE_CHASE; }},
	{{96, 26}, {147, 59}, {289, 456}, {289, 476},
		"Secure Mode Off: You are able to attack someone by targeting,\nregardless of your expert mode. You risk "
		"white, red and black\nskulls as well as a protection zone block.",
		{0, 0}, EVENT_SECURE, [] { return g_engine.getSecureMode() == 0; }},
};

const char* const SECURE_MODE_ON_TOOLTIP =
	"Secure Mode On: You are able to attack only those players\nyour expert mode allows. You risk skulls and "
	"protection zone\nblocks depending on your active expert mode.";

// Row order matches the mode values 0 to 3 and the event ids 1010 to 1013. Both forms keep a
// two-by-two block at x 124 and 147, which leaves a 3-pixel gap between the 20-pixel icons.
const ModeIcon PVP_MODES[] = {
	{{124, 4}, {124, 94}, {272, 344}, {272, 364},
		"Dove Mode: You are only able to defend yourself against\naggressors. You can't get a skull or a protection "
		"zone block.",
		{309, 456}, EVENT_DOVE, [] { return g_engine.getPvpMode() == 0; }},
	{{147, 4}, {147, 94}, {332, 344}, {332, 364},
		"White Hand Mode: You are able to defend yourself and your\ngroup against aggressors. You risk getting a "
		"yellow skull.",
		{329, 476}, EVENT_WHITE_HAND, [] { return g_engine.getPvpMode() == 1; }},
	{{124, 26}, {124, 114}, {312, 344}, {312, 364},
		"Yellow Hand Mode: You are able to attack any skulled player.\nYou risk getting a yellow skull and a "
		"protection zone block.",
		{309, 476}, EVENT_YELLOW_HAND, [] { return g_engine.getPvpMode() == 2; }},
	{{147, 26}, {147, 114}, {292, 344}, {292, 364},
		"Red Fist Mode: You are able to attack and block anyone. You risk\nwhite, red and black skulls as well as a "
		"protection zone block.",
		{329, 456}, EVENT_RED_FIST, [] { return g_engine.getPvpMode() == 3; }},
};

struct EquipmentSlot
{
	std::uint8_t slot;
	Point place;
	Point empty;
};

// Each row names its slot because the order is not numeric: slot 5 comes before slot 4. Moving a
// row does not change the mapping, but changing its first number does.
const EquipmentSlot EQUIPMENT_SLOTS[] = {
	{0, {46, 5}, {128, 0}},
	{1, {9, 19}, {96, 0}},
	{2, {83, 19}, {160, 0}},
	{3, {46, 42}, {96, 32}},
	{5, {9, 56}, {192, 0}},
	{4, {83, 56}, {224, 0}},
	{6, {46, 79}, {128, 32}},
	{7, {46, 116}, {224, 32}},
	{8, {9, 93}, {160, 32}},
	{9, {83, 93}, {192, 32}},
};

struct ButtonSpec
{
	std::int32_t y;
	const char* caption;
	const char* tooltip;
	std::uint32_t eventId;
};

const ButtonSpec QUEST_LOG_BUTTONS[] = {
	{81, "Stop", "Stop current action", EVENT_STOP},
	{105, "Quests", "Open quest log", EVENT_QUESTS},
	{127, "Options", "Open options", EVENT_OPTIONS},
	{149, "Help", "Open help menu", EVENT_HELP},
};

// Both button tables must keep the same length. addMaximisedForm picks one with a conditional
// expression, and a range-for works on the result only while both are arrays of one type; with
// different sizes they would decay to pointers and not compile.
const ButtonSpec LOGOUT_BUTTONS[] = {
	{81, "Stop", "Stop current action", EVENT_STOP},
	{105, "Options", "Open options", EVENT_OPTIONS},
	{127, "Help", "Open help menu", EVENT_HELP},
	{149, "Logout", "Leave the game", EVENT_LOGOUT},
};

void addButton(GUI_PanelWindow& window, std::int32_t x, const ButtonSpec& spec)
{
	window.addChild(dialogButton(Rect(x, spec.y, 43, 20), spec.caption, 0, onInventoryPanel, spec.eventId, spec.tooltip));
}

void addIcon(GUI_PanelWindow& window, const Rect& rect, Point normal, Point pressed, const char* tooltip,
	std::uint32_t eventId)
{
	window.addChild(dialogIcon(rect, normal.x, normal.y, pressed.x, pressed.y, 0, tooltip, onInventoryPanel, eventId));
}

void addRadioIcon(GUI_PanelWindow& window, const Rect& rect, Point normal, Point pressed, const char* tooltip,
	std::uint32_t eventId, bool (*checked)(), const char* checkedTooltip)
{
	auto* icon = new GUI_RadioIcon(rect, SKIN_SHEET, normal.x, normal.y, pressed.x, pressed.y, 0, tooltip);
	// The minimise, maximise and light icons pass null here, as they stand for an action and not
	// for a mode in force.
	if(checked)
		icon->setCheckedCallback(checked, checkedTooltip);
	icon->setHandler(onInventoryPanel, eventId);
	window.addChild(interactive(icon));
}

void addModeIcons(GUI_PanelWindow& window, const ModeIcon& mode, bool minimised, const char* checkedTooltip)
{
	Point place = minimised ? mode.minimised : mode.maximised;
	addRadioIcon(window, Rect(place.x, place.y, 20, 20), mode.normal, mode.pressed, mode.tooltip, mode.eventId,
		mode.checked, checkedTooltip);
}

void addPvpSet(GUI_PanelWindow& window, bool minimised)
{
	for(const ModeIcon& mode : PVP_MODES)
	{
		// The setting is read while building, so a change shows only after the panel is built
		// again. Without expert mode the picture gets no handler and cannot send a PvP mode.
		if(g_game.isExpertModeEnabled())
		{
			addModeIcons(window, mode, minimised, "");
			continue;
		}
		Point place = minimised ? mode.minimised : mode.maximised;
		auto* image = new GUI_StaticImage(Rect(place.x, place.y, 20, 20), SKIN_SHEET, mode.fixed.x, mode.fixed.y, 0,
			mode.tooltip);
		image->setInteractive();
		window.addChild(image);
	}
}

void addFightModes(GUI_PanelWindow& window, bool minimised)
{
	for(const ModeIcon& mode : FIGHT_MODES)
		addModeIcons(window, mode, minimised, mode.eventId == EVENT_SECURE ? SECURE_MODE_ON_TOOLTIP : "");
}

void addCapacityLabels(GUI_PanelWindow& window, std::int32_t x, std::int32_t captionY, std::int32_t valueY)
{
	auto* caption = new GUI_Label(Rect(x, captionY, 0, 0), "Cap:", 0, 255, 255, 255);
	// Only the value gets an id of its own, since refreshStatLabels has to find it again; the
	// caption stays the same.
	auto* value = new GUI_Label(Rect(x, valueY, 0, 0), capacityText(g_game.getFreeCapacity()),
		INVENTORY_CAPACITY_LABEL, 255, 255, 255);
	for(GUI_Label* label : {caption, value})
	{
		label->setAlignment(2);
		label->setFont(2);
		window.addChild(label);
	}
}

void addMinimisedForm(GUI_PanelWindow& window)
{
	// Older clients have no PvP icons, so Stop, Options and Help use that block: the 43-pixel
	// button fills the top row and two icons the bottom one.
	if(g_clientVersion < FIRST_PVP_VERSION)
	{
		addButton(window, 124, {4, "Stop", "Stop current action", EVENT_STOP});
		addIcon(window, Rect(124, 26, 20, 20), {312, 128}, {332, 128}, "Open options", EVENT_OPTIONS);
		addIcon(window, Rect(147, 26, 20, 20), {412, 223}, {412, 203}, "Open help menu", EVENT_HELP);
	}
	else
		addPvpSet(window, true);
	addFightModes(window, true);
	addRadioIcon(window, Rect(8, 4, 12, 12), {308, 158}, {308, 170}, "Maximise inventory", EVENT_MAXIMISE, nullptr, "");
	window.addChild(new GUI_StaticImage(Rect(22, 4, 32, 21), SKIN_SHEET, 320, 158, 0, ""));
	window.addChild(new GUI_StaticImage(Rect(22, 25, 32, 21), SKIN_SHEET, 320, 179, 0, CAPACITY_TOOLTIP));
	window.addChild(new GUI_Icons(Rect(15, 48, 108, 13), 0));
	addCapacityLabels(window, 38, 27, 36);
}

void addMaximisedForm(GUI_PanelWindow& window)
{
	if(g_clientVersion >= FIRST_PVP_VERSION)
	{
		addButton(window, 124, {149, "Stop", "Stop current action", EVENT_STOP});
		addPvpSet(window, false);
	}
	else
		for(const ButtonSpec& spec : g_clientVersion >= FIRST_QUEST_LOG_VERSION ? QUEST_LOG_BUTTONS : LOGOUT_BUTTONS)
			addButton(window, 124, spec);
	addFightModes(window, false);
	addRadioIcon(window, Rect(8, 4, 12, 12), {234, 98}, {234, 110}, "Minimise inventory", EVENT_MINIMISE, nullptr, "");
	// Full light appears only in this form, and only if GM actions were available when it was
	// built.
	if(g_game.hasGmActions())
		addRadioIcon(window, Rect(104, 4, 12, 12), {24, 1005}, {36, 1005}, "Enable / Disable full light",
			EVENT_FULL_LIGHT, nullptr, "");
	window.addChild(new GUI_StaticImage(Rect(8, 128, 34, 21), SKIN_SHEET, 315, 32, 0, ""));
	window.addChild(new GUI_StaticImage(Rect(82, 128, 34, 21), SKIN_SHEET, 315, 32, 0, CAPACITY_TOOLTIP));
	for(const EquipmentSlot& slot : EQUIPMENT_SLOTS)
	{
		auto* item = new GUI_InventoryItem(Rect(slot.place.x, slot.place.y, 32, 32), slot.empty.x, slot.empty.y,
			slot.slot, 0);
		item->setInteractive();
		window.addChild(item);
	}
	window.addChild(new GUI_Icons(Rect(8, 151, 108, 13), 0));
	addCapacityLabels(window, 99, 130, 140);
}

GUI_PanelWindow* findInventoryWindow()
{
	// One window changes its id with its form, so both ids have to be tried; null means neither
	// form was found.
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY);
	return window ? window : g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY_MINIMISED);
}

void setFightModeAndSend(void (Engine::*setter)(std::uint8_t), std::uint8_t mode)
{
	(g_engine.*setter)(mode);
	// Sending takes no mode argument, so the new value has to be stored before this call.
	g_game.sendFightModes();
}
}

std::string capacityText(double freeCapacity)
{
	// Outside input: a negative, huge or undefined capacity must not reach the integer conversion.
	double clamped = std::isnan(freeCapacity) ? 0.0 : std::fmin(std::fmax(freeCapacity, 0.0), 4294967295.0);
	// The cast drops the fraction: 1234.9 becomes 1234. 4294967295 is the largest 32-bit unsigned
	// value, so the clamped number fits. g_formatBuffer is shared, and its text lasts only until
	// the next use.
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u", static_cast<std::uint32_t>(clamped));
	return addThousandsSeparators(g_formatBuffer);
}

void buildInventoryPanel(bool minimised)
{
	std::int32_t id = minimised ? PANEL_WINDOW_INVENTORY_MINIMISED : PANEL_WINDOW_INVENTORY;
	std::int32_t height = minimised ? MINIMISED_HEIGHT : MAXIMISED_HEIGHT;
	GUI_PanelWindow* window = findInventoryWindow();
	bool existing = window != nullptr;
	if(existing)
	{
		// Old children go before the form is filled, otherwise both sets would share the window.
		// Pointers to them, such as a label found earlier, must not be kept across a rebuild.
		window->clearChildren();
		Rect rect = window->getRect();
		// Only the height changes, 170 to 64 or back; position and width are kept.
		rect.h = height;
		window->setRect(rect, true);
		window->setId(id);
	}
	else
		window = new GUI_PanelWindow(Rect(0, 0, WIDTH, height), false, id, false);
	minimised ? addMinimisedForm(*window) : addMaximisedForm(*window);
	// A window that was found keeps its place and only needs a new layout; a new one still has to
	// be docked in the sidebar.
	if(existing)
		window->relayoutPanel();
	else
		dockOrDiscard(window, FIXED_RIGHT_SIDEBAR_ID);
}

void onInventoryPanel(std::uint32_t eventId, std::int32_t)
{
	switch(eventId)
	{
		case EVENT_OPTIONS:
			openOptionsMenu();
			break;
		case EVENT_HELP:
			openHelpMenu();
			break;
		case EVENT_STOP:
			g_game.stopCurrentAction();
			break;
		case EVENT_QUESTS:
			g_game.sendRequestQuestLog();
			break;
		case EVENT_OFFENSIVE:
		case EVENT_BALANCED:
		case EVENT_DEFENSIVE:
			// Defensive gives 1006 - 1004 + 1 = 3, the value its checked test expects.
			setFightModeAndSend(&Engine::setAttackMode, std::uint8_t(eventId - EVENT_OFFENSIVE + 1));
			break;
		case EVENT_STAND:
		case EVENT_CHASE:
			// Stand gives 0 and chase 1, so the CHASE_MODE constants the icons compare with must
			// have these values.
			setFightModeAndSend(&Engine::setChaseMode, std::uint8_t(eventId - EVENT_STAND));
			break;
		case EVENT_SECURE:
			// One button toggles the mode: 1 becomes 0, and any other value becomes 1.
			setFightModeAndSend(&Engine::setSecureMode, g_engine.getSecureMode() == 1 ? 0 : 1);
			break;
		case EVENT_DOVE:
		case EVENT_WHITE_HAND:
		case EVENT_YELLOW_HAND:
		case EVENT_RED_FIST:
			// PvP modes count from 0, so no 1 is added: red fist is 1013 - 1010 = 3.
			setFightModeAndSend(&Engine::setPvpMode, std::uint8_t(eventId - EVENT_DOVE));
			break;
		case EVENT_MINIMISE:
		case EVENT_MAXIMISE:
			buildInventoryPanel(eventId == EVENT_MINIMISE);
			g_engine.updateLayout();
			break;
		case EVENT_LOGOUT:
			openLeaveGameWarning();
			break;
		case EVENT_FULL_LIGHT:
			g_engine.setLightingEnabled(!g_engine.isLightingEnabled());
			break;
		default:
			break;
	}
}

void refreshStatLabels()
{
	GUI_PanelWindow* window = findInventoryWindow();
	if(!window)
		return;
	// Labels are looked up on every call because a rebuild replaces them. A form without the label
	// gives null and is skipped, and an unchanged stat leaves the text alone.
	auto* soul = window->findChildAs<GUI_Label>(INVENTORY_SOUL_LABEL);
	if(soul && g_game.isStatChanged(STAT_CHANGE_SOUL))
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u", unsigned(g_game.getSoul()));
		soul->setText(addThousandsSeparators(g_formatBuffer));
	}
	auto* capacity = window->findChildAs<GUI_Label>(INVENTORY_CAPACITY_LABEL);
	if(capacity && g_game.isStatChanged(STAT_CHANGE_CAPACITY))
		capacity->setText(capacityText(g_game.getFreeCapacity()));
}

void tutorialHintInventoryHook3() {}

void tutorialHintInventoryHook18() {}
