#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_SelectableText.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/KeyEvents.h"
#include "support/SdlMouse.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/HotkeysDialog.h"
#include "ui/dialogs/MainMenu.h"
#include "ui/dialogs/NpcTrade.h"
#include "ui/panels/BattleList.h"
#include "ui/panels/BattleWindow.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/SkillsWindow.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/Creature.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <SDL.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Every widget that remembers a press hears that the press ended, wherever its release goes: to a
// dialog or the context menu that opened meanwhile, outside the window, nowhere when the fast-release
// filter drops it, after the game was left, or after the pressed widget itself went. Afterwards
// nothing goes on: no scrolling, no selection following the pointer, no drag, no row still armed.
// And a release acts only where its press was taken: a check box it ends over stays as it was.
namespace
{
using Point = std::pair<std::int32_t, std::int32_t>;

const std::int32_t BAG = 64;
const std::int32_t BAG_CONTENT = 1008;
const std::int32_t BATTLE_ROWS = 1006;
const std::uint32_t RAT = 0x40000002;
const Position RAT_SQUARE(101, 100, 7);
const std::int32_t MULTI_LINE_BOX = 3000;
const std::int32_t OFFER_LIST = 1008;
// The content of the VIP and skills windows.
const std::int32_t FRAME_CONTENT = 1006;
// F1's text and auto-send box in the hotkeys dialog.
const std::int32_t F1_TEXT = 3001;
const std::int32_t F1_AUTO_SEND = 6001;
// The attack on the rat, at the fixture's version 772.
const GameWire::Bytes ATTACK_RAT = {0xA1, 0x02, 0x00, 0x00, 0x40};

// What the session sends reaches the test through a live game connection, one per session.
std::unique_ptr<GameWire> s_wire;

// The fixture's container helper, for the tables below.
struct Bags : PanelTest
{
	using PanelTest::openContainer;
};

void send(std::uint32_t type, const Point& at, std::uint8_t button = SDL_BUTTON_LEFT)
{
	sendMouse(type, at.first, at.second, button);
}
void press(const Point& at, std::uint8_t button = SDL_BUTTON_LEFT)
{
	send(SDL_MOUSEMOTION, at);
	send(SDL_MOUSEBUTTONDOWN, at, button);
}
void moveTo(const Point& at)
{
	send(SDL_MOUSEMOTION, at);
}
// A left click, and the next frame's drain of the queue, where the handlers it queued run.
void click(const Point& at)
{
	g_tickStamp += 300;
	press(at);
	g_tickStamp += 100;
	send(SDL_MOUSEBUTTONUP, at);
	drainEvents();
}
Point middleOf(const Rect& rect)
{
	return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}
void drawScreen()
{
	for(GUI_Panel* panel : g_engine.getSidePanels())
		panel->render();
	g_chat.render(g_engine.getConsoleRect());
	if(GUI_Window* dialog = g_engine.getCurrentDialog())
		dialog->render();
	drainEvents();
}

GUI_ScrollBar& bagBar()
{
	return g_engine.findPanelWindow(BAG)->findChildAs<GUI_Container>(BAG_CONTENT)->getScrollBar();
}

void openBag()
{
	Bags::openContainer(0, 8, 3);
	drawScreen();
}

// A bag too full for its window, so that it scrolls.
void openFullBag()
{
	Bags::openContainer(0, 40, 40);
	drawScreen();
	ASSERT_GT(bagBar().getMaximum(), 0);
}

// The rat in view beside the player, in the battle list with classic control (the default), under
// which both buttons on a row look.
void openBattleList()
{
	g_engine.setClassicControl(true);
	if(!isBattleListOpen())
		toggleBattleList();
	if(!g_map.getCreatureById(RAT))
	{
		auto* rat = new Creature();
		rat->setId(RAT);
		rat->setName("Rat");
		rat->setHealthPercent(100);
		rat->setPosition(RAT_SQUARE);
		g_map.addCreature(RAT, rat);
		// On its square, as the server places it, so that a look can name its place.
		g_map.getOrCreateTile(RAT_SQUARE)->addThing(rat, true, false);
	}
	g_map.getCreatureById(RAT)->setPosition(RAT_SQUARE);
	noteCreatureDrawn(*g_map.getCreatureById(RAT));
	updateBattleVisibility();
	drawScreen();
}

const Rect& battleArea()
{
	return g_engine.findPanelWindow(PANEL_WINDOW_BATTLE_LIST)->findChild(BATTLE_ROWS)->getRect();
}

Point firstRow()
{
	return {battleArea().x + 40, battleArea().y + 12};
}

Point pressBattleRow()
{
	press(firstRow());
	return firstRow();
}

// A plain left click on the rat's row attacks it, not looks as both buttons would; then a press that
// no row takes, released on the row, does nothing.
void battleRowActsAfresh(const Point&)
{
	drawScreen();
	s_wire->takeSent();
	click(firstRow());
	EXPECT_EQ(s_wire->takeSent(), std::vector<GameWire::Bytes>{ATTACK_RAT});
	const Rect& area = battleArea();
	g_tickStamp += 300;
	press({area.x + 40, area.y + area.h - 5});
	moveTo(firstRow());
	ASSERT_EQ(g_game.getHoveredCreature(), RAT);
	g_tickStamp += 100;
	send(SDL_MOUSEBUTTONUP, firstRow());
	EXPECT_EQ(s_wire->takeSent(), std::vector<GameWire::Bytes>());
}

// Ways the pressed row goes while the button is held.
void ratDies()
{
	g_map.removeCreature(RAT);
	drawScreen();
}

void ratWalksOutOfView()
{
	g_map.getCreatureById(RAT)->setPosition(Position(109, 100, 7));
	updateBattleVisibility();
	drawScreen();
}

void closeBattleListByKey()
{
	pressAndRelease(SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL);
	ASSERT_FALSE(isBattleListOpen());
	drawScreen();
}

template<bool (*isOpen)(), void (*toggle)()>
void openSideWindow()
{
	if(!isOpen())
		toggle();
	drawScreen();
}

// Near the top of the window's content.
template<std::int32_t panelWindowId>
Point contentPoint()
{
	const Rect& content = g_engine.findPanelWindow(panelWindowId)->findChild(FRAME_CONTENT)->getRect();
	return {content.x + 20, content.y + 12};
}

void closeVipListByKey()
{
	pressAndRelease(SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL);
	ASSERT_FALSE(isVipListOpen());
	drawScreen();
}

// A left click on the minimise button of the side window, which minimises or restores it.
void clickMinimise(std::int32_t panelWindowId)
{
	const Rect& window = g_engine.findPanelWindow(panelWindowId)->getRect();
	const std::int32_t height = window.h;
	click({window.x + 153, window.y + 6});
	drawScreen();
	EXPECT_NE(g_engine.findPanelWindow(panelWindowId)->getRect().h, height);
}

GUI_Window* hotkeysDialog()
{
	return currentDialogOfType(HOTKEYS_DIALOG_TYPE);
}

GUI_SelectableText* hotkeyText()
{
	GUI_Window* dialog = hotkeysDialog();
	return dialog ? dialog->findChildAs<GUI_TextBox>(F1_TEXT) : nullptr;
}

void openHotkeysByKey()
{
	g_engine.setHotkeyText(0, "hello there, all of you");
	pressAndRelease(SDLK_k, SDL_SCANCODE_K, KMOD_LCTRL);
	ASSERT_NE(hotkeyText(), nullptr);
	drawScreen();
}

// Lines of the chat's current channel, so that there is text to select.
void fillChannel()
{
	for(std::int32_t line = 0; line < 4; ++line)
		g_chat.addMessage(g_chat.getCurrentChannel()->m_id, MessageMode::Say, 0, "Hero", 0, "a line of text to select", 0);
	drawScreen();
}

GUI_Console& channelConsole()
{
	return *g_chat.getCurrentChannel()->m_console;
}

GUI_SelectableText* chatInput()
{
	return &g_chat.getInputBox();
}

GUI_SelectableText* multiLineBox()
{
	GUI_Window* dialog = g_engine.getCurrentDialog();
	return dialog ? dialog->findChildAs<GUI_MultiTextBox>(MULTI_LINE_BOX) : nullptr;
}

void openTextDialog()
{
	auto* dialog = new GUI_Window(Rect(0, 0, 300, 200), "Text", 5, DialogOwner::Program);
	auto* box = new GUI_MultiTextBox(Rect(10, 30, 280, 120), true, "", MULTI_LINE_BOX, 255, 255, 255);
	box->setText("first line of the text\nsecond line of the text\nthird line of the text");
	box->setInteractive();
	dialog->addChild(box);
	g_engine.showDialog(dialog, false);
	drawScreen();
}

std::pair<std::uint32_t, std::uint32_t> selection(const GUI_SelectableText& text)
{
	return {text.getSelectionStart(), text.getSelectionEnd()};
}

// A selection dragged in the text from near its top-left corner; the point the pointer rests on.
template<GUI_SelectableText* (*text)()>
Point dragSelection()
{
	const Rect& box = text()->getRect();
	press({box.x + 6, box.y + 6});
	Point dragged{box.x + 40, box.y + 6};
	moveTo(dragged);
	EXPECT_TRUE(text()->hasSelection());
	return dragged;
}
// Once the button is up, the selection no longer follows the pointer.
template<GUI_SelectableText* (*text)()>
void selectionStays(const Point& rest)
{
	GUI_SelectableText* shown = text();
	ASSERT_NE(shown, nullptr);
	const auto selected = selection(*shown);
	moveTo({rest.first + 40, rest.second + 20});
	EXPECT_EQ(selection(*shown), selected);
}

Point minimapCentre()
{
	const Rect& minimap = g_engine.findPanelWindow(PANEL_WINDOW_MINIMAP)->getRect();
	return {minimap.x + 66, minimap.y + 62};
}

// A right press on the minimap, released over the point: whatever the release finds there, only
// the minimap had the press, and it was released off the minimap.
void rightClickFromMinimapTo(const Point& to)
{
	g_tickStamp += 300;
	press(minimapCentre(), SDL_BUTTON_RIGHT);
	moveTo(to);
	g_tickStamp += 100;
	send(SDL_MOUSEBUTTONUP, to, SDL_BUTTON_RIGHT);
}

Point consolePoint()
{
	const Rect& console = channelConsole().getRect();
	return {console.x + 5, console.y + console.h - 10};
}

void openNpcOffers()
{
	NPCTradeItems axe;
	axe.m_name = "axe";
	axe.m_buyPrice = 10;
	axe.m_itemId = 3000;
	openNpcTrade("Ann", 0, {axe});
	drawScreen();
}

Point offerListPoint()
{
	const Rect& list = g_engine.findPanelWindow(PANEL_WINDOW_NPC_TRADE)->findChild(OFFER_LIST)->getRect();
	return {list.x + 40, list.y + 10};
}

// A widget whose menu opens on a right press and release over it.
template<Point (*over)()>
Point pressRight()
{
	press(over(), SDL_BUTTON_RIGHT);
	return over();
}
// No menu came with the end of the press, and a right press elsewhere released over it opens none.
template<Point (*over)()>
void noMenuThere(const Point&)
{
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
	rightClickFromMinimapTo(over());
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
}

// The tab whose console took the press.
std::int32_t pressedTab = 0;

struct Element
{
	const char* what;
	// Opens what is pressed; in the next session again after the game was left.
	void (*open)();
	// Presses it through SDL's events and moves while held; the point the pointer rests on.
	Point (*press)();
	// Drives the pointer on now that the button is up: nothing that the press began goes on.
	void (*check)(const Point& rest);
	std::uint8_t button = SDL_BUTTON_LEFT;
	// Takes the pressed widget away while the button is held; none where it cannot go alone.
	void (*take)() = nullptr;
	// The side window holding the pressed widget, which the other button can minimise meanwhile;
	// 0 for none.
	std::int32_t window = 0;
};

const Element ELEMENTS[] = {
	{"the bag's down arrow", openFullBag,
		[] {
			const Rect& bar = bagBar().getRect();
			Point arrow{bar.x + 6, bar.y + bar.h - 6};
			press(arrow);
			EXPECT_EQ(bagBar().getValue(), 1);
			return arrow;
		},
		[](const Point&) {
			const std::int32_t value = bagBar().getValue();
			for(std::int32_t frame = 0; frame < 10; ++frame)
			{
				g_tickStamp += 100;
				drawScreen();
			}
			EXPECT_EQ(bagBar().getValue(), value);
		}},
	{"the bag's thumb", openFullBag,
		[] {
			const Rect& bar = bagBar().getRect();
			press({bar.x + 6, bar.y + 15});
			Point dragged{bar.x + 6, bar.y + 35};
			moveTo(dragged);
			EXPECT_GT(bagBar().getValue(), 0);
			return dragged;
		},
		[](const Point& rest) {
			const std::int32_t value = bagBar().getValue();
			moveTo({rest.first, rest.second + 40});
			EXPECT_EQ(bagBar().getValue(), value);
		}},
	{"the chat input's selection",
		[] {
			g_chat.getInputBox().setText("hello there, all of you", true);
			drawScreen();
		},
		dragSelection<chatInput>, selectionStays<chatInput>},
	{"the channel console's selection", fillChannel,
		[] {
			const Rect& console = channelConsole().getRect();
			press({console.x + 5, console.y + console.h - 10});
			Point dragged{console.x + 60, console.y + console.h - 10};
			moveTo(dragged);
			EXPECT_TRUE(channelConsole().hasSelection());
			return dragged;
		},
		[](const Point& rest) {
			const auto selected = selection(channelConsole());
			moveTo({rest.first + 40, rest.second - 20});
			EXPECT_EQ(selection(channelConsole()), selected);
		}},
	{"a multi-line box's selection", openTextDialog, dragSelection<multiLineBox>, selectionStays<multiLineBox>},
	{"a battle row, its creature dying meanwhile", openBattleList, pressBattleRow, battleRowActsAfresh,
		SDL_BUTTON_LEFT, ratDies},
	{"a battle row, its creature walking out of view meanwhile", openBattleList, pressBattleRow,
		battleRowActsAfresh, SDL_BUTTON_LEFT, ratWalksOutOfView},
	{"a battle row, its list closed by its key meanwhile", openBattleList, pressBattleRow, battleRowActsAfresh,
		SDL_BUTTON_LEFT, closeBattleListByKey},
	{"a bag slot's drag", openBag,
		[] {
			const Rect& bag = g_engine.findPanelWindow(BAG)->getRect();
			press({bag.x + 26, bag.y + 33});
			Point dragged{bag.x + 26, bag.y + 53};
			moveTo(dragged);
			EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_DRAG);
			return dragged;
		},
		[](const Point& rest) {
			EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
			moveTo({rest.first + 20, rest.second});
			EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
		}},
	{"a side window's drag", openBag,
		[] {
			const Rect& bag = g_engine.findPanelWindow(BAG)->getRect();
			press({bag.x + 60, bag.y + 5});
			Point dragged{bag.x + 60, bag.y + 35};
			moveTo(dragged);
			EXPECT_TRUE(g_engine.findPanelWindow(BAG)->isDragging());
			return dragged;
		},
		[](const Point& rest) {
			GUI_PanelWindow* bag = g_engine.findPanelWindow(BAG);
			const Rect docked = bag->getDockedRect();
			moveTo({rest.first, rest.second + 40});
			drawScreen();
			EXPECT_FALSE(bag->isDragging());
			EXPECT_EQ(bag->getRect(), docked);
		}},
	{"the minimap's drag",
		[] {
			g_automap.setZoom(4);
			g_automap.setPlayerPosition(Position(100, 100, 7));
			drawScreen();
		},
		[] {
			const Rect& minimap = g_engine.findPanelWindow(PANEL_WINDOW_MINIMAP)->getRect();
			press({minimap.x + 66, minimap.y + 62});
			Point dragged{minimap.x + 74, minimap.y + 62};
			moveTo(dragged);
			EXPECT_EQ(g_automap.getCenterPosition(), Position(98, 100, 7));
			return dragged;
		},
		[](const Point& rest) {
			const Position centre = g_automap.getCenterPosition();
			moveTo({rest.first + 12, rest.second + 12});
			EXPECT_EQ(g_automap.getCenterPosition(), centre);
		}},
	{"the chat border", [] { drawScreen(); },
		[] {
			const Rect& chat = g_engine.getConsoleRect();
			press({chat.x + 100, chat.y + 1});
			Point dragged{chat.x + 100, chat.y - 29};
			moveTo(dragged);
			return dragged;
		},
		[](const Point& rest) {
			const std::int32_t height = g_engine.getConsoleHeight();
			moveTo({rest.first, rest.second - 40});
			EXPECT_EQ(g_engine.getConsoleHeight(), height);
		}},
	{"a channel console's selection, an NPC's message opening its tab meanwhile", fillChannel,
		[] {
			pressedTab = g_chat.getCurrentChannel()->m_id;
			press(consolePoint());
			Point dragged{consolePoint().first + 60, consolePoint().second};
			moveTo(dragged);
			EXPECT_TRUE(channelConsole().hasSelection());
			g_chat.addMessage(CHANNEL_NPC, MessageMode::NpcFrom, 0, "Ann", 0, "Welcome!", 0);
			EXPECT_EQ(g_chat.getCurrentChannel()->m_id, CHANNEL_NPC);
			return dragged;
		},
		[](const Point& rest) {
			g_chat.selectChannelById(pressedTab);
			drawScreen();
			const auto selected = selection(channelConsole());
			moveTo({rest.first + 40, rest.second - 20});
			EXPECT_EQ(selection(channelConsole()), selected);
		}},
	{"the chat's right press", fillChannel, pressRight<consolePoint>, noMenuThere<consolePoint>, SDL_BUTTON_RIGHT},
	{"the NPC offer list's right press", openNpcOffers, pressRight<offerListPoint>, noMenuThere<offerListPoint>,
		SDL_BUTTON_RIGHT, nullptr, PANEL_WINDOW_NPC_TRADE},
	{"the VIP list's right press", openSideWindow<isVipListOpen, toggleVipList>,
		pressRight<contentPoint<PANEL_WINDOW_VIP_LIST>>, noMenuThere<contentPoint<PANEL_WINDOW_VIP_LIST>>,
		SDL_BUTTON_RIGHT, closeVipListByKey, PANEL_WINDOW_VIP_LIST},
	{"the skills list's right press", openSideWindow<isSkillsWindowOpen, toggleSkillsWindow>,
		pressRight<contentPoint<PANEL_WINDOW_SKILLS>>, noMenuThere<contentPoint<PANEL_WINDOW_SKILLS>>,
		SDL_BUTTON_RIGHT, nullptr, PANEL_WINDOW_SKILLS},
	{"a hotkey text's selection", openHotkeysByKey, dragSelection<hotkeyText>, selectionStays<hotkeyText>},
};

// Eleven taps, each released 5 ms after its press: from then on a release that fast is dropped.
void tapFast()
{
	const Rect& view = g_engine.getGameViewRect();
	for(std::int32_t tap = 0; tap < 11; ++tap)
	{
		g_tickStamp += 300;
		Point at{view.x + 20 + 9 * tap, view.y + 20};
		press(at);
		g_tickStamp += 5;
		send(SDL_MOUSEBUTTONUP, at);
	}
	g_tickStamp += 300;
}

struct Ending
{
	const char* what;
	// Runs before the press.
	void (*before)();
	// Ends the press of the element, whose button rests at the point; true when the game was left.
	bool (*end)(const Point& rest, const Element& element);
	// The elements it can end; all when none.
	bool (*fits)(const Element& element) = nullptr;
};

bool canBeTaken(const Element& element)
{
	return element.take != nullptr;
}

bool isInSideWindow(const Element& element)
{
	return element.window != 0;
}

void releaseOnDialog(const Point& rest, std::uint8_t button)
{
	auto* dialog = new GUI_Window(Rect(300, 100, 200, 100), "Dialog", 7, DialogOwner::Program);
	g_engine.showDialog(dialog, true);
	g_tickStamp += 100;
	send(SDL_MOUSEBUTTONUP, rest, button);
	g_engine.closeDialog(dialog);
}

void releaseTaken(const Point& rest, const Element& element)
{
	element.take();
	g_tickStamp += 100;
	send(SDL_MOUSEBUTTONUP, rest, element.button);
}

const Ending ENDINGS[] = {
	{"released on a dialog opened meanwhile", [] {},
		[](const Point& rest, const Element& element) {
			releaseOnDialog(rest, element.button);
			return false;
		}},
	// Building the main menu forgets what the window it replaces held: none here, and the game's press
	// has no window either.
	{"released on a dialog after the main menu was built", [] {},
		[](const Point& rest, const Element& element) {
			openMainMenu();
			releaseOnDialog(rest, element.button);
			g_engine.setMainMenuWindow(nullptr);
			return false;
		}},
	{"released on the context menu", [] {},
		[](const Point& rest, const Element& element) {
			auto* menu = new GUI_ContextMenu();
			menu->addEntry(CONTEXT_MENU_PLAIN, 1, "Entry", "");
			g_engine.openContextMenu(menu, rest.first, rest.second);
			g_tickStamp += 100;
			send(SDL_MOUSEBUTTONUP, rest, element.button);
			return false;
		}},
	{"released outside the window", [] {},
		[](const Point&, const Element& element) {
			// With the pointer captured, SDL reports the way out of the window and the release there.
			moveTo({-25, -25});
			g_tickStamp += 100;
			send(SDL_MOUSEBUTTONUP, {-25, -25}, element.button);
			return false;
		}},
	{"dropped as a fast release", tapFast,
		[](const Point& rest, const Element& element) {
			g_tickStamp += 5;
			send(SDL_MOUSEBUTTONUP, rest, element.button);
			return false;
		}},
	{"the game left before the release",  [] {},
		[](const Point& rest, const Element& element) {
			g_engine.leaveGame();
			g_tickStamp += 100;
			send(SDL_MOUSEBUTTONUP, rest, element.button);
			return true;
		}},
	{"released after the pressed widget went, which then came back", [] {},
		[](const Point& rest, const Element& element) {
			releaseTaken(rest, element);
			element.open();
			return false;
		},
		canBeTaken},
	{"released after the pressed widget went, then the game left", [] {},
		[](const Point& rest, const Element& element) {
			releaseTaken(rest, element);
			g_engine.leaveGame();
			return true;
		},
		canBeTaken},
	// The hidden widget must hear its press end as well.
	{"released while the other button had minimised its side window", [] {},
		[](const Point& rest, const Element& element) {
			clickMinimise(element.window);
			g_tickStamp += 100;
			send(SDL_MOUSEBUTTONUP, rest, element.button);
			clickMinimise(element.window);
			return false;
		},
		isInSideWindow},
	// The hotkeys dialog opens by its key while the button is held (by the program where another
	// dialog takes the keys), unless the press was in it; the release over F1's auto-send box must
	// not tick the box, which took no press, and Ok stores it clear.
	{"released over a check box of the hotkeys dialog", [] {},
		[](const Point&, const Element& element) {
			const bool opened = hotkeysDialog() == nullptr;
			if(opened)
				pressAndRelease(SDLK_k, SDL_SCANCODE_K, KMOD_LCTRL);
			if(!hotkeysDialog())
				openHotkeysDialog();
			drawScreen();
			auto* box = hotkeysDialog()->findChildAs<GUI_CheckBox>(F1_AUTO_SEND);
			const Point over = middleOf(box->getRect());
			moveTo(over);
			g_tickStamp += 100;
			send(SDL_MOUSEBUTTONUP, over, element.button);
			EXPECT_FALSE(box->isChecked());
			if(opened)
			{
				click(middleOf(hotkeysDialog()->findChild(CONFIRM_ELEMENT_ID)->getRect()));
				EXPECT_EQ(hotkeysDialog(), nullptr);
				EXPECT_FALSE(g_engine.getHotkeyAutoSend(0));
			}
			return false;
		}},
};

class PressEnding : public PanelTest
{
protected:
	void SetUp() override
	{
		PanelTest::SetUp();
		// As the program binds its keys at start.
		g_engine.setupKeyBindings(false);
	}
	void TearDown() override
	{
		s_wire.reset();
		g_engine.closeContextMenu();
		g_map.reset();
		g_engine.setHotkeyText(0, "");
		PanelTest::TearDown();
	}

	// Each case in a fresh session with a fresh pointer.
	static void newSession()
	{
		g_engine.closeContextMenu();
		s_wire = std::make_unique<GameWire>();
		ASSERT_TRUE(s_wire->isOpen());
		g_engine.setClassicControl(false);
		g_engine.setBattleListClicks({});
		g_engine.setHotkeyAutoSend(0, false);
		g_engine.enterGame();
		// The player the battle list measures from, as the session's first map description brings it.
		g_map.reset();
		g_map.setCenterPosition(Position(100, 100, 7));
		auto* player = new Creature();
		player->setId(0x10000001);
		player->setName("Hero");
		player->setPosition(Position(100, 100, 7));
		player->setIsLocalPlayer(true);
		g_map.addCreature(player->getId(), player);
		g_map.setLocalPlayer(player);
		g_game.setAttackTargetId(0);
		g_game.setHoveredCreature(0);
		EngineTestAccess::resetPointer(g_engine);
		g_engine.setConsoleHeight(140);
		drawScreen();
	}
};
}

TEST_F(PressEnding, EveryPressEndsWhereverItsReleaseGoes)
{
	for(const Ending& ending : ENDINGS)
		for(const Element& element : ELEMENTS)
		{
			if(ending.fits && !ending.fits(element))
				continue;
			SCOPED_TRACE(std::string(element.what) + ", " + ending.what);
			newSession();
			element.open();
			ending.before();
			g_tickStamp += 300;
			const Point rest = element.press();
			if(ending.end(rest, element))
			{
				newSession();
				element.open();
			}
			drawScreen();
			element.check(rest);
			g_engine.closeDialogs();
			g_engine.deleteClosedWindows();
			g_game.onCloseContainer(0);
			closeNpcTrade();
			g_chat.closeChannel(CHANNEL_NPC);
		}
}
