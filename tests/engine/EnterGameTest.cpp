#include "foundation/PlayerFileWrites.h"
#include "support/InGameFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "foundation/ShownPath.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "gui/GUI_Element.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Window.h"
#include "support/BusyDisk.h"
#include "support/FileSizeLimit.h"
#include "support/GameWire.h"
#include "support/TempFolder.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/FileNotice.h"
#include "ui/dialogs/TextDialog.h"
#include "ui/panels/SidebarWindows.h"
#include "world/Automap.h"
#include "world/Creature.h"

#include <filesystem>

#include <string>

namespace
{
using Sidebars = std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>;

class EnterGame : public InGameTest
{
};

// Counts its own deletion, which comes with its window's.
class DeletionProbe : public GUI_Element
{
public:
	explicit DeletionProbe(int& deleted) : m_deleted(deleted) {}
	~DeletionProbe() override { ++m_deleted; }

private:
	int& m_deleted;
};

// Minimap, health and mana bars, inventory and control buttons with the sidebar's border.
const std::int32_t FIRST_GAME_MAIN_PANEL_HEIGHT = 117 + 32 + 170 + 26 + 4;
}

TEST_F(EnterGame, TheFirstGameHasTheFourMainWindowsInSidebarOneAndAnEmptySidebarTwo)
{
	g_engine.enterGame();
	EXPECT_TRUE(g_engine.isInGame());
	EXPECT_EQ(sidebars(), (Sidebars{{1, {3, 4, 1, 5}}, {2, {}}}));
	EXPECT_EQ(g_engine.getMainPanelHeight(), FIRST_GAME_MAIN_PANEL_HEIGHT);
	EXPECT_EQ(g_engine.getTileSize(), 41);
	const Rect& view = g_engine.getGameViewRect();
	EXPECT_EQ(std::make_tuple(view.x, view.y, view.w, view.h), std::make_tuple(5, 2, 615, 451));
	// The console gets the height the tile size left over; the chosen height stays.
	EXPECT_EQ(g_engine.getConsoleRect().h, 145);
	EXPECT_EQ(g_engine.getConsoleHeight(), 140);
}

// A life begins as the first one did, also on the same connection after a death: a use-with picked
// meanwhile (the dead player's map stays shown until the server enters again) is not finished in it.
TEST_F(EnterGame, EnteringAgainEndsWhatTheHandsWereDoing)
{
	g_engine.enterGame();
	g_engine.setThingLocation(0, 0, 100, 8, 6, 7, 1);
	g_engine.setMouseMode(MOUSE_MODE_USE_WITH);
	g_engine.enterGame();
	EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
	EXPECT_EQ(g_engine.getThingLocation(0).m_position.x, 0xFFFF);
}

TEST_F(EnterGame, AWindowResizedAndBackGetsItsLayoutBackAndTheChosenChatHeightStays)
{
	struct Case
	{
		std::int32_t width, height, otherWidth, otherHeight;
	};
	// A window snapped to half the screen and back; a window enlarged and back.
	const Case cases[] = {{1920, 1080, 960, 1080}, {800, 600, 1100, 850}};
	g_engine.enterGame();
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.otherWidth) + " x " + std::to_string(c.otherHeight));
		resize(c.width, c.height);
		const std::int32_t tileSize = g_engine.getTileSize();
		const Rect view = g_engine.getGameViewRect();
		const Rect console = g_engine.getConsoleRect();
		for(std::int32_t round = 0; round < 3; ++round)
		{
			resize(c.otherWidth, c.otherHeight);
			resize(c.width, c.height);
		}
		EXPECT_EQ(g_engine.getTileSize(), tileSize);
		EXPECT_EQ(g_engine.getGameViewRect(), view);
		EXPECT_EQ(g_engine.getConsoleRect(), console);
		EXPECT_EQ(g_engine.getConsoleHeight(), 140);
	}
	EXPECT_EQ(g_engine.getTileSize(), 41);
	resize(1920, 1080);
	EXPECT_EQ(g_engine.getTileSize(), 85);
}

// At half width the layout gives the chat far more than the chosen height; the border follows the
// pointer from there, and what the drag leaves is the height chosen from now on.
TEST_F(EnterGame, TheChatBorderIsDraggedFromWhereItIsShown)
{
	g_engine.enterGame();
	resize(960, 1080);
	const Rect console = g_engine.getConsoleRect();
	ASSERT_EQ(console.h, 504);
	g_tickStamp += 1000;
	g_engine.onMouseMove(console.x + 50, console.y + 1);
	g_engine.onLButtonDown(console.x + 50, console.y + 1);
	g_engine.onMouseMove(console.x + 50, console.y - 9);
	g_tickStamp += 1000;
	g_engine.onLButtonUp(console.x + 50, console.y - 9);
	EXPECT_EQ(g_engine.getConsoleHeight(), 514);
	EXPECT_EQ(g_engine.getConsoleRect().h, 515);
}

TEST_F(EnterGame, RememberedMainWindowsKeepTheirOrderAndTheMissingOnesFollow)
{
	struct Case
	{
		std::vector<std::uint32_t> remembered;
		std::vector<std::int32_t> mainWindows;
	};
	const Case cases[] = {
		// Only the first of the two inventory forms counts.
		{{2, 3, 1, 5}, {2, 3, 5, 4}},
		{{5, 1, 2, 3, 3}, {5, 1, 3, 4}},
		// Other kinds are not main windows; the spell list is remembered but not reopened.
		{{12, 8, 4}, {4, 3, 1, 5}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(::testing::PrintToString(c.remembered));
		g_engine.leaveGame();
		g_engine.setReopenWindows(c.remembered);
		g_engine.enterGame();
		ASSERT_FALSE(sidebars().empty());
		EXPECT_EQ(sidebars()[0], (std::make_pair(1, c.mainWindows)));
		EXPECT_EQ(g_engine.findPanelWindow(12), nullptr);
	}
}

TEST_F(EnterGame, SidebarsAreBuiltUpToTheRememberedIdsRightOnesFirst)
{
	resize(1920, 1080);
	g_engine.setLastRightSidebarId(1001);
	g_engine.setLastLeftSidebarId(2000);
	g_engine.enterGame();
	std::vector<std::int32_t> ids;
	for(const auto& sidebar : sidebars())
		ids.push_back(sidebar.first);
	EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 1000, 1001, 2000}));
	EXPECT_EQ(g_engine.getGameAreaRect().x, 176);
}

TEST_F(EnterGame, WindowsWithoutARememberedSidebarLeaveSidebarOneToTheMainWindowsAndStayOnScreen)
{
	g_engine.setReopenWindows({8, 6, 10, 7, 16});
	g_engine.enterGame();
	Sidebars placed = sidebars();
	ASSERT_EQ(placed.size(), 2u);
	EXPECT_EQ(placed[0], (std::make_pair(1, std::vector<std::int32_t>{3, 4, 1, 5})));
	EXPECT_FALSE(placed[1].second.empty());
	for(GUI_Panel* panel : g_engine.getSidePanels())
		for(GUI_PanelWindow* window : panel->getWindows())
		{
			SCOPED_TRACE(window->getId());
			EXPECT_LE(window->getDockedRect().y + window->getDockedRect().h, 600);
		}
}

TEST_F(EnterGame, AConsoleHeightChangedOutOfTheGameKeepsTheSidebarsToBuild)
{
	resize(1920, 1080);
	g_engine.setLastRightSidebarId(1001);
	g_engine.setLastLeftSidebarId(2000);
	g_engine.setConsoleHeight(200);
	EXPECT_EQ(g_engine.getLastRightSidebarId(), 1001);
	EXPECT_EQ(g_engine.getLastLeftSidebarId(), 2000);
	g_engine.enterGame();
	EXPECT_EQ(sidebars().size(), 5u);
	// In the game the layout gives the console what the tile size leaves: 1080 - (11 x 79 + 4).
	EXPECT_EQ(g_engine.getConsoleRect().h, 207);
	EXPECT_EQ(g_engine.getConsoleHeight(), 200);
}

TEST_F(EnterGame, AWindowNamedTwiceIsToggledTwiceAndEndsClosed)
{
	g_engine.setReopenWindows({8, 6, 8, 10});
	g_engine.enterGame();
	EXPECT_EQ(sidebars()[1], (std::make_pair(2, std::vector<std::int32_t>{6, 10})));
}

TEST_F(EnterGame, LeavingAndEnteringAgainReopensTheSameWindowsInTheSameSidebarsInTheSameOrder)
{
	resize(1920, 1080);
	g_engine.setLastRightSidebarId(1000);
	g_engine.enterGame();
	toggleBattleList();
	toggleSkillsWindow();
	toggleVipList();
	ASSERT_TRUE(g_engine.dockPanelWindow(g_engine.findPanelWindow(6), 1000));
	// Trade, NPC trade, spell list and container windows.
	for(std::int32_t id : {9, 11, 12, 64})
	{
		auto* window = new GUI_PanelWindow(Rect(0, 0, 172, 60), true, id, true);
		ASSERT_TRUE(g_engine.dockPanelWindow(window, 1000));
	}
	EXPECT_EQ(sidebars(), (Sidebars{{1, {3, 4, 1, 5}}, {2, {8, 10}}, {1000, {6, 9, 11, 12, 64}}}));

	g_engine.leaveGame();
	EXPECT_FALSE(g_engine.isInGame());
	EXPECT_TRUE(sidebars().empty());
	EXPECT_EQ(g_engine.getReopenWindows(), (std::vector<std::uint32_t>{3, 4, 1, 5, 8, 10, 6, 12}));
	// The close handlers stored the heights the windows had.
	EXPECT_EQ(g_engine.getSavedWindowHeight(8), 119);

	g_engine.enterGame();
	EXPECT_EQ(sidebars(), (Sidebars{{1, {3, 4, 1, 5}}, {2, {8, 10}}, {1000, {6}}}));
	// Entering empties what was remembered of the sidebars.
	EXPECT_EQ(g_engine.takeSavedWindowPanel(12), -1);
}

TEST_F(EnterGame, AWindowRememberedInASidebarThatIsGoneGoesToTheFirstWithRoom)
{
	resize(1920, 1080);
	g_engine.setLastRightSidebarId(1000);
	g_engine.enterGame();
	toggleBattleList();
	ASSERT_TRUE(g_engine.dockPanelWindow(g_engine.findPanelWindow(8), 1000));
	g_engine.leaveGame();

	g_engine.setLastRightSidebarId(FIXED_RIGHT_SIDEBAR_ID);
	g_engine.enterGame();
	EXPECT_EQ(sidebars(), (Sidebars{{1, {3, 4, 1, 5}}, {2, {8}}}));
}

TEST_F(EnterGame, ASidebarThatNoLongerFitsIsDeletedWithItsWindowsAndTheirCloseHandlersRun)
{
	resize(1920, 1080);
	g_engine.setLastRightSidebarId(1001);
	g_engine.setLastLeftSidebarId(2000);
	g_engine.enterGame();
	toggleBattleList();
	ASSERT_TRUE(g_engine.dockPanelWindow(g_engine.findPanelWindow(8), 2000));
	g_engine.setSavedWindowHeight(8, 0);

	resize(800, 600);
	EXPECT_EQ(sidebars(), (Sidebars{{1, {3, 4, 1, 5}}, {2, {}}, {1000, {}}, {1001, {}}}));
	EXPECT_EQ(g_engine.findPanelWindow(8), nullptr);
	EXPECT_EQ(g_engine.getSavedWindowHeight(8), 119);
	EXPECT_EQ(g_engine.getLastLeftSidebarId(), NO_LEFT_SIDEBAR_ID);
	EXPECT_EQ(g_engine.getLastRightSidebarId(), 1001);
}

TEST_F(EnterGame, NoDialogSurvivesLeavingTheGameNotEvenAWaitingOne)
{
	int deleted = 0;
	g_engine.enterGame();
	for(std::int32_t type : {17, 12, 5})
	{
		auto* dialog = new GUI_Window(Rect(0, 0, 100, 100), "", type, DialogOwner::Program);
		dialog->addChild(new DeletionProbe(deleted));
		g_engine.showDialog(dialog, false);
	}
	g_engine.leaveGame();
	EXPECT_EQ(deleted, 3);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.findDialog(12), nullptr);
	EXPECT_EQ(g_engine.findDialog(5), nullptr);
}

TEST_F(EnterGame, TheContextMenuAndTheTooltipCloseWithTheGame)
{
	g_engine.enterGame();
	auto* menu = new GUI_ContextMenu();
	menu->addEntry(CONTEXT_MENU_PLAIN, 1, "Look", "");
	g_engine.openContextMenu(menu, 100, 100);
	g_engine.showToolTip(100, 100, "Open new sidebar", 500);
	g_engine.leaveGame();
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
	EXPECT_EQ(g_engine.getToolTip(), nullptr);
}

TEST_F(EnterGame, DockingInANamedSidebarNeedsThatSidebar)
{
	g_engine.enterGame();
	auto* window = new GUI_PanelWindow(Rect(0, 0, 172, 100), true, 8, true);
	// Sidebar 1 never makes room; 1000 does not exist.
	EXPECT_FALSE(g_engine.dockPanelWindow(window, 1));
	EXPECT_FALSE(g_engine.dockPanelWindow(window, 1000));
	EXPECT_EQ(window->getPanel(), nullptr);
	EXPECT_TRUE(g_engine.dockPanelWindow(window, -1));
	EXPECT_EQ(g_engine.findPanelWindow(8), window);
	g_engine.closePanelWindow(window);
	EXPECT_EQ(g_engine.findPanelWindow(8), nullptr);
	EXPECT_EQ(sidebars()[1], (std::make_pair(2, std::vector<std::int32_t>{})));
}

TEST_F(EnterGame, ControlKeysToggleTheBattleListSkillsAndVipWindows)
{
	g_engine.enterGame();
	g_engine.setupKeyBindings(false);
	const std::pair<SDL_Keycode, std::int32_t> cases[] = {
		{SDLK_b, PANEL_WINDOW_BATTLE_LIST}, {SDLK_s, PANEL_WINDOW_SKILLS}, {SDLK_p, PANEL_WINDOW_VIP_LIST}};
	for(const auto& [key, windowId] : cases)
	{
		for(bool open : {true, false})
		{
			SDL_KeyboardEvent event;
			SDL_zero(event);
			event.type = SDL_KEYDOWN;
			event.state = SDL_PRESSED;
			event.keysym.sym = key;
			event.keysym.mod = KMOD_CTRL;
			g_engine.onKeyDown(event);
			EXPECT_EQ(g_engine.findPanelWindow(windowId) != nullptr, open) << key;
		}
	}
}

TEST_F(EnterGame, LeavingTheGameWritesTheExploredMap)
{
	TempFolder folder;
	const std::string savedFolder = g_automapFolder;
	g_automapFolder = folder.path();
	g_engine.enterGame();
	g_automap.setTile(300, 40, 7, 12, 100);
	g_engine.leaveGame();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(std::filesystem::exists(folder.file("00100007.map")));
	EXPECT_EQ(g_engine.countDialogs(FILE_NOTICE_DIALOG_TYPE), 0u);

	// A save that fails (a full disk) is told in a box once the session has gone, over the character
	// list that came back while the disk was busy with the save.
	const std::string saved = readWholeFile(folder.file("00100007.map"));
	g_engine.enterGame();
	g_automap.setTile(301, 40, 7, 12, 100);
	testing::internal::CaptureStderr();
	{
		FileSizeLimit full(0);
		{
			BusyDisk disk;
			g_engine.leaveGame();
			openCharacterList();
		}
		PlayerFileWrites::writeAll();
	}
	testing::internal::GetCapturedStderr();
	const std::string told = "The explored map could not be saved: " + shownPath(folder.file("00100007.map")) +
		" could not be written whole.\n\nThe previous file is kept.";
	EXPECT_TRUE(isFileNoticeShown("Explored Map", told));
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getDialogType(), FILE_NOTICE_DIALOG_TYPE);
	EXPECT_EQ(readWholeFile(folder.file("00100007.map")), saved);
	// Its Ok leaves the character list as it was.
	onFileNotice(TEXT_DIALOG_OK_EVENT, 0);
	g_engine.deleteClosedWindows();
	ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
	EXPECT_EQ(g_engine.getCurrentDialog()->getDialogType(), CHARACTER_LIST_DIALOG_TYPE);
	g_engine.closeDialogs();
	g_automapFolder = savedFolder;
}

TEST_F(EnterGame, TheTargetsOfASessionDoNotCarryIntoTheNext)
{
	GameWire wire;
	ASSERT_TRUE(wire.isOpen());
	Creature rat;
	rat.setId(0x40000001);
	// The session ends with an attack, or with a follow, under way.
	for(const bool attack : {true, false})
	{
		SCOPED_TRACE(attack);
		g_engine.enterGame();
		if(attack)
			g_game.sendAttack(&rat);
		else
			g_game.sendFollow(&rat);
		g_engine.leaveGame();
		EXPECT_EQ(g_game.getAttackTargetId(), 0u);
		EXPECT_EQ(g_game.getFollowTargetId(), 0u);
		g_engine.enterGame();
		wire.takeSent();
		// The stop key finds nothing to stop.
		g_game.stopCurrentAction();
		EXPECT_EQ(wire.takeSentText(), std::vector<std::string>{});
		g_engine.leaveGame();
	}
}
