#pragma once

#include "foundation/MixedHash.h"
#include "foundation/Position.h"
#include "world/AutomapArea.h"
#include "world/AutomapFiles.h"
#include "world/MapMark.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tsl/robin_map.h>
#include <utility>
#include <vector>

// The explored map for the minimap and the path finder: a cache of areas loaded on demand, the
// minimap's zoom and centre, and the player's position. Areas are written back to their files
// when the cache is full and when the program ends, not as they change, off the main loop
// (PlayerFileWrites); an area that nothing was recorded in is never written.
class Automap
{
public:
	static constexpr std::size_t MAX_AREAS = 1024;
	// When the cache is full, every area with nothing to save leaves it, and of the others the
	// oldest, up to this many, are saved and leave. Each save makes its file's bytes in the frame
	// that brings the new area, so there are few: a frame makes four files, not dozens, and a cache
	// that a pass kept past its limit still shrinks by three per new area.
	static constexpr std::size_t SAVES_WHEN_FULL = 4;
	// While a server packet is handled, its squares and marks may bring at most this many areas
	// into the cache, so that one packet cannot make the client read or write thousands of area
	// files. Squares of further areas are dropped: the server describes them again when the player
	// comes near. Marks are sent once, at login, one message each: those of further areas wait, and
	// each frame brings in as many areas for them as a packet may.
	static constexpr std::size_t NEW_AREAS_PER_PACKET = 32;
	// Marks waiting beyond this many are dropped: a server flooding marks into ever new areas must
	// not grow the queue without end.
	static constexpr std::size_t MAX_HELD_MARKS = 4096;
	// Longer descriptions from the server or the mark editor are cut: a mark is a short note.
	static constexpr std::size_t MAX_MARK_DESCRIPTION = 255;

	Automap() = default;
	// Records the waiting marks and saves every cached area, and returns once the saves are written;
	// failures at this point have no console left to go to.
	~Automap();
	Automap(const Automap&) = delete;
	Automap& operator=(const Automap&) = delete;

	// The cached area holding the square, loaded or made on first request; never null. The pointer
	// stays valid until the area leaves the cache, which never happens while a pin is held.
	AutomapArea* getArea(std::uint16_t x, std::uint16_t y, std::uint8_t z);
	// Records the waiting marks, then saves and releases every cached area; a save that fails once
	// written logs a "Warning" when the main thread is told of it.
	void clear();
	// Why the last save that failed since the last call failed ("<path> could not be written
	// whole"), the path as the window shows it; empty when none did.
	std::string takeSaveFailure() { return std::exchange(m_saveFailure, std::string()); }
	std::size_t getAreaCount() const { return m_areas.size(); }

	void setTile(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t color, std::uint8_t speed);
	// Marks of floors above 15 are dropped with an "Error" line. While earlier marks wait, later
	// ones wait behind them, so that the changes of one square keep their order. The server's marks
	// are held to AutomapArea::MAX_MARKS an area; the player's never make way.
	void setMark(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t type, const std::string& description,
		bool remove, MarkAuthor author = MarkAuthor::SERVER);
	// Once a frame: records the waiting marks in order, bringing in at most NEW_AREAS_PER_PACKET
	// areas.
	void applyHeldMarks();
	std::size_t getHeldMarkCount() const { return m_heldMarks.size(); }
	std::uint8_t getColor(const Position& position);
	std::uint8_t getSpeed(const Position& position);

	// Also centres the view on the player.
	void setPlayerPosition(const Position& position);
	const Position& getPlayerPosition() const { return m_playerPosition; }
	const Position& getCenterPosition() const { return m_centerPosition; }
	void setCenterPosition(const Position& position) { m_centerPosition = position; }

	// Minimap pixels per square, 1 to 8.
	void setZoom(std::int32_t zoom);
	void zoomIn();
	void zoomOut();
	std::int32_t getZoom() const { return m_zoom; }

	// Paints the minimap of the view's floor into the screen rectangle: the area images, the
	// player's cross and the mark icons.
	void draw(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
	// The square under a point relative to the top-left corner of a w x h minimap, and the mark
	// whose icon holds the point (null when none does).
	Position getPositionAtPoint(std::int32_t px, std::int32_t py, std::int32_t w, std::int32_t h, const MapMark*& mark);

private:
	friend class AutomapPin;
	friend class AutomapPacketLimit;
	struct View;
	// The squares a w x h minimap shows and the areas covering them, each given to the visitor
	// with its part of the minimap.
	template<typename Visit>
	View visitView(std::int32_t w, std::int32_t h, Visit visit);
	void release(bool reportFailures);
	// The cached area of a key, or null.
	AutomapArea* findArea(std::uint32_t key);
	void rememberArea(std::uint32_t key, AutomapArea* area);
	// A new area in the cache, after making room in a full one.
	AutomapArea* addArea(std::uint32_t key, std::uint16_t x, std::uint16_t y, std::uint8_t z);
	void shrink();
	// Writes the area's file when it changed and AutomapFiles lets it.
	void saveArea(AutomapArea& area, bool reportFailure);
	// Tells the first time a mark made way or was kept out.
	void recordMark(AutomapArea& area, const MapMark& mark, bool remove);
	// The area to record a change in, or null when the packet being handled may bring no more
	// areas into the cache.
	AutomapArea* getAreaToChange(std::uint16_t x, std::uint16_t y, std::uint8_t z);
	void reportDrop(const char* what);
	// The waiting marks in order, up to the first whose area may not be brought in now.
	void recordHeldMarks();

	struct HeldMark
	{
		MapMark mark;
		std::uint8_t z;
		bool remove;
	};

	// The low bits of a key are the floor alone.
	tsl::robin_map<std::uint32_t, std::unique_ptr<AutomapArea>, MixedHash> m_areas;
	// The key looked up last and its area (null: not in the cache), while known; forgotten once
	// areas leave the cache.
	bool m_lastKnown = false;
	std::uint32_t m_lastKey = 0;
	AutomapArea* m_lastArea = nullptr;
	Position m_playerPosition{0, 0, 7};
	Position m_centerPosition{0, 0, 7};
	std::uint32_t m_nextAreaSerial = 0;
	std::int32_t m_zoom = 4;
	std::int32_t m_halfZoom = 2;
	std::int32_t m_pins = 0;
	// Areas a packet may still bring in while one is handled; none left is reported once.
	bool m_packetLimited = false;
	std::size_t m_newAreasLeft = 0;
	bool m_dropReported = false;
	std::vector<HeldMark> m_heldMarks;
	std::string m_saveFailure;
	AutomapFiles m_files;
	bool m_marksLimitReported = false;
	bool m_filesLimitReported = false;
};

// Held by a pass that keeps area pointers (a path search, a minimap drawing or hit test): while
// one lives the cache grows past its limit rather than release areas.
class AutomapPin
{
public:
	explicit AutomapPin(Automap& automap) : m_automap(automap) { ++m_automap.m_pins; }
	~AutomapPin() { --m_automap.m_pins; }
	AutomapPin(const AutomapPin&) = delete;
	AutomapPin& operator=(const AutomapPin&) = delete;

private:
	Automap& m_automap;
};

// Held while the messages of one server packet are handled (NEW_AREAS_PER_PACKET).
class AutomapPacketLimit
{
public:
	explicit AutomapPacketLimit(Automap& automap);
	~AutomapPacketLimit() { m_automap.m_packetLimited = false; }
	AutomapPacketLimit(const AutomapPacketLimit&) = delete;
	AutomapPacketLimit& operator=(const AutomapPacketLimit&) = delete;

private:
	Automap& m_automap;
};

extern Automap g_automap;
