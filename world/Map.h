#pragma once

#include <cstdint>

// The map window around the player, as far as the engine calls it yet.
class Map
{
public:
	// Once per frame while in the game: advances effects and the local player's walk.
	void update();
	// Draws the world into the 480 x 352 game view; it leaves the surface drawing to the screen.
	void drawGameView();
	// Names and bars, the light map and the texts over the scaled game view on the screen.
	void drawOverlays(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float scale,
		std::int32_t tileSize);
	// With direction 8 every tile and missile goes.
	void shiftTiles(std::uint8_t direction);
	// Deletes every creature and tile and clears the battle list.
	void reset();
};

extern Map g_map;
