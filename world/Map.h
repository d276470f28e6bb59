#pragma once

#include "foundation/Position.h"
#include "foundation/Rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

class Creature;
class Thing;
class Tile;

// The map window around the player, as far as the engine calls it yet. The game view shows 15 x 11
// squares with the local player on column 7, row 5.
class Map
{
public:
	Map();
	~Map();
	Map(const Map&) = delete;
	Map& operator=(const Map&) = delete;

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

	// The tile under a point of the game view, with the topmost creature on it. With allFloors
	// the floors above the player are searched first, each shifted one square per floor as they
	// are drawn; without it only the player's floor.
	Tile* getTileAtScreenPoint(std::int32_t x, std::int32_t y, const Rect& gameView, std::uint32_t tileSize,
		float scale, Creature*& creature, bool allFloors);
	Tile* getTile(const Position& position);
	Creature* getCreatureById(std::uint32_t id);
	Creature* getLocalPlayer();

	// Puts a thing on top of the tile at the position, as the server's add-thing message does,
	// making the tile when it is missing; the tile owns an item, the map's registry a creature.
	void addThing(const Position& position, Thing* thing);
	void setLocalPlayerId(std::uint32_t id) { m_localPlayerId = id; }
	void setLocalPlayer(Creature* creature);
	// The registry takes the creature under the id; one already registered there goes first.
	void addCreature(std::uint32_t id, Creature* creature);
	// Takes the creature off the tile that lists it, then deletes it; nothing without one.
	void removeCreature(std::uint32_t id);

private:
	std::map<std::tuple<std::uint16_t, std::uint16_t, std::uint8_t>, std::unique_ptr<Tile>> m_tiles;
	// The registry owns the creatures; tiles only list them.
	std::map<std::uint32_t, std::unique_ptr<Creature>> m_creatures;
	std::uint32_t m_localPlayerId = 0;
};

extern Map g_map;
