/*
 * Keeps the tile window around the centre, the known creatures and the missiles in flight, and
 * draws them. slotOf turns a position into a window column and row, which slot turns into a place
 * in the rings; tiles come and go through addTile and dropTile so that the counts stay right.
 * computeDrawnFloors works out which floors are drawn and what covers each square. drawGameView
 * uses that to draw from the lowest floor up while it fills the light map, and drawOverlays then
 * reads the same tables and the finished light map.
 */
#include "world/Map.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "ui/panels/BattleList.h"
#include "world/Creature.h"
#include "world/DistanceEffect.h"
#include "world/Effect.h"
#include "world/LightMap.h"
#include "world/Tile.h"

#include <algorithm>
#include <cstdio>

// The effect lists are defined here, before the map, so that they outlive it: the map's tiles
// delete their effects when the map goes at exit.
std::vector<Effect*> g_pendingEffects;
Map g_map;

namespace
{
// Column 8 is drawn at 32 * 8 - 32 = 224 and row 6 at 160, the middle square of the 480 x 352
// view. That leaves one spare column and row before the view and two after it, for steps and for
// things that reach into it.
const std::int32_t CENTRE_COLUMN = 8;
const std::int32_t CENTRE_ROW = 6;
// Only sizes the reserved lists; more effects than this still fit.
const std::int32_t MAX_EFFECTS = 200;
}

Map::Map()
{
	g_pendingEffects.reserve(MAX_EFFECTS);
}

// Deletes what the map owns and tells no one: at exit the battle list may be gone already.
Map::~Map()
{
	// Any direction past 3 empties the window. The tiles go first, so none is left listing a
	// creature that is already deleted.
	shiftTiles(8);
	m_creatures.forEach([](Creature* creature) { delete creature; });
}

bool Map::slotOf(const Position& position, std::int32_t floorOffset, std::int32_t& column, std::int32_t& row) const
{
	// With the centre on floor 7, a square on floor 5 has offset 2: the one straight above the
	// centre lies in column 6, and the one two squares further east in column 8. Column and row
	// are filled in even when the result is false; deleteTiles and the error text of
	// resetOrCreateTile use them then.
	column = position.offsetX(m_centre) + CENTRE_COLUMN - floorOffset;
	row = position.offsetY(m_centre) + CENTRE_ROW - floorOffset;
	return position.z < FLOORS && column >= 0 && column < COLUMNS && row >= 0 && row < ROWS;
}

Tile* Map::getTile(const Position& position) const
{
	std::int32_t column = 0, row = 0;
	if(!slotOf(position, std::int32_t(m_centre.z) - std::int32_t(position.z), column, row))
		return nullptr;
	return slot(position.z, row, column);
}

Tile* Map::getOrCreateTile(const Position& position)
{
	std::int32_t column = 0, row = 0;
	if(!slotOf(position, std::int32_t(m_centre.z) - std::int32_t(position.z), column, row))
		return nullptr;
	Tile*& tile = slot(position.z, row, column);
	if(!tile)
		addTile(position, column, tile);
	return tile;
}

Tile* Map::resetOrCreateTile(const Position& position, std::int32_t floorOffset)
{
	std::int32_t column = 0, row = 0;
	if(!slotOf(position, floorOffset, column, row))
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE,
			"Tile Pos: %d, %d, %d\nPlayer Pos: %d, %d, %d\nRows: %d, %d\nOffset: %d", position.x, position.y,
			position.z, m_centre.x, m_centre.y, m_centre.z, column, row, floorOffset);
		// Logged before the shared buffer is filled again with the player's message.
		DebugLog::addLogLine(DEBUG_LOG_ERROR, g_formatBuffer);
		// The player is told in the game, which goes on: a system box would hold every frame, and the
		// pings with them, until it is closed. A server could send such squares without end: once per
		// game session.
		if(!m_outsideTileShown)
		{
			std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE,
				"The server sent a map square outside the view (%d, %d, %d); details are in the diagnostics console.",
				position.x, position.y, position.z);
			g_game.showTextMessage(MessageMode::Warning, g_formatBuffer);
		}
		m_outsideTileShown = true;
		return nullptr;
	}
	Tile*& tile = slot(position.z, row, column);
	// A tile already there is emptied in place, so pointers to it stay good and the counts do not
	// change.
	if(tile)
		tile->clear();
	else
		addTile(position, column, tile);
	return tile;
}

void Map::deleteTile(const Position& position, std::int32_t floorOffset)
{
	std::int32_t column = 0, row = 0;
	if(!slotOf(position, floorOffset, column, row))
		return;
	dropTile(position.z, column, slot(position.z, row, column));
}

void Map::deleteTiles(const Position& position, std::int32_t floorOffset, std::int32_t count)
{
	std::int32_t column = 0, row = 0;
	// The result is ignored on purpose: a run may start above the window and reach into it. From
	// row -3 with count 5, rows 0 and 1 are emptied. Floor and column are the same for the whole
	// run, so they are checked on their own, before they index the counts.
	slotOf(position, floorOffset, column, row);
	if(position.z >= FLOORS || column < 0 || column >= COLUMNS)
		return;
	// A reference, so the loop sees the count fall with each dropTile and stops once the column is
	// empty.
	const std::uint8_t& left = columnTileCount(position.z, column);
	if(left == 0)
		return;
	// Squares past y 65535 start again at the world's top edge, far outside the window.
	const std::int32_t end = std::min({row + count, row + 65536 - std::int32_t(position.y), ROWS});
	for(std::int32_t slotRow = std::max(row, 0); slotRow < end && left > 0; ++slotRow)
		dropTile(position.z, column, slot(position.z, slotRow, column));
}

// The cell must be an empty slot of the position's floor in this window column; a tile already in
// it would be lost and counted twice.
void Map::addTile(const Position& position, std::int32_t column, Tile*& cell)
{
	cell = new Tile(position);
	++m_floorTileCounts[position.z];
	++columnTileCount(position.z, column);
}

void Map::dropTile(std::uint8_t floor, std::int32_t column, Tile*& cell)
{
	// An empty slot must not lower the counts, which are unsigned and would wrap round.
	if(!cell)
		return;
	delete cell;
	cell = nullptr;
	--m_floorTileCounts[floor];
	--columnTileCount(floor, column);
}

void Map::shiftTiles(std::uint8_t direction)
{
	if(direction > 3)
	{
		for(std::uint8_t floor = 0; floor < FLOORS; ++floor)
		{
			clearDistanceEffects(floor);
			// Only the columns that hold tiles, and only until they are empty: a packet of map
			// descriptions empties the whole window once per message.
			for(std::int32_t column = 0; column < COLUMNS; ++column)
				for(std::int32_t row = 0; row < ROWS && columnTileCount(floor, column) > 0; ++row)
					dropTile(floor, column, slot(floor, row, column));
		}
		return;
	}
	// Per direction the row or the column (the other is -1) that leaves the window, and how far the
	// rings turn so that its slots come in again, emptied, on the other side.
	static const struct
	{
		std::int32_t m_row, m_column, m_rowTurn, m_columnTurn;
	} STEPS[] = {{ROWS - 1, -1, ROWS - 1, 0}, {-1, 0, 0, 1}, {0, -1, 1, 0}, {-1, COLUMNS - 1, 0, COLUMNS - 1}};
	// For direction 0 the last row leaves: its slots are emptied and the first row moves on by 13
	// of 14, which is one back, so they become row 0 and the old row 0 becomes row 1. The centre
	// is moved separately by setCenterPosition, and positions find their tiles again only once
	// both are done.
	const auto& step = STEPS[direction];
	for(std::uint8_t floor = 0; floor < FLOORS; ++floor)
	{
		if(m_floorTileCounts[floor] == 0)
			continue;
		if(step.m_row >= 0)
			for(std::int32_t column = 0; column < COLUMNS; ++column)
				dropTile(floor, column, slot(floor, step.m_row, column));
		else
			for(std::int32_t row = 0; row < ROWS; ++row)
				dropTile(floor, step.m_column, slot(floor, row, step.m_column));
	}
	// One pair of ring starts serves all floors, so it turns once, after the leaving slots of
	// every floor were emptied under the old starts.
	m_firstRow = inRing(step.m_rowTurn, m_firstRow, ROWS);
	m_firstColumn = inRing(step.m_columnTurn, m_firstColumn, COLUMNS);
}

void Map::addCreature(std::uint32_t id, Creature* creature)
{
	// The same object under its own id again: deleting it first would leave a dangling entry.
	if(getCreatureById(id) == creature)
		return;
	// Another object under the same id is deleted first, since the registry takes only ids it does
	// not know.
	removeCreature(id);
	m_creatures.add(id, creature);
	addBattleCreature(creature);
	// Each call adds one creature at most, so forgetting one is enough to return to the ceiling.
	// When all the others are seen, nothing is forgotten and the registry grows past it.
	if(m_creatures.size() > KnownCreatures::MAX_KNOWN_CREATURES)
		forgetOldestUnseenCreature(*creature);
}

bool Map::isSeen(const Creature& creature) const
{
	if(&creature == m_localPlayer)
		return true;
	// The position alone is not enough: a creature taken off its tile keeps its last position,
	// which may still lie in the window, so the tile has to list it.
	const Tile* tile = getTile(creature.getPosition());
	return tile && std::find(tile->getCreatures().begin(), tile->getCreatures().end(), &creature) !=
		tile->getCreatures().end();
}

// The creature that just came is never the one: its reader goes on with it.
void Map::forgetOldestUnseenCreature(const Creature& arrived)
{
	Creature* oldest = m_creatures.oldest(
		[this, &arrived](const Creature& creature) { return &creature == &arrived || isSeen(creature); });
	if(!oldest)
		return;
	if(!m_creatureCeilingReported)
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[Map] More than " +
			std::to_string(KnownCreatures::MAX_KNOWN_CREATURES) +
			" creatures are known; the oldest of those not in view are forgotten");
	m_creatureCeilingReported = true;
	// Found again by its own id, so creatures have to be added under the id they carry.
	removeCreature(oldest->getId());
}

// A creature that goes leaves every tile that lists it first, so that no tile keeps a deleted one.
void Map::removeCreature(std::uint32_t id)
{
	Creature* creature = m_creatures.find(id);
	if(!creature)
		return;
	removeBattleCreature(creature);
	if(Tile* tile = getTile(creature->getPosition()))
		tile->removeThing(creature, true);
	creature->removeFromDrawTile();
	// Without this the pointer would dangle; with null, update leaves out the step, and drawing
	// and picking return at once.
	if(m_localPlayer == creature)
		m_localPlayer = nullptr;
	delete creature;
	m_creatures.erase(id);
}

Creature* Map::getCreatureById(std::uint32_t id) const
{
	return m_creatures.find(id);
}

void Map::reset()
{
	// removeCreature cannot be used here, because it erases from the registry while forEach walks
	// it. The entries therefore point to deleted creatures until the clear below.
	m_creatures.forEach([this](Creature* creature) {
		if(Tile* tile = getTile(creature->getPosition()))
			tile->removeThing(creature, true);
		creature->removeFromDrawTile();
		delete creature;
	});
	m_creatures.clear();
	m_localPlayer = nullptr;
	m_outsideTileShown = false;
	m_creatureCeilingReported = false;
	clearBattleList();
	for(std::uint8_t floor = 0; floor < FLOORS; ++floor)
		clearDistanceEffects(floor);
	m_animatedTexts.clear();
	m_textSquares.clear();
	m_staticTexts.clear();
	// These entries point to texts owned by m_staticTexts, so both are emptied together.
	m_bubbles.clear();
	m_bubblesInView = 0;
	for(std::uint32_t kind = 0; kind < SCREEN_TEXT_KINDS; ++kind)
		m_screenTexts[kind] = ScreenText(kind);
}

// Ownership passes with the call even when the floor is out of range, so the caller must not use
// the missile afterwards.
void Map::addDistanceEffect(DistanceEffect* missile, std::int32_t floor)
{
	if(floor < 0 || floor >= FLOORS)
		delete missile;
	else
		m_missiles[floor].push_back(missile);
}

void Map::clearDistanceEffects(std::uint8_t floor)
{
	if(floor >= FLOORS)
		return;
	for(DistanceEffect* missile : m_missiles[floor])
		delete missile;
	m_missiles[floor].clear();
}

void Map::removeMagicEffect(const Position& position, std::uint16_t effectId)
{
	if(Tile* tile = getTile(position))
		tile->removeEffectsById(effectId);
	if(position.z >= FLOORS)
		return;
	auto& missiles = m_missiles[position.z];
	// A partition and not a remove, because std::remove_if leaves unspecified values behind the
	// kept ones, and those pointers still have to be deleted. Only missiles filed under the
	// position's own floor and fired from that very square are matched.
	auto kept = std::stable_partition(missiles.begin(), missiles.end(), [&](const DistanceEffect* missile) {
		return !(missile->getFromPosition() == position && missile->getTypeId() == effectId);
	});
	for(auto it = kept; it != missiles.end(); ++it)
		delete *it;
	missiles.erase(kept, missiles.end());
}

void Map::removeFinishedEffects()
{
	if(m_lastEffectSweep == g_tickStamp)
		return;
	m_lastEffectSweep = g_tickStamp;
	// Gathered first, so that the walk over g_liveEffects has ended before an effect is removed.
	std::vector<Effect*> finished;
	finished.reserve(MAX_EFFECTS);
	for(Effect* effect : g_liveEffects)
		if(!effect->isPending() && effect->isFinished())
			finished.push_back(effect);
	for(Effect* effect : finished)
	{
		// An effect on a tile goes through that tile, which would otherwise still list it.
		if(Tile* tile = effect->getTile())
			tile->removeEffect(effect);
		else
			delete effect;
	}
}

void Map::removeFinishedDistanceEffects()
{
	if(m_lastMissileSweep == g_tickStamp)
		return;
	m_lastMissileSweep = g_tickStamp;
	for(auto& missiles : m_missiles)
	{
		// A progress of exactly 1 still counts as flying, as in drawMissiles; pending missiles
		// stay whatever their progress.
		auto kept = std::stable_partition(missiles.begin(), missiles.end(),
			[](const DistanceEffect* missile) { return missile->isPending() || missile->getProgress() <= 1.0f; });
		for(auto it = kept; it != missiles.end(); ++it)
			delete *it;
		missiles.erase(kept, missiles.end());
	}
}

void Map::update()
{
	Effect::updateAllPhases();
	if(m_localPlayer)
		m_localPlayer->advanceStep();
}

namespace
{
// What the overlays take from the local player's step: the view offsets, the shift of a
// pre-walk and the first column and row whose creatures get names.
struct OverlayWalk
{
	std::int32_t offsetX = 0, offsetY = 0, shiftX = 0, shiftY = 0, firstColumn = 1, firstRow = 1;
};

OverlayWalk overlayWalk(const Creature& player)
{
	OverlayWalk walk;
	if(!player.isWalking())
		return walk;
	if(!player.isPreWalking())
	{
		walk.offsetX = -player.getWalkOffsetX(false);
		walk.offsetY = -player.getWalkOffsetY(false);
		return walk;
	}
	// Per direction 0 to 7: the step's x and y; the offsets follow the axes the step moves on.
	static const std::int8_t stepX[8] = {0, 1, 0, -1, -1, 1, -1, 1};
	static const std::int8_t stepY[8] = {-1, 0, 1, 0, 1, 1, -1, -1};
	std::uint8_t direction = player.getWalkDirection() < 8 ? player.getWalkDirection() : 0;
	walk.shiftX = 32 * stepX[direction];
	walk.shiftY = 32 * stepY[direction];
	walk.offsetX = stepX[direction] != 0 ? -player.getWalkOffsetX(true) : 0;
	walk.offsetY = stepY[direction] != 0 ? -player.getWalkOffsetY(true) : 0;
	// The shift and the first column cancel out for any one square: column 5 is drawn at 16 + 128
	// = 144 without a pre-walk, and at 32 + 16 + 96 = 144 in one to the east. What changes is the
	// range covered, columns 2 to 17 in place of 1 to 16. With steps of at most one square, the 16
	// columns and 12 rows stay inside the window.
	walk.firstColumn = 1 + stepX[direction];
	walk.firstRow = 1 + stepY[direction];
	return walk;
}
}

void Map::drawOverlays(std::int32_t viewX, std::int32_t viewY, std::int32_t width, std::int32_t height, float scale,
	std::int32_t squareSize)
{
	Surface* surface = g_engine.getSurface().get();
	if(!m_localPlayer || !surface)
		return;
	OverlayWalk walk = overlayWalk(*m_localPlayer);
	std::uint8_t floor = m_centre.z < FLOORS ? m_centre.z : 0;
	for(std::int32_t row = walk.firstRow; row < walk.firstRow + 12; ++row)
		for(std::int32_t column = walk.firstColumn; column < walk.firstColumn + 16; ++column)
		{
			Tile* tile = slot(floor, row, column);
			if(!tile)
				continue;
			std::int32_t x = walk.offsetX + walk.shiftX + 16 + 32 * (column - walk.firstColumn);
			std::int32_t y = walk.offsetY + walk.shiftY + 32 * (row - walk.firstRow);
			// The last argument is true where no drawn floor above this one covers the view. With
			// the player on floor 7, a roof on floor 6 puts 6 in the table and makes it false. The
			// table is as new as the last computeDrawnFloors.
			tile->drawOverlays(viewX, viewY, x, y, scale, m_viewLimitFloor[row][column] >= floor);
		}
	if(g_engine.isLightingEnabled())
		surface->drawLightMap(g_lightMap.getCells(), viewX + std::int32_t(float(walk.offsetX) * scale),
			viewY + std::int32_t(float(walk.offsetY) * scale), squareSize, LightMap::COLUMNS, LightMap::ROWS);
	// The texts come after the light map, the creature overlays before it.
	drawTexts({viewX, viewY, viewX + width, viewY + height, walk.offsetX, walk.offsetY, squareSize, scale});
	updateBattleVisibility();
}

std::uint8_t Map::getTopKnownFloor() const
{
	// Down to floor 7 the known floors are 0 to 7; below that they are two either way, at most 15:
	// floor 8 knows 6 to 10, floor 14 knows 12 to 15.
	return m_centre.z > 7 ? std::uint8_t(m_centre.z - 2) : 0;
}

std::uint8_t Map::getBottomKnownFloor() const
{
	return m_centre.z > 7 ? std::uint8_t(std::min(m_centre.z + 2, 15)) : 7;
}

bool Map::isKnownPosition(const Position& position) const
{
	if(position.z < getTopKnownFloor() || position.z > getBottomKnownFloor())
		return false;
	Position projected = position;
	while(projected.z != m_centre.z)
	{
		bool moved = projected.z > m_centre.z ? projected.moveUpDiagonal() : projected.moveDownDiagonal();
		if(!moved)
			break;
	}
	return projected == m_centre;
}

Tile* Map::getTileAtScreenPoint(std::int32_t x, std::int32_t y, const Rect& gameView, std::int32_t tileSize,
	float scale, Creature*& creature, bool allFloors)
{
	// A square size below 1 would divide by zero further down. On this return creature keeps the
	// value the caller gave it.
	if(!m_localPlayer || tileSize < 1)
		return nullptr;
	// The world is drawn shifted against the walk offset, so adding the offset takes the point
	// back to the unshifted grid: an offset of -16 at scale 2 moves it 32 pixels left.
	x += std::int32_t(float(m_localPlayer->getWalkOffsetX(true)) * scale);
	y += std::int32_t(float(m_localPlayer->getWalkOffsetY(true)) * scale);
	creature = nullptr;
	std::int32_t column = (x - gameView.x) / tileSize + 1;
	std::int32_t row = (y - gameView.y) / tileSize + 1;
	std::int32_t highest = allFloors ? m_lastDrawnFloor : m_centre.z;
	std::int32_t lowest = allFloors ? m_firstDrawnFloor : m_centre.z;
	Tile* result = nullptr;
	for(std::int32_t floor = highest; floor <= lowest && floor < FLOORS; ++floor)
	{
		// Creatures may be drawn outside their own square, so the neighbours are asked too, from
		// the bottom right back, the reverse of drawFloor's order, so that what was drawn last is
		// hit first. Once a creature is found, lower floors are searched for the tile only.
		for(std::int32_t r = row + 1; r >= row - 1 && !creature; --r)
			for(std::int32_t c = column + 1; c >= column - 1 && !creature; --c)
			{
				if(r < 0 || r >= ROWS || c < 0 || c >= COLUMNS || !slot(floor, r, c))
					continue;
				Tile* tile = slot(floor, r, c);
				// Elevation moves things up and left, so the cell grows that way: elevation 8 at
				// scale 2 adds 16 pixels.
				std::int32_t e = std::int32_t(float(tile->getElevation()) * scale);
				Rect cell(gameView.x + (c - 1) * tileSize - e, gameView.y + (r - 1) * tileSize - e, tileSize + e,
					tileSize + e);
				creature = tile->getCreatureAtPoint(x, y, cell, scale);
			}
		if(row < 0 || row >= ROWS || column < 0 || column >= COLUMNS)
			continue;
		Tile* tile = slot(floor, row, column);
		Rect square(gameView.x + (column - 1) * tileSize, gameView.y + (row - 1) * tileSize, tileSize, tileSize);
		if(tile && square.contains(x, y) && tile->isPickable())
		{
			result = tile;
			// A tile without ground that lets picks through is the answer only until a pickable
			// tile on a lower floor replaces it.
			if(tile->hasGround() || tile->blocksLowerPicks())
				return result;
		}
	}
	return result;
}

// [SECTION] Game view

void Map::computeDrawnFloors()
{
	std::int32_t z = m_centre.z;
	// Floor numbers grow downwards. A centre on floor 5 may show 7 up to 0, one on floor 9 shows
	// 11 up to 8; underground the view never rises past floor 8.
	std::int32_t first = z > 7 ? z + 2 : 7;
	std::int32_t top = z > 7 ? std::max(z - 2, 8) : 0;
	for(std::int32_t dx = -1; dx <= 1; ++dx)
		for(std::int32_t dy = -1; dy <= 1 && top < z; ++dy)
		{
			Position position(std::uint16_t(m_centre.x + dx), std::uint16_t(m_centre.y + dy), std::uint8_t(z));
			Tile* here = getTile(position);
			bool sightClear = here && here->isLookThrough();
			bool orthogonal = (dx == 0) != (dy == 0);
			// The centre's own square always counts, its four straight neighbours only when their
			// tile can be looked through, the diagonal ones never.
			if(!(dx == 0 && dy == 0) && !(orthogonal && sightClear))
				continue;
			Position upper = position, covered = position;
			// Two squares are followed upwards: the one straight above, and the one the window's
			// floor shift draws over the same place. The first that covers the view ends the
			// climb, and drawing stops one floor beneath it: a roof on floor 6 over a player on 7
			// leaves only floor 7. The top only ever moves down, so later squares climb no further
			// than the limit found so far.
			while(covered.moveUpDiagonal() && upper.moveUp() && upper.z >= top)
			{
				Tile* above = getTile(upper);
				if(above && above->coversView(!sightClear))
				{
					top = upper.z + 1;
					break;
				}
				Tile* diagonal = getTile(covered);
				if(diagonal && diagonal->coversView(sightClear))
				{
					top = covered.z + 1;
					break;
				}
			}
		}
	// Floor 14 would start at 16, past the last floor, so both ends are kept within 0 to 15.
	m_firstDrawnFloor = std::min(15, std::max(0, first));
	m_lastDrawnFloor = std::min(15, std::max(0, top));
	// drawGameView computes again only after markFloorsDirty, so a change of tiles or centre needs
	// that call to show.
	m_floorsDirty = false;
	for(std::int32_t row = 0; row < ROWS; ++row)
		for(std::int32_t column = 0; column < COLUMNS; ++column)
		{
			std::int32_t* tables[3] = {&m_viewLimitFloor[row][column], &m_groundFloor[row][column],
				&m_fullGroundFloor[row][column]};
			bool found[3] = {false, false, false};
			for(std::int32_t* table : tables)
				*table = m_firstDrawnFloor;
			// Searched from the highest drawn floor down, so the first hit per table is the
			// topmost. The lowest floor is left out because it is already the default.
			for(std::int32_t floor = m_lastDrawnFloor; floor < m_firstDrawnFloor; ++floor)
			{
				const Tile* tile = slot(floor, row, column);
				if(!tile)
					continue;
				const bool passes[3] = {tile->coversView(false), tile->hasGround(), tile->hasFullGround()};
				for(int table = 0; table < 3; ++table)
					if(!found[table] && passes[table])
					{
						*tables[table] = floor;
						found[table] = true;
					}
			}
		}
}

void Map::drawGameView()
{
	Surface* surface = g_engine.getSurface().get();
	if(!m_localPlayer || !surface)
		return;
	// The list does not own its effects, so leftovers are dropped unread.
	g_pendingEffects.clear();
	if(m_floorsDirty)
		computeDrawnFloors();
	std::int32_t offsetX = -m_localPlayer->getWalkOffsetX(true);
	std::int32_t offsetY = -m_localPlayer->getWalkOffsetY(true);
	bool lighting = g_engine.isLightingEnabled();
	if(lighting)
		resetLightMap(offsetX, offsetY, m_centre.z);
	surface->beginGameView();
	for(std::int32_t floor = m_firstDrawnFloor; floor >= m_lastDrawnFloor; --floor)
	{
		// Ground hides the lights beneath it: where this floor has the topmost ground, the square
		// goes back to ambient. It happens before the floor is drawn, so that the floor's own
		// lights and those above it still count.
		if(lighting && floor != m_firstDrawnFloor)
			for(std::int32_t row = 0; row < ROWS; ++row)
				for(std::int32_t column = 0; column < COLUMNS; ++column)
					if(m_groundFloor[row][column] == floor)
						g_lightMap.setCellToAmbient(column, row);
		drawFloor(floor, offsetX, offsetY);
		// Drawn after the whole floor, so that tiles further right or down do not cover them.
		for(Effect* effect : g_pendingEffects)
			effect->draw(effect->getDrawX(), effect->getDrawY());
		g_pendingEffects.clear();
		drawMissiles(floor, offsetX, offsetY);
	}
	std::uint8_t percent = g_engine.getLightPercent();
	if(lighting && percent != 100)
		for(std::int32_t row = 0; row < ROWS; ++row)
			for(std::int32_t column = 0; column < COLUMNS; ++column)
				if(m_groundFloor[row][column] > m_centre.z)
					g_lightMap.scaleCell(column, row, float(percent) / 100.0f);
	surface->beginScreen();
}

void Map::drawFloor(std::int32_t floor, std::int32_t offsetX, std::int32_t offsetY)
{
	bool lighting = g_engine.isLightingEnabled();
	for(std::int32_t row = 0; row < ROWS; ++row)
		for(std::int32_t column = 0; column < COLUMNS; ++column)
		{
			Tile* tile = slot(floor, row, column);
			if(!tile)
				continue;
			std::int32_t x = offsetX - 32 + 32 * column;
			std::int32_t y = offsetY - 32 + 32 * row;
			tile->draw(x, y, m_fullGroundFloor[row][column] >= floor);
			// A thing that overlaps lies over the squares to its left and above, which were drawn
			// earlier, so their top layer is drawn once more. The steps are never positive, so
			// only the lower bounds need a check.
			if(tile->hasOverlappingThing())
			{
				const std::int32_t neighbours[3][2] = {{-1, -1}, {-1, 0}, {0, -1}};
				for(const auto& [dr, dc] : neighbours)
				{
					std::int32_t r = row + dr, c = column + dc;
					if(r >= 0 && c >= 0 && slot(floor, r, c))
						slot(floor, r, c)->redrawTopLayer(x + 32 * dc, y + 32 * dr);
				}
			}
			// A square of floor 8 under a translucent tile of floor 7 gets a faint light. With
			// intensity 1 and no fraction it reaches that one cell, at strength 0.2.
			if(lighting && floor == 8 && slot(7, row, column) && slot(7, row, column)->isTranslucent())
				addLightSource(x, y, {1, 215});
		}
}

void Map::drawMissiles(std::int32_t floor, std::int32_t offsetX, std::int32_t offsetY)
{
	// The same shift per floor as in slotOf. With the centre on 7 and a missile on floor 5, the
	// square straight above the centre is drawn at (0 - 2 + 7) * 32 = 160, where drawFloor puts
	// column 6.
	std::int32_t dz = floor - m_centre.z;
	auto& missiles = m_missiles[floor];
	for(auto it = missiles.begin(); it != missiles.end();)
	{
		DistanceEffect* missile = *it;
		if(missile->isPending())
		{
			++it;
			continue;
		}
		float progress = missile->getProgress();
		// Tested here too, so that a missile which ended since the last sweep is not drawn past
		// its target.
		if(progress > 1.0f)
		{
			delete missile;
			it = missiles.erase(it);
			continue;
		}
		const Position& from = missile->getFromPosition();
		const Position& to = missile->getToPosition();
		std::int32_t fx = (from.offsetX(m_centre) + dz + 7) * 32 + offsetX;
		std::int32_t fy = (from.offsetY(m_centre) + dz + 5) * 32 + offsetY;
		std::int32_t tx = (to.offsetX(m_centre) + dz + 7) * 32 + offsetX;
		std::int32_t ty = (to.offsetY(m_centre) + dz + 5) * 32 + offsetY;
		// A straight line between both squares: a quarter of the way over four squares is 32 of
		// 128 pixels.
		missile->draw(fx + std::int32_t(float(tx - fx) * progress), fy + std::int32_t(float(ty - fy) * progress));
		++it;
	}
}
