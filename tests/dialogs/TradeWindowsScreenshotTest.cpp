/*
 * Draws the trade and spell windows in a real X11 window and compares item pictures on the screen
 * with their sprites. It first writes demo assets to a temporary folder and loads them into the
 * global catalogs, then enters the game, fills the windows and renders two frames. The pixels read
 * back are checked at places computed from the windows' own rectangles. The engine, catalogs and
 * clock are global, so the end of the test puts them back.
 */
#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/ScreenLayout.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_Content.h"
#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/SpriteOnScreen.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/dialogs/NpcTrade.h"
#include "ui/dialogs/PlayerTrade.h"
#include "ui/dialogs/SpellList.h"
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

// Wraps the raw pointer from createFromId at once, so the item has an owner from the start.
std::unique_ptr<ItemUI> demoItem(std::uint16_t id, std::uint16_t count = 1)
{
	return std::unique_ptr<ItemUI>(ItemUI::createFromId(id, count, -1));
}

NPCTradeItems offer(const char* name, std::uint16_t id, std::uint32_t buy, std::uint32_t sell, std::uint32_t weight)
{
	NPCTradeItems item;
	item.m_name = name;
	item.m_itemId = id;
	item.m_buyPrice = buy;
	item.m_sellPrice = sell;
	item.m_weight = weight;
	return item;
}

// Gives the sprite for the item with all its pattern arguments at zero. The thing types must be
// loaded, as the lookup's result is used without a check.
std::uint32_t spriteOf(std::uint16_t itemId)
{
	return g_thingTypes.getThingType(THING_CATEGORY_ITEM, itemId)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0);
}
}

// The NPC trade, player trade and spell list windows drawn by the software back end with the
// demo assets: the offers' pictures must show in their slots. With QUELLMARK_DIALOG_SCREENSHOT
// set, the frame is also written there as a bitmap for a person to look at.
TEST(TradeWindowsScreenshot, TheTradeWindowsShowTheirItems)
{
	// The x11 driver requested below cannot start without a display, so the test is skipped rather
	// than failed.
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	// SDL reads this hint when the video subsystem starts, so it has to be set before
	// SDL_InitSubSystem.
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	setSdlHints();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	TempFolder folder;
	PreferenceFolder preferences;
	ConformanceAssets assets(folder.path());
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	ASSERT_TRUE(openPictureFile());
	// The client version matches the 772 for which the assets were written.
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
	g_engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
	g_engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
	g_engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
	// A fixed time stamp instead of a running clock; the end of the test sets it back to 0.
	g_tickStamp = 1000;
	// A sidebar of their own on each side, beside the fixed one.
	g_engine.setLastLeftSidebarId(FIRST_LEFT_SIDEBAR_ID);
	g_engine.setLastRightSidebarId(FIRST_EXTRA_RIGHT_SIDEBAR_ID);
	g_engine.setReopenWindows({});
	g_engine.enterGame();
	g_game.setCapacity(800.0, 1000.0);

	setNpcTradeGoods(1500, {});
	openNpcTrade("Tomas", 0,
		{offer("Broad Shield", DemoIds::SHIELD, 90, 30, 580), offer("arrows", DemoIds::ARROWS, 3, 1, 70),
			offer("flask", DemoIds::FLASK, 12, 4, 120), offer("torch", DemoIds::TORCH, 2, 0, 50)});
	selectNpcTradeOffer(1);
	GUI_PanelWindow* npcTrade = g_engine.findPanelWindow(11);
	ASSERT_NE(npcTrade, nullptr);
	// The scroll bar sits one level down, inside content 1007. The casts are unchecked, so both
	// ids must keep naming elements of these classes.
	static_cast<GUI_HScrollBar*>(static_cast<GUI_Content*>(npcTrade->findChild(1007))->findChild(1020))->setValue(11);
	// The items are pushed one by one because a braced list would have to copy them, and a
	// unique_ptr cannot be copied.
	std::vector<std::unique_ptr<ItemUI>> own;
	own.push_back(demoItem(DemoIds::GOLD_COIN, 57));
	own.push_back(demoItem(DemoIds::BAG));
	showTradeOffer(false, "Ann", std::move(own));
	std::vector<std::unique_ptr<ItemUI>> counter;
	counter.push_back(demoItem(DemoIds::SHIELD));
	counter.push_back(demoItem(DemoIds::FLASK, 2));
	counter.push_back(demoItem(DemoIds::PAINTING));
	showTradeOffer(true, "Tomas", std::move(counter));
	EXPECT_TRUE(openSpellList());
	// The second frame draws what the first one queued.
	g_engine.renderFrame();
	drainEvents();
	g_engine.renderFrame();

	std::int32_t width = 0, height = 0;
	bool bgra = false;
	// The pixel buffer is released with SDL_free, also when a later assertion leaves the test
	// early.
	Pixels screen(surface->readScreenPixels(width, height, bgra), SDL_free);
	ASSERT_TRUE(screen);
	GUI_PanelWindow* playerTrade = g_engine.findPanelWindow(9);
	ASSERT_NE(playerTrade, nullptr);
	ASSERT_NE(g_engine.findPanelWindow(12), nullptr);
	// The first row belongs to the first offer, the shield. Its rectangle is used directly as a
	// screen position, with the picture 4 pixels right and 2 down from the corner.
	const Rect& row = static_cast<GUI_Container*>(npcTrade->findChild(1008))->getChildren().front()->getRect();
	EXPECT_EQ(countSpriteMismatches(spriteOf(DemoIds::SHIELD), screen.get(), bgra, width, row.x + 4, row.y + 2), 0);
	const Rect& list = playerTrade->findChild(1007)->getRect();
	// The shield is only in the counter offer, whose first item it is. A match at x + 82 therefore
	// also shows that the two offers are not swapped.
	EXPECT_EQ(countSpriteMismatches(spriteOf(DemoIds::SHIELD), screen.get(), bgra, width, list.x + 82, list.y + 4), 0);

	// SDL names these formats by the bits of a 32-bit value from the top, so on a little-endian
	// machine the byte order blue, green, red is its RGB888.
	if(const char* path = std::getenv("QUELLMARK_DIALOG_SCREENSHOT"))
	{
		// The screen's fourth byte is no alpha: the bitmap leaves it out.
		SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(screen.get(), width, height, 32, width * 4,
			bgra ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_BGR888);
		ASSERT_NE(picture, nullptr);
		EXPECT_EQ(SDL_SaveBMP(picture, path), 0) << SDL_GetError();
		// The surface only borrowed the pixels, so this leaves the buffer to its owner, which must
		// outlive the surface.
		SDL_FreeSurface(picture);
	}
	// The game is left and the engine shut down while the sprites and thing types are still
	// loaded; the catalogs are emptied after that.
	g_engine.leaveGame();
	drainEvents();
	setNpcTradeGoods(0, {});
	g_engine.setLastLeftSidebarId(NO_LEFT_SIDEBAR_ID);
	g_engine.setLastRightSidebarId(FIXED_RIGHT_SIDEBAR_ID);
	g_engine.shutdown();
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	g_tickStamp = 0;
}
