/*
 * Keeps the thing types in one vector per category, hands out pointers into those vectors, and
 * releases the Animators before the vectors are emptied, on destruction too.
 */
#include "world/ThingTypeDatabase.h"

#include <utility>

ThingTypeDatabase g_thingTypes;

ThingTypeDatabase::~ThingTypeDatabase()
{
	clear();
}

const ThingType* ThingTypeDatabase::getThingType(std::int32_t category, std::uint16_t id) const
{
	// The category is tested first, because it indexes the array whose size the last test reads.
	if(category < 0 || category >= CATEGORY_COUNT || id >= m_types[category].size())
		return nullptr;
	return &m_types[category][id];
}

void ThingTypeDatabase::clear()
{
	for(std::vector<ThingType>& types : m_types)
	{
		for(ThingType& type : types)
			type.deleteAnimators();
		types.clear();
	}
}

void ThingTypeDatabase::unload()
{
	m_loaded = false;
	clear();
}

void ThingTypeDatabase::swap(ThingTypeDatabase& other)
{
	for(std::int32_t category = 0; category < CATEGORY_COUNT; ++category)
		m_types[category].swap(other.m_types[category]);
	std::swap(m_specialIds, other.m_specialIds);
	std::swap(m_loaded, other.m_loaded);
}
