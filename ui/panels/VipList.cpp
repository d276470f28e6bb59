/*
 * Keeps the VIP entries and groups, shows them in a docked window and handles its context menu. A
 * change of the data sets g_dirty and, where lines may move, raises g_layoutVersion; the checker's
 * render then calls refreshVipList, which sorts and rebuilds if needed, so a burst of changes
 * costs one rebuild. buildVipList makes widgets for the lines around the view and keeps those
 * lines in the container until the version, the view settings or the scroll position make them
 * stale. Menu events arrive through onVipEvent and find their target again by the id stored in
 * g_menuContext.
 */
#include "ui/panels/VipList.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "foundation/PlatformHelpers.h"
#include "game/Chat.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Separator.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/panels/GUI_VipRows.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/VipDialogs.h"
#include "ui/panels/VipLines.h"

#include <algorithm>

namespace
{
const std::uint8_t STATUS_NOT_ANNOUNCED = 2;

// The context menu's entries.
enum MenuEvent : std::uint32_t
{
	// onVipEvent sends every id from this one to EVENT_COPY_NAME to onMenuEvent, so a new menu
	// event must lie between the two, and ids of dialogs and the frame outside.
	EVENT_EDIT = 2000,
	EVENT_REMOVE = 2001,
	EVENT_MESSAGE = 2002,
	EVENT_ADD = 2003,
	EVENT_INVITE = 2004,
	EVENT_EXCLUDE = 2005,
	EVENT_EDIT_GROUP = 2006,
	EVENT_REMOVE_GROUP = 2007,
	EVENT_ADD_GROUP = 2008,
	EVENT_SORT_BY_NAME = 2009,
	EVENT_SORT_BY_TYPE = 2010,
	EVENT_SORT_BY_STATUS = 2011,
	EVENT_HIDE_OFFLINE = 2012,
	EVENT_HIDE_GROUPS = 2013,
	EVENT_COPY_NAME = 2015
};

const FrameLook VIP = {PANEL_WINDOW_VIP_LIST, "VIP", 313, 60, "Click here to configure the vip window", 1000,
	onVipEvent};

VipEntries g_entries;
std::vector<VipGroups> g_groups;
// As last told through setVipGroups; at 0 the menu does not offer a new group.
std::uint8_t g_groupsLeft = 0;
// The widgets must be made anew at the next refresh. A higher g_layoutVersion alone does not cause
// that, as refreshVipList looks at this flag.
bool g_dirty = false;
// Counts the changes that may move lines of the list; a status change shown in place moves none.
std::uint32_t g_layoutVersion = 0;
bool g_vipListOpen = false;
// The ceiling of the entries is told once a session.
bool g_ceilingReported = false;
// Holds ids rather than pointers, because the entry or group may move or go while the menu is
// open.
VipMenuContext g_menuContext;
std::uint32_t g_selectedIcon = 0;

// For changes after which kept lines may name the wrong place or height: the version makes
// buildVipList lay them out again, and the flag makes it run at all.
void markLinesMoved()
{
	++g_layoutVersion;
	g_dirty = true;
}

// The first group with the id, or null. The pointer leads into g_groups and ends with the next
// change of that vector.
const VipGroups* findGroup(std::uint8_t id)
{
	auto found = std::find_if(g_groups.begin(), g_groups.end(), [id](const VipGroups& group) { return group.id == id; });
	return found == g_groups.end() ? nullptr : &*found;
}

bool canAddGroup()
{
	return hasFeature(FeatureVipGroups) && g_groupsLeft > 0;
}

std::uint8_t sortMark(std::uint8_t method)
{
	return g_engine.getBuddySortMethod() == method ? CONTEXT_MENU_TICKED : CONTEXT_MENU_UNTICKED;
}

void changeSortMethod(std::uint8_t method)
{
	// A list still in the old order is caught by sortVipListIfChanged at the next refresh, which
	// compares the method of the last sort with the setting.
	if(g_engine.getBuddySortMethod() == method)
		return;
	g_engine.setVipSortMethod(method);
}

// The entry the menu was opened on, while the window is open; else null.
const VipPlayers* menuEntry()
{
	if(g_menuContext.kind != VIP_MENU_ENTRY || !g_engine.findPanelWindow(PANEL_WINDOW_VIP_LIST))
		return nullptr;
	return g_entries.find(g_menuContext.playerId);
}

const VipGroups* menuGroup()
{
	if(g_menuContext.kind != VIP_MENU_GROUP || !g_engine.findPanelWindow(PANEL_WINDOW_VIP_LIST))
		return nullptr;
	return findGroup(g_menuContext.groupId);
}

void removeEntry(const VipPlayers& entry)
{
	// The id must be read before the removal, since the reference leads into the list that remove
	// changes.
	g_game.sendRemoveVip(entry.id);
	g_entries.remove(entry);
	markLinesMoved();
}

// The group must be an element of g_groups itself, not a copy: its place is computed from its
// address. The message goes first because the erase overwrites or ends the element.
void removeGroup(const VipGroups& group)
{
	g_game.sendEditVipGroup(VIP_GROUP_REMOVE, group.id, "");
	g_groups.erase(g_groups.begin() + (&group - g_groups.data()));
	markLinesMoved();
}

void onMenuEvent(std::uint32_t eventId)
{
	// The targets are looked up when the event arrives, not when the menu opened. One that has
	// gone since is null, and its event then does nothing; entry and group are never both set, as
	// the context has one kind.
	const bool windowOpen = g_engine.findPanelWindow(PANEL_WINDOW_VIP_LIST) != nullptr;
	const VipPlayers* entry = menuEntry();
	const VipGroups* group = menuGroup();
	const std::int32_t ownChannel = g_chat.getOwnChannelId();
	switch(eventId)
	{
		case EVENT_EDIT:
			if(entry)
				openEditVipDialog(*entry);
			break;
		case EVENT_REMOVE:
			if(entry)
				removeEntry(*entry);
			break;
		case EVENT_MESSAGE:
			if(entry)
				g_game.sendOpenPrivateChannel(entry->name);
			break;
		case EVENT_ADD:
			if(windowOpen)
				openAddVipDialog();
			break;
		case EVENT_INVITE:
			if(entry)
				g_game.sendInviteToChannel(entry->name, ownChannel);
			break;
		case EVENT_EXCLUDE:
			if(entry)
				g_game.sendExcludeFromChannel(entry->name, ownChannel);
			break;
		case EVENT_EDIT_GROUP:
			if(group)
				openEditVipGroupDialog(group->name);
			break;
		case EVENT_REMOVE_GROUP:
			if(group)
				removeGroup(*group);
			break;
		case EVENT_ADD_GROUP:
			if(canAddGroup() && windowOpen)
				openAddVipGroupDialog();
			break;
		case EVENT_SORT_BY_NAME:
			changeSortMethod(VIP_SORT_BY_NAME);
			break;
		case EVENT_SORT_BY_TYPE:
			changeSortMethod(VIP_SORT_BY_TYPE);
			break;
		case EVENT_SORT_BY_STATUS:
			changeSortMethod(VIP_SORT_BY_STATUS);
			break;
		case EVENT_HIDE_OFFLINE:
			g_engine.setVipHideOffline(!g_engine.getBuddyHideOffline());
			markLinesMoved();
			break;
		case EVENT_HIDE_GROUPS:
			g_engine.setVipHideGroups(!g_engine.getBuddyHideGroups());
			markLinesMoved();
			break;
		case EVENT_COPY_NAME:
			if(entry)
				setClipboardTextLatin1(entry->name.c_str());
			break;
		default:
			break;
	}
}

// Sorts and rebuilds the rows when the list changed, each at most once per drawing of the window.
class GUI_VipChecker : public GUI_Element
{
public:
	GUI_VipChecker() { m_rect = Rect(19, 2, 0, 0); }

	// Null lets buildVipList look up the list in the window's frame.
	void render() override { refreshVipList(nullptr); }
};

GUI_Element* makeChecker()
{
	return new GUI_VipChecker();
}

// Sorts when an entry or the method changed since the last sort.
void sortVipListIfChanged()
{
	if(!g_entries.isSortedBy(g_engine.getBuddySortMethod()))
		sortVipList();
}

GUI_Container* makeList(const Rect& rect, GUI_PanelWindow* window, std::int32_t elementId)
{
	// Must come before the build: lines refer to entries by their place, which a sort changes.
	sortVipListIfChanged();
	auto* list = new GUI_VipContainer(rect, window, elementId);
	list->setInteractive();
	// The list is handed over directly because it reaches the frame only when this function
	// returns.
	buildVipList(list);
	return list;
}

bool isGrouped()
{
	return hasFeature(FeatureVipGroups) && !g_engine.getBuddyHideGroups();
}

// A group's header or the label of the entries in no group, each over its separator, or an
// entry's row.
void addLine(GUI_VipContainer& list, const VipLine& line)
{
	if(line.kind == VipLine::ENTRY_ROW)
	{
		const VipPlayers& entry = g_entries.list()[line.place];
		auto* row = new GUI_VipPlayer(list, Rect(2, line.y, 152, 14), entry.name, entry.id, entry.icon, entry.status, 0);
		row->setInteractive();
		list.addChild(row, false);
		return;
	}
	if(line.kind == VipLine::GROUP_HEADER)
	{
		const VipGroups& group = g_groups[line.place];
		auto* header = new GUI_VipGroup(list, Rect(3, line.y, 150, 14), group.name, group.id, 0);
		header->setInteractive();
		list.addChild(header, false);
	}
	else
		list.addChild(new GUI_DynamicLabel(Rect(3, line.y, 150, 14), "No Group", 0, 248, 248, 248), false);
	// The header's 14 pixels and the separator's 2 fill the 16 that the layout reserves for a
	// heading.
	list.addChild(new GUI_Separator(Rect(2, line.y + 14, 152, 2), 0), false);
}
}

void setVipEntry(std::uint32_t id, const std::string& name, const std::string& description, std::uint32_t icon,
	bool notify, std::uint8_t status, const std::vector<std::uint8_t>& groups)
{
	// set stands first so that it runs on every call; behind g_ceilingReported it would be
	// skipped, and the entry lost, once the warning had been given.
	if(g_entries.set({groups, name, description, id, icon, status, notify}) && !g_ceilingReported)
	{
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[VIP list] The VIP entries reached " +
			std::to_string(VipEntries::MAX_BYTES >> 20) + " MiB; the entries added longest ago make way for new ones");
		g_ceilingReported = true;
	}
	markLinesMoved();
}

void setVipGroups(const std::vector<VipGroups>& groups, std::uint8_t groupsLeft)
{
	g_groups = groups;
	g_groupsLeft = groupsLeft;
	markLinesMoved();
}

void updateVipStatus(std::uint32_t id, std::uint8_t status)
{
	const VipPlayers* entry = g_entries.find(id);
	if(!entry)
		return;
	// The entry is still used after this call and after markUnsorted. Both leave it in its place,
	// as the sorting itself waits for the next refresh.
	g_entries.setStatus(*entry, status);
	const bool byStatus = g_engine.getBuddySortMethod() == VIP_SORT_BY_STATUS;
	// The status is the sort key under this method alone; under the others the order stays valid.
	if(byStatus)
		g_entries.markUnsorted(*entry);
	// The entry's rows show the new status where they stand, unless that moves lines.
	if(byStatus || g_engine.getBuddyHideOffline())
		markLinesMoved();
	else
		g_dirty = true;
	if(!entry->notify || status == STATUS_NOT_ANNOUNCED)
		return;
	// Status 1 reads as a login, and whatever else gets here as a logout.
	g_game.showTextMessage(MessageMode(19), entry->name + (status == 1 ? " has logged in." : " has logged out"));
}

void clearVipData()
{
	// The groups and the count of groups left stay as they are.
	g_entries.clear();
	g_ceilingReported = false;
	markLinesMoved();
}

const std::vector<VipPlayers>& getVipEntries()
{
	return g_entries.list();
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
	return g_entries.hasName(name);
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
	// makeList has already sorted and built the rows of a window that was just docked, so nothing
	// is pending then.
	g_dirty = !docked;
	g_vipListOpen = docked;
}

void sortVipList()
{
	g_entries.sort(g_engine.getBuddySortMethod());
	markLinesMoved();
}

void refreshVipList(GUI_VipContainer* list)
{
	// Comes before the check of g_dirty, because a sort sets it through markLinesMoved and the
	// rows must follow in the same pass.
	sortVipListIfChanged();
	if(g_dirty)
	{
		buildVipList(list);
		// Cleared even when no list was found; a window opened later builds its rows in makeList.
		g_dirty = false;
	}
}

// Makes all widgets anew, but computes the lines only when the kept ones no longer fit. Does
// nothing while the window has no list.
void buildVipList(GUI_VipContainer* list)
{
	if(!list)
		list = dynamic_cast<GUI_VipContainer*>(findFrameContent(VIP));
	if(!list)
		return;
	list->clearChildren(false);
	GUI_VipContainer::BuiltLines& built = list->getBuiltLines();
	const bool grouped = isGrouped();
	const bool hideOffline = g_engine.getBuddyHideOffline();
	// After a mere status change all of these still match, so the kept lines serve again and the
	// layout and the walk through the entries are saved.
	if(built.layoutVersion != g_layoutVersion || built.grouped != grouped || built.hideOffline != hideOffline ||
		!list->coversView())
	{
		const VipLayout layout(g_entries, g_groups, grouped, hideOffline);
		// First the height, which may pull the view up, then the lines from a page above the view
		// to a page below it: a scroll within them needs no new lines.
		list->setContentHeight(layout.height());
		// With the view at 300 and a height of 200 the lines from 100 to 700 are made. At the very
		// top the range starts below 0, which linesBetween allows.
		const std::int32_t top = list->getViewTop() - list->getRect().h;
		const std::int32_t bottom = list->getViewTop() + 2 * list->getRect().h;
		built = {layout.linesBetween(top, bottom), top, bottom, layout.height(), g_layoutVersion, grouped, hideOffline,
			true};
	}
	// Names, icons and statuses are read from the entries here, so kept lines still show current
	// values.
	for(const VipLine& line : built.lines)
		addLine(*list, line);
	// On the path with kept lines this is the one call that sets the height.
	list->setContentHeight(built.height);
}

void drawVipIcon(std::uint32_t type, std::int32_t x, std::int32_t y)
{
	// Types outside 1 to 10 draw nothing. Type 7 gives column 6 % 5 = 1 and row 6 / 5 = 1, so its
	// cell starts at 301, 84 on the sheet.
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
	if(eventId >= EVENT_EDIT && eventId <= EVENT_COPY_NAME)
	{
		onMenuEvent(eventId);
		return;
	}
	// Dialog events are offered next; only those the dialogs do not take are compared with the
	// frame's.
	if(onVipDialogEvent(eventId))
		return;
	// Only the flag is updated here; the event still goes on to onFrameEvent below.
	if(eventId == VIP.firstEvent + FRAME_EVENT_CLOSED)
		g_vipListOpen = false;
	if(eventId == VIP.firstEvent + FRAME_EVENT_CONFIGURE)
	{
		GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_VIP_LIST);
		// The configure button carries its event id as its element id, which is how it is found;
		// the menu opens 12 pixels below its top.
		if(GUI_Element* button = window ? window->findChild(std::int32_t(eventId)) : nullptr)
			openVipContextMenu(button->getRect().x, button->getRect().y + 12, VipMenuContext());
		return;
	}
	onFrameEvent(VIP, eventId, value);
}

void openVipContextMenu(std::int32_t x, std::int32_t y, const VipMenuContext& context)
{
	// Stored for onMenuEvent, which runs after this function has returned and has just the event
	// id to go by.
	g_menuContext = context;
	auto* menu = new GUI_ContextMenu();
	const VipPlayers* entry = context.kind == VIP_MENU_ENTRY ? g_entries.find(context.playerId) : nullptr;
	if(entry)
	{
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_EDIT, "Edit " + entry->name, "");
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_REMOVE, "Remove " + entry->name, "");
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_MESSAGE, "Message to " + entry->name, "");
	}
	menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, EVENT_ADD, "Add new VIP", "");
	// Depends on the kind and the player's own channel, not on whether the entry was found;
	// onMenuEvent checks for the entry again.
	if(context.kind == VIP_MENU_ENTRY && g_chat.getOwnChannelId() != -1)
	{
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_INVITE, "Invite to private chat", "");
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_EXCLUDE, "Exclude from private chat", "");
	}
	const VipGroups* group = context.kind == VIP_MENU_GROUP ? findGroup(context.groupId) : nullptr;
	if(group)
	{
		menu->addSeparator();
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_EDIT_GROUP, "Edit group " + group->name, "");
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_REMOVE_GROUP, "Remove group " + group->name, "");
	}
	if(canAddGroup())
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_ADD_GROUP, "Add new group", "");
	menu->addSeparator();
	menu->addEntry(sortMark(VIP_SORT_BY_NAME), EVENT_SORT_BY_NAME, "Sort by name", "");
	menu->addEntry(sortMark(VIP_SORT_BY_TYPE), EVENT_SORT_BY_TYPE, "Sort by type", "");
	menu->addEntry(sortMark(VIP_SORT_BY_STATUS), EVENT_SORT_BY_STATUS, "Sort by status", "");
	// The label names what a click will do, the opposite of the present setting.
	menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_HIDE_OFFLINE,
		g_engine.getBuddyHideOffline() ? "Show offline VIPs" : "Hide offline VIPs", "");
	if(hasFeature(FeatureVipGroups))
		menu->addEntry(CONTEXT_MENU_PLAIN, EVENT_HIDE_GROUPS, g_engine.getBuddyHideGroups() ? "Show groups" : "Hide groups",
			"");
	if(context.kind == VIP_MENU_ENTRY)
	{
		menu->addSeparator();
		menu->addEntry(CONTEXT_MENU_PLAIN | CONTEXT_MENU_SEPARATOR_AFTER, EVENT_COPY_NAME, "Copy Name", "");
	}
	menu->setHandler(onVipEvent);
	g_engine.openContextMenu(menu, x, y);
	// The version stays, so the next refresh makes the widgets again from the kept lines if these
	// still cover the view.
	g_dirty = true;
}

const VipMenuContext& getVipMenuContext()
{
	return g_menuContext;
}

// Null for an unknown id. The pointer is good until the next change of the list, so callers should
// keep the id instead.
const VipPlayers* findVipEntry(std::uint32_t id)
{
	return g_entries.find(id);
}

std::uint32_t getVipSelectedIcon()
{
	return g_selectedIcon;
}

void setVipSelectedIcon(std::uint32_t icon)
{
	g_selectedIcon = icon;
}

void applyVipEdit(std::uint32_t id, const std::string& description, std::uint32_t icon, bool notify,
	const std::vector<std::uint8_t>& groups)
{
	const VipPlayers* entry = g_entries.find(id);
	if(!entry)
		return;
	// Works on a copy and hands it to set, which keeps the counts per group and the byte total in
	// step with the new groups and description. The id, name and status carry over unchanged.
	VipPlayers edited = *entry;
	edited.description = description;
	edited.icon = icon;
	edited.notify = notify;
	edited.groups = groups;
	g_entries.set(std::move(edited));
	markLinesMoved();
}

// For changes of looks or scrolling that move no line: buildVipList checks for itself whether the
// kept lines still cover the view.
void markVipListDirty()
{
	g_dirty = true;
}
