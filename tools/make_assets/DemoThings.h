#pragma once

#include "Canvas.h"
#include "ThingTypeWriter.h"

#include <vector>

// The demo thing types of DemoIds.h and their sprites, in the layout of one client version:
// sprite tile index n is sprites[n - 1].
struct DemoThingSet
{
	std::vector<Canvas> m_sprites;
	std::vector<WrittenThingType> m_types[4];
};

DemoThingSet makeDemoThings(const ClassicThingTypeLayout& layout);
