#pragma once

#include "Canvas.h"
#include "ThingTypeWriter.h"

#include <vector>

// The demo thing types of DemoIds.h and their sprites, in the layout of one client version:
// sprite tile index n shows pictures[sprites[n - 1]]. Sprites may share a picture, so that a set of
// hundreds of thousands of sprites keeps only its few distinct pictures.
struct DemoThingSet
{
	std::vector<Canvas> m_pictures;
	std::vector<std::uint32_t> m_sprites;
	std::vector<WrittenThingType> m_types[4];

	// Appends a sprite showing the picture; returns its tile index.
	std::uint32_t addSprite(std::uint32_t picture)
	{
		m_sprites.push_back(picture);
		return std::uint32_t(m_sprites.size());
	}
};

DemoThingSet makeDemoThings(const ClassicThingTypeLayout& layout);
