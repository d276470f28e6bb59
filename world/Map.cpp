#include "world/Map.h"

#include "engine/Engine.h"

Map g_map;

void Map::update()
{
}

// Until there is a world to draw, the game view stays the black of a fresh target.
void Map::drawGameView()
{
	std::unique_ptr<Surface>& surface = g_engine.getSurface();
	surface->beginGameView();
	surface->beginScreen();
}

void Map::drawOverlays(std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, std::int32_t)
{
}

void Map::shiftTiles(std::uint8_t)
{
}

void Map::reset()
{
}
