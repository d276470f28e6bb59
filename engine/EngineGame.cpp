#include "engine/Engine.h"

#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "foundation/FreedMemory.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/FileNotice.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Automap.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"

#include <vector>

namespace
{
// Sidebar 1 starts this high, so that all main windows fit before the layout gives it its height.
const std::int32_t PROVISIONAL_MAIN_PANEL_HEIGHT = 1000;
// With direction 8 the map drops every tile and missile.
const std::uint8_t SHIFT_DROP_ALL = 8;

// The windows reopened once the sidebars exist, each by its toggle, so that a window remembered
// twice ends up closed. The spell list is remembered but not reopened.
struct ReopenedWindow
{
	PanelWindowId id;
	void (*toggle)();
};
const ReopenedWindow REOPENED_WINDOWS[] = {
	{PANEL_WINDOW_SKILLS, toggleSkillsWindow},
	{PANEL_WINDOW_STATISTICS, openStatisticsWindow},
	{PANEL_WINDOW_BATTLE_LIST, toggleBattleList},
	{PANEL_WINDOW_VIP_LIST, toggleVipList},
	{PANEL_WINDOW_PARTY_LIST, togglePartyList},
};
}

// The sidebars and panel windows are built anew on every entry: first what was open is recorded
// (when sidebars exist), then sidebar 1 gets its four main windows (those remembered in their
// remembered order, the others after them), then the other sidebars and the other remembered
// windows follow, and last the layout places everything.
void Engine::enterGame()
{
	// A new life on the same connection too: nothing begun before it is finished in it.
	endInput();
	m_inGame = true;
	g_pingMs = 0;
	g_chat.resetChannels();
	g_game.reset();
	g_game.resetExpPerHour();
	closeDialogs();
	closeSidePanels();
	deleteClosedWindows();
	g_game.sendPing();
	g_game.sendPingBack();
	g_game.sendFightModes();

	// The builders take their remembered places from the lists, so they walk a copy.
	const std::vector<std::uint32_t> reopen = m_reopenWindows;
	m_sidePanels.push_back(
		new GUI_Panel(Rect(0, 0, SIDEBAR_WIDTH, PROVISIONAL_MAIN_PANEL_HEIGHT), FIXED_RIGHT_SIDEBAR_ID));
	bool minimap = false;
	bool statusBars = false;
	bool inventory = false;
	bool controlButtons = false;
	for(std::uint32_t id : reopen)
	{
		if(id == PANEL_WINDOW_MINIMAP && !minimap)
		{
			buildMinimapPanel();
			minimap = true;
		}
		else if(id == PANEL_WINDOW_STATUS_BARS && !statusBars)
		{
			buildStatusBars();
			statusBars = true;
		}
		else if((id == PANEL_WINDOW_INVENTORY || id == PANEL_WINDOW_INVENTORY_MINIMISED) && !inventory)
		{
			buildInventoryPanel(id == PANEL_WINDOW_INVENTORY_MINIMISED);
			inventory = true;
		}
		else if(id == PANEL_WINDOW_CONTROL_BUTTONS && !controlButtons)
		{
			buildControlButtons();
			controlButtons = true;
		}
	}
	if(!minimap)
		buildMinimapPanel();
	if(!statusBars)
		buildStatusBars();
	if(!inventory)
		buildInventoryPanel(false);
	if(!controlButtons)
		buildControlButtons();
	// Sidebar 1 shrinks to its main windows before the others are reopened: its provisional
	// room would take every window without a remembered sidebar, and as sidebar 1 never makes
	// room, enough of them would push it past the window's bottom edge.
	m_sidePanels.front()->setRect(Rect(0, 0, SIDEBAR_WIDTH, getMainPanelHeight()));

	m_sidePanels.push_back(new GUI_Panel(Rect(0, 0, SIDEBAR_WIDTH, m_windowHeight - getMainPanelHeight()),
		LOWER_RIGHT_SIDEBAR_ID));
	if(m_lastRightSidebarId != FIXED_RIGHT_SIDEBAR_ID)
		for(std::int32_t id = FIRST_EXTRA_RIGHT_SIDEBAR_ID; id <= m_lastRightSidebarId; ++id)
			m_sidePanels.push_back(new GUI_Panel(Rect(0, 0, SIDEBAR_WIDTH, m_windowHeight), id));
	if(m_lastLeftSidebarId != NO_LEFT_SIDEBAR_ID)
		for(std::int32_t id = FIRST_LEFT_SIDEBAR_ID; id <= m_lastLeftSidebarId; ++id)
			m_sidePanels.push_back(new GUI_Panel(Rect(0, 0, SIDEBAR_WIDTH, m_windowHeight), id));

	for(std::uint32_t id : reopen)
		for(const ReopenedWindow& window : REOPENED_WINDOWS)
			if(window.id == std::int32_t(id))
				window.toggle();
	updateLayout();
	m_savedWindowPanels.clear();
}

// The menu's entries and the hint name things of the game too. Whatever stayed would be finished by
// the first click of what comes next: a use-with of a thing that is gone, sent in another life.
void Engine::endInput()
{
	cancelPress();
	setMouseMode(MOUSE_MODE_NONE);
	for(ThingLocation& location : m_thingLocations)
		location = ThingLocation();
	setDragStart(NO_DRAG_START, NO_DRAG_START);
	closeContextMenu();
	discardToolTip();
}

// Every way a game session ends comes here, whether or not it entered the game: the logout, the
// server's close, a lost connection, an error before the game was entered, and the way to the
// character list after a death. Everything the session built goes, so that the next session starts
// as a freshly started client does.
void Engine::leaveGame()
{
	const bool entered = m_inGame;
	endInput();
	m_inGame = false;
	g_pingMs = 0;
	g_map.shiftTiles(SHIFT_DROP_ALL);
	g_map.reset();
	// The sheets decoded for the session's sprites go too; the data files stay loaded for the next.
	g_spriteCatalog.releaseDecodedSheets();
	// The explored map of the session is written now rather than only at exit, so that a later
	// crash cannot take it; a failed save is reported while the console is still there to show it.
	g_automap.clear();
	// A session that never entered the game leaves the boxes of the way in (a refusal, the
	// connection's failure) and the player's own dialogs open, and takes only those of the game.
	if(entered)
		closeDialogs();
	else
	{
		std::vector<GUI_Window*> dialogs(m_waitingDialogs);
		if(m_currentDialog)
			dialogs.insert(dialogs.begin(), m_currentDialog);
		for(GUI_Window* dialog : dialogs)
			if(dialog->getOwner() == DialogOwner::Game)
				closeDialog(dialog);
	}
	closeSidePanels();
	deleteClosedWindows();
	g_chat.removeAllChannels();
	g_game.endSession();
	// What the session held is freed, and the allocator would keep its pages for the process: after
	// a view of items from hundreds of sheets, well over a hundred megabytes that the screens out of
	// the game never use. As after a back-end switch, they go back to the system.
	releaseFreedMemory();
	// The player's explored map, not saved, is told over whatever is shown once its files are
	// written.
	PlayerFileWrites::handOver({std::string(), [] {
		return PlayerFileWrites::Tell([] {
			const std::string unsaved = g_automap.takeSaveFailure();
			if(!unsaved.empty())
				showFileNotice("Explored Map",
					"The explored map could not be saved: " + unsaved + ".\n\nThe previous file is kept.");
		});
	}});
}
