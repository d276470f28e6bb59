#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/dialogs/GUI_Outfit_View.h"
#include "ui/dialogs/OutfitDialog.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
using Pixels = std::unique_ptr<std::uint8_t, decltype(&SDL_free)>;

// How many opaque pixels of the 32 x 32 sprite do not show on the screen at (x, y).
std::int32_t countMismatches(const std::uint8_t* expected, const std::uint8_t* screen, bool bgra,
	std::int32_t screenWidth, std::int32_t x, std::int32_t y)
{
	std::int32_t mismatches = 0;
	for(std::int32_t row = 0; row < 32; ++row)
		for(std::int32_t column = 0; column < 32; ++column)
		{
			const std::uint8_t* want = expected + (row * 32 + column) * 4;
			if(want[3] == 0)
				continue;
			const std::uint8_t* got =
				screen + (std::size_t(y + row) * std::size_t(screenWidth) + std::size_t(x + column)) * 4;
			const std::uint8_t red = got[bgra ? 2 : 0], green = got[1], blue = got[bgra ? 0 : 2];
			if(std::abs(red - want[0]) > 2 || std::abs(green - want[1]) > 2 || std::abs(blue - want[2]) > 2)
				++mismatches;
		}
	return mismatches;
}
}

// The preview drawn by the software back end into a real window, scaled 1:1 so the game view's
// pixels can be compared with the demo outfit's own sprites.
TEST(OutfitPreviewDraw, WalkingDirectionsAndMountShowTheRightSprites)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	setSdlHints();
	bool started = false;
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
	ConformanceAssets assets(folder.path());
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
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
	// Nearest-pixel copying, so the 1:1 copy of the game view keeps the sprites' own pixels.
	const std::uint8_t savedAntialiasing = g_engine.getAntialiasing();
	g_engine.setAntialiasing(0);
	// The mount stands 8 pixels right and down of its square; the rider moves with it.
	g_thingTypes.m_types[THING_CATEGORY_OUTFIT][DemoIds::OUTFIT_MOUNT].m_displacementX = 8;
	g_thingTypes.m_types[THING_CATEGORY_OUTFIT][DemoIds::OUTFIT_MOUNT].m_displacementY = 8;
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	const ThingType* mount = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_MOUNT);
	ASSERT_NE(citizen, nullptr);
	ASSERT_NE(mount, nullptr);
	outfitDialogLookType = DemoIds::OUTFIT_CITIZEN;
	outfitDialogColors[0] = 114;
	outfitDialogColors[1] = 94;
	outfitDialogColors[2] = 79;
	outfitDialogColors[3] = 3;
	outfitDialogAddons = 0;
	const std::uint32_t colors = 114u | 94u << 8 | 79u << 16 | 3u << 24;
	std::int32_t width = 0, height = 0;
	bool bgra = false;
	auto renderPreview = [&](GUI_Outfit_View& view) {
		surface->beginFrame();
		surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		view.render();
		surface->endFrame();
		return Pixels(surface->readScreenPixels(width, height, bgra), SDL_free);
	};

	// The widget shows the game view's (16, 0) at (200, 200); an undisplaced figure stands at (64, 32).
	const struct
	{
		const char* m_what;
		std::uint16_t m_mount;
		std::int32_t m_clockwiseTurns;
		std::int32_t m_walkedMs;  // -1: standing
		std::uint8_t m_direction;
		std::uint8_t m_phase;
		std::uint8_t m_patternZ;
		std::int32_t m_x;
		std::int32_t m_y;
		// With frame groups on, a look that has only its idle group walks in that group.
		bool m_frameGroups = false;
	} cases[] = {
		{"standing south", 0, 0, -1, 2, 0, 0, 248, 232},
		{"walking east", 0, 3, 0, 1, 1, 0, 248, 232},
		{"walking east 8 pixels on", 0, 3, 125, 1, 2, 0, 248, 232},
		{"walking north 16 pixels on", 0, 2, 250, 0, 1, 0, 248, 232},
		{"riding west", DemoIds::OUTFIT_MOUNT, 1, -1, 3, 0, 1, 240, 224},
		{"walking east without a walking group", 0, 3, 0, 1, 1, 0, 248, 232, true},
		// The mount has no walking group either: it walks in its idle group too.
		{"riding east, the mount without a walking group", DemoIds::OUTFIT_MOUNT, 3, 0, 1, 1, 1, 240, 224, true},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.m_what);
		if(entry.m_frameGroups)
			g_game.enableFeature(FeatureFrameGroups);
		else
			g_game.disableFeature(FeatureFrameGroups);
		outfitDialogMount = entry.m_mount;
		GUI_Outfit_View view(Rect(200, 200, 128, 72), 1018);
		for(std::int32_t turn = 0; turn < entry.m_clockwiseTurns; ++turn)
			view.turnClockwise();
		g_tickStamp = 1000;
		if(entry.m_walkedMs >= 0)
		{
			view.startMovement();
			g_tickStamp += std::uint32_t(entry.m_walkedMs);
		}
		Pixels screen = renderPreview(view);
		ASSERT_TRUE(screen);
		// The demo ground covers the preview: the strip above the figure shows no black of the
		// cleared screen.
		std::int32_t black = 0;
		for(std::int32_t y = 200; y < 216; ++y)
			for(std::int32_t x = 200; x < 328; ++x)
			{
				const std::uint8_t* got = screen.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
				black += got[0] == 0 && got[1] == 0 && got[2] == 0;
			}
		EXPECT_EQ(black, 0);
		const std::uint8_t z = std::min<std::uint8_t>(entry.m_patternZ, citizen->m_frameGroups[0].m_patternZ - 1);
		const SpritePixels figure =
			readColoredSpritePixels(citizen->getSpriteId(0, 0, 0, 0, entry.m_direction, 0, z, entry.m_phase),
				citizen->getSpriteId(0, 0, 0, 1, entry.m_direction, 0, z, entry.m_phase), colors, false);
		ASSERT_TRUE(figure);
		EXPECT_EQ(countMismatches(figure->data(), screen.get(), bgra, width, entry.m_x, entry.m_y), 0);
		if(entry.m_mount)
		{
			// The mount shows where the rider leaves it uncovered, in the rider's phase: both walk
			// alike.
			const SpritePixels horse =
				readSpritePixels(mount->getSpriteId(0, 0, 0, 0, entry.m_direction, 0, 0, entry.m_phase), false);
			ASSERT_TRUE(horse);
			std::int32_t uncovered = 0, shown = 0;
			for(std::int32_t pixel = 0; pixel < 32 * 32; ++pixel)
			{
				if((*horse)[pixel * 4 + 3] == 0 || (*figure)[pixel * 4 + 3] != 0)
					continue;
				++uncovered;
				const std::uint8_t* got = screen.get() +
				                          (std::size_t(entry.m_y + pixel / 32) * std::size_t(width) +
										   std::size_t(entry.m_x + pixel % 32)) * 4;
				const std::uint8_t* want = horse->data() + pixel * 4;
				shown += std::abs(got[bgra ? 2 : 0] - want[0]) <= 2 && std::abs(got[1] - want[1]) <= 2 &&
				         std::abs(got[bgra ? 0 : 2] - want[2]) <= 2;
			}
			EXPECT_GT(uncovered, 0);
			EXPECT_EQ(shown, uncovered);
		}
		if(const char* folderName = std::getenv("QUELLMARK_OUTFIT_PREVIEW_IMAGES"))
		{
			SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(screen.get(), width, height, 32, width * 4,
				bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
			SDL_SaveBMP(picture, (std::string(folderName) + "/" + entry.m_what + ".bmp").c_str());
			SDL_FreeSurface(picture);
		}
	}
	g_game.setupFeatures(772, 772);

	// An outfit of one layer draws its addons plainly over the figure, as the map does.
	{
		SCOPED_TRACE("one-layer outfit with its first addon");
		g_thingTypes.m_types[THING_CATEGORY_OUTFIT][DemoIds::OUTFIT_CITIZEN].m_frameGroups[0].m_layers = 1;
		outfitDialogMount = 0;
		outfitDialogAddons = 1;
		GUI_Outfit_View view(Rect(200, 200, 128, 72), 1018);
		g_tickStamp = 1000;
		Pixels screen = renderPreview(view);
		ASSERT_TRUE(screen);
		const SpritePixels addon = readSpritePixels(citizen->getSpriteId(0, 0, 0, 0, 2, 1, 0, 0), false);
		ASSERT_TRUE(addon);
		EXPECT_EQ(countMismatches(addon->data(), screen.get(), bgra, width, 248, 232), 0);
		outfitDialogAddons = 0;
	}
	g_engine.setAntialiasing(savedAntialiasing);
	g_engine.shutdown();
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	g_tickStamp = 0;
}
