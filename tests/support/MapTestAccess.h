#pragma once

#include "world/Map.h"

// The tile window as the map holds it, reached directly so that a check can visit every tile
// without working out each square's position; and the buckets of the creature registry, so that a
// benchmark can pick ids that fall into one of them.
struct MapTestAccess
{
	static std::size_t creatureBuckets(const Map& map) { return map.m_creatures.m_byId.bucket_count(); }

	// Every tile of the window, floor by floor.
	template<typename Visit>
	static void forEachTile(const Map& map, Visit visit)
	{
		for(const auto& floor : map.m_tiles)
			for(const auto& row : floor)
				for(const Tile* tile : row)
					if(tile)
						visit(*tile);
	}
};
