#include "world/Automap.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>

void Map::recordInAutomap(const Position& position, const Tile* tile) const
{
	if(position.z != m_centre.z)
		return;
	// The automap keeps a byte per square: slower grounds stay the slowest cost rather than wrap
	// around to a cheap one, or to 0, which would make them unwalkable.
	std::uint16_t speed = tile ? std::min<std::uint16_t>(tile->getMinimapSpeed(), 255) : 0;
	std::uint8_t color = tile ? std::uint8_t(tile->getMinimapColor()) : 0;
	g_automap.setTile(position.x, position.y, position.z, color, std::uint8_t(speed));
}
