#include "InputFixture.h"
#include "support/GameWire.h"
#include "ProbeElement.h"

#include "engine/Cursors.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "ui/dialogs/DialogTypes.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/ThingType.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using Calls = std::vector<std::string>;

const std::uint64_t MULTI_USE = 0x80;

// An element over the whole of its panel window that shows one item, or none, and writes what
// reaches it into the log. A press on its item holds the button for a click, as a container
// window does.
class ItemProbe : public ProbeElement
{
public:
	ItemProbe(Engine& engine, const Rect& rect, ItemUI* item, std::vector<std::string>& log)
		: ProbeElement(1, rect, log), m_engine(engine), m_item(item)
	{
	}

	void onLButtonDown(std::int32_t x, std::int32_t y) override
	{
		ProbeElement::onLButtonDown(x, y);
		press(x, y, 1);
	}
	void onRButtonDown(std::int32_t x, std::int32_t y) override
	{
		ProbeElement::onRButtonDown(x, y);
		press(x, y, 2);
	}
	ItemUI* hitTest(std::int32_t, std::int32_t) override { return m_item; }

private:
	void press(std::int32_t x, std::int32_t y, std::uint8_t mode)
	{
		if(!m_item)
			return;
		const Position& position = m_item->getPosition();
		m_engine.setThingLocation(0, 0, m_item->getId(), position.x, position.y, position.z, 0);
		m_engine.setThingLocation(1, 0, m_item->getCount(), 0xFFFF, 0, 0, 0);
		m_engine.setDragStart(x, y);
		m_engine.setMouseMode(mode);
	}

	Engine& m_engine;
	ItemUI* m_item;
};

class MouseInput : public InputTest
{
protected:
	void SetUp() override
	{
		InputTest::SetUp();
		// Modern control unless a test says otherwise; the option is on by default.
		engine().setClassicControl(false);
		m_multiUse.m_flags = MULTI_USE;
		m_groundType.m_flags = ThingFlag::Ground;
	}

	// An item put on top of the square near the player.
	Item* putItem(std::int32_t dx, std::int32_t dy, std::uint16_t id, std::uint16_t count = 1,
		const ThingType* type = nullptr)
	{
		Item* item = makeItem(nearPlayer(dx, dy), id, count, type ? type : &m_plainType);
		putOnMap(nearPlayer(dx, dy), item);
		return item;
	}
	// The ground (id 100) of a square near the player.
	Item* putGround(std::int32_t dx, std::int32_t dy) { return putItem(dx, dy, 100, 1, &m_groundType); }
	Creature* putCreature(std::int32_t dx, std::int32_t dy, std::uint32_t id, bool player)
	{
		Creature* creature = makeCreature(id, player ? "Other" : "Rat", player);
		putOnMap(nearPlayer(dx, dy), creature);
		return creature;
	}
	// The session walks on the walk request of the program's engine, which the test's engine does
	// not set: the request is put on the frame of the release 100 ms later.
	static void walkRequestOnRelease() { g_engine.setWalkRequestTime(g_tickStamp + 100); }
	std::int32_t x(std::int32_t dx) { return screenX(nearPlayer(dx, 0)); }
	std::int32_t y(std::int32_t dy) { return screenY(nearPlayer(0, dy)); }
	void moveTo(std::int32_t toX, std::int32_t toY)
	{
		g_requestedCursor = CURSOR_DEFAULT;
		engine().onMouseMove(toX, toY);
	}
	// A side panel at the window's right edge whose one window, at the panel's top, shows the
	// item (or none) through an item probe writing into the log.
	static GUI_Panel* makePanel(Engine& engine, ItemUI* item, std::vector<std::string>& log)
	{
		auto* panel = new GUI_Panel(Rect(600, 0, 176, 400), 2);
		auto* window = new GUI_PanelWindow(Rect(0, 0, 172, 100), false, 1, false);
		window->addChild(new ItemProbe(engine, Rect(0, 0, 172, 100), item, log));
		window->setPanel(panel);
		panel->addWindow(window);
		return panel;
	}
	void addPanel(ItemUI* item) { EngineTestAccess::sidePanels(engine()).push_back(makePanel(engine(), item, m_panelLog)); }

	std::vector<std::string> m_panelLog;

	ThingType m_plainType;
	ThingType m_multiUse;
	ThingType m_groundType;
};
}

TEST_F(MouseInput, TheEleventhFastReleaseInARowIsDroppedAndASlowOneLowersTheCount)
{
	// Clicks on the chat's channel-list button, which acts on the release.
	const Rect& chat = engine().getConsoleRect();
	const std::int32_t buttonX = chat.x + chat.w - 30;
	const std::int32_t buttonY = chat.y + 8;
	std::vector<std::int32_t> reached;
	auto fastClick = [&](std::int32_t click, std::uint32_t heldFor) {
		engine().onLButtonDown(buttonX, buttonY);
		g_tickStamp += heldFor;
		engine().onLButtonUp(buttonX, buttonY);
		g_tickStamp += 500;
		if(takeCalls() == Calls{"sent 97"})
			reached.push_back(click);
	};
	for(std::int32_t click = 1; click <= 12; ++click)
		fastClick(click, 10);
	fastClick(13, 25);
	fastClick(14, 24);
	EXPECT_EQ(reached, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}));
}

TEST_F(MouseInput, AMoveOfFivePixelsStartsTheDragAndTheReleaseMovesTheThing)
{
	Item* item = putItem(1, 0, 3031);
	engine().onLButtonDown(x(1), y(0));
	moveTo(x(1) + 4, y(0) - 4);
	EXPECT_EQ(engine().getMouseMode(), 1);
	EXPECT_EQ(g_requestedCursor, CURSOR_DEFAULT);
	moveTo(x(1), y(0) + 5);
	EXPECT_EQ(engine().getMouseMode(), 4);
	EXPECT_EQ(g_requestedCursor, CURSOR_MOVE);
	putGround(2, 1);
	g_tickStamp += 300;
	engine().onLButtonUp(x(2), y(1));
	EXPECT_EQ(engine().getMouseMode(), 0);
	EXPECT_EQ(takeCalls(), Calls{"sent 78 65 00 64 00 07 d7 0b 00 66 00 65 00 07 01"});
	EXPECT_EQ(item->getPosition(), nearPlayer(1, 0));
}

TEST_F(MouseInput, DroppingAStackMovesOneWithShiftAllWithCtrlAndAsksOtherwise)
{
	struct Case
	{
		std::uint16_t modifiers;
		Calls calls;
		bool asks;
	};
	const Case cases[] = {
		{KMOD_SHIFT, {"sent 78 65 00 64 00 07 d7 0b 00 66 00 65 00 07 01"}, false},
		{KMOD_CTRL, {"sent 78 65 00 64 00 07 d7 0b 00 66 00 65 00 07 19"}, false},
		{KMOD_ALT, {}, true},
		{0, {}, true},
	};
	putItem(1, 0, 3031, 25);
	putGround(2, 1);
	for(const Case& test : cases)
	{
		engine().onLButtonDown(x(1), y(0));
		moveTo(x(2), y(1));
		setModifiers(test.modifiers);
		g_tickStamp += 300;
		engine().onLButtonUp(x(2), y(1));
		setModifiers(0);
		EXPECT_EQ(takeCalls(), test.calls) << test.modifiers;
		// The dialog belongs to the program's engine.
		GUI_Window* asking = g_engine.findDialog(MOVE_ITEMS_DIALOG_TYPE);
		EXPECT_EQ(asking != nullptr, test.asks) << test.modifiers;
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
	const ThingLocation& destination = engine().getThingLocation(1);
	EXPECT_EQ(destination.m_position, nearPlayer(2, 1));
	EXPECT_EQ(destination.m_thingId, 25);
}

TEST_F(MouseInput, APressOnAnEmptySquareForgetsTheThingPressedBefore)
{
	putItem(1, 0, 3031);
	leftClick(x(1), y(0));
	takeCalls();
	engine().onLButtonDown(x(-3), y(2));
	moveTo(x(1), y(0));
	EXPECT_EQ(engine().getMouseMode(), 1);
	EXPECT_EQ(g_requestedCursor, CURSOR_DEFAULT);
	EXPECT_EQ(EngineTestAccess::getDragStartX(engine()), INT32_MIN);
}

TEST_F(MouseInput, AClickActsByControlSchemeButtonAndModifiers)
{
	putGround(1, 0);
	putCreature(1, 0, 0x40000001, false);
	struct Case
	{
		bool classic;
		std::uint16_t modifiers;
		bool left;
		Calls calls;
		bool menu;
	};
	const Case cases[] = {
		{false, 0, true, {"sent 69"}, false},
		{false, 0, false, {}, true},
		{false, KMOD_CTRL, true, {"sent 82 65 00 64 00 07 64 00 00 00"}, false},
		{false, KMOD_ALT, true, {"sent a1 01 00 00 40"}, false},
		{false, KMOD_SHIFT, false, {"sent 8c 65 00 64 00 07 62 00 01"}, false},
		{false, KMOD_CTRL | KMOD_SHIFT, true, {}, false},
		{true, 0, true, {"sent 69"}, false},
		{true, 0, false, {"sent a1 01 00 00 40"}, false},
		{true, KMOD_ALT, false, {"sent a1 01 00 00 40"}, false},
		{true, KMOD_CTRL, true, {}, true},
		{true, KMOD_SHIFT, true, {"sent 8c 65 00 64 00 07 62 00 01"}, false},
	};
	for(const Case& test : cases)
	{
		engine().setClassicControl(test.classic);
		setModifiers(test.modifiers);
		walkRequestOnRelease();
		test.left ? leftClick(x(1), y(0)) : rightClick(x(1), y(0));
		setModifiers(0);
		std::string label = std::to_string(test.classic) + " " + std::to_string(test.modifiers) + " " +
			std::to_string(test.left);
		EXPECT_EQ(takeCalls(), test.calls) << label;
		EXPECT_EQ(engine().getContextMenu() != nullptr, test.menu) << label;
		EXPECT_EQ(engine().getMouseMode(), 0) << label;
		engine().closeContextMenu();
		// The attack above is undone, so the next one attacks again.
		g_game.sendAttack(nullptr);
		takeCalls();
	}
}

TEST_F(MouseInput, ClassicBothButtonsLookWhileModernIgnoresTheSecondPress)
{
	putGround(1, 0);
	putCreature(1, 0, 0x40000001, false);
	engine().setClassicControl(true);
	engine().onLButtonDown(x(1), y(0));
	engine().onRButtonDown(x(1), y(0));
	EXPECT_EQ(engine().getMouseMode(), 3);
	g_tickStamp += 100;
	engine().onLButtonUp(x(1), y(0));
	EXPECT_EQ(takeCalls(), Calls{});
	engine().onRButtonUp(x(1), y(0));
	EXPECT_EQ(takeCalls(), Calls{"sent 8c 65 00 64 00 07 62 00 01"});

	engine().setClassicControl(false);
	g_tickStamp += 100;
	engine().onLButtonDown(x(1), y(0));
	engine().onRButtonDown(x(1), y(0));
	EXPECT_EQ(engine().getMouseMode(), 1);
	walkRequestOnRelease();
	g_tickStamp += 100;
	engine().onLButtonUp(x(1), y(0));
	EXPECT_EQ(takeCalls(), (Calls{"sent 69"}));
	engine().onRButtonUp(x(1), y(0));
	// The chat hears the release but opens nothing for a press it did not see.
	EXPECT_EQ(engine().getContextMenu(), nullptr);
	EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(MouseInput, AFarPressTellsTheServerAtOnceAndTheReleaseWalksThroughTheSession)
{
	putGround(2, -2);
	putCreature(2, -2, 0x40000001, false);
	putGround(-3, 0);
	engine().onLButtonDown(x(2), y(-2));
	EXPECT_EQ(takeCalls(), Calls{"sent ea"});
	walkRequestOnRelease();
	g_tickStamp += 100;
	engine().onLButtonUp(x(2), y(-2));
	EXPECT_EQ(takeCalls(), (Calls{"sent 69", "sent 64 04 01 01 03 03"}));
	EXPECT_EQ(engine().getWalkRequestTime(), g_tickStamp);

	// A right press on a far square tells it too; a near one does not.
	engine().setClassicControl(false);
	rightClick(x(-3), y(0));
	rightClick(x(1), y(0));
	EXPECT_EQ(takeCalls(), Calls{"sent ea"});
	engine().closeContextMenu();

	// Nothing under the point: the left click walks there without a stop first, on the
	// player's floor only.
	putGround(-4, 3);
	takeCalls();
	EngineTestAccess::setInGame(engine(), true);
	leftClick(x(-4), y(4));
	EXPECT_EQ(takeCalls(), Calls{});
}

// A click on a thing while the player walks replaces the walk: one stop, then the new path.
TEST_F(MouseInput, AClickDuringAWalkSendsOneStop)
{
	putGround(2, -2);
	putCreature(2, -2, 0x40000001, false);
	putGround(-2, 2);
	putItem(-2, 2, 3001);
	for(std::int32_t dx : {-2, 2})
	{
		walkRequestOnRelease();
		leftClick(x(dx), y(-dx));
	}
	// Both squares are far: each press also tells the server of the click.
	Calls calls = takeCalls();
	ASSERT_EQ(calls.size(), 6u) << ::testing::PrintToString(calls);
	for(std::size_t path : {2, 5})
	{
		EXPECT_EQ(calls[path].rfind("sent 64 ", 0), 0u) << calls[path];
		calls[path] = "path";
	}
	EXPECT_EQ(calls, (Calls{"sent ea", "sent 69", "path", "sent ea", "sent 69", "path"}));
	EXPECT_EQ(g_game.getAutoWalkDestination(), nearPlayer(2, -2));
}

TEST_F(MouseInput, UseWithWaitsForTheTargetAndARightReleaseCancelsIt)
{
	std::unique_ptr<ItemUI> rope = makeItemUI(3003, Position(0xFFFF, 0x41, 2), m_multiUse);
	addPanel(rope.get());
	Item* ground = putGround(1, 0);
	putCreature(1, 0, 0x40000001, false);

	setModifiers(KMOD_CTRL);
	leftClick(610, 10);
	setModifiers(0);
	EXPECT_EQ(engine().getMouseMode(), 5);
	moveTo(x(1), y(0));
	EXPECT_EQ(g_requestedCursor, CURSOR_MOVE);
	leftClick(x(1), y(0));
	EXPECT_EQ(engine().getMouseMode(), 0);
	EXPECT_EQ(takeCalls(), Calls{"sent 83 ff ff 41 00 02 bb 0b 00 65 00 64 00 07 64 00 00"});
	EXPECT_EQ(ground->getPosition(), nearPlayer(1, 0));

	// Over the battle list, a panel without items in front of the container: the creature it
	// shows under the pointer.
	setModifiers(KMOD_CTRL);
	leftClick(610, 10);
	setModifiers(0);
	g_game.setHoveredCreature(0x40000001);
	EngineTestAccess::sidePanels(engine()).insert(EngineTestAccess::sidePanels(engine()).begin(),
		makePanel(engine(), nullptr, m_panelLog));
	leftClick(610, 10);
	EXPECT_EQ(takeCalls(), Calls{"sent 84 ff ff 41 00 02 bb 0b 00 01 00 00 40"});

	engine().setMouseMode(5);
	rightClick(x(1), y(0));
	EXPECT_EQ(engine().getMouseMode(), 0);
	EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(MouseInput, TradeWithAsksForAPlayer)
{
	putCreature(1, 0, 0x40000001, false);
	putCreature(-1, 0, 0x10000002, true);
	engine().setThingLocation(0, 0, 3031, 0xFFFF, 3, 0, 0);
	for(std::int32_t dx : {1, -1})
	{
		engine().setMouseMode(6);
		leftClick(x(dx), y(0));
	}
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), "Select a player to trade with.");
	EXPECT_EQ(takeCalls(), (Calls{"sent 7d ff ff 03 00 00 d7 0b 00 02 00 00 10"}));
}

TEST_F(MouseInput, APanelItemIsUsedWithTheClickNoticeAroundTheUse)
{
	ThingType plain;
	std::unique_ptr<ItemUI> potion = makeItemUI(266, Position(0xFFFF, 0x43, 5), plain);
	addPanel(potion.get());
	setModifiers(KMOD_CTRL);
	leftClick(610, 10);
	setModifiers(0);
	EXPECT_EQ(takeCalls(), (Calls{"sent ea", "sent 82 ff ff 43 00 05 0a 01 00 03"}));
	// Classic right-button use of an item in an open container: the notice follows the use.
	engine().setClassicControl(true);
	rightClick(610, 10);
	EXPECT_EQ(takeCalls(), (Calls{"sent 82 ff ff 43 00 05 0a 01 00 03", "sent ea"}));
}

TEST_F(MouseInput, WithADialogOpenPressesAndWheelOutsideItDoNothing)
{
	std::vector<std::string> log;
	auto* window = new GUI_Window(Rect(0, 0, 100, 60), "Dialog", 5, DialogOwner::Program);
	window->addChild(new ProbeElement(3000, Rect(0, 20, 100, 40), log));
	engine().showDialog(window, true);
	putGround(1, 0);
	rightClick(x(1), y(0));
	engine().onMouseWheel(x(1), y(0), true);
	EXPECT_EQ(engine().getContextMenu(), nullptr);
	EXPECT_EQ(engine().getMouseMode(), 0);
	EXPECT_EQ(takeCalls(), Calls{});
	EXPECT_EQ(log, Calls{"rup"});
}

TEST_F(MouseInput, TheWheelGoesToThePanelUnderThePointerElseToTheChat)
{
	addPanel(nullptr);
	// The chat's console, placed as a frame places it, with room to scroll up.
	const Rect& chat = engine().getConsoleRect();
	GUI_Console& console = *g_chat.getCurrentChannel()->m_console;
	console.setRect(Rect(chat.x + 6, chat.y + 28, chat.w - 12, chat.h - 52));
	console.getScrollBar().setMaximum(10);
	console.getScrollBar().setValue(10);
	engine().onMouseWheel(610, 10, false);
	engine().onMouseWheel(chat.x + 20, chat.y + 40, true);
	EXPECT_EQ(m_panelLog, Calls{"wheel"});
	EXPECT_EQ(console.getScrollBar().getValue(), 9);
}

TEST_F(MouseInput, TheSidebarButtonsActOnlyWhenReleasedOnThemAndHintWhatTheyDo)
{
	const Rect openLeft(500, 360, 9, 27);
	const Rect closeLeft(500, 390, 9, 27);
	EngineTestAccess::setSidebarButton(engine(), 0, openLeft);
	EngineTestAccess::setSidebarButton(engine(), 1, closeLeft);
	EngineTestAccess::setSidebarRoom(engine(), true, false);

	engine().onMouseMove(502, 395);
	ASSERT_NE(engine().getToolTip(), nullptr);
	EXPECT_EQ(engine().getToolTip()->getText(), "Last sidebar cannot be closed");
	leftClick(502, 395);
	EXPECT_TRUE(EngineTestAccess::sidePanels(engine()).empty());

	engine().onMouseMove(502, 365);
	EXPECT_EQ(engine().getToolTip()->getText(), "Open new sidebar");
	engine().onLButtonDown(502, 365);
	EXPECT_EQ(EngineTestAccess::getSidebarButtonState(engine(), 0), 1);
	moveTo(400, 365);
	EXPECT_EQ(EngineTestAccess::getSidebarButtonState(engine(), 0), 2);
	g_tickStamp += 100;
	engine().onLButtonUp(400, 365);
	EXPECT_TRUE(EngineTestAccess::sidePanels(engine()).empty());

	engine().onLButtonDown(502, 365);
	moveTo(400, 365);
	moveTo(503, 366);
	g_tickStamp += 100;
	engine().onLButtonUp(503, 366);
	ASSERT_EQ(EngineTestAccess::sidePanels(engine()).size(), 1u);
	EXPECT_EQ(EngineTestAccess::sidePanels(engine())[0]->getId(), 2000);
	EXPECT_EQ(EngineTestAccess::getLastLeftSidebarId(engine()), 2000);

	leftClick(502, 395);
	EXPECT_TRUE(EngineTestAccess::sidePanels(engine()).empty());
}

namespace
{
const std::uint32_t CLOSED_EVENT = 3;
Engine* g_watchedEngine = nullptr;
std::vector<size_t> g_sidePanelsAtClose;

void recordSidePanelsAtClose(std::uint32_t eventId, std::int32_t)
{
	if(eventId == CLOSED_EVENT)
		g_sidePanelsAtClose.push_back(EngineTestAccess::sidePanels(*g_watchedEngine).size());
}
}

TEST_F(MouseInput, ClosingASidebarTakesItOffTheListBeforeItsWindowsHearTheirClose)
{
	EngineTestAccess::setSidebarButton(engine(), 0, Rect(500, 360, 9, 27));
	EngineTestAccess::setSidebarButton(engine(), 1, Rect(500, 390, 9, 27));
	EngineTestAccess::setSidebarRoom(engine(), true, false);
	leftClick(502, 365);
	ASSERT_EQ(EngineTestAccess::sidePanels(engine()).size(), 1u);
	auto* window = new GUI_PanelWindow(Rect(0, 0, 100, 50), false, 1, false);
	window->setHandler(recordSidePanelsAtClose, 1, 2, CLOSED_EVENT);
	EngineTestAccess::sidePanels(engine())[0]->addWindow(window);
	g_watchedEngine = &engine();
	g_sidePanelsAtClose.clear();

	leftClick(502, 395);
	EXPECT_EQ(g_sidePanelsAtClose, std::vector<size_t>{0});
}

// A press on an item whose release the engine drops still ends with the button up: a later move
// without a button must not drag the item, nor the next click drop it.
TEST_F(MouseInput, ADroppedReleaseLeavesNoDragForALaterMoveAndClick)
{
	struct Case
	{
		const char* what;
		// Earlier clicks, then the press on the item and its release, which is dropped.
		void (*pressItemAndDropRelease)(Engine& engine, std::int32_t itemX, std::int32_t itemY);
	};
	const Case cases[] = {
		{"ten taps released 5 ms after their press, then a fast one on the item",
			[](Engine& engine, std::int32_t itemX, std::int32_t itemY) {
				for(std::int32_t tap = 0; tap <= 10; ++tap)
				{
					std::int32_t tapX = tap < 10 ? screenX(nearPlayer(-5, 0)) : itemX;
					std::int32_t tapY = tap < 10 ? screenY(nearPlayer(-5, 0)) : itemY;
					engine.onLButtonDown(tapX, tapY);
					g_tickStamp += 5;
					engine.onLButtonUp(tapX, tapY);
					g_tickStamp += 300;
				}
			}},
		{"ten slow clicks repeated three times, the last one on the item",
			[](Engine& engine, std::int32_t itemX, std::int32_t itemY) {
				for(std::int32_t round = 0; round < 3; ++round)
					for(std::int32_t click = 0; click < 10; ++click)
					{
						std::int32_t clickX = click < 9 ? screenX(nearPlayer(click - 6, -4)) : itemX;
						std::int32_t clickY = click < 9 ? screenY(nearPlayer(click - 6, -4)) : itemY;
						engine.onLButtonDown(clickX, clickY);
						g_tickStamp += 100;
						engine.onLButtonUp(clickX, clickY);
						g_tickStamp += 100;
					}
			}},
	};
	putItem(1, 0, 3031);
	putGround(3, 3);
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.what);
		EngineTestAccess::resetPointer(engine());
		test.pressItemAndDropRelease(engine(), x(1), y(0));
		EXPECT_EQ(engine().getMouseMode(), 0);
		takeCalls();
		moveTo(x(1) + 10, y(0) + 10);
		EXPECT_EQ(engine().getMouseMode(), 0);
		engine().onLButtonDown(x(3), y(3));
		g_tickStamp += 120;
		engine().onLButtonUp(x(3), y(3));
		g_tickStamp += 300;
		for(const std::string& call : takeCalls())
			EXPECT_NE(call.substr(0, 8), "sent 78 ") << call;
	}
}

// The release of a panel-window drag, a resize or a drag of the chat border may go to whatever
// opened over it meanwhile: a dialog the player or the server opened, the context menu, the
// diagnostics console. The button is up all the same.
TEST_F(MouseInput, DragsAndResizesEndWhereverTheReleaseGoes)
{
	struct Case
	{
		const char* what;
		void (*takeRelease)(Engine& engine);
	};
	const Case cases[] = {
		{"a dialog",
			[](Engine& engine) {
				engine.showDialog(new GUI_Window(Rect(300, 100, 200, 100), "Dialog", 5, DialogOwner::Program), true);
			}},
		{"the context menu",
			[](Engine& engine) {
				auto* menu = new GUI_ContextMenu();
				menu->addEntry(CONTEXT_MENU_PLAIN, 1, "Entry", "");
				engine.openContextMenu(menu, 300, 100);
			}},
		{"the diagnostics console", [](Engine& engine) { EngineTestAccess::setShowDebugLog(engine, true); }},
	};
	struct Press
	{
		const char* what;
		std::int32_t x, y;
	};
	// The window sits at (602, 2, 172, 100) with its resize grip along its bottom 4 pixels; the chat
	// area's border is its top 4 pixels.
	const Press presses[] = {{"the window's title", 610, 10}, {"the window's grip", 610, 100},
		{"the chat border", 100, engine().getConsoleRect().y + 1}};
	const std::int32_t chosenConsoleHeight = g_engine.getConsoleHeight();
	for(const Case& test : cases)
		for(const Press& press : presses)
		{
			SCOPED_TRACE(std::string(test.what) + ", " + press.what);
			auto* panel = new GUI_Panel(Rect(600, 0, 176, 400), 2);
			auto* window = new GUI_PanelWindow(Rect(0, 0, 172, 100), true, 8, false);
			window->setPanel(panel);
			panel->addWindow(window);
			EngineTestAccess::sidePanels(engine()).push_back(panel);
			engine().onLButtonDown(press.x, press.y);
			moveTo(press.x, press.y - 30);
			test.takeRelease(engine());
			g_tickStamp += 100;
			engine().onLButtonUp(press.x, press.y - 30);
			engine().closeContextMenu();
			engine().closeDialogs();
			EngineTestAccess::setShowDebugLog(engine(), false);
			SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
			g_engine.setConsoleHeight(chosenConsoleHeight);

			moveTo(press.x, press.y - 60);
			EXPECT_FALSE(window->isDragging());
			EXPECT_EQ(window->getRect().y, 2);
			EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 0)
				<< "the window asked to be moved or resized";
			EXPECT_EQ(g_engine.getConsoleHeight(), chosenConsoleHeight);
			EngineTestAccess::sidePanels(engine()).clear();
			delete panel;
			engine().deleteClosedWindows();
		}
}
