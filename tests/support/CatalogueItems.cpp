/*
 * Rebuilds the global item type table from empty, giving each entry its id and category before a
 * few get flags or animation phases.
 */
#include "support/CatalogueItems.h"

#include "tools/make_assets/DemoIds.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

void installCatalogueItemTypes()
{
	auto& items = g_thingTypes.m_types[THING_CATEGORY_ITEM];
	items.clear();
	// Ids index the table directly, so the last one needs a slot too.
	items.resize(DemoIds::LAST_ITEM + 1);
	for(std::uint16_t id = 0; id < items.size(); ++id)
	{
		items[id].m_id = id;
		items[id].m_category = THING_CATEGORY_ITEM;
	}
	items[DemoIds::GOLD_COIN].m_flags = ThingFlag::Stackable;
	items[DemoIds::FLASK].m_flags = ThingFlag::FluidContainer;
	items[DemoIds::BAG].m_flags = ThingFlag::Container;
	items[DemoIds::WATER].m_frameGroups[0].m_phases = 4;
}
