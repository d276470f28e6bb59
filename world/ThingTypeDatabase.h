#pragma once

#include "world/ThingType.h"

#include <cstdint>
#include <vector>

// Every thing type by category (0 items, 1 outfits, 2 effects, 3 missiles) and id. Items are
// numbered from 100, the other categories from 1; the entries below stay default types. The
// loaders of the thing-type files fill it.
class ThingTypeDatabase
{
public:
	static const std::int32_t CATEGORY_COUNT = 4;

	ThingTypeDatabase() = default;
	~ThingTypeDatabase();
	ThingTypeDatabase(const ThingTypeDatabase&) = delete;
	ThingTypeDatabase& operator=(const ThingTypeDatabase&) = delete;

	// Null for an unknown category or an id beyond the category's list. A pointer stays valid
	// until the next clear or load.
	const ThingType* getThingType(std::int32_t category, std::uint16_t id) const;
	bool isLoaded() const { return m_loaded; }
	// Deletes every type and its Animators (each once, also when both groups share one); the
	// loaded flag and the special ids stay.
	void clear();
	void unload();
	// Exchanges everything with `other`: a database read elsewhere becomes this one at once.
	void swap(ThingTypeDatabase& other);

	std::vector<ThingType> m_types[CATEGORY_COUNT];
	std::uint16_t m_specialIds[6] = {};
	bool m_loaded = false;
};

extern ThingTypeDatabase g_thingTypes;
