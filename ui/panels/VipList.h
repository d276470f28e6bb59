#pragma once

// The VIP list: the characters the player watches, their groups and online states as the server
// reports them, shown in the VIP window (toggleVipList in SidebarWindows.h).

#include "ui/panels/VipEntries.h"

#include <cstdint>
#include <string>
#include <vector>

class GUI_VipContainer;

struct VipGroups
{
	std::string name;
	std::uint8_t id = 0;
	bool editable = false;
};

// An entry whose id is listed already replaces the old one.
void setVipEntry(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
	bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups);
void setVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft);
void updateVipStatus(std::uint32_t id, std::uint8_t status);
// At each login: the entries go, the groups stay until the server sends new ones.
void clearVipData();
// In the order shown once sorted; new entries wait at the end for the next sort.
const std::vector<VipPlayers>& getVipEntries();
const std::vector<VipGroups>& getVipGroups();
std::uint8_t getVipGroupsLeft();

bool isVip(const std::string& name);
bool isVipListOpen();
void sortVipList();
// Rebuilds the rows near the part in view into the list, or into the open window's list when null.
void buildVipList(GUI_VipContainer* list);
// What the window does each time it is drawn: sorts the entries when a change asked for it, then
// rebuilds the rows into the list (as buildVipList) when a change made them stale.
void refreshVipList(GUI_VipContainer* list);
// The 12 x 12 icon of types 1 to 10; other types draw nothing.
void drawVipIcon(std::uint32_t type, std::int32_t x, std::int32_t y);
void onVipEvent(std::uint32_t eventId, std::int32_t value);

// What the context menu was last opened on: the window, an entry (by player id) or a group header.
enum VipMenuKind : std::uint8_t
{
	VIP_MENU_WINDOW = 0,
	VIP_MENU_ENTRY = 1,
	VIP_MENU_GROUP = 2
};

struct VipMenuContext
{
	std::uint8_t kind = VIP_MENU_WINDOW;
	std::uint8_t groupId = 0;
	std::uint32_t playerId = 0;
};

void openVipContextMenu(std::int32_t x, std::int32_t y, const VipMenuContext& context);
const VipMenuContext& getVipMenuContext();

// The first entry with the id, or null.
const VipPlayers* findVipEntry(std::uint32_t id);
// The open edit dialog's chosen icon.
std::uint32_t getVipSelectedIcon();
void setVipSelectedIcon(std::uint32_t icon);
// Applies an edit to the first entry with the id; the list shows it at its next drawing.
void applyVipEdit(std::uint32_t id, const std::string& description, std::uint32_t icon, bool notify,
	const std::vector<std::uint8_t>& groups);
// The rows are rebuilt when the window is next drawn.
void markVipListDirty();
