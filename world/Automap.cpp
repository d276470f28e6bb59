#include "world/Automap.h"

#include "foundation/DebugLog.h"

#include <algorithm>

Automap g_automap;

namespace
{
const std::uint8_t LAST_FLOOR = 15;
const std::int32_t MIN_ZOOM = 1;
const std::int32_t MAX_ZOOM = 8;
}

Automap::~Automap()
{
	release(false);
}

AutomapArea* Automap::getArea(std::uint16_t x, std::uint16_t y, std::uint8_t z)
{
	std::uint32_t key = std::uint32_t(x & 0xFF00) << 16 | std::uint32_t(y & 0xFF00) << 8 | z;
	auto found = m_areas.find(key);
	if(found != m_areas.end())
		return found->second.get();
	if(m_areas.size() >= MAX_AREAS && m_pins == 0)
		clear();
	auto* area = new AutomapArea(x, y, z, std::int32_t(m_nextAreaSerial++));
	m_areas.emplace(key, std::unique_ptr<AutomapArea>(area));
	return area;
}

void Automap::clear()
{
	release(true);
}

void Automap::release(bool reportFailures)
{
	for(auto& entry : m_areas)
		if(!entry.second->save() && reportFailures)
			DebugLog::addLogLine(DEBUG_LOG_WARNING,
				"[Automap] Could not save " + entry.second->getPath() + "; the previous file is kept");
	m_areas.clear();
}

void Automap::setTile(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t color, std::uint8_t speed)
{
	getArea(x, y, z)->setTile(x, y, color, speed);
}

void Automap::setMark(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t type,
	const std::string& description, bool remove)
{
	if(z > LAST_FLOOR)
	{
		DebugLog::addLogLine(DEBUG_LOG_ERROR, "[Automap::setMark] Mark on floor " + std::to_string(z) +
			" dropped (X: " + std::to_string(x) + ", Y: " + std::to_string(y) + ")");
		return;
	}
	getArea(x, y, z)->setMark(x, y, type, description.substr(0, MAX_MARK_DESCRIPTION), remove);
}

std::uint8_t Automap::getColor(const Position& position)
{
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
	m_zoom = std::clamp(zoom, MIN_ZOOM, MAX_ZOOM);
	m_halfZoom = m_zoom / 2;
}

void Automap::zoomIn()
{
	if(m_zoom > MAX_ZOOM - 1)
		return;
	m_zoom *= 2;
	m_halfZoom = m_zoom / 2;
}

void Automap::zoomOut()
{
	if(m_zoom < 2)
		return;
	m_zoom /= 2;
	m_halfZoom = m_zoom / 2;
}
