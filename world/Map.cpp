#include "world/Map.h"

Map g_map;

void Map::update()
{
}
