/*
 * Draws the side bar with generated demo assets in the software renderer and reads the finished
 * pixels back. SetUp starts X11 video, writes and loads the assets, opens the surface, builds the
 * fonts and enters the game, in that order; TearDown empties the game, leaves it and unloads the
 * assets. Each test fills g_game, and where needed g_map, as a server would, then captures a frame
 * and checks selected facts. Without a display or a working back end the tests are skipped.
 */
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Game.h"
#include "gui/GUI_PanelWindow.h"
#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/SpriteOnScreen.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/panels/BattleList.h"
#include "ui/panels/BattleWindow.h"
#include "ui/panels/InventoryPanel.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/SkillsWindow.h"
#include "ui/panels/StatisticsWindow.h"
#include "ui/panels/StatusBars.h"
#include "world/Automap.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pixels = std::unique_ptr<std::uint8_t, decltype(&SDL_free)>;

// The item is looked up by its id, so this works only once SetUp has loaded the demo thing types.
std::unique_ptr<ItemUI> demoItem(std::uint16_t id, std::uint16_t count = 1)
{
	return std::unique_ptr<ItemUI>(ItemUI::createFromId(id, count, -1));
}

// A game in the software back end with the demo assets and the program's fonts. With
// QUELLMARK_PANEL_SCREENSHOT set, each test's frame is also written as a bitmap for a person to look
// at, named after the test.
class PanelScreenshot : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		// SDL reads the driver hint when video starts, so it has to be set before
		// SDL_InitSubSystem.
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		initCpuDispatch();
		m_assets = std::make_unique<ConformanceAssets>(m_folder.path());
		std::string error;
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
		m_savedPictureFile = g_pictureFile;
		g_pictureFile = m_folder.file("Data2.bin");
		ASSERT_TRUE(openPictureFile());
		// The demo assets were written for 772, so the same version is set before their files are
		// read.
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, m_folder.file("Data3.bin")));
		g_running = true;
		m_surface = openConformanceSurface(RENDERER_SOFTWARE);
		if(!m_surface)
		{
			g_thingTypes.unload();
			GTEST_SKIP() << "the software back end does not start here";
		}
		// The program's three fonts as it builds them at start-up.
		g_engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
		g_engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
		g_engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
		g_tickStamp = 1000;
		m_savedAutomapFolder = g_automapFolder;
		// The switch comes before the game is entered, so explored map areas go into the test's
		// folder and not into the player's own.
		g_automapFolder = m_folder.path();
		g_engine.enterGame();
	}
	void TearDown() override
	{
		// Without a surface the game was never entered, so there is none to leave.
		if(!m_surface)
			return;
		// The items go first, while the thing types they were made from are still loaded.
		for(std::size_t slot = 0; slot < 13; ++slot)
			g_game.onInventoryItem(slot, nullptr);
		g_game.onCloseContainer(0);
		g_game.setConditionIcons(0);
		g_game.clearStatChanges();
		g_game.clearSkillChanges();
		// The windows' open flags outlive the game: later tests of the program open them afresh.
		if(isBattleListOpen())
			toggleBattleList();
		// The toggle would open a closed window, so it is called only for an open one.
		if(isSkillsWindowOpen())
			toggleSkillsWindow();
		g_game.setHealth(0, 0);
		g_game.setMana(0, 0);
		g_engine.leaveGame();
		PlayerFileWrites::writeAll();
		g_engine.shutdown();
		g_map.reset();
		g_automap.clear();
		// Clearing the automap can leave area files to be written. They are written now, while
		// g_automapFolder still names the test's folder.
		PlayerFileWrites::writeAll();
		g_automapFolder = m_savedAutomapFolder;
		g_pictureFile = m_savedPictureFile;
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		g_tickStamp = 0;
		// The X11 video the test started ends with it, so the next test's dummy video starts afresh.
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}

	// Two frames (the second draws what the first queued), read back, and kept when asked for.
	Pixels capture(std::int32_t& width, std::int32_t& height, bool& bgra)
	{
		g_engine.renderFrame();
		g_engine.renderFrame();
		// The caller of readScreenPixels owns the buffer, and Pixels releases it with SDL_free.
		Pixels screen(m_surface->readScreenPixels(width, height, bgra), SDL_free);
		const char* path = std::getenv("QUELLMARK_PANEL_SCREENSHOT");
		if(screen && path)
		{
			// The variable's value is the start of a path, not a folder: "/tmp/panel" gives
			// "/tmp/panel-" followed by the test's name and ".bmp".
			std::string file = std::string(path) + "-" +
				::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
			// SDL doesn't copy the pixels here, so the picture borrows the buffer held by screen.
			// Freeing the picture leaves that buffer alone, and it can still be returned.
			SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(screen.get(), width, height, 32, width * 4,
				bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
			EXPECT_NE(picture, nullptr);
			EXPECT_EQ(SDL_SaveBMP(picture, file.c_str()), 0) << SDL_GetError();
			SDL_FreeSurface(picture);
		}
		return screen;
	}

	// Members are destroyed in reverse order, so the folder, declared first, outlasts the assets
	// that were made in it.
	TempFolder m_folder;
	PreferenceFolder m_preferences;
	std::unique_ptr<ConformanceAssets> m_assets;
	// Stays null until the back end has started, which is how TearDown knows whether there is a
	// game to take down.
	Surface* m_surface = nullptr;
	std::string m_savedAutomapFolder;
	std::string m_savedPictureFile;
};
}

// Equipment, bars and an open bag. The equipped shield must show its sprite in its slot.
TEST_F(PanelScreenshot, TheSideBarShowsEquipmentBarsAndAnOpenBag)
{
	g_game.setHealth(150, 200);
	g_game.setMana(80, 100);
	g_game.setCapacity(1234.5, 4000);
	g_game.setConditionIcons(0x1 | 0x80);
	// The bars and labels are brought up to date with the numbers set above before the frame is
	// drawn.
	updateStatusBars();
	refreshStatLabels();
	g_game.onInventoryItem(2, demoItem(DemoIds::BAG));
	g_game.onInventoryItem(5, demoItem(DemoIds::SHIELD));
	g_game.onInventoryItem(9, demoItem(DemoIds::ARROWS, 42));
	std::vector<std::unique_ptr<ItemUI>> items;
	items.push_back(demoItem(DemoIds::GOLD_COIN, 57));
	items.push_back(demoItem(DemoIds::FLASK, 2));
	items.push_back(demoItem(DemoIds::CHEST));
	items.push_back(demoItem(DemoIds::TORCH));
	items.push_back(demoItem(DemoIds::PAINTING));
	// Five items in a bag of eight leave three empty slots in the picture.
	g_game.onOpenContainer(0, demoItem(DemoIds::BAG), "bag", 8, false, false, true, false, 5, 0, std::move(items));

	std::int32_t width = 0, height = 0;
	bool bgra = false;
	Pixels screen = capture(width, height, bgra);
	ASSERT_TRUE(screen);
	GUI_PanelWindow* inventory = g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY);
	ASSERT_NE(inventory, nullptr);
	ASSERT_NE(g_engine.findPanelWindow(PANEL_WINDOW_FIRST_CONTAINER), nullptr);
	const Rect& rect = inventory->getRect();
	std::uint32_t shield = g_thingTypes.getThingType(0, DemoIds::SHIELD)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0);
	// The shield's sprite is compared pixel by pixel at 9, 56 from the panel's corner, so a
	// missing or shifted shield fails even if the rest of the frame is right.
	EXPECT_EQ(countSpriteMismatches(shield, screen.get(), bgra, width, rect.x + 9, rect.y + 56), 0);
}

// Two creatures near the player in the battle list, explored squares on the minimap with a mark,
// and the skills and statistics windows with the values the server sent.
TEST_F(PanelScreenshot, TheListsTheMinimapAndTheSkillsShowTheGame)
{
	const Position here(100, 100, 7);
	g_map.shiftTiles(8);
	g_map.setCenterPosition(here);
	// Covers 18 by 14 squares around the player, from 8 left and 6 above to 9 right and 7 below.
	// The row at y 100 is sand, which sets it apart from the grass.
	for(std::uint16_t x = 92; x <= 109; ++x)
		for(std::uint16_t y = 94; y <= 107; ++y)
		{
			const Position square(x, y, 7);
			Tile* tile = g_map.getOrCreateTile(square);
			tile->addThing(createItem(square, y == 100 ? DemoIds::SAND : DemoIds::GRASS, 1, -1), false, false);
			// The square is recorded after its ground is in place, since the automap takes it from
			// the tile.
			g_map.recordInAutomap(square, tile);
		}
	g_automap.setPlayerPosition(here);
	g_automap.setMark(104, 98, 7, 3, "Depot", false);
	const struct
	{
		std::uint32_t id;
		const char* name;
		Position position;
		std::uint8_t health;
	} creatures[] = {{1, "Hero", here, 100}, {2, "Rat", {102, 99, 7}, 70}, {3, "Wolf", {98, 102, 7}, 30}};
	for(const auto& shown : creatures)
	{
		auto* creature = new Creature();
		creature->setId(shown.id);
		creature->setName(shown.name);
		creature->setHealthPercent(shown.health);
		creature->setOutfit(DemoIds::OUTFIT_CITIZEN, 0, 10, 20, 30, 40, 0, 0);
		// The creature goes into the map under its id, for lookups such as the attack target, and
		// onto a tile, which gives it a place in view.
		g_map.addCreature(shown.id, creature);
		g_map.getOrCreateTile(shown.position)->addThing(creature, false, false);
	}
	Creature* player = g_map.getCreatureById(1);
	player->setIsLocalPlayer(true);
	g_map.setLocalPlayer(player);
	g_map.markFloorsDirty();
	g_game.setAttackTargetId(2);
	g_game.setLevel(8, 60);
	g_game.setExperience(6000);
	g_game.setHealth(150, 200);
	g_game.setMana(80, 100);
	g_game.setMagicLevel(3, 2, 40);
	g_game.setSkill(2, 25, 25, 70);
	g_game.setSkill(5, 20, 22, 10);
	// World time counts minutes, so 12 * 60 = 720 is noon.
	g_game.setWorldTime(12 * 60);
	// Closing the inventory makes room in the side panel for the windows opened next.
	g_engine.closePanelWindow(g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY));
	toggleBattleList();
	toggleSkillsWindow();
	openStatisticsWindow();

	std::int32_t width = 0, height = 0;
	bool bgra = false;
	Pixels screen = capture(width, height, bgra);
	ASSERT_TRUE(screen);
	EXPECT_TRUE(isBattleListOpen());
	EXPECT_TRUE(isSkillsWindowOpen());
	// Both creatures in view have rows; the player has none.
	std::vector<std::string> listed;
	// The names are compared in row order, so swapped rows fail as well as a missing one.
	for(const Creature* creature : getBattleRows(false))
		listed.push_back(creature->getName());
	EXPECT_EQ(listed, (std::vector<std::string>{"Rat", "Wolf"}));
	// TearDown doesn't clear the attack target itself, so the test lets go of creature 2 here.
	g_game.setAttackTargetId(0);
}
