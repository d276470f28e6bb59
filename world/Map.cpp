#include "world/Map.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/Creature.h"
#include "world/Tile.h"

Map g_map;

namespace
{
const std::int32_t PLAYER_COLUMN = 7;
const std::int32_t PLAYER_ROW = 5;
const std::int32_t VISIBLE_COLUMNS = 15;
const std::int32_t VISIBLE_ROWS = 11;
}

Map::Map() = default;
Map::~Map()
{
	reset();
}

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
	m_tiles.clear();
	m_creatures.clear();
}

Tile* Map::getTileAtScreenPoint(std::int32_t x, std::int32_t y, const Rect& gameView, std::uint32_t tileSize, float,
	Creature*& creature, bool allFloors)
{
	creature = nullptr;
	Creature* player = getLocalPlayer();
	if(!player || tileSize == 0 || !gameView.contains(x, y))
		return nullptr;
	std::int32_t column = (x - gameView.x) / std::int32_t(tileSize);
	std::int32_t row = (y - gameView.y) / std::int32_t(tileSize);
	if(column >= VISIBLE_COLUMNS || row >= VISIBLE_ROWS)
		return nullptr;
	const Position& center = player->getPosition();
	for(std::int32_t floor = allFloors ? 0 : center.z; floor <= center.z; ++floor)
	{
		std::int32_t shift = center.z - floor;
		Position position(std::uint16_t(center.x + column - PLAYER_COLUMN + shift),
			std::uint16_t(center.y + row - PLAYER_ROW + shift), std::uint8_t(floor));
		Tile* tile = getTile(position);
		if(!tile)
			continue;
		for(const auto& [id, candidate] : m_creatures)
			if(candidate->getPosition() == position &&
				(!creature || tile->getStackPos(candidate.get()) > tile->getStackPos(creature)))
				creature = candidate.get();
		return tile;
	}
	return nullptr;
}

Tile* Map::getTile(const Position& position)
{
	auto it = m_tiles.find({position.x, position.y, position.z});
	return it == m_tiles.end() ? nullptr : it->second.get();
}

Creature* Map::getCreatureById(std::uint32_t id)
{
	auto it = m_creatures.find(id);
	return it == m_creatures.end() ? nullptr : it->second.get();
}

Creature* Map::getLocalPlayer()
{
	return getCreatureById(m_localPlayerId);
}

void Map::setLocalPlayer(Creature* creature)
{
	m_localPlayerId = creature ? creature->getId() : 0;
}

void Map::addCreature(std::uint32_t id, Creature* creature)
{
	removeCreature(id);
	m_creatures[id].reset(creature);
}

// A creature that goes leaves the tile that lists it first, so that no tile keeps a deleted one.
void Map::removeCreature(std::uint32_t id)
{
	auto found = m_creatures.find(id);
	if(found == m_creatures.end())
		return;
	Creature* creature = found->second.get();
	if(Tile* tile = getTile(creature->getPosition()))
		tile->removeThing(creature, true);
	creature->removeFromDrawTile();
	if(m_localPlayerId == id)
		m_localPlayerId = 0;
	m_creatures.erase(found);
}

void Map::addThing(const Position& position, Thing* thing)
{
	auto& tile = m_tiles[{position.x, position.y, position.z}];
	if(!tile)
		tile = std::make_unique<Tile>(position);
	// A creature already in the registry stays as it is: resetting to the same pointer would
	// delete it.
	if(Creature* creature = thing->getCreature(); creature && getCreatureById(creature->getId()) != creature)
		addCreature(creature->getId(), creature);
	// As the server's add-thing message places it: an item on top, a creature on top up to 852.
	tile->addThing(thing, !thing->isCreature() || g_clientVersion <= 852, false);
}
