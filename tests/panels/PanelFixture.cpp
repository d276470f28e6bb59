/*
 * Brings up a game with its side panels for the panel tests, clears it again afterwards, and
 * offers helpers that play the server and the player. Items and containers go in through g_game's
 * handlers and input through g_engine's pointer methods, while results are read from the recorded
 * surface calls. Drawing and dragging can queue events, so both helpers end by running the queue.
 */
#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "support/EngineTestAccess.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"

#include <deque>

void PanelTest::SetUp()
{
	InGameTest::SetUp();
	g_engine.enterGame();
	EngineTestAccess::resetPointer(g_engine);
}

void PanelTest::TearDown()
{
	for(std::size_t slot = 0; slot < 13; ++slot)
		g_game.onInventoryItem(slot, nullptr);
	for(std::uint8_t index = 0; index < 16; ++index)
		g_game.onCloseContainer(index);
	g_game.clearStatChanges();
	g_game.setTournamentWorld(false);
	g_clientVersion = 772;
	g_game.setupFeatures(772, 772);
	EngineTestAccess::resetPointer(g_engine);
	drainEvents();
	InGameTest::TearDown();
}

std::unique_ptr<ItemUI> PanelTest::makeItem(std::uint16_t id, std::uint16_t count)
{
	// Items are made from a pointer to their type. A deque doesn't move its elements when it grows
	// at the end, so earlier pointers stay valid, and being static it outlives the items of a
	// single test.
	static std::deque<ThingType> types;
	types.emplace_back();
	types.back().m_id = id;
	if(count > 1)
		types.back().m_flags = ThingFlag::Stackable;
	return std::unique_ptr<ItemUI>(ItemUI::createFromType(&types.back(), count, -1));
}

void PanelTest::openContainer(std::uint8_t index, std::uint8_t capacity, std::size_t count, bool unlocked, bool paged,
	std::uint16_t total, std::uint16_t firstIndex)
{
	std::vector<std::unique_ptr<ItemUI>> items;
	for(std::size_t i = 0; i < count; ++i)
		items.push_back(makeItem(std::uint16_t(3000 + i)));
	// The total passed in counts only for a paged container; otherwise the total is the number of
	// items.
	g_game.onOpenContainer(index, makeItem(1988), "backpack", capacity, false, false, unlocked, paged,
		paged ? total : std::uint16_t(count), firstIndex, std::move(items));
}

GUI_PanelWindow* PanelTest::window(std::int32_t panelWindowId)
{
	return g_engine.findPanelWindow(panelWindowId);
}

void PanelTest::drawPanels()
{
	for(GUI_Panel* panel : g_engine.getSidePanels())
		panel->render();
	drainEvents();
}

void PanelTest::drag(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY)
{
	// Containers hand input only to the children their last drawing showed.
	drawPanels();
	g_tickStamp += 1000;
	g_engine.onMouseMove(fromX, fromY);
	g_engine.onLButtonDown(fromX, fromY);
	g_tickStamp += 1000;
	g_engine.onMouseMove((fromX + toX) / 2, (fromY + toY) / 2 + 10);
	g_engine.onMouseMove(toX, toY);
	g_tickStamp += 1000;
	g_engine.onLButtonUp(toX, toY);
	drainEvents();
}

std::vector<std::string> PanelTest::drawnTexts()
{
	std::vector<std::string> texts;
	for(const SurfaceCall& call : surface().callsTo("drawText"))
		texts.push_back(call.text);
	return texts;
}
