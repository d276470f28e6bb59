#pragma once

#include "world/ThingType.h"

#include <cstdint>
#include <vector>

// Every thing type by category (0 items, 1 outfits, 2 effects, 3 missiles) and id, as far as the
// interface looks types up yet; the loaders of the thing-type files fill it.
class ThingTypeDatabase
{
public:
	static const std::int32_t CATEGORY_COUNT = 4;

	// Null for an unknown category or an id beyond the category's list.
	const ThingType* getThingType(std::int32_t category, std::uint16_t id) const;

	std::vector<ThingType> m_types[CATEGORY_COUNT];
};

extern ThingTypeDatabase g_thingTypes;
