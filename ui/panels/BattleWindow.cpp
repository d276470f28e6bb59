/*
 * Shows the creatures of the battle list and of the party as rows in two side-bar windows that
 * share one set of functions, with a bool choosing between them. toggleList opens or closes a
 * window through the common window frame and hands it the functions that make its row area and its
 * checker element. When the checker is drawn, it asks the battle list whether the rows must be
 * rebuilt and, if so, refills the area. Sort choices, size changes and the end of the flash come
 * back to onBattleWindow, which tells them apart by id range.
 */
#include "ui/panels/BattleWindow.h"

#include "engine/Engine.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Flash.h"
#include "gui/GUI_PanelWindow.h"
#include "ui/panels/BattleList.h"
#include "ui/panels/GUI_BattleCreature.h"
#include "ui/panels/GUI_BattleRows.h"
#include "ui/panels/PanelFlashes.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Creature.h"

namespace
{
const std::uint32_t BATTLE_FIRST_EVENT = 1000;
const std::uint32_t PARTY_FIRST_EVENT = 2000;
const std::uint32_t EVENT_FLASH_ENDED = 1007;
const std::int32_t ELEMENT_FLASH = 1007;
// The sort entries report 1500 to 1507, one id per order. Those ids are below PARTY_FIRST_EVENT,
// so onBattleWindow has to test for them before it splits the rest by window.
const std::uint32_t EVENT_FIRST_ORDER = 1500;

// Indexed by BattleSortOrder, so the texts must keep the order of that enum.
const char* const ORDER_TEXTS[BATTLE_SORT_ORDER_COUNT] = {"Sort Ascending by Display Time",
	"Sort Descending by Display Time", "Sort Ascending by Distance", "Sort Descending by Distance",
	"Sort Ascending by Hit Points", "Sort Descending by Hit Points", "Sort Ascending by Name",
	"Sort Descending by Name"};

const FrameLook BATTLE = {PANEL_WINDOW_BATTLE_LIST, "Battle", 289, 60, "Click here to configure the battle list",
	BATTLE_FIRST_EVENT, onBattleWindow};
const FrameLook PARTY = {PANEL_WINDOW_PARTY_LIST, "Party List", 289, 60, "Click here to configure the battle list",
	PARTY_FIRST_EVENT, onBattleWindow};

// Rows: battle rows are 23 px, party rows 30 px with their second bar; the first starts 1 px below
// the list area's top, which shows content y 0 ten pixels down.
const std::int32_t BATTLE_ROW_HEIGHT = 23;
const std::int32_t PARTY_ROW_HEIGHT = 30;
const std::int32_t FIRST_ROW_Y = -9;
const std::int32_t ROW_X = 1;
const std::int32_t ROW_WIDTH = 155;

// Indexed by the party flag: 0 for the battle window, 1 for the party window. toggleList sets it
// and the frame's closed event clears it.
bool g_windowOpen[2] = {false, false};

const FrameLook& lookOf(bool party)
{
	return party ? PARTY : BATTLE;
}

void fillRows(GUI_BattleRows& area, bool party)
{
	area.clearChildren(false);
	const std::int32_t rowHeight = party ? PARTY_ROW_HEIGHT : BATTLE_ROW_HEIGHT;
	std::int32_t rows = 0;
	for(const Creature* creature : getBattleRows(party))
	{
		// The third battle row, for example, starts at -9 + 23 * 2 = 37. The row is given the
		// creature's id, not the pointer.
		auto* row = new GUI_BattleCreature(area, Rect(ROW_X, FIRST_ROW_Y + rowHeight * rows, ROW_WIDTH, rowHeight),
			creature->getId(), party);
		row->setInteractive();
		area.addChild(row, false);
		++rows;
	}
	area.updateScrollRange();
}

// Rebuilds the window's rows when the list changed, so the rows drawn next are current.
void refreshRows(bool party)
{
	if(takeRowRefill(party))
		refillBattleList(party);
}

// Each window's first child, asked to draw once per frame while the window is shown, ahead of
// the rows.
class GUI_BattleChecker : public GUI_Element
{
public:
	GUI_BattleChecker() { m_rect = Rect(19, 2, 0, 0); }
	void render() override { refreshRows(false); }
};

class GUI_PartyChecker : public GUI_Element
{
public:
	GUI_PartyChecker() { m_rect = Rect(19, 2, 0, 0); }
	void render() override { refreshRows(true); }
};

// The flag is a template parameter because toggleList passes this as a plain function pointer,
// which cannot carry it.
template<bool Party>
GUI_Container* makeListArea(const Rect& rect, GUI_PanelWindow* window, std::int32_t elementId)
{
	auto* area = new GUI_BattleRows(rect, window, elementId);
	fillRows(*area, Party);
	return area;
}

GUI_Element* makeBattleChecker()
{
	return new GUI_BattleChecker();
}

GUI_Element* makePartyChecker()
{
	return new GUI_PartyChecker();
}

void toggleList(bool party)
{
	FrameParts parts;
	parts.makeChecker = party ? makePartyChecker : makeBattleChecker;
	parts.makeContent = party ? makeListArea<true> : makeListArea<false>;
	bool docked = toggleFramedWindow(lookOf(party), parts) != nullptr;
	// A docked window had its rows filled by makeListArea just now, so they count as current;
	// without a window they have to be built again.
	setBattleRowsCurrent(party, docked);
	g_windowOpen[party] = docked;
}

void setFlashHeight(GUI_PanelWindow& window, std::int32_t height)
{
	if(GUI_Element* flash = window.findChild(ELEMENT_FLASH))
	{
		Rect rect = flash->getRect();
		rect.h = height;
		flash->setRect(rect);
	}
}
}

bool isBattleListOpen()
{
	return g_windowOpen[0];
}

bool isPartyListOpen()
{
	return g_windowOpen[1];
}

void toggleBattleList()
{
	toggleList(false);
}

void togglePartyList()
{
	toggleList(true);
}

void refillBattleList(bool party)
{
	if(auto* area = dynamic_cast<GUI_BattleRows*>(findFrameContent(lookOf(party))))
		fillRows(*area, party);
}

void openBattleSortMenu(std::int32_t x, std::int32_t y)
{
	auto* menu = new GUI_ContextMenu();
	const std::uint8_t current = g_engine.getBattleSortMethod();
	for(std::uint8_t order = 0; order < BATTLE_SORT_ORDER_COUNT; ++order)
		menu->addEntry(order == current ? CONTEXT_MENU_TICKED : CONTEXT_MENU_UNTICKED, EVENT_FIRST_ORDER + order,
			ORDER_TEXTS[order], "");
	menu->setHandler(onBattleWindow);
	g_engine.openContextMenu(menu, x, y);
}

void flashBattleList()
{
	if(!isBattleListOpen())
		toggleBattleList();
	// Looked up again after the toggle, as the window may not have found a place.
	GUI_PanelWindow* window = g_engine.findPanelWindow(PANEL_WINDOW_BATTLE_LIST);
	if(!window)
		return;
	// A flash that is still running starts over instead of getting a second one on top.
	if(auto* flash = window->findChildAs<GUI_Flash>(ELEMENT_FLASH))
	{
		flash->restart();
		return;
	}
	const Rect& docked = window->getDockedRect();
	auto* flash = new GUI_Flash(Rect(0, 0, docked.w, docked.h), ELEMENT_FLASH);
	flash->setHandler(onBattleWindow, EVENT_FLASH_ENDED);
	window->addChild(flash);
}

void onBattleWindow(std::uint32_t eventId, std::int32_t value)
{
	if(eventId >= EVENT_FIRST_ORDER && eventId < EVENT_FIRST_ORDER + BATTLE_SORT_ORDER_COUNT)
	{
		auto order = std::uint8_t(eventId - EVENT_FIRST_ORDER);
		if(order != g_engine.getBattleSortMethod())
		{
			g_engine.setBattleSortMethod(order);
			markBattleListUnsorted();
		}
		return;
	}
	const bool party = eventId >= PARTY_FIRST_EVENT;
	const FrameLook& look = lookOf(party);
	const std::uint32_t frameEvent = eventId - look.firstEvent;
	// Cleared before the lookup below, so the flag is right whether or not the window can still be
	// found.
	if(frameEvent == FRAME_EVENT_CLOSED)
		g_windowOpen[party] = false;
	GUI_PanelWindow* window = g_engine.findPanelWindow(look.panelWindowId);
	if(eventId == EVENT_FLASH_ENDED)
	{
		if(GUI_Element* flash = window ? window->findChild(ELEMENT_FLASH) : nullptr)
			window->removeChild(flash);
		return;
	}
	if(frameEvent == FRAME_EVENT_CONFIGURE)
	{
		// The configure button's element id equals its event id. The menu opens 12 px below the
		// button's top.
		if(GUI_Element* button = window ? window->findChild(std::int32_t(eventId)) : nullptr)
			openBattleSortMenu(button->getRect().x, button->getRect().y + 12);
		return;
	}
	onFrameEvent(look, eventId, value);
	// Only the battle window flashes, so only its flash has to follow a change of height. The
	// frame has handled the event by now, and the docked height is read after that.
	if(!window || party)
		return;
	if(frameEvent == FRAME_EVENT_MINIMISE)
		setFlashHeight(*window, window->getDockedRect().h);
	else if(frameEvent == FRAME_EVENT_HEIGHT)
		setFlashHeight(*window, value);
}
