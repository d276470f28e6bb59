#pragma once

// The map window around the player, as far as the engine calls it yet.
class Map
{
public:
	// Once per frame while in the game: advances effects and the local player's walk.
	void update();
};

extern Map g_map;
