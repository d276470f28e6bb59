/*
 * Runs the minimap commands through g_game and reads the outcome back from g_automap, the global
 * state both tests share. The fixture sets a known player position and zoom before each test, and
 * the expected values build on these.
 */
#include "game/Game.h"
#include "world/Automap.h"

#include <gtest/gtest.h>

namespace
{
// The minimap commands move the automap's view and zoom, never the player's position.
class AutomapCommands : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_automap.setPlayerPosition(Position(1000, 2000, 7));
		g_automap.setZoom(4);
	}
	void TearDown() override
	{
		// g_automap outlives the fixture, so what SetUp changed would otherwise carry over into
		// later tests.
		g_automap.setPlayerPosition(Position(0, 0, 7));
		g_automap.setZoom(4);
	}
};
}

TEST_F(AutomapCommands, MoveTheViewWithinTheFloors)
{
	// A scroll moves the view five squares, with y growing southwards. Floors stop at 0 and 15,
	// where a further step leaves the view unchanged.
	const struct
	{
		const char* what;
		Position from;
		void (Game::*command)();
		Position to;
	} cases[] = {
		{"east", {1000, 2000, 7}, &Game::scrollAutomapEast, {1005, 2000, 7}},
		{"west", {1000, 2000, 7}, &Game::scrollAutomapWest, {995, 2000, 7}},
		{"north", {1000, 2000, 7}, &Game::scrollAutomapNorth, {1000, 1995, 7}},
		{"south", {1000, 2000, 7}, &Game::scrollAutomapSouth, {1000, 2005, 7}},
		{"floor down", {1000, 2000, 7}, &Game::automapFloorDown, {1000, 2000, 8}},
		{"floor up", {1000, 2000, 7}, &Game::automapFloorUp, {1000, 2000, 6}},
		{"below the deepest floor", {1000, 2000, 15}, &Game::automapFloorDown, {1000, 2000, 15}},
		{"above the highest floor", {1000, 2000, 0}, &Game::automapFloorUp, {1000, 2000, 0}},
		{"back to the player", {3, 4, 2}, &Game::centerAutomapOnPlayer, {1000, 2000, 7}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each case sets its own start, so none depends on the one before.
		g_automap.setCenterPosition(c.from);
		(g_game.*c.command)();
		EXPECT_EQ(g_automap.getCenterPosition(), c.to);
		EXPECT_EQ(g_automap.getPlayerPosition(), Position(1000, 2000, 7));
	}
}

TEST_F(AutomapCommands, TheZoomIsTheAutomaps)
{
	// Zoom is held within 1 to 8: 20 becomes 8, zooming out gives 4, zooming in 8 again, and 0
	// becomes 1.
	g_game.setAutomapZoom(20);
	EXPECT_EQ(g_automap.getZoom(), 8);
	g_game.automapZoomOut();
	EXPECT_EQ(g_game.getAutomapZoom(), 4);
	g_game.automapZoomIn();
	EXPECT_EQ(g_automap.getZoom(), 8);
	g_game.setAutomapZoom(0);
	EXPECT_EQ(g_game.getAutomapZoom(), 1);
}
