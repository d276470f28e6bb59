/*
 * Holds one 256 x 256 piece of the map on one floor: colours, speeds and marks, read from its file
 * on construction and turned back into bytes by makeFile. Marks live in a sequence ordered by age,
 * and m_markPlaces finds them by square through stored iterators, so both must change together.
 * m_changed tells that something was recorded since loading, m_dirty that colours were loaded or
 * altered. A file that could not be read whole sets m_keepFile, which protects it from being
 * overwritten.
 */
#include "world/AutomapArea.h"

#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/PlayerFileWrites.h"
#include "world/AutomapAreaFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
const std::uint8_t LAST_FLOOR = 15;

std::uint32_t markKey(std::uint16_t x, std::uint16_t y)
{
	return std::uint32_t(x) << 16 | y;
}
}

AutomapArea::AutomapArea(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::int32_t serial)
	: m_basePosition(std::uint16_t(x & 0xFF00), std::uint16_t(y & 0xFF00), z), m_serial(serial)
{
	if(z <= LAST_FLOOR)
	{
		// The name holds the high bytes of x and y and the floor: 32100, 32272 on floor 7 gives
		// "12512607.map". On floors above 15 the path stays empty, and load returns without
		// reading.
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%03d%03d%02d.map", (x >> 8) & 255, (y >> 8) & 255, z & 255);
		m_path = g_automapFolder + g_formatBuffer;
	}
	load();
}

bool AutomapArea::load()
{
	m_marks.clear();
	m_markPlaces.clear();
	m_colors.reset();
	m_speeds.reset();
	m_dirty = false;
	m_changed = false;
	m_keepFile = false;
	if(m_path.empty())
		return false;
	// A save of the area handed over, by this run, is what the file holds, written or not.
	FileRead opened = FileRead::READ;
	std::shared_ptr<const std::string> waiting;
	SDL_RWops* file = PlayerFileWrites::openForReading(m_path, opened, waiting);
	if(!file)
	{
		// No file yet is an unexplored area; one that is there but will not open is kept.
		if(opened != FileRead::MISSING)
			keepUnreadFile();
		return false;
	}
	// Bytes a failing stream leaves unread stay unexplored.
	std::vector<std::uint8_t> arrays(2 * std::size_t(AUTOMAP_AREA_SQUARES), 0);
	// Colours fill the first half of the buffer and speeds the second; makeFile uses the same
	// layout. Only the speeds need a fill value other than 0.
	std::fill(arrays.begin() + AUTOMAP_AREA_SQUARES, arrays.end(), AUTOMAP_UNEXPLORED_SPEED);
	const bool read = readAutomapAreaFile(file, arrays.data(), arrays.data() + AUTOMAP_AREA_SQUARES, m_marks);
	SDL_RWclose(file);
	// The places are built once the marks are all read, as they store iterators into m_marks.
	for(auto place = m_marks.begin(); place != m_marks.end(); ++place)
		m_markPlaces.emplace(markKey(place->x, place->y), place);
	m_colors.assign(arrays.data());
	m_speeds.assign(arrays.data() + AUTOMAP_AREA_SQUARES);
	// Loading brings new colours but nothing to save, so m_changed stays false.
	m_dirty = true;
	// What could be read is still shown and used; only writing it back is ruled out.
	if(!read)
		keepUnreadFile();
	return read;
}

// The file holds what earlier runs explored; writing the few squares of this run over it would
// lose the rest. So a file that could not be read whole is never written over.
void AutomapArea::keepUnreadFile()
{
	m_keepFile = true;
	DebugLog::addLogLine(DEBUG_LOG_WARNING,
		"[Automap] Could not read " + m_path + "; the file is left as it is and changes to its area are not saved");
}

std::string AutomapArea::makeFile() const
{
	std::vector<std::uint8_t> arrays(2 * std::size_t(AUTOMAP_AREA_SQUARES));
	m_colors.copyTo(arrays.data());
	m_speeds.copyTo(arrays.data() + AUTOMAP_AREA_SQUARES);
	const std::vector<std::uint8_t> bytes =
		makeAutomapAreaFile(arrays.data(), arrays.data() + AUTOMAP_AREA_SQUARES, m_marks);
	return std::string(bytes.begin(), bytes.end());
}

void AutomapArea::setTile(std::uint16_t x, std::uint16_t y, std::uint8_t color, std::uint8_t speed)
{
	std::size_t i = indexOf(x, y);
	// A new speed needs saving but leaves the colours alone, so it does not set m_dirty.
	if(m_speeds.set(i, speed))
		m_changed = true;
	if(m_colors.set(i, color))
	{
		m_dirty = true;
		m_changed = true;
	}
}

bool AutomapArea::setMark(std::uint16_t x, std::uint16_t y, std::uint8_t type, const std::string& description,
	bool remove, MarkAuthor author)
{
	const bool byServer = author == MarkAuthor::SERVER;
	m_playerMarks = m_playerMarks || !byServer;
	const auto found = m_markPlaces.lower_bound(markKey(x, y));
	if(found != m_markPlaces.end() && found->first == markKey(x, y))
	{
		MapMark& mark = *found->second;
		// The server's count falls when its mark is removed or when the player changes it, since
		// the mark is then the player's.
		if(mark.byServer && (remove || !byServer))
			--m_serverMarks;
		if(remove)
		{
			m_marks.erase(found->second);
			m_markPlaces.erase(found);
		}
		else
		{
			mark.type = type;
			mark.description = description;
			// Stays the server's only if it was and the server changes it again; a server update
			// never takes over a player's mark.
			mark.byServer = mark.byServer && byServer;
		}
		m_changed = true;
		return true;
	}
	if(remove)
		return true;
	// Only the server's new marks meet the limit, though the player's marks count towards it.
	const bool full = byServer && m_marks.size() >= MAX_MARKS;
	if(full && !dropOldestServerMark())
		return false;
	// Appending keeps the sequence in order of age, which dropOldestServerMark depends on.
	// Changing a mark leaves it at its old place.
	m_markPlaces.emplace(markKey(x, y), m_marks.insert(m_marks.end(), MapMark{description, x, y, type, byServer}));
	m_serverMarks += byServer ? 1 : 0;
	m_changed = true;
	// False here means that the mark was stored but an older one made way for it.
	return !full;
}

bool AutomapArea::dropOldestServerMark()
{
	// With a server mark counted, the search below finds one, so `oldest` can be used without
	// comparing it to the end.
	if(m_serverMarks == 0)
		return false;
	auto oldest = std::find_if(m_marks.begin(), m_marks.end(), [](const MapMark& mark) { return mark.byServer; });
	// Entries with the same key are told apart by their iterator. The place goes before the mark,
	// because erasing the mark first would invalidate the iterator compared here.
	auto places = m_markPlaces.equal_range(markKey(oldest->x, oldest->y));
	for(auto place = places.first; place != places.second; ++place)
		if(place->second == oldest)
		{
			m_markPlaces.erase(place);
			break;
		}
	m_marks.erase(oldest);
	--m_serverMarks;
	return true;
}
