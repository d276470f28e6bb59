#pragma once

// The inventory panel: equipment slots, condition icons, capacity and the fight-mode controls,
// in a maximised and a minimised form of one window (buildInventoryPanel in SidebarWindows.h).

#include <cstdint>
#include <string>

enum InventoryPanelElement : std::int32_t
{
	INVENTORY_SOUL_LABEL = 1014,
	INVENTORY_CAPACITY_LABEL = 1015
};

void onInventoryPanel(std::uint32_t eventId, std::int32_t value);
// The capacity label after a stats message that changed it.
void refreshStatLabels();
// The free capacity in whole units with thousands separators.
std::string capacityText(double freeCapacity);
// Tutorial hints that point at the inventory show nothing here.
void tutorialHintInventoryHook3();
void tutorialHintInventoryHook18();
