#pragma once

#include "foundation/Position.h"
#include "foundation/Rect.h"
#include "foundation/SeededHash.h"
#include "foundation/TickStamp.h"
#include "world/AnimatedText.h"
#include "world/AnimatedTextSquares.h"
#include "world/KnownCreatures.h"
#include "world/PathFindResult.h"
#include "world/ScreenText.h"
#include "world/StaticText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Creature;
class DistanceEffect;
class Effect;
class Tile;

// The window onto the game world: for each of the 16 floors a grid of 18 x 14 tiles around the
// centre (column 8, row 6), each floor above the centre shifted one square east and south per
// level so that one column and row of every floor is drawn over the same square of the game
// view. It owns the tiles, the creatures it knows and the missiles in flight.
class Map
{
public:
	static constexpr std::int32_t FLOORS = 16;
	static constexpr std::int32_t COLUMNS = 18;
	static constexpr std::int32_t ROWS = 14;

	Map();
	~Map();
	Map(const Map&) = delete;
	Map& operator=(const Map&) = delete;

	// Tiles. Positions outside the window hold no tile.
	Tile* getTile(const Position& position) const;
	Tile* getOrCreateTile(const Position& position);
	// The slot found with the floor offset the square will have from the centre about to be used;
	// an existing tile is emptied. Outside the window: an error line, an error box the first time in
	// a game session, and null.
	Tile* resetOrCreateTile(const Position& position, std::int32_t floorOffset);
	void deleteTile(const Position& position, std::int32_t floorOffset);
	// deleteTile for count squares down the column from the position (y growing).
	void deleteTiles(const Position& position, std::int32_t floorOffset, std::int32_t count);
	// Scrolls every floor one square (directions 0 to 3); any other value drops every tile and
	// missile.
	void shiftTiles(std::uint8_t direction);
	void setCenterPosition(const Position& position) { m_centre = position; }
	const Position& getCenterPosition() const { return m_centre; }
	void markFloorsDirty() { m_floorsDirty = true; }

	// Creatures: the registry owns them. Past KnownCreatures::MAX_KNOWN_CREATURES the oldest that stands
	// on no tile of the window, other than the local player, is forgotten.
	void addCreature(std::uint32_t id, Creature* creature);
	void removeCreature(std::uint32_t id);
	Creature* getCreatureById(std::uint32_t id) const;
	void setLocalPlayer(Creature* creature) { m_localPlayer = creature; }
	Creature* getLocalPlayer() const { return m_localPlayer; }
	// Deletes every creature, missile and text and forgets the local player, as a game session
	// ends, so that nothing of it shows in the next one; tiles stay.
	void reset();

	// Missiles per floor of their flight, owned; effects on their tiles.
	void addDistanceEffect(DistanceEffect* missile, std::int32_t floor);
	void clearDistanceEffects(std::uint8_t floor);
	const std::vector<DistanceEffect*>& getDistanceEffects(std::uint8_t floor) const { return m_missiles[floor & 15]; }
	void removeMagicEffect(const Position& position, std::uint16_t effectId);
	// A floating text at a square near the player; numbers arriving quickly are summed.
	void addAnimatedText(const Position& position, std::uint8_t colorIndex, const std::string& text);
	// The message joins the bubble of the same speaker, mode and square, else a new one.
	void addStaticText(const Position& position, const std::string& speaker, std::uint8_t mode,
		const std::string& text);
	// Kinds 0 to 3; others are ignored.
	void addScreenMessage(std::uint32_t kind, std::uint8_t mode, const std::string& text);
	// The screen text of a kind 0 to 3; kinds beyond are taken as 3.
	const ScreenText& getScreenText(std::uint32_t kind) const { return m_screenTexts[kind < SCREEN_TEXT_KINDS ? kind : SCREEN_TEXT_KINDS - 1]; }
	const std::vector<std::unique_ptr<AnimatedText>>& getAnimatedTexts() const { return m_animatedTexts; }
	const std::vector<std::unique_ptr<StaticText>>& getStaticTexts() const { return m_staticTexts; }
	// Sweeps, each at most once per tick stamp.
	void removeFinishedEffects();
	void removeFinishedDistanceEffects();

	// Once per frame while in the game: effect phases and the local player's step.
	void update();
	// Draws the world into the 480 x 352 game view; it leaves the surface drawing to the screen.
	void drawGameView();
	void computeDrawnFloors();
	// Names and bars, the light map and the texts over the scaled game view on the screen.
	void drawOverlays(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float scale,
		std::int32_t tileSize);
	std::int32_t getFirstDrawnFloor() const { return m_firstDrawnFloor; }
	std::int32_t getLastDrawnFloor() const { return m_lastDrawnFloor; }

	std::uint8_t getTopKnownFloor() const;
	std::uint8_t getBottomKnownFloor() const;
	bool isKnownPosition(const Position& position) const;

	// The walking path from start to goal on start's floor, over the tiles of the window and the
	// explored map beyond them, in the four straight directions. The directions are listed last step
	// first; they are filled only when a path is found. The search gives up after 10000 squares.
	std::pair<std::vector<Direction>, Kvt::PathFindResult> findPathKvt(const Position& start, const Position& goal);
	// Stores what the automap shows of a square described by the server (tile null: nothing there)
	// when it lies on the centre's floor.
	void recordInAutomap(const Position& position, const Tile* tile) const;

	// The top tile under a point of the game view and the creature under it; with allFloors every
	// drawn floor is searched, highest first, else only the centre's floor.
	Tile* getTileAtScreenPoint(std::int32_t x, std::int32_t y, const Rect& gameView, std::int32_t tileSize,
		float scale, Creature*& creature, bool allFloors);

	static constexpr std::uint32_t SCREEN_TEXT_KINDS = 4;

private:
	// Tests walk the tile window itself.
	friend struct MapTestAccess;
	// The view rectangle's edges and the game view's offsets and scale for the texts.
	struct TextView
	{
		std::int32_t left, top, right, bottom, offsetX, offsetY, squareSize;
		float scale;
	};
	void drawTexts(const TextView& view);
	bool hasGroundAt(std::uint16_t x, std::uint16_t y, std::int32_t floor) const;
	bool isTextVisibleFrom(const Position& player, const Position& position) const;
	static std::string bubbleKey(std::uint8_t mode, const Position& position, const std::string& speaker);
	// Whether a text's square is drawn inside the game view, or a square beyond it for the step
	// being walked.
	bool isInView(const Position& position) const;
	// The place in m_staticTexts of the bubble that makes way for a new one.
	std::size_t bubbleToEvict();
	// The slot of a position with a floor offset; false outside the window.
	bool slotOf(const Position& position, std::int32_t floorOffset, std::int32_t& column, std::int32_t& row) const;
	// Where a row or column of the window lies in m_tiles, given where the window's first one lies.
	static std::int32_t inRing(std::int32_t index, std::int32_t first, std::int32_t size)
	{
		index += first;
		return index < size ? index : index - size;
	}
	// The slot of the window's square at a row and column.
	Tile*& slot(std::int32_t floor, std::int32_t row, std::int32_t column)
	{
		return m_tiles[floor][inRing(row, m_firstRow, ROWS)][inRing(column, m_firstColumn, COLUMNS)];
	}
	Tile* slot(std::int32_t floor, std::int32_t row, std::int32_t column) const
	{
		return m_tiles[floor][inRing(row, m_firstRow, ROWS)][inRing(column, m_firstColumn, COLUMNS)];
	}
	std::uint8_t& columnTileCount(std::int32_t floor, std::int32_t column)
	{
		return m_columnTileCounts[floor][inRing(column, m_firstColumn, COLUMNS)];
	}
	// Every tile of the window is made and deleted through these two, which keep the counts.
	void addTile(const Position& position, std::int32_t column, Tile*& cell);
	void dropTile(std::uint8_t floor, std::int32_t column, Tile*& cell);
	void drawFloor(std::int32_t floor, std::int32_t offsetX, std::int32_t offsetY);
	// The local player, or a creature standing on a tile of the window.
	bool isSeen(const Creature& creature) const;
	void forgetOldestUnseenCreature(const Creature& arrived);
	void drawMissiles(std::int32_t floor, std::int32_t offsetX, std::int32_t offsetY);

	KnownCreatures m_creatures;
	std::vector<DistanceEffect*> m_missiles[FLOORS];
	std::vector<std::unique_ptr<AnimatedText>> m_animatedTexts;
	AnimatedTextSquares m_textSquares;
	std::vector<std::unique_ptr<StaticText>> m_staticTexts;
	// Each bubble of m_staticTexts under the key of its mode, square and speaker.
	std::unordered_map<std::string, StaticText*, SeededHash> m_bubbles;
	// How many bubbles at the front of m_staticTexts were found in view, while the centre stays at
	// the position they were looked at from.
	std::size_t m_bubblesInView = 0;
	Position m_bubblesSeenFrom;
	ScreenText m_screenTexts[SCREEN_TEXT_KINDS] = {ScreenText(0), ScreenText(1), ScreenText(2), ScreenText(3)};
	Tile* m_tiles[FLOORS][ROWS][COLUMNS] = {};
	// The tiles of each floor and of each column of each floor, so that emptying squares that hold
	// none costs nothing.
	std::uint16_t m_floorTileCounts[FLOORS] = {};
	std::uint8_t m_columnTileCounts[FLOORS][COLUMNS] = {};
	// The window's rows and columns are rings: its row 0 and column 0 lie at these of m_tiles and
	// m_columnTileCounts, so that a step turns the rings and leaves every tile where it is.
	std::int32_t m_firstRow = 0;
	std::int32_t m_firstColumn = 0;
	Creature* m_localPlayer = nullptr;
	Position m_centre;
	TickStamp m_lastEffectSweep = 0;
	TickStamp m_lastMissileSweep = 0;
	std::int32_t m_viewLimitFloor[ROWS][COLUMNS] = {};
	std::int32_t m_groundFloor[ROWS][COLUMNS] = {};
	std::int32_t m_fullGroundFloor[ROWS][COLUMNS] = {};
	std::int32_t m_firstDrawnFloor = 7;
	std::int32_t m_lastDrawnFloor = 0;
	bool m_floorsDirty = true;
	bool m_outsideTileShown = false;
	bool m_creatureCeilingReported = false;
};

extern Map g_map;
// Effects that Tile::draw hands to the game view pass, drawn after their floor; not owned.
extern std::vector<Effect*> g_pendingEffects;
