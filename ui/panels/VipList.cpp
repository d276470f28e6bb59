#include "ui/panels/VipList.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Separator.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/panels/GUI_VipRows.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"

#include <algorithm>
#include <unordered_set>

namespace
{
const std::int32_t LIST_ID = 1006;
const std::uint8_t STATUS_NOT_ANNOUNCED = 2;
const std::uint8_t SORT_BY_NAME = 0;
const std::uint8_t SORT_BY_STATUS = 1;
const std::uint8_t SORT_BY_TYPE = 2;

const FrameLook VIP = {PANEL_WINDOW_VIP_LIST, "VIP", 313, 60, "Click here to configure the vip window", 1000,
	onVipEvent};

std::vector<VipPlayers> g_entries;
std::vector<VipGroups> g_groups;
std::unordered_set<std::string> g_names;
std::uint8_t g_groupsLeft = 0;
bool g_needsSort = true;
bool g_dirty = false;
bool g_vipListOpen = false;

VipPlayers* findEntry(std::uint32_t id)
{
	auto found = std::find_if(g_entries.begin(), g_entries.end(), [id](const VipPlayers& entry) { return entry.id == id; });
	return found == g_entries.end() ? nullptr : &*found;
}

bool isShown(const VipPlayers& entry)
{
	return !(g_engine.getBuddyHideOffline() && entry.status == 0);
}

// Sorts and rebuilds the rows when the list changed, each at most once per drawing of the window.
class GUI_VipChecker : public GUI_Element
{
public:
	GUI_VipChecker() { m_rect = Rect(19, 2, 0, 0); }

	void render() override
	{
		if(g_needsSort)
		{
			sortVipList();
			g_needsSort = false;
		}
		if(g_dirty)
		{
			buildVipList(nullptr);
			g_dirty = false;
		}
	}
};

GUI_Element* makeChecker()
{
	return new GUI_VipChecker();
}

GUI_Container* makeList(const Rect& rect, GUI_PanelWindow* window, std::int32_t elementId)
{
	if(g_needsSort)
	{
		sortVipList();
		g_needsSort = false;
	}
	auto* list = new GUI_Container(rect, window, elementId);
	buildVipList(list);
	return list;
}

// Adds a section's heading: a header of the group, or the label of the entries in no group.
std::int32_t addHeading(GUI_Container& list, GUI_Element* heading, std::int32_t y)
{
	list.addChild(heading, false);
	list.addChild(new GUI_Separator(Rect(2, y + 14, 152, 2), 0), false);
	return y + 20;
}

std::int32_t addRow(GUI_Container& list, const VipPlayers& entry, std::int32_t y)
{
	auto* row = new GUI_VipPlayer(Rect(2, y, 152, 14), entry.name, entry.id, entry.icon, entry.status, 0);
	row->setInteractive();
	list.addChild(row, false);
	return y + 16;
}
}

void setVipEntry(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
	bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups)
{
	VipPlayers entry{groups, name, description, id, icon, status, notify};
	if(VipPlayers* listed = findEntry(id))
	{
		// The old name leaves the index unless another entry still carries it.
		const std::string oldName = listed->name;
		*listed = std::move(entry);
		if(std::none_of(g_entries.begin(), g_entries.end(), [&](const VipPlayers& other) { return other.name == oldName; }))
			g_names.erase(oldName);
	}
	else
		g_entries.push_back(std::move(entry));
	g_names.insert(name);
	g_needsSort = true;
	g_dirty = true;
}

void setVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft)
{
	g_groups = groups;
	g_groupsLeft = groupsLeft;
	g_dirty = true;
}

void updateVipStatus(std::uint32_t id, std::uint8_t status)
{
	VipPlayers* entry = findEntry(id);
	if(!entry)
		return;
	if(g_engine.getBuddySortMethod() == SORT_BY_STATUS)
		g_needsSort = true;
	entry->status = status;
	g_dirty = true;
	if(!entry->notify || status == STATUS_NOT_ANNOUNCED)
		return;
	g_game.showTextMessage(MessageMode(19), entry->name + (status == 1 ? " has logged in." : " has logged out"));
}

void clearVipData()
{
	g_entries.clear();
	g_names.clear();
	g_dirty = true;
}

const std::vector<VipPlayers>& getVipEntries()
{
	return g_entries;
}

const std::vector<VipGroups>& getVipGroups()
{
	return g_groups;
}

std::uint8_t getVipGroupsLeft()
{
	return g_groupsLeft;
}

bool isVip(const std::string& name)
{
	return g_names.count(name) != 0;
}

bool isVipListOpen()
{
	return g_vipListOpen;
}

void toggleVipList()
{
	FrameParts parts;
	parts.makeChecker = makeChecker;
	parts.makeContent = makeList;
	const bool docked = toggleFramedWindow(VIP, parts) != nullptr;
	g_dirty = !docked;
	g_vipListOpen = docked;
}

void sortVipList()
{
	auto sortBy = [](auto earlier) { std::sort(g_entries.begin(), g_entries.end(), earlier); };
	switch(g_engine.getBuddySortMethod())
	{
		case SORT_BY_NAME:
			// Byte by byte as unsigned values, a prefix first.
			sortBy([](const VipPlayers& a, const VipPlayers& b) { return a.name < b.name; });
			break;
		case SORT_BY_STATUS:
			sortBy([](const VipPlayers& a, const VipPlayers& b) { return a.status > b.status; });
			break;
		case SORT_BY_TYPE:
			sortBy([](const VipPlayers& a, const VipPlayers& b) { return a.icon < b.icon; });
			break;
		default:
			break;
	}
	g_dirty = true;
}

void buildVipList(GUI_Container* list)
{
	if(!list)
	{
		GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_VIP_LIST);
		list = window ? static_cast<GUI_Container*>(window->findChild(LIST_ID)) : nullptr;
	}
	if(!list)
		return;
	list->clearChildren(false);
	if(!g_game.hasFeature(FeatureVipGroups) || g_engine.getBuddyHideGroups())
	{
		std::int32_t y = -6;
		for(const VipPlayers& entry : g_entries)
			if(isShown(entry))
				y = addRow(*list, entry, y);
		list->updateScrollRange();
		return;
	}
	std::int32_t y = -1;
	for(const VipGroups& group : g_groups)
	{
		auto* header = new GUI_VipGroup(Rect(3, y, 150, 14), group.name, group.id, 0);
		header->setInteractive();
		y = addHeading(*list, header, y);
		for(const VipPlayers& entry : g_entries)
			if(isShown(entry) && std::count(entry.groups.begin(), entry.groups.end(), group.id) != 0)
				y = addRow(*list, entry, y);
	}
	auto inNoGroup = [](const VipPlayers& entry) { return isShown(entry) && entry.groups.empty(); };
	if(std::any_of(g_entries.begin(), g_entries.end(), inNoGroup))
	{
		y = addHeading(*list, new GUI_DynamicLabel(Rect(3, y, 150, 14), "No Group", 0, 248, 248, 248), y);
		for(const VipPlayers& entry : g_entries)
			if(inNoGroup(entry))
				y = addRow(*list, entry, y);
	}
	list->updateScrollRange();
}

void drawVipIcon(std::uint32_t type, std::int32_t x, std::int32_t y)
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface || type == 0 || type > 10)
		return;
	// Two rows of five cells.
	const std::int32_t column = std::int32_t(type - 1) % 5;
	const std::int32_t row = std::int32_t(type - 1) / 5;
	surface->drawPicture(SKIN_SHEET, 289 + 12 * column, 72 + 12 * row, x, y, 12, 12);
}

void onVipEvent(std::uint32_t eventId, std::int32_t value)
{
	if(eventId == VIP.firstEvent + FRAME_EVENT_CLOSED)
		g_vipListOpen = false;
	onFrameEvent(VIP, eventId, value);
}
