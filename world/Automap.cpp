/*
 * Keeps map areas in a bounded cache, records squares and marks in them and hands changed ones
 * over for writing. Reads go through getArea, which brings an area in whatever the packet limit
 * says; changes go through getAreaToChange, which obeys it and may return null. Squares refused
 * there are dropped, while marks join a queue that applyHeldMarks empties in order. Areas leave
 * through shrink or release, and both save first and forget the remembered lookup, whose pointer
 * would otherwise dangle.
 */
#include "world/Automap.h"

#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/ShownPath.h"
#include "foundation/FileWriting.h"
#include "foundation/PlayerFileWrites.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

Automap g_automap;

namespace
{
const std::uint8_t LAST_FLOOR = 15;
const std::int32_t MIN_ZOOM = 1;
const std::int32_t MAX_ZOOM = 8;

// The high bytes of x and y and the floor, since an area spans 256 x 256 squares. Square 0x7D64,
// 0x7E10 on floor 7 gives 0x7D7E0007.
std::uint32_t areaKey(std::uint16_t x, std::uint16_t y, std::uint8_t z)
{
	return std::uint32_t(x & 0xFF00) << 16 | std::uint32_t(y & 0xFF00) << 8 | z;
}
}

Automap::~Automap()
{
	// Saves are handed over first, so that writeAll below includes them; their callbacks hold
	// `this` and must run while the members still live.
	release(false);
	// What is told of its saves is told to it.
	PlayerFileWrites::writeAll();
}

AutomapArea* Automap::getArea(std::uint16_t x, std::uint16_t y, std::uint8_t z)
{
	const std::uint32_t key = areaKey(x, y, z);
	AutomapArea* area = findArea(key);
	return area ? area : addArea(key, x, y, z);
}

AutomapArea* Automap::findArea(std::uint32_t key)
{
	// Squares come column by column and row by row: most lie in the area of the one before, or
	// outside the cache like it once a packet may bring no more areas in.
	if(m_lastKnown && m_lastKey == key)
		return m_lastArea;
	auto found = m_areas.find(key);
	// An absent area is remembered as null. addArea must therefore remember the new area, or the
	// next lookup would still report it missing.
	rememberArea(key, found != m_areas.end() ? found->second.get() : nullptr);
	return m_lastArea;
}

void Automap::rememberArea(std::uint32_t key, AutomapArea* area)
{
	m_lastKnown = true;
	m_lastKey = key;
	m_lastArea = area;
}

AutomapArea* Automap::addArea(std::uint32_t key, std::uint16_t x, std::uint16_t y, std::uint8_t z)
{
	// Room is made before the new area goes in, so it cannot be the one released. A held pin skips
	// this, as its owner keeps raw pointers to areas.
	if(m_areas.size() >= MAX_AREAS && m_pins == 0)
		shrink();
	// What a stopped client left aside is handed over to go back before the area is read, which
	// reads it where it lies until it is back.
	m_files.lookAt(g_automapFolder);
	// Serials rise with each area made, which lets shrink tell the oldest. The map owns the area
	// through a unique_ptr, so its address holds when the map moves its entries.
	auto* area = new AutomapArea(x, y, z, std::int32_t(m_nextAreaSerial++));
	m_areas.emplace(key, std::unique_ptr<AutomapArea>(area));
	rememberArea(key, area);
	return area;
}

void Automap::clear()
{
	release(true);
}

void Automap::release(bool reportFailures)
{
	// Marks come before the saves: recording them can change areas and bring in new ones, which
	// then have to be written too.
	recordHeldMarks();
	for(auto& entry : m_areas)
		saveArea(*entry.second, reportFailures);
	m_lastKnown = false;
	m_areas.clear();
}

void Automap::shrink()
{
	m_lastKnown = false;
	std::vector<std::pair<std::int32_t, std::uint32_t>> changed;
	for(auto entry = m_areas.begin(); entry != m_areas.end();)
	{
		if(entry->second->hasChanges())
		{
			// The serial stands first in the pair, so sorting puts the oldest areas in front. Keys
			// are noted instead of iterators, because erasing from a robin_map invalidates those.
			changed.emplace_back(entry->second->getSerial(), entry->first);
			++entry;
		}
		else
			entry = m_areas.erase(entry);
	}
	// With 1000 unchanged and 24 changed areas, the 1000 leave, 4 are saved and leave, and 20
	// stay. With all 1024 changed, 1020 stay.
	const std::size_t saves = std::min(changed.size(), SAVES_WHEN_FULL);
	std::partial_sort(changed.begin(), changed.begin() + std::ptrdiff_t(saves), changed.end());
	for(std::size_t i = 0; i < saves; ++i)
	{
		auto entry = m_areas.find(changed[i].second);
		saveArea(*entry->second, true);
		// The area can go at once: saveArea has already made the file's bytes, and the callback
		// holds a copy of the path, not the area.
		m_areas.erase(entry);
	}
}

void Automap::saveArea(AutomapArea& area, bool reportFailure)
{
	const bool writes = area.hasChanges();
	// The file limits are asked only for an area with changes. The lambda tells m_files whether
	// the area of a key is in the cache.
	const bool allowed = !writes || m_files.mayWrite(area.getPath(), area.hasPlayerMarks(),
		[this](std::uint32_t other) { return m_areas.find(other) != m_areas.end(); });
	// Told once in the life of the object, as the flag is never reset.
	if(m_files.takeLimitReached() && !m_filesLimitReported)
	{
		m_filesLimitReported = true;
		const std::string most = std::to_string(AutomapFiles::MAX_AREA_FILES);
		DebugLog::addLogLine(DEBUG_LOG_WARNING, m_files.inWorkingFolder()
				? "[Automap] " + most + " area files were written to the working folder, where none is removed; " +
					"a new area is saved only with marks the player made"
				: "[Automap] The automap folder holds " + most +
					" area files; the one written longest ago without marks makes way, or the new area is not saved");
	}
	if(!allowed || !writes)
		return;
	// Counted at once: the folder's ceiling holds for the saves that are still being written.
	const std::string path = area.getPath();
	m_files.noteWritten(path, !area.getMarks().empty());
	// The callback runs when the write's result is known, perhaps long after this call. A later
	// failure replaces an earlier one that was not yet taken.
	PlayerFileWrites::replaceLater(path, area.makeFile(), [this, path, reportFailure](FileWrite result) {
		if(result == FileWrite::WRITTEN || !reportFailure)
			return;
		m_saveFailure = describeUnwrittenFile(shownPath(path), result);
		DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING,
			"[Automap] Could not save: " + describeUnwrittenFile(path, result) + "; the previous file is kept");
	});
}

AutomapArea* Automap::getAreaToChange(std::uint16_t x, std::uint16_t y, std::uint8_t z)
{
	const std::uint32_t key = areaKey(x, y, z);
	if(AutomapArea* area = findArea(key))
		return area;
	// An area already cached costs nothing of the packet's allowance; only new ones count. After
	// 32 of them the next returns null, while changes to cached areas still go through.
	if(m_packetLimited)
	{
		if(m_newAreasLeft == 0)
			return nullptr;
		--m_newAreasLeft;
	}
	return addArea(key, x, y, z);
}

void Automap::reportDrop(const char* what)
{
	// One line per packet: the AutomapPacketLimit constructor clears the flag.
	if(!m_dropReported)
		DebugLog::addLogLine(DEBUG_LOG_WARNING, std::string("[Automap] ") + what);
	m_dropReported = true;
}

void Automap::setTile(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t color, std::uint8_t speed)
{
	if(AutomapArea* area = getAreaToChange(x, y, z))
		area->setTile(x, y, color, speed);
	else
		reportDrop("The packet reaches too many areas; squares of further ones are dropped");
}

void Automap::setMark(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t type,
	const std::string& description, bool remove, MarkAuthor author)
{
	if(z > LAST_FLOOR)
	{
		DebugLog::addLogLine(DEBUG_LOG_ERROR, "[Automap::setMark] Mark on floor " + std::to_string(z) +
			" dropped (X: " + std::to_string(x) + ", Y: " + std::to_string(y) + ")");
		return;
	}
	MapMark mark{description.substr(0, MAX_MARK_DESCRIPTION), x, y, type, author == MarkAuthor::SERVER};
	// A direct record needs an empty queue, or this mark would overtake older ones. When no area
	// may be brought in, the mark falls through to the queue below.
	if(m_heldMarks.empty())
		if(AutomapArea* area = getAreaToChange(x, y, z))
		{
			recordMark(*area, mark, remove);
			return;
		}
	if(m_heldMarks.size() < MAX_HELD_MARKS)
		m_heldMarks.push_back(HeldMark{std::move(mark), z, remove});
	else
		reportDrop("Too many map marks wait for their areas; further ones are dropped");
}

void Automap::recordMark(AutomapArea& area, const MapMark& mark, bool remove)
{
	// setMark returns false both when an older mark made way and when the new one was kept out;
	// either is logged the first time only.
	if(area.setMark(mark.x, mark.y, mark.type, mark.description, remove,
		   mark.byServer ? MarkAuthor::SERVER : MarkAuthor::PLAYER) ||
		m_marksLimitReported)
		return;
	m_marksLimitReported = true;
	DebugLog::addLogLine(DEBUG_LOG_WARNING, "[Automap] An area holds " + std::to_string(AutomapArea::MAX_MARKS) +
		" marks; the oldest the server put there make way for its new ones");
}

void Automap::applyHeldMarks()
{
	// Grants a fresh allowance of 32 areas and ends the limit on return. Call this outside a
	// packet's own limit, which would end here as well.
	const AutomapPacketLimit limit(*this);
	recordHeldMarks();
}

void Automap::recordHeldMarks()
{
	auto held = m_heldMarks.begin();
	for(; held != m_heldMarks.end(); ++held)
	{
		AutomapArea* area = getAreaToChange(held->mark.x, held->mark.y, held->z);
		// Stops at the first refused mark instead of skipping it, which keeps the order. Of 40
		// marks in 40 uncached areas, 32 are recorded and 8 wait for the next call. Without a
		// limit no mark is refused, so release empties the queue.
		if(!area)
			break;
		recordMark(*area, held->mark, held->remove);
	}
	m_heldMarks.erase(m_heldMarks.begin(), held);
}

std::uint8_t Automap::getColor(const Position& position)
{
	// Even a read brings the area into the cache, and so can release others unless a pin is held.
	return getArea(position.x, position.y, position.z)->getColor(position.x, position.y);
}

std::uint8_t Automap::getSpeed(const Position& position)
{
	return getArea(position.x, position.y, position.z)->getSpeed(position.x, position.y);
}

void Automap::setPlayerPosition(const Position& position)
{
	m_playerPosition = position;
	m_centerPosition = position;
}

void Automap::setZoom(std::int32_t zoom)
{
	// m_halfZoom must follow each change of m_zoom; it is 0 at zoom 1.
	m_zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
	m_halfZoom = m_zoom / 2;
}

void Automap::zoomIn()
{
	// Doubling stops at the maximum: 3 goes to 6, then to 8. Zooming out halves and rounds down,
	// so 5 goes to 2, then to 1.
	m_zoom = std::min(m_zoom * 2, MAX_ZOOM);
	m_halfZoom = m_zoom / 2;
}

void Automap::zoomOut()
{
	if(m_zoom < 2)
		return;
	m_zoom /= 2;
	m_halfZoom = m_zoom / 2;
}

AutomapPacketLimit::AutomapPacketLimit(Automap& automap) : m_automap(automap)
{
	m_automap.m_packetLimited = true;
	m_automap.m_newAreasLeft = Automap::NEW_AREAS_PER_PACKET;
	m_automap.m_dropReported = false;
}
