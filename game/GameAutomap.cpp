/*
 * Moves and zooms the view of the global automap for the session and keeps no state here. The
 * scroll methods all go through moveView and differ only in the signs they pass. The floor methods
 * try the step on a copy of the centre and store it only when it succeeds.
 */
#include "game/Game.h"

#include "world/Automap.h"

namespace
{
const std::int32_t SCROLL_SQUARES = 5;

// East and south are positive, and the zero offset keeps the floor: scrolling north-west from
// (100, 200, 7) centres the view on (95, 195, 7).
void moveView(std::int32_t dx, std::int32_t dy)
{
	g_automap.setCenterPosition(g_automap.getCenterPosition().translatedBy(dx, dy, 0));
}
}

std::int32_t Game::getAutomapZoom() const
{
	return g_automap.getZoom();
}

void Game::setAutomapZoom(std::int32_t zoom)
{
	g_automap.setZoom(zoom);
}

void Game::centerAutomapOnPlayer()
{
	g_automap.setCenterPosition(g_automap.getPlayerPosition());
}

void Game::automapFloorDown()
{
	Position centre = g_automap.getCenterPosition();
	// When the step is refused, the automap keeps its old centre.
	if(centre.moveDown())
		g_automap.setCenterPosition(centre);
}

void Game::automapFloorUp()
{
	Position centre = g_automap.getCenterPosition();
	if(centre.moveUp())
		g_automap.setCenterPosition(centre);
}

void Game::scrollAutomapEast()
{
	moveView(SCROLL_SQUARES, 0);
}

void Game::scrollAutomapNorth()
{
	moveView(0, -SCROLL_SQUARES);
}

void Game::scrollAutomapSouth()
{
	moveView(0, SCROLL_SQUARES);
}

void Game::scrollAutomapWest()
{
	moveView(-SCROLL_SQUARES, 0);
}

void Game::automapZoomIn()
{
	g_automap.zoomIn();
}

void Game::automapZoomOut()
{
	g_automap.zoomOut();
}

void Game::scrollAutomapNorthWest()
{
	moveView(-SCROLL_SQUARES, -SCROLL_SQUARES);
}

void Game::scrollAutomapNorthEast()
{
	moveView(SCROLL_SQUARES, -SCROLL_SQUARES);
}

void Game::scrollAutomapSouthWest()
{
	moveView(-SCROLL_SQUARES, SCROLL_SQUARES);
}

void Game::scrollAutomapSouthEast()
{
	moveView(SCROLL_SQUARES, SCROLL_SQUARES);
}
