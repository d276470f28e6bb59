/*
 * Turns the server's map messages into changes of the global map's tiles and keeps the minimap,
 * the drawn floors and the light in step. Full descriptions, scrolled strips and floor changes all
 * run through setFloorDescription, which reads square by square and carries a count of empty
 * squares from one floor to the next. Handlers for single things find a tile by position or a
 * creature by id. Fields must be consumed as they were sent, so reading often goes on after an
 * error has ruled out the result. Items that find no tile are freed here, creatures are not.
 */
#include "net/ProtocolGame.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "ui/panels/BattleList.h"
#include "world/Automap.h"
#include "world/Creature.h"
#include "world/LightMap.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Values from here up are markers, not thing ids; the low byte counts the empty squares that
// follow the tile, so 0xFF05 means five.
const std::uint16_t END_OF_TILE = 0xFF00;
// In the place of an x coordinate this says that a creature id follows instead of y, z and a stack
// position.
const std::uint16_t BY_CREATURE_ID = 0xFFFF;
const std::uint32_t MAX_TILE_ENTRIES = 256;
const std::uint32_t MAX_SHOWN_THINGS = 10;
const std::uint32_t REQUEST_TILE_THINGS = 9;
const std::uint8_t GROUND_FLOOR = 7;
const std::uint8_t LAST_FLOOR = 15;

// One "Error" line: the handler's text, the position and, when given, a labelled number.
void logError(const char* text, const Position& position, const char* label = nullptr, std::int32_t value = 0)
{
	char line[256];
	if(label)
		std::snprintf(line, sizeof(line), "%s(X: %u, Y: %u, Z: %u, %s: %d).", text, unsigned(position.x),
			unsigned(position.y), unsigned(position.z), label, value);
	else
		std::snprintf(line, sizeof(line), "%s(X: %u, Y: %u, Z: %u).", text, unsigned(position.x), unsigned(position.y),
			unsigned(position.z));
	DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
}

void logCreatureNotFound(const char* text, std::uint32_t id)
{
	char line[256];
	std::snprintf(line, sizeof(line), "%s(X: 65535, Y: 0, Z: 0, ID: %u).", text, id);
	DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
}

// A creature the map knows may stand elsewhere already; it leaves that tile before it is placed,
// so that no creature stands on two tiles.
void leaveOldTile(Thing* thing)
{
	// The old tile is found through the creature's own position, so this has to run while that
	// still names the old tile. Items and null are passed over.
	Creature* creature = thing ? thing->getCreature() : nullptr;
	if(!creature)
		return;
	if(Tile* tile = g_map.getTile(creature->getPosition()))
		tile->removeThing(creature, false);
}

// The map's new centre with every consequence for the drawn floors, the minimap and the light.
void moveCentre(const Position& centre, bool updateLight)
{
	g_map.setCenterPosition(centre);
	g_map.markFloorsDirty();
	g_automap.setPlayerPosition(centre);
	if(updateLight)
		g_lightMap.updateAmbientLight(centre.z);
}
}

void ProtocolGame::setMapDescription(NetworkMessage& message, std::int32_t x, std::int32_t y, std::uint8_t z,
	std::int32_t width, std::int32_t height)
{
	// Up to floor 7 the floors come from 7 up to 0. Below that they run downwards from two above
	// the centre to two below, at most to 15: a centre on 8 reads 6 to 10, one on 15 reads 13 to
	// 15.
	std::int32_t first = GROUND_FLOOR, last = 0, step = -1;
	if(z > GROUND_FLOOR)
	{
		first = z - 2;
		last = std::min<std::int32_t>(z + 2, LAST_FLOOR);
		step = 1;
	}
	// A centre below the last floor from the server gives an empty range, not an endless one.
	std::uint32_t skip = 0;
	for(std::int32_t floor = first; step > 0 ? floor <= last : floor >= last; floor += step)
		skip = setFloorDescription(message, x, y, std::uint8_t(floor), width, height, z - floor, skip);
}

std::uint32_t ProtocolGame::setFloorDescription(NetworkMessage& message, std::int32_t x, std::int32_t y,
	std::uint8_t z, std::int32_t width, std::int32_t height, std::int32_t offset, std::uint32_t skip)
{
	// Squares arrive column by column, so a run of empty squares goes down a column, then on to
	// the next column and, through the returned count, to the next floor.
	for(std::int32_t column = 0; column < width; ++column)
	{
		for(std::int32_t row = 0; row < height; ++row)
		{
			// Each floor above the centre's is shifted by one more square in x and y: with the
			// centre on 7, floor 5 has offset 2.
			const std::int32_t tileX = x + offset + column, tileY = y + offset + row;
			const Position position(std::uint16_t(tileX), std::uint16_t(tileY), z);
			if(skip > 0)
			{
				// The empty squares down the rest of the column at once: a packet of empty map
				// descriptions is mostly such runs.
				const std::int32_t run = std::min(std::int32_t(skip), height - row);
				// With a height of 14, row 10 and 6 squares to skip, the run is 4. The row then
				// becomes 13, the loop's increment ends the column, and the other 2 squares fall
				// to the next one.
				g_map.deleteTiles(position, offset, run);
				// The minimap is cleared only on the centre's floor, which is why a full
				// description or a scroll moves the centre before it reads tiles.
				if(z == g_map.getCenterPosition().z)
					for(std::int32_t square = 0; square < run; ++square)
						g_map.recordInAutomap(Position(position.x, std::uint16_t(tileY + square), z), nullptr);
				skip -= std::uint32_t(run);
				row += run - 1;
			}
			else if(tileX != position.x || tileY != position.y || z >= Map::FLOORS)
			{
				// A centre at the world's edge or below its last floor: the square lies outside the
				// window, and the map's own report would stop the player with a box for each tile.
				logError("[ProtocolGame::setTileDescription] Tile not found", position, "Offset", offset);
				// The entries are still read, without a tile to put them on, so that the next
				// square starts at the right byte.
				skip = readTileEntries(message, position, nullptr);
			}
			else
				skip = setTileDescription(message, position, offset);
		}
	}
	return skip;
}

std::uint32_t ProtocolGame::setTileDescription(NetworkMessage& message, const Position& position, std::int32_t offset)
{
	Tile* tile = g_map.resetOrCreateTile(position, offset);
	if(!tile)
		logError("[ProtocolGame::setTileDescription] Tile not found", position, "Offset", offset);
	// Also runs without a tile: the entries have to leave the message, and the skip count is
	// needed either way.
	const std::uint32_t skip = readTileEntries(message, position, tile);
	g_map.recordInAutomap(position, tile);
	return skip;
}

std::uint32_t ProtocolGame::readTileEntries(NetworkMessage& message, const Position& position, Tile* tile)
{
	// Every entry starts with a two-byte id or marker. With less left the message has ended: reading
	// on would make up an item from zeros for each entry of each tile of the window.
	for(std::uint32_t entry = 0; entry < MAX_TILE_ENTRIES && message.getUnreadSize() >= 2; ++entry)
	{
		// Only a peek, because an ordinary id has to stay in the message for readThing.
		const std::uint16_t value = message.peekU16();
		if(value >= END_OF_TILE)
		{
			message.getU16();
			return value - END_OF_TILE;
		}
		// The environment value comes once, ahead of the things, and is dropped. It uses up entry
		// 0, and an empty tile's end marker has already been caught above.
		if(entry == 0 && hasFeature(FeatureTileEnvironment))
		{
			message.getU16();
			continue;
		}
		// This only logs; the entry is still read and placed, as the later tiles depend on it
		// being consumed.
		if(entry > MAX_SHOWN_THINGS)
			logError("[ProtocolGame::setTileDescription] Too many things", position, "Stack", std::int32_t(entry));
		Thing* thing = readThing(message, position);
		if(tile)
		{
			leaveOldTile(thing);
			tile->addThing(thing, false, false);
		}
		else if(thing && !thing->getCreature())
			delete thing;
	}
	// Reached when the message runs short or the entry limit is hit; no marker was read, so no
	// squares are skipped.
	return 0;
}

void ProtocolGame::parseMapDescription(NetworkMessage& message)
{
	const Position position = message.getPosition();
	g_map.shiftTiles(8);
	moveCentre(position, true);
	g_game.stopAutoWalk();
	setMapDescription(message, position.x - 8, position.y - 6, position.z, Map::COLUMNS, Map::ROWS);
}

// A step of the centre: the window scrolls and the strip that came into view is read.
void ProtocolGame::readMapSlice(NetworkMessage& message, std::uint8_t direction)
{
	// Indexed by direction: north, east, south, west. Left and top count from the centre after the
	// step. Going east from x 100 the centre becomes 101, and the strip is the single column at
	// 101 + 9 = 110.
	static const struct
	{
		std::int32_t m_stepX, m_stepY, m_left, m_top, m_width, m_height;
	} SLICES[] = {
		{0, -1, -8, -6, Map::COLUMNS, 1},
		{1, 0, 9, -6, 1, Map::ROWS},
		{0, 1, -8, 7, Map::COLUMNS, 1},
		{-1, 0, -8, -6, 1, Map::ROWS},
	};
	// The index is not checked here, so callers must pass 0 to 3.
	const auto& slice = SLICES[direction];
	Position centre = g_map.getCenterPosition();
	centre.x = std::uint16_t(centre.x + slice.m_stepX);
	centre.y = std::uint16_t(centre.y + slice.m_stepY);
	g_map.shiftTiles(direction);
	// A step stays on its floor, and the ambient light is updated from the floor alone, so it is
	// left as it is.
	moveCentre(centre, false);
	setMapDescription(message, centre.x + slice.m_left, centre.y + slice.m_top, centre.z, slice.m_width,
		slice.m_height);
}

void ProtocolGame::parseMapSliceNorth(NetworkMessage& message)
{
	readMapSlice(message, 0);
}

void ProtocolGame::parseMapSliceEast(NetworkMessage& message)
{
	readMapSlice(message, 1);
}

void ProtocolGame::parseMapSliceSouth(NetworkMessage& message)
{
	readMapSlice(message, 2);
}

void ProtocolGame::parseMapSliceWest(NetworkMessage& message)
{
	readMapSlice(message, 3);
}

void ProtocolGame::parseTileUpdate(NetworkMessage& message)
{
	const Position position = message.getPosition();
	// The offset is negative for a floor below the centre: centre 7 and tile 9 give -2. The
	// returned skip count has no use for a single tile.
	setTileDescription(message, position, std::int32_t(g_map.getCenterPosition().z) - std::int32_t(position.z));
	g_map.markFloorsDirty();
}

void ProtocolGame::parseTileAddThing(NetworkMessage& message)
{
	const Position position = message.getPosition();
	// 255 stands for no given position, and a server that sends 255 itself gets the same
	// treatment.
	const std::uint8_t stackPos = hasFeature(FeatureStackPosOnAdd) ? message.getU8() : 255;
	// Read before the tile is checked, so that the message is consumed even when the tile is
	// missing.
	Thing* thing = readThing(message, position);
	Tile* tile = g_map.getTile(position);
	if(!tile || !thing)
	{
		logError(tile ? "[ProtocolGame::parseTileAddThing] Invalid thing" : "[ProtocolGame::parseTileAddThing] Tile not found",
			position);
		if(thing && !thing->getCreature())
			delete thing;
		return;
	}
	Creature* creature = thing->getCreature();
	leaveOldTile(thing);
	if(stackPos == 255)
		tile->addThing(thing, !creature || getClientVersion() < 853, false);
	else if(!tile->addThingAt(thing, stackPos))
	{
		// Only an item is ever refused (a ground off stack position 0), and it stays ours.
		delete thing;
		return;
	}
	// Creatures leave the minimap and the drawn floors unchanged, so only items need the refresh.
	if(!creature)
	{
		g_map.recordInAutomap(position, tile);
		g_map.markFloorsDirty();
	}
}

void ProtocolGame::parseTileTransformThing(NetworkMessage& message)
{
	const std::uint16_t x = message.getU16();
	if(x == BY_CREATURE_ID)
	{
		const std::uint32_t id = message.getU32();
		Creature* creature = g_map.getCreatureById(id);
		if(!creature)
		{
			logCreatureNotFound("[ProtocolGame::parseTileTransformThing] Creature not found", id);
			return;
		}
		// Reading is all that happens to the creature here: it keeps its tile and its place in the
		// stack.
		Thing* thing = readThing(message, creature->getPosition());
		if(!thing || !thing->getCreature())
		{
			logError("[ProtocolGame::parseTileTransformThing] Thing is not a creature", creature->getPosition());
			// Either null, which delete accepts, or an item that was never placed.
			delete thing;
		}
		return;
	}
	const std::uint16_t y = message.getU16();
	const std::uint8_t z = message.getU8();
	const Position position(x, y, z);
	const std::uint8_t stackPos = message.getU8();
	Thing* thing = readThing(message, position);
	Tile* tile = g_map.getTile(position);
	if(!tile || !thing)
	{
		logError(tile ? "[ProtocolGame::parseTileTransformThing] Invalid thing"
					  : "[ProtocolGame::parseTileTransformThing] Tile not found",
			position);
		if(thing && !thing->getCreature())
			delete thing;
		return;
	}
	// A creature addressed by position is likewise left where it stands; the rest of the method
	// swaps items.
	if(thing->getCreature())
		return;
	Thing* old = tile->getThing(stackPos);
	if(!old)
	{
		logError("[ProtocolGame::parseTileTransformThing] Thing not found", position, "Stack", stackPos);
		delete thing;
		return;
	}
	if(!tile->removeThing(old, false))
	{
		logError("[ProtocolGame::parseTileTransformThing] Failed to remove thing", position, "Stack", stackPos);
		delete thing;
		return;
	}
	// A refused item still belongs to this method. The old one is already off the tile by then, so
	// the minimap and the floors are refreshed in both cases.
	if(!tile->addThingAt(thing, stackPos))
		delete thing;
	g_map.recordInAutomap(position, tile);
	g_map.markFloorsDirty();
}

void ProtocolGame::parseTileRemoveThing(NetworkMessage& message)
{
	const std::uint16_t x = message.getU16();
	Tile* tile = nullptr;
	if(x == BY_CREATURE_ID)
	{
		const std::uint32_t id = message.getU32();
		Creature* creature = g_map.getCreatureById(id);
		if(!creature)
		{
			logCreatureNotFound("[ProtocolGame::parseTileRemoveThing] Creature not found", id);
			return;
		}
		tile = g_map.getTile(creature->getPosition());
		if(!tile)
		{
			logError("[ProtocolGame::parseTileRemoveThing] Tile not found", creature->getPosition());
			return;
		}
		if(!tile->removeThing(creature, false))
		{
			logError("[ProtocolGame::parseTileRemoveThing] Failed to remove creature", creature->getPosition());
			return;
		}
	}
	else
	{
		const std::uint16_t y = message.getU16();
		const std::uint8_t z = message.getU8();
		const Position position(x, y, z);
		const std::uint8_t stackPos = message.getU8();
		tile = g_map.getTile(position);
		if(!tile)
		{
			logError("[ProtocolGame::parseTileRemoveThing] Tile not found", position);
			return;
		}
		Thing* thing = tile->getThing(stackPos);
		if(!thing)
		{
			logError("[ProtocolGame::parseTileRemoveThing] Thing not found", position, "Stack", stackPos);
			return;
		}
		// Asked before the removal, so that the thing is not touched after it has left the tile.
		const bool creature = thing->getCreature() != nullptr;
		if(!tile->removeThing(thing, false))
		{
			logError("[ProtocolGame::parseTileRemoveThing] Failed to remove thing", position, "Stack", stackPos);
			return;
		}
		if(!creature)
		{
			g_map.recordInAutomap(position, tile);
			g_map.markFloorsDirty();
		}
	}
	// The count is taken after the removal: a tile that goes from 10 things to 9 is requested, one
	// that goes from 9 to 8 is not.
	if(hasFeature(FeatureTileRefresh) && tile->getThingCount() >= REQUEST_TILE_THINGS)
		sendRequestTile(tile->getPosition());
}

void ProtocolGame::parseTileMoveCreature(NetworkMessage& message)
{
	const std::uint16_t x = message.getU16();
	// Both ways of addressing fill these. A failed lookup is logged and leaves the creature or the
	// old tile null instead of returning, because the new position still has to be read.
	Creature* creature = nullptr;
	Tile* oldTile = nullptr;
	Position oldPosition;
	if(x == BY_CREATURE_ID)
	{
		const std::uint32_t id = message.getU32();
		creature = g_map.getCreatureById(id);
		if(!creature)
			logCreatureNotFound("[ProtocolGame::parseTileMoveCreature] Creature not found", id);
		else if(!(oldTile = g_map.getTile(oldPosition = creature->getPosition())))
			logError("[ProtocolGame::parseTileMoveCreature] Old tile not found", creature->getPosition());
	}
	else
	{
		const std::uint16_t y = message.getU16();
		const std::uint8_t z = message.getU8();
		const Position position(x, y, z);
		const std::uint8_t stackPos = message.getU8();
		oldPosition = position;
		oldTile = g_map.getTile(position);
		if(!oldTile)
			logError("[ProtocolGame::parseTileMoveCreature] Old tile not found", position);
		else if(Thing* thing = oldTile->getThing(stackPos))
		{
			creature = thing->getCreature();
			if(!creature)
				logError("[ProtocolGame::parseTileMoveCreature] Thing is not a valid creature", position, "Stack",
					stackPos);
		}
		else
			logError("[ProtocolGame::parseTileMoveCreature] Thing not found", position, "Stack", stackPos);
	}
	const Position newPosition = message.getPosition();
	Tile* newTile = g_map.getTile(newPosition);
	if(!newTile)
	{
		logError("[ProtocolGame::parseTileMoveCreature] New tile not found", newPosition);
		return;
	}
	// The reason has already been logged above.
	if(!oldTile || !creature)
		return;
	creature->walk(oldPosition, newPosition, oldTile, newTile, false);
	const std::uint8_t sortMethod = g_engine.getBattleSortMethod();
	if(sortMethod == 2 || sortMethod == 3)
		markBattleListUnsorted();
	if(hasFeature(FeatureTileRefresh) && oldTile->getThingCount() >= REQUEST_TILE_THINGS)
		sendRequestTile(oldTile->getPosition());
}

// Floors that come into view when the player changes floor, each with its offset from the old
// centre, the skip count running on from one to the next.
void ProtocolGame::readFloors(NetworkMessage& message, std::int32_t first, std::int32_t last, std::int32_t firstOffset)
{
	// This is still the old centre: the floor handlers call moveCentre only after reading, and the
	// first offsets they pass are counted from the old floor.
	const Position centre = g_map.getCenterPosition();
	const std::int32_t step = first <= last ? 1 : -1;
	const std::int32_t offsetStep = step == 1 ? -1 : 1;
	std::uint32_t skip = 0;
	std::int32_t offset = firstOffset;
	// Both ends are read. From 5 to 0 the offset grows from 3 to 8, which matches an old centre on
	// floor 8; the signed counter can pass 0 and stop at -1.
	for(std::int32_t floor = first; floor != last + step; floor += step, offset += offsetStep)
	{
		g_map.clearDistanceEffects(std::uint8_t(floor));
		skip = setFloorDescription(message, centre.x - 8, centre.y - 6, std::uint8_t(floor), Map::COLUMNS, Map::ROWS,
			offset, skip);
	}
}

void ProtocolGame::parseFloorChangeUp(NetworkMessage& message)
{
	Position centre = g_map.getCenterPosition();
	// Without this the unsigned floor number would wrap from 0 to 255.
	if(centre.z == 0)
	{
		logError("[ProtocolGame::parseFloorChangeUp] Already on the top floor", centre);
		return;
	}
	const std::uint8_t floor = centre.z - 1;
	// Coming up from 8, floors 6 and 7 were already in the window, so 5 to 0 are missing. Further
	// down only the floor two above the new centre is new: from 10 to 9 that is floor 7. Above
	// ground nothing is read, as floors 0 to 7 are all there already.
	if(floor == GROUND_FLOOR)
		readFloors(message, 5, 0, 3);
	else if(floor > GROUND_FLOOR)
		readFloors(message, floor - 2, floor - 2, 3);
	// The centre moves one square in x and y to balance the change in every floor's offset, so
	// tiles already held keep their place in the window.
	centre = Position(std::uint16_t(centre.x + 1), std::uint16_t(centre.y + 1), floor);
	moveCentre(centre, true);
}

void ProtocolGame::parseFloorChangeDown(NetworkMessage& message)
{
	Position centre = g_map.getCenterPosition();
	if(centre.z >= LAST_FLOOR)
	{
		logError("[ProtocolGame::parseFloorChangeDown] Already on the bottom floor", centre);
		return;
	}
	const std::uint8_t floor = centre.z + 1;
	// Going from 7 to 8 brings in 8, 9 and 10. Deeper, only the floor two below is new: from 9 to
	// 10 that is floor 12, at offset -3. For 14 and 15 it would lie past the last floor, so
	// nothing is read.
	if(floor == GROUND_FLOOR + 1)
		readFloors(message, 8, 10, -1);
	else if(floor > GROUND_FLOOR + 1 && floor < 14)
		readFloors(message, floor + 2, floor + 2, -3);
	// The reverse of the shift made when going up, for the same reason.
	centre = Position(std::uint16_t(centre.x - 1), std::uint16_t(centre.y - 1), floor);
	moveCentre(centre, true);
}
