#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "gui/GUI_PanelWindow.h"
#include "support/ConformanceFrame.h"
#include "support/LoadedLibraries.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/panels/InventoryPanel.h"
#include "ui/panels/SidebarWindows.h"
#include "ui/panels/StatusBars.h"
#include "world/ClassicThingTypeFile.h"
#include "world/ItemUI.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace
{
using Pixels = std::unique_ptr<std::uint8_t, decltype(&SDL_free)>;

std::unique_ptr<ItemUI> demoItem(std::uint16_t id, std::uint16_t count = 1)
{
	return std::unique_ptr<ItemUI>(ItemUI::createFromId(id, count, -1));
}

// Opaque pixels of the sprite that differ on the screen at (x, y).
std::int32_t countMismatches(std::uint32_t spriteId, const std::uint8_t* screen, bool bgra, std::int32_t screenWidth,
	std::int32_t x, std::int32_t y)
{
	Pixels expected(Engine::loadSprite(spriteId, false), SDL_free);
	if(!expected)
		return -1;
	std::int32_t mismatches = 0;
	for(std::int32_t row = 0; row < 32; ++row)
		for(std::int32_t column = 0; column < 32; ++column)
		{
			const std::uint8_t* want = expected.get() + (row * 32 + column) * 4;
			if(want[3] == 0)
				continue;
			const std::uint8_t* got = screen + (std::size_t(y + row) * std::size_t(screenWidth) + std::size_t(x + column)) * 4;
			if(std::abs(got[bgra ? 2 : 0] - want[0]) > 2 || std::abs(got[1] - want[1]) > 2 ||
				std::abs(got[bgra ? 0 : 2] - want[2]) > 2)
				++mismatches;
		}
	return mismatches;
}
}

// The side bar of a game in the software back end with the demo assets: equipment, bars and an
// open bag. The equipped shield must show its sprite in its slot. With QUELLMARK_PANEL_SCREENSHOT
// set, the frame is also written there as a bitmap for a person to look at.
TEST(PanelScreenshot, TheSideBarShowsEquipmentBarsAndAnOpenBag)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	TempFolder folder;
	PreferenceFolder preferences;
	ConformanceAssets assets(folder.path());
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	// The demo pictures replace the conformance ones under the same name.
	ASSERT_TRUE(openPictureFile());
	g_clientVersion = 772;
	g_game.setupFeatures(772, 772);
	ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(folder.file("Data.bin")));
	ASSERT_TRUE(loadThingTypes(g_thingTypes, folder.file("Data3.bin")));
	g_running = true;
	Surface* surface = openConformanceSurface(RENDERER_SOFTWARE);
	if(!surface)
	{
		g_thingTypes.unload();
		GTEST_SKIP() << "the software back end does not start here";
	}
	keepLoadedLibraries();
	// The program's three fonts as it builds them at start-up.
	g_engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
	g_engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
	g_engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
	g_tickStamp = 1000;

	g_engine.enterGame();
	g_game.setHealth(150, 200);
	g_game.setMana(80, 100);
	g_game.setCapacity(1234.5, 4000);
	g_game.setConditionIcons(0x1 | 0x80);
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
	g_game.onOpenContainer(0, demoItem(DemoIds::BAG), "bag", 8, false, false, true, false, 5, 0, std::move(items));
	// The second frame draws what the first one queued.
	g_engine.renderFrame();
	g_engine.renderFrame();

	std::int32_t width = 0, height = 0;
	bool bgra = false;
	Pixels screen(surface->readScreenPixels(width, height, bgra), SDL_free);
	ASSERT_TRUE(screen);
	GUI_PanelWindow* inventory = g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY);
	ASSERT_NE(inventory, nullptr);
	ASSERT_NE(g_engine.findPanelWindow(PANEL_WINDOW_FIRST_CONTAINER), nullptr);
	const Rect& rect = inventory->getRect();
	std::uint32_t shield = g_thingTypes.getThingType(0, DemoIds::SHIELD)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0);
	EXPECT_EQ(countMismatches(shield, screen.get(), bgra, width, rect.x + 9, rect.y + 56), 0);

	if(const char* path = std::getenv("QUELLMARK_PANEL_SCREENSHOT"))
	{
		SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(screen.get(), width, height, 32, width * 4,
			bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
		ASSERT_NE(picture, nullptr);
		EXPECT_EQ(SDL_SaveBMP(picture, path), 0) << SDL_GetError();
		SDL_FreeSurface(picture);
	}
	for(std::size_t slot = 0; slot < 13; ++slot)
		g_game.onInventoryItem(slot, nullptr);
	g_game.onCloseContainer(0);
	g_game.setConditionIcons(0);
	g_game.clearStatChanges();
	g_engine.leaveGame();
	g_engine.shutdown();
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	g_tickStamp = 0;
}
