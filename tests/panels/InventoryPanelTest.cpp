/*
 * Exercises the inventory panel in its maximised and minimised forms, mostly by handing event
 * numbers straight to onInventoryPanel and reading back the engine's modes, the windows and the
 * recorded drawing. The condition icons are tested on GUI_Icons objects that stand in no window
 * and take their state from g_game and the local player in g_map. Engine modes and game values are
 * global and outlive a test, so TearDown here resets those the tests change most before
 * PanelTest's own TearDown runs.
 */
#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ToolTip.h"
#include "support/EngineTestAccess.h"
#include "ui/panels/GUI_Icons.h"
#include "ui/panels/InventoryPanel.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Creature.h"
#include "world/ItemUI.h"
#include "world/Map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
class InventoryPanel : public PanelTest
{
protected:
	void TearDown() override
	{
		g_clientVersion = 772;
		g_game.setExpertMode(false);
		g_game.setConditionIcons(0);
		g_engine.setAttackMode(2);
		g_engine.setChaseMode(0);
		g_engine.setSecureMode(1);
		g_engine.setPvpMode(0);
		PanelTest::TearDown();
	}

	// The inventory drawn alone: its texts, the captions of its buttons among them.
	std::vector<std::string> inventoryTexts(std::int32_t id)
	{
		surface().m_calls.clear();
		window(id)->render();
		return drawnTexts();
	}

	static bool has(const std::vector<std::string>& texts, const std::string& text)
	{
		return std::find(texts.begin(), texts.end(), text) != texts.end();
	}
};

// The panel answers to one of these two ids at a time, so the lookup that succeeds tells which
// form it has.
const std::int32_t MAXIMISED = PANEL_WINDOW_INVENTORY;
const std::int32_t MINIMISED = PANEL_WINDOW_INVENTORY_MINIMISED;
}

TEST_F(InventoryPanel, MinimisingKeepsTheWindowAndMovesTheWindowsBelowIt)
{
	GUI_PanelWindow* inventory = window(MAXIMISED);
	ASSERT_NE(inventory, nullptr);
	std::int32_t controlsTop = window(PANEL_WINDOW_CONTROL_BUTTONS)->getRect().y;
	onInventoryPanel(1016, 1);
	EXPECT_EQ(window(MAXIMISED), nullptr);
	// The same pointer under the other id shows that the window was changed in place, not closed
	// and built again.
	EXPECT_EQ(window(MINIMISED), inventory);
	EXPECT_EQ(inventory->getRect().h, 64);
	// The panel shrinks from 170 to 64 pixels, so the window below it moves up by 170 - 64 = 106.
	EXPECT_EQ(window(PANEL_WINDOW_CONTROL_BUTTONS)->getRect().y, controlsTop - 106);
	onInventoryPanel(1017, 1);
	EXPECT_EQ(window(MAXIMISED), inventory);
	EXPECT_EQ(inventory->getRect().h, 170);
	EXPECT_EQ(window(PANEL_WINDOW_CONTROL_BUTTONS)->getRect().y, controlsTop);
}

TEST_F(InventoryPanel, TheButtonColumnFollowsTheClientVersion)
{
	struct Case
	{
		std::uint32_t version;
		bool minimised;
		std::vector<std::string> shown;
		std::vector<std::string> absent;
	};
	// The versions lie on both sides of each change: Logout has given way to Quests by 790, and
	// from 999 to 1000 the maximised form loses all captions but Stop, while the minimised form
	// loses Stop too.
	const Case cases[] = {
		{772, false, {"Stop", "Options", "Help", "Logout"}, {"Quests"}},
		{790, false, {"Stop", "Quests", "Options", "Help"}, {"Logout"}},
		{999, false, {"Stop", "Quests"}, {"Logout"}},
		{1000, false, {"Stop"}, {"Quests", "Options", "Help", "Logout"}},
		{999, true, {"Stop"}, {"Quests"}},
		{1000, true, {}, {"Stop"}},
	};
	for(const Case& c : cases)
	{
		// Only the version number changes here, without setupFeatures, so the captions have to
		// follow the number alone.
		g_clientVersion = c.version;
		buildInventoryPanel(c.minimised);
		std::vector<std::string> texts = inventoryTexts(c.minimised ? MINIMISED : MAXIMISED);
		for(const std::string& caption : c.shown)
			EXPECT_TRUE(has(texts, caption)) << c.version << " " << caption;
		for(const std::string& caption : c.absent)
			EXPECT_FALSE(has(texts, caption)) << c.version << " " << caption;
	}
}

TEST_F(InventoryPanel, FightModeEventsChangeTheOptions)
{
	onInventoryPanel(1004, 1);
	EXPECT_EQ(g_engine.getAttackMode(), 1);
	onInventoryPanel(1006, 1);
	EXPECT_EQ(g_engine.getAttackMode(), 3);
	// The chase event for 1 comes before the one for 0. Since TearDown leaves the mode at 0, the
	// other order could pass its first check without the event doing anything.
	onInventoryPanel(1008, 1);
	EXPECT_EQ(g_engine.getChaseMode(), 1);
	onInventoryPanel(1007, 1);
	EXPECT_EQ(g_engine.getChaseMode(), 0);
	onInventoryPanel(1012, 1);
	EXPECT_EQ(g_engine.getPvpMode(), 2);
	// Secure mode turns off only from exactly 1; anything else turns it on.
	const std::pair<std::uint8_t, std::uint8_t> secure[] = {{1, 0}, {0, 1}, {7, 1}};
	for(const auto& [before, after] : secure)
	{
		g_engine.setSecureMode(before);
		onInventoryPanel(1009, 1);
		EXPECT_EQ(g_engine.getSecureMode(), after) << int(before);
	}
}

TEST_F(InventoryPanel, TheFullLightIconFlipsTheLightingEachTime)
{
	// Starting from a known state, the second event must bring the light back; a handler that only
	// switched it off would fail there.
	g_engine.setLightingEnabled(true);
	onInventoryPanel(1019, 1);
	EXPECT_FALSE(g_engine.isLightingEnabled());
	onInventoryPanel(1019, 1);
	EXPECT_TRUE(g_engine.isLightingEnabled());
}

TEST_F(InventoryPanel, CapacityTexts)
{
	// Fractions are cut off, not rounded, so 999.99 gives 999. Negative values and NaN give 0, and
	// anything too large stops at 4,294,967,295, the greatest 32-bit unsigned value. The limits
	// matter because converting a double outside the target's range to an integer is undefined in
	// C++.
	const std::pair<double, const char*> cases[] = {
		{999.99, "999"},
		{1000, "1,000"},
		{1234.9, "1,234"},
		{1234567.5, "1,234,567"},
		{-5, "0"},
		{std::nan(""), "0"},
		{1e12, "4,294,967,295"},
		{std::numeric_limits<double>::infinity(), "4,294,967,295"},
	};
	for(const auto& [capacity, text] : cases)
		EXPECT_EQ(capacityText(capacity), text) << capacity;
}

TEST_F(InventoryPanel, TheCapacityLabelChangesOnlyWithTheCapacityBit)
{
	auto capacityLabel = [] {
		return static_cast<GUI_Label*>(window(MAXIMISED)->findChild(INVENTORY_CAPACITY_LABEL))->getText();
	};
	g_game.setCapacity(2500, 4000);
	// Dropping the pending change before the refresh hides the new capacity from it, so the label
	// keeps its 0.
	g_game.clearStatChanges();
	refreshStatLabels();
	EXPECT_EQ(capacityLabel(), "0");
	g_game.setCapacity(2500, 4000);
	// The step from 2500 to 2500.5 is a real change and leaves the capacity bit set; the label
	// then shows 2,500 because the fraction is cut off.
	g_game.setCapacity(2500.5, 4000);
	refreshStatLabels();
	EXPECT_EQ(capacityLabel(), "2,500");
	// PanelTest::TearDown clears the pending changes but not the capacity, so the test puts it
	// back itself.
	g_game.setCapacity(0, 0);
}

TEST_F(InventoryPanel, ConditionIconsInTableOrderWithTheirTooltips)
{
	g_game.setConditionIcons(0x1 | 0x80 | 0x20 | 0x40);
	GUI_Icons icons(Rect(100, 200, 108, 13), 0);
	surface().m_calls.clear();
	icons.render();
	std::vector<std::pair<std::int64_t, std::int64_t>> drawn;
	// Each pair holds the x in the source picture and the x on the screen. Source x 306 occurs
	// twice, so only the screen x tells those two entries apart.
	for(const SurfaceCall& call : surface().callsTo("drawPicture"))
		drawn.emplace_back(call.arguments[1], call.arguments[3]);
	// The strip, then poisoned, in a fight, hasted before paralysed, 10 px apart.
	EXPECT_EQ(drawn, (std::vector<std::pair<std::int64_t, std::int64_t>>{
						 {98, 100}, {279, 102}, {306, 112}, {297, 122}, {306, 132}}));

	// An icon answers over 9 of its 10 pixels. The first starts at 102 and ends at 110, so 111
	// falls in the gap and 113 is on the second; the last starts at 132, so 141 is just past it.
	const std::pair<std::int32_t, const char*> tooltips[] = {
		{102, "You are poisoned"},
		{113, "You may not logout during a fight"},
		{111, nullptr},
		{130, "You are hasted"},
		{141, nullptr},
	};
	for(const auto& [x, text] : tooltips)
	{
		// A tooltip left from the previous point would hide the fact that this move asked for
		// none.
		g_engine.discardToolTip();
		icons.onMouseMove(x, 205, true);
		const GUI_ToolTip* shown = g_engine.getToolTip();
		if(text)
		{
			ASSERT_NE(shown, nullptr) << x;
			EXPECT_EQ(shown->getText(), text) << x;
		}
		else
			EXPECT_EQ(shown, nullptr) << x;
	}
}

TEST_F(InventoryPanel, HungerSkullAndGuildWarNeedTheLocalPlayer)
{
	struct Case
	{
		std::uint32_t version;
		std::uint8_t skull;
		std::uint8_t emblem;
		std::vector<std::pair<std::int64_t, std::int64_t>> pictures;
	};
	// Pictures are source corners. Skull and guild-war icon can appear together, as with skull 5
	// and emblem 2, while emblem 4 brings no icon.
	const Case cases[] = {
		{772, 4, 0, {{306, 50}}},
		{772, 5, 2, {{342, 200}, {251, 218}}},
		// No skull for 7: the guild-war icon takes its place.
		{772, 7, 3, {{251, 218}}},
		{772, 0, 4, {}},
		// With food times the player is hungry at 0 seconds.
		{910, 6, 0, {{220, 251}, {242, 218}}},
	};
	GUI_Icons icons(Rect(0, 0, 108, 13), 0);
	auto drawnIcons = [&] {
		surface().m_calls.clear();
		icons.render();
		std::vector<std::pair<std::int64_t, std::int64_t>> pictures;
		// The strip behind the icons has source x 98 and is left out, so an empty list means no
		// icon at all.
		for(const SurfaceCall& call : surface().callsTo("drawPicture"))
			if(call.arguments[1] != 98)
				pictures.emplace_back(call.arguments[1], call.arguments[2]);
		return pictures;
	};
	// At 910 a player with no food time left is hungry, so drawing nothing here shows that the
	// local player is asked for first.
	g_game.setupFeatures(910, 910);
	EXPECT_TRUE(drawnIcons().empty()) << "without a local player";
	auto* player = new Creature();
	player->setId(5);
	g_map.addCreature(5, player);
	g_map.setLocalPlayer(player);
	for(const Case& c : cases)
	{
		g_game.setupFeatures(c.version, c.version);
		player->setSkull(c.skull);
		player->setGuildEmblem(c.emblem);
		EXPECT_EQ(drawnIcons(), c.pictures) << int(c.skull) << " " << int(c.emblem);
	}
	// The map is global: without the reset the player would still be there for the next test.
	g_map.reset();
	g_game.setupFeatures(772, 772);
}

TEST_F(InventoryPanel, ASlotOutlinesItselfOnlyWhileADragIsOverIt)
{
	g_game.onInventoryItem(0, makeItem(2000));
	const Rect& rect = window(MAXIMISED)->getRect();
	auto outlines = [&] {
		surface().m_calls.clear();
		window(MAXIMISED)->render();
		return surface().callsTo("drawRectOutline").size();
	};
	// From the helmet towards the armour, still held.
	g_engine.onMouseMove(rect.x + 60, rect.y + 20);
	g_engine.onLButtonDown(rect.x + 60, rect.y + 20);
	// This move only starts the drag; the next one enters the armour slot with the drag already
	// under way.
	g_engine.onMouseMove(rect.x + 60, rect.y + 50);
	ASSERT_EQ(g_engine.getMouseMode(), MOUSE_MODE_DRAG);
	g_engine.onMouseMove(rect.x + 60, rect.y + 58);
	EXPECT_EQ(outlines(), 1u);
	g_engine.onMouseMove(rect.x + 5, rect.y + 160);
	EXPECT_EQ(outlines(), 0u) << "left the slot";
	g_engine.onMouseMove(rect.x + 60, rect.y + 58);
	// The pointer stays on the slot and only the mode changes, so the outline has to depend on the
	// mode as well as on the pointer.
	g_engine.setMouseMode(MOUSE_MODE_NONE);
	EXPECT_EQ(outlines(), 0u) << "the drag ended elsewhere";

	// An empty slot starts no drag.
	EngineTestAccess::resetPointer(g_engine);
	g_engine.onMouseMove(rect.x + 25, rect.y + 35);
	g_engine.onLButtonDown(rect.x + 25, rect.y + 35);
	// The pointer moves 45 pixels, more than the 30 that began the drag above, so the distance
	// can't be why none starts.
	g_engine.onMouseMove(rect.x + 25, rect.y + 80);
	EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_LEFT_HELD);
}

// The server's GM action list arrives after the panel was built: it switches to full light and
// rebuilds the panel maximised, now with the full-light icon.
TEST_F(InventoryPanel, TheGmActionsShowTheFullLightIconInTheMaximisedPanel)
{
	auto fullLightIcons = [this] {
		surface().m_calls.clear();
		GUI_PanelWindow* inventory = window(MAXIMISED);
		// The panel may be minimised, and then there is nothing to draw. Both returns must have
		// the same type for the lambda's result to be deduced.
		if(!inventory)
			return std::size_t(0);
		inventory->render();
		const Rect& rect = inventory->getRect();
		std::size_t count = 0;
		for(const SurfaceCall& call : surface().callsTo("drawPicture"))
			if(call.arguments[1] == 24 && call.arguments[2] == 1005 && call.arguments[3] == rect.x + 104 &&
				call.arguments[4] == rect.y + 4)
				++count;
		return count;
	};
	EXPECT_EQ(fullLightIcons(), 0u);
	// Minimising first and turning the lighting on makes both effects visible: the panel has to
	// come back maximised and the lighting has to go off.
	onInventoryPanel(1016, 1);
	g_engine.setLightingEnabled(true);
	g_game.onGmActions();
	EXPECT_FALSE(g_engine.isLightingEnabled());
	EXPECT_EQ(window(MINIMISED), nullptr);
	EXPECT_EQ(fullLightIcons(), 1u);
	g_engine.setLightingEnabled(true);
	g_game.sendLogout();
}

TEST_F(InventoryPanel, TheCapacityTextStandsUnderItsCaption)
{
	// The places are relative to the panel's corner, first for the maximised form, then for the
	// minimised one.
	const std::pair<bool, std::pair<std::int32_t, std::int32_t>> cases[] = {{false, {99, 140}}, {true, {38, 36}}};
	for(const auto& [minimised, place] : cases)
	{
		buildInventoryPanel(minimised);
		const GUI_PanelWindow* inventory = window(minimised ? MINIMISED : MAXIMISED);
		const Rect& label = inventory->findChild(INVENTORY_CAPACITY_LABEL)->getRect();
		EXPECT_EQ(label.x - inventory->getRect().x, place.first) << minimised;
		EXPECT_EQ(label.y - inventory->getRect().y, place.second) << minimised;
	}
}
