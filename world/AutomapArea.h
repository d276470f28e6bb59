#pragma once

#include "foundation/Position.h"
#include "world/AutomapAreaFile.h"
#include "world/AutomapLayer.h"
#include "world/MapMark.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

// 256 x 256 squares of one floor of the explored map: a colour and a walking-cost byte per square
// (indexed (x mod 256) * 256 + (y mod 256), so consecutive bytes run down a column) and the marks,
// kept in the area file "%03d%03d%02d.map" (area column, area row, floor) in the automap folder.
// Walking costs: 250 never explored, 0 seen and not walkable, else the ground's speed.
class AutomapArea
{
public:
	// Loads the area's file at once; a missing or unreadable file gives an unexplored area, which
	// takes next to no memory until something is recorded in it. A file that is there but could not
	// be read to its end is never written over. Areas of floors above 15 have no file.
	AutomapArea(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::int32_t serial);
	AutomapArea(const AutomapArea&) = delete;
	AutomapArea& operator=(const AutomapArea&) = delete;

	bool load();
	// The area's file, as a save puts it in place of the old one (replaceFile), so that an
	// interrupted save leaves the old file. Only an area that changed since it was loaded is
	// written (hasChanges): one that nothing was recorded in gets no file.
	std::string makeFile() const;
	// Whether a save would write: something was recorded since the area was loaded, and its file
	// may be written.
	bool hasChanges() const { return m_changed && !m_path.empty() && !m_keepFile; }

	std::uint8_t getColor(std::uint16_t x, std::uint16_t y) const { return m_colors.get(indexOf(x, y)); }
	std::uint8_t getSpeed(std::uint16_t x, std::uint16_t y) const { return m_speeds.get(indexOf(x, y)); }
	// Only a new colour marks the image for the surface.
	void setTile(std::uint16_t x, std::uint16_t y, std::uint8_t color, std::uint8_t speed);
	// A server may put a mark on every square of every area it shows: a new mark of the server finds
	// room while the area holds fewer marks than this, else in place of the oldest the server put
	// there in this run; when there is none, it is dropped. Marks read from the file and the player's
	// own are never taken out for it. So a file this program writes holds at most this many marks
	// and the player's.
	static constexpr std::size_t MAX_MARKS = 256;

	// Changes the first mark at exactly (x, y) in place, removes it, or appends a new one. False when
	// MAX_MARKS made a mark of the server give way or kept a new one out.
	bool setMark(std::uint16_t x, std::uint16_t y, std::uint8_t type, const std::string& description, bool remove,
		MarkAuthor author = MarkAuthor::SERVER);
	// Whether the player made or changed a mark here in this run.
	bool hasPlayerMarks() const { return m_playerMarks; }
	const MapMarks& getMarks() const { return m_marks; }

	const std::string& getPath() const { return m_path; }
	const Position& getBasePosition() const { return m_basePosition; }
	std::int32_t getSerial() const { return m_serial; }
	bool isDirty() const { return m_dirty; }

	// Draws the source part (in squares) of the area's image scaled into the destination.
	void draw(std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX,
		std::int32_t srcY, std::int32_t srcW, std::int32_t srcH);
	// The icons of the marks inside the squares left..right, top..bottom, for a minimap whose
	// top-left square is (left, top) at the screen point (x, y).
	void drawMarks(std::int32_t zoom, std::int32_t halfZoom, std::int32_t x, std::int32_t y, std::int32_t left,
		std::int32_t top, std::int32_t right, std::int32_t bottom) const;
	// The mark whose icon box holds the point (relative to the minimap), the topmost first; null
	// when none does.
	const MapMark* getMarkAtPoint(std::int32_t zoom, std::int32_t halfZoom, std::int32_t px, std::int32_t py,
		std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;

private:
	static std::size_t indexOf(std::uint16_t x, std::uint16_t y) { return std::size_t(x & 255) * 256 + (y & 255); }

	void keepUnreadFile();
	// Takes out the oldest mark the server put here in this run; false when there is none.
	bool dropOldestServerMark();

	std::string m_path;
	MapMarks m_marks;
	// An area holds up to a mark per square, and each mark the server sends looks for the first
	// mark of its square, which it changes or removes: the marks by square and, on one square, in
	// the list's order (only a file can put two marks on a square), which is the order they were put
	// in: a multimap keeps equal keys in the order of insertion.
	std::multimap<std::uint32_t, MapMarks::iterator> m_markPlaces;
	Position m_basePosition;
	std::int32_t m_serial;
	bool m_dirty = false;
	// Whether anything was set since the area was loaded.
	bool m_changed = false;
	// The file is there but could not be read whole.
	bool m_keepFile = false;
	bool m_playerMarks = false;
	std::size_t m_serverMarks = 0;
	AutomapLayer m_colors{0};
	AutomapLayer m_speeds{AUTOMAP_UNEXPLORED_SPEED};
};
