#include "game/Game.h"

#include "world/Automap.h"

// The minimap's view commands: they move the automap's view centre and zoom, never the player.
namespace
{
const std::int32_t SCROLL_STEP = 5;
const std::uint8_t LOWEST_FLOOR = 15;

void scrollAutomap(std::int32_t dx, std::int32_t dy)
{
	Position centre = g_automap.getCenterPosition();
	centre.x = std::uint16_t(centre.x + dx);
	centre.y = std::uint16_t(centre.y + dy);
	g_automap.setCenterPosition(centre);
}

// Floors stay within 0 to 15, the ones the automap keeps files for.
void changeAutomapFloor(bool up)
{
	Position centre = g_automap.getCenterPosition();
	if(up ? centre.z == 0 : centre.z >= LOWEST_FLOOR)
		return;
	centre.z = std::uint8_t(up ? centre.z - 1 : centre.z + 1);
	g_automap.setCenterPosition(centre);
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

void Game::automapZoomIn()
{
	g_automap.zoomIn();
}

void Game::automapZoomOut()
{
	g_automap.zoomOut();
}

void Game::centerAutomapOnPlayer()
{
	g_automap.setCenterPosition(g_automap.getPlayerPosition());
}

void Game::automapFloorUp()
{
	changeAutomapFloor(true);
}

void Game::automapFloorDown()
{
	changeAutomapFloor(false);
}

void Game::scrollAutomapNorth()
{
	scrollAutomap(0, -SCROLL_STEP);
}

void Game::scrollAutomapSouth()
{
	scrollAutomap(0, SCROLL_STEP);
}

void Game::scrollAutomapEast()
{
	scrollAutomap(SCROLL_STEP, 0);
}

void Game::scrollAutomapWest()
{
	scrollAutomap(-SCROLL_STEP, 0);
}

void Game::scrollAutomapNorthWest()
{
	scrollAutomap(-SCROLL_STEP, -SCROLL_STEP);
}

void Game::scrollAutomapNorthEast()
{
	scrollAutomap(SCROLL_STEP, -SCROLL_STEP);
}

void Game::scrollAutomapSouthWest()
{
	scrollAutomap(-SCROLL_STEP, SCROLL_STEP);
}

void Game::scrollAutomapSouthEast()
{
	scrollAutomap(SCROLL_STEP, SCROLL_STEP);
}
