/*
 * Draws the minimap once per back end and checks single pixels of the result. Demo assets are
 * written to a temporary folder and loaded through the program's globals, a small patch of map is
 * recorded in the automap, and one frame is drawn and read back. Probes then compare chosen pixels
 * with the colours expected there. The globals are shared with the other tests of the program, so
 * the picture file, folder and catalogues are put back or unloaded at the end.
 */
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/ColorHelpers.h"
#include "foundation/CpuDispatch.h"
#include "foundation/PlayerFileWrites.h"
#include "game/Game.h"
#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "world/Automap.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// Both the map's centre and the player's square, so the probe positions below are all worked out
// from it.
const Position CENTRE(100, 100, 7);

// The demo squares the map window holds are explored into the automap as the server would
// describe them: grass with a sand road and a tree.
void exploreDemoSquares()
{
	g_map.shiftTiles(8);
	g_map.setCenterPosition(CENTRE);
	for(std::uint16_t x = 92; x <= 109; ++x)
		for(std::uint16_t y = 94; y <= 107; ++y)
		{
			// The road is the row y = 100, through the player's square; the tree stands on grass
			// at (95, 97), away from the road.
			Position position(x, y, 7);
			Tile* tile = g_map.getOrCreateTile(position);
			tile->addThing(createItem(position, y == 100 ? DemoIds::SAND : DemoIds::GRASS, 1, -1), false, false);
			if(x == 95 && y == 97)
				tile->addThing(createItem(position, DemoIds::TREE, 1, -1), false, false);
			// Recorded only after the square's things are on it: the probe at (95, 97) expects the
			// tree's colour, not that of the grass beneath.
			g_map.recordInAutomap(position, tile);
		}
	g_automap.setPlayerPosition(CENTRE);
	g_automap.setMark(95, 103, 7, 4, "Pond", false);
}

struct Probe
{
	// The name shown when the probe fails, then its pixel in the window, not a map square.
	const char* what;
	std::int32_t x, y;
	std::uint8_t red, green, blue;
};

class MinimapDraw : public ::testing::TestWithParam<std::uint8_t>
{
};
}

// The minimap of the explored demo squares, drawn by each back end into its window (the Direct3D
// ones on the processor layer, Vulkan on the software device), shows the squares' colours, the
// player's cross and the mark's icon where they belong.
TEST_P(MinimapDraw, ShowsExploredSquaresTheCrossAndMarks)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	setSdlHints();
	bool started = false;
	// Starting video may fail at first, so it is tried up to ten times with 50 ms between, about
	// half a second in all.
	for(std::int32_t attempt = 0; attempt < 10 && !started; ++attempt)
	{
		started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
		if(!started)
			SDL_Delay(50);
	}
	ASSERT_TRUE(started) << SDL_GetError();
	initCpuDispatch();
	TempFolder folder;
	PreferenceFolder preferences;
	std::string error;
	// The same 772 goes to the assets, g_clientVersion and setupFeatures, so the files are read as
	// what they were written for.
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	const std::string savedPictures = g_pictureFile, savedAutomapFolder = g_automapFolder;
	g_pictureFile = folder.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	g_automapFolder = folder.path();
	g_clientVersion = 772;
	g_game.setupFeatures(772, 772);
	ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(folder.file("Data.bin")));
	ASSERT_TRUE(loadThingTypes(g_thingTypes, folder.file("Data3.bin")));
	g_running = true;

	// Null when the back end cannot start. The skip waits until the end of the test, since
	// GTEST_SKIP returns at once and would leave the globals changed.
	Surface* surface = openConformanceSurface(GetParam());
	if(surface)
	{
		SCOPED_TRACE(surface->getEngineName());
		exploreDemoSquares();
		// At 4 pixels a square, 176 pixels show 44 squares, 22 of them before the player's: the
		// first column and row are 100 - 22 = 78.
		g_automap.setZoom(4);
		surface->beginFrame();
		// A grey unlike the expected map colours, so the probes just outside the minimap show
		// whether it drew past its rectangle.
		surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 40, 40, 40, 255);
		g_automap.draw(500, 100, 176, 176);
		surface->endFrame();
		std::int32_t width = 0, height = 0;
		bool bgra = false;
		std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(surface->readScreenPixels(width, height, bgra),
			SDL_free);
		ASSERT_TRUE(pixels);

		// Square (x, y) covers the 4 x 4 pixels from 500 + (x - 78) * 4, 100 + (y - 78) * 4.
		auto squareColor = [](std::uint8_t index, std::int32_t x, std::int32_t y, const char* what) {
			// One pixel in from the square's corner. Grass at (93, 95) is probed at 500 + 15 * 4 +
			// 1 = 561, 100 + 17 * 4 + 1 = 169.
			Probe probe{what, 500 + (x - 78) * 4 + 1, 100 + (y - 78) * 4 + 1, 0, 0, 0};
			colorIndexToRgb(index, probe.red, probe.green, probe.blue);
			return probe;
		};
		// The cross is centred in the player's square, at (590, 190), and probed 3 pixels above
		// and left of that. The mark at (95, 103) lies 17 columns and 25 rows in. The minimap's
		// rows end at 275, so 276 is the first below it.
		const Probe probes[] = {
			squareColor(24, 93, 95, "grass"),
			squareColor(180, 106, 100, "sand road"),
			squareColor(18, 95, 97, "tree"),
			squareColor(0, 80, 80, "unexplored"),
			{"cross, upright bar", 500 + 2 + 22 * 4, 100 + 2 + 22 * 4 - 3, 255, 255, 255},
			{"cross, crossbar", 500 + 2 + 22 * 4 - 3, 100 + 2 + 22 * 4, 255, 255, 255},
			{"mark icon", 500 + 2 + 17 * 4, 100 + 2 + 25 * 4, 226, 180, 52},
			{"left of the minimap", 499, 150, 40, 40, 40},
			{"below the minimap", 550, 276, 40, 40, 40},
		};
		for(const Probe& probe : probes)
		{
			SCOPED_TRACE(probe.what);
			const std::uint8_t* pixel = pixels.get() + (std::size_t(probe.y) * std::size_t(width) + std::size_t(probe.x)) * 4;
			EXPECT_EQ(pixel[bgra ? 2 : 0], probe.red);
			EXPECT_EQ(pixel[1], probe.green);
			EXPECT_EQ(pixel[bgra ? 0 : 2], probe.blue);
		}
		g_map.shiftTiles(8);
		g_map.setCenterPosition(Position());
		g_engine.shutdown();
	}
	// Done while g_automapFolder still names the temporary folder; the saved path comes back only
	// afterwards.
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automapFolder = savedAutomapFolder;
	g_pictureFile = savedPictures;
	openPictureFile();
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	if(!surface)
		GTEST_SKIP() << "the back end does not start here";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, MinimapDraw,
	::testing::Values(std::uint8_t(RENDERER_SOFTWARE), std::uint8_t(RENDERER_OPENGL_LEGACY),
		std::uint8_t(RENDERER_OPENGL_CORE), std::uint8_t(RENDERER_DIRECT3D9), std::uint8_t(RENDERER_DIRECT3D11),
		std::uint8_t(RENDERER_VULKAN)));
