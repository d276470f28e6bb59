/*
 * Puts a live game session with side panels behind each test and drives it through the engine's
 * mouse handlers. SetUp enters the game, registers two item types and opens a wire that collects
 * outgoing messages. Simulated input goes through pressAndRelease, which draws first and runs the
 * deferred events last. The engine, game and item types are globals, so TearDown has to undo what
 * a test changed in them.
 */
#include "SidePanelDialogFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Panel.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

#include <memory>

namespace
{
// What the session's actions send reaches the test through a live game connection.
std::unique_ptr<GameWire> s_wire;
}

void SidePanelDialog::SetUp()
{
	InGameTest::SetUp();
	g_game = Game();
	g_engine.enterGame();
	EngineTestAccess::resetPointer(g_engine);
	std::vector<ThingType>& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
	// PLAIN_ID is the larger id, so 3101 entries make both ids valid indexes.
	items.resize(PLAIN_ID + 1);
	for(std::uint16_t id : {STACKABLE_ID, PLAIN_ID})
	{
		items[id].m_id = id;
		items[id].m_category = THING_CATEGORY_ITEM;
	}
	items[STACKABLE_ID].m_flags |= ThingFlag::Stackable;
	s_wire = std::make_unique<GameWire>();
	ASSERT_TRUE(s_wire->isOpen());
}

void SidePanelDialog::TearDown()
{
	// Closing the menu and running the queued events come before the wire goes, so late events
	// still find a connection.
	g_engine.closeContextMenu();
	EngineTestAccess::resetPointer(g_engine);
	drainEvents();
	s_wire.reset();
	g_engine.closeConnection();
	InGameTest::TearDown();
	for(std::size_t slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot)
		g_game.onInventoryItem(slot, nullptr);
	g_thingTypes.unload();
	g_engine.setBuyWithBackpacks(false);
	g_engine.setIgnoreCapacity(false);
	g_engine.setSellEquipped(true);
	g_engine.setSortOrderBuy(0);
	g_engine.setSortOrderSell(0);
}

GUI_PanelWindow* SidePanelDialog::window(std::int32_t panelWindowId)
{
	return g_engine.findPanelWindow(panelWindowId);
}

std::vector<std::string> SidePanelDialog::takeSent()
{
	return s_wire->takeSentText();
}

void SidePanelDialog::drawPanels()
{
	for(GUI_Panel* panel : g_engine.getSidePanels())
		panel->render();
	drainEvents();
}

void SidePanelDialog::click(std::int32_t x, std::int32_t y, bool left)
{
	pressAndRelease(x, y, x, y, left);
}

void SidePanelDialog::pressAndRelease(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY,
	bool left)
{
	// Containers hand input only to the children their last drawing showed.
	drawPanels();
	// The clock moves a second before the press and another before the release, so successive
	// clicks are two seconds apart and not taken for a double click.
	g_tickStamp += 1000;
	g_engine.onMouseMove(fromX, fromY);
	left ? g_engine.onLButtonDown(fromX, fromY) : g_engine.onRButtonDown(fromX, fromY);
	g_tickStamp += 1000;
	g_engine.onMouseMove(toX, toY);
	left ? g_engine.onLButtonUp(toX, toY) : g_engine.onRButtonUp(toX, toY);
	drainEvents();
}

std::vector<std::string> SidePanelDialog::menuEntries()
{
	std::vector<std::string> entries;
	if(const GUI_ContextMenu* menu = g_engine.getContextMenu())
		for(const ContextMenuChild& entry : menu->getEntries())
			entries.push_back(std::to_string(entry.m_eventId) + " " + entry.m_text + " " + std::to_string(entry.m_flags));
	return entries;
}
