#include "ScaledItems.h"

#include "CatalogWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace
{
const int HUES = 12;

std::uint8_t channel(float value)
{
	return std::uint8_t(std::clamp(int(std::lround(value)), 0, 255));
}

// The colour turned around the hue circle by `degrees`, keeping its lightness roughly (the
// luminance-preserving rotation matrix).
Rgba rotateHue(Rgba color, float degrees)
{
	const float radians = degrees * 3.14159265f / 180.0f;
	const float c = std::cos(radians), s = std::sin(radians);
	const float r = color.r, g = color.g, b = color.b;
	return {channel(r * (0.213f + 0.787f * c - 0.213f * s) + g * (0.715f - 0.715f * c - 0.715f * s)
				+ b * (0.072f - 0.072f * c + 0.928f * s)),
		channel(r * (0.213f - 0.213f * c + 0.143f * s) + g * (0.715f + 0.285f * c + 0.140f * s)
			+ b * (0.072f - 0.072f * c - 0.283f * s)),
		channel(r * (0.213f - 0.213f * c - 0.787f * s) + g * (0.715f - 0.715f * c + 0.715f * s)
			+ b * (0.072f + 0.928f * c + 0.072f * s)),
		color.a};
}

// A demo item's picture of one square, with the item it came from.
struct Base
{
	std::size_t m_type;
	std::uint32_t m_picture;
};

// The demo items' distinct single-square pictures, as many as divide the 144 cells of a catalog
// sheet: the added items then repeat their pictures in a pattern that fills whole sheets, so that
// thousands of added sheets hold only a few different ones, each encoded once.
std::vector<Base> singleSquarePictures(const DemoThingSet& set)
{
	std::vector<Base> bases;
	std::set<std::uint32_t> seen;
	const std::vector<WrittenThingType>& items = set.m_types[THING_CATEGORY_ITEM];
	for(std::size_t type = 0; type < items.size(); ++type)
	{
		const WrittenFrameGroup& group = items[type].m_groups.front();
		if(group.m_width != 1 || group.m_height != 1)
			continue;
		for(std::uint32_t sprite : group.m_sprites)
			if(sprite != 0 && seen.insert(set.m_sprites[sprite - 1]).second)
				bases.push_back({type, set.m_sprites[sprite - 1]});
	}
	std::size_t count = bases.size();
	while(SHEET_SPRITES % count != 0)
		--count;
	bases.resize(count);
	return bases;
}
}

bool addScaledItems(DemoThingSet& set, std::uint32_t items, std::uint32_t sprites, std::string& error)
{
	if(sprites < items || std::uint64_t(sprites) > std::uint64_t(items) * MOST_PHASES)
	{
		error = std::to_string(sprites) + " sprites cannot be shared out among " + std::to_string(items)
			+ " item types, one to " + std::to_string(MOST_PHASES) + " each";
		return false;
	}
	const std::vector<Base> bases = singleSquarePictures(set);
	// Each base in each hue, made when first shown.
	std::map<std::pair<std::size_t, int>, std::uint32_t> hued;
	auto picture = [&](std::size_t base, int hue) {
		auto [known, added] = hued.emplace(std::make_pair(base, hue), 0);
		if(added)
		{
			const Canvas& original = set.m_pictures[bases[base].m_picture];
			Canvas turned(original.width(), original.height());
			for(int y = 0; y < original.height(); ++y)
				for(int x = 0; x < original.width(); ++x)
					turned.set(x, y, rotateHue(original.get(x, y), 360.0f * float(hue) / HUES));
			set.m_pictures.push_back(std::move(turned));
			known->second = std::uint32_t(set.m_pictures.size() - 1);
		}
		return known->second;
	};
	std::vector<WrittenThingType>& types = set.m_types[THING_CATEGORY_ITEM];
	for(std::uint32_t item = 0; item < items; ++item)
	{
		const std::size_t base = item % bases.size();
		WrittenFrameGroup group;
		group.m_phases = std::uint8_t(sprites / items + (item < sprites % items ? 1 : 0));
		for(int phase = 0; phase < group.m_phases; ++phase)
			group.m_sprites.push_back(set.addSprite(picture(base, int((item + std::uint32_t(phase)) % HUES))));
		types.push_back({types[bases[base].m_type].m_attributes, {group}});
	}
	return true;
}
