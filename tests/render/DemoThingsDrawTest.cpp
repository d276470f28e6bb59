#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "support/ConformanceFrame.h"
#include "support/LoadedLibraries.h"
#include "support/PreferenceFolder.h"
#include "support/SpritePixels.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Effect.h"
#include "world/Item.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pixels = std::unique_ptr<std::uint8_t, decltype(&SDL_free)>;

// Every opaque pixel of the expected sprite (red, green, blue, alpha) must show on the screen at
// (x, y) within the tolerance; returns how many did not.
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
			const std::uint8_t* got = screen + (std::size_t(y + row) * std::size_t(screenWidth) + std::size_t(x + column)) * 4;
			std::uint8_t red = got[bgra ? 2 : 0], green = got[1], blue = got[bgra ? 0 : 2];
			if(std::abs(red - want[0]) > 2 || std::abs(green - want[1]) > 2 || std::abs(blue - want[2]) > 2)
				++mismatches;
		}
	return mismatches;
}

// The demo set of the default version drawn by each back end into its window.
class DemoThingsDraw : public ::testing::TestWithParam<std::uint8_t>
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		// Right after another test's window has gone, the virtual X server now and then refuses a
		// connection for a moment.
		bool started = false;
		for(std::int32_t attempt = 0; attempt < 10 && !started; ++attempt)
		{
			started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
			if(!started)
				SDL_Delay(50);
		}
		ASSERT_TRUE(started) << SDL_GetError();
		initCpuDispatch();
		m_assets = std::make_unique<ConformanceAssets>(m_folder.path());
		std::string error;
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, m_folder.file("Data3.bin")));
		m_loaded = true;
		g_running = true;

		m_surface = openConformanceSurface(GetParam());
		if(!m_surface)
			GTEST_SKIP() << "the back end does not start here";
		keepLoadedLibraries();
		g_tickStamp = 1000;
	}

	void TearDown() override
	{
		if(m_surface)
			g_engine.shutdown();
		if(m_loaded)
		{
			g_spriteCatalog.unload();
			g_thingTypes.unload();
		}
		g_tickStamp = 0;
	}

	// The screen of the frame just ended.
	Pixels readScreen(bool& bgra, std::int32_t& width)
	{
		std::int32_t height = 0;
		return Pixels(m_surface->readScreenPixels(width, height, bgra), SDL_free);
	}

	TempFolder m_folder;
	PreferenceFolder m_preferences;
	std::unique_ptr<ConformanceAssets> m_assets;
	Surface* m_surface = nullptr;
	bool m_loaded = false;
};
}

// A map item, a magic effect and a coloured outfit show their sprites' own pixels.
TEST_P(DemoThingsDraw, ItemsEffectsAndOutfitsShowTheirSprites)
{
	std::unique_ptr<Item> chest(createItem(Position(100, 100, 7), DemoIds::CHEST, 1, -1));
	std::unique_ptr<Effect> fire(createEffect(Position(100, 100, 7), 0, DemoIds::EFFECT_FIRE));
	Effect::updateAllPhases();
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	const std::uint32_t colors = 114u | 94u << 8 | 79u << 16 | 3u << 24;
	m_surface->beginFrame();
	m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
	chest->draw(100, 100, true);
	fire->draw(200, 100);
	g_engine.drawOutfitScaled(citizen, 300, 100, 32, 2, 0, 0, 0, colors);
	m_surface->endFrame();
	bool bgra = false;
	std::int32_t width = 0;
	Pixels shownScreen = readScreen(bgra, width);
	ASSERT_TRUE(shownScreen);

	const struct
	{
		const char* what;
		std::uint32_t sprite, mask;
		std::int32_t x;
	} shown[] = {
		{"chest", g_thingTypes.getThingType(0, DemoIds::CHEST)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), 0, 100},
		{"fire", g_thingTypes.getThingType(2, DemoIds::EFFECT_FIRE)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), 0, 200},
		{"citizen", citizen->getSpriteId(0, 0, 0, 0, 2, 0, 0, 0), citizen->getSpriteId(0, 0, 0, 1, 2, 0, 0, 0), 300},
	};
	for(const auto& thing : shown)
	{
		SCOPED_TRACE(thing.what);
		SpritePixels expected = thing.mask ? readColoredSpritePixels(thing.sprite, thing.mask, colors, false)
										   : readSpritePixels(thing.sprite, false);
		ASSERT_TRUE(expected);
		EXPECT_EQ(countMismatches(expected->data(), shownScreen.get(), bgra, width, thing.x, 100), 0);
	}
}

// A server gives a thousand creatures of one outfit colourings of their own in one packet, more than
// a frame makes: a creature drawn after them waits for a later frame for its colouring, showing
// nothing or the outfit uncoloured meanwhile, never another sprite, and once made shows its colours.
TEST_P(DemoThingsDraw, AColouringLeftForALaterFrameIsDrawnInItsColoursOnceMade)
{
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	const std::uint32_t base = citizen->getSpriteId(0, 0, 0, 0, 2, 0, 0, 0);
	const std::uint32_t mask = citizen->getSpriteId(0, 0, 0, 1, 2, 0, 0, 0);
	const std::uint32_t colors = 114u | 94u << 8 | 79u << 16 | 3u << 24;
	const SpritePixels coloured = readColoredSpritePixels(base, mask, colors, false);
	const SpritePixels uncoloured = readSpritePixels(base, false);
	ASSERT_TRUE(coloured && uncoloured);
	// Black where nothing is drawn.
	std::vector<std::uint8_t> nothing(SPRITE_BYTES, 0);
	for(std::size_t alpha = 3; alpha < nothing.size(); alpha += 4)
		nothing[alpha] = 255;
	ASSERT_TRUE(stepMakingClock(*m_surface, 400));
	std::int32_t frames = 0;
	for(bool shown = false; !shown && frames < 20; ++frames)
	{
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(std::uint32_t crowd = 0; crowd < 1000; ++crowd)
			g_engine.drawOutfitScaled(citizen, 100, 100, 32, 2, 0, 0, 0, crowd % 133 | crowd / 133 << 8);
		g_engine.drawOutfitScaled(citizen, 300, 100, 32, 2, 0, 0, 0, colors);
		m_surface->endFrame();
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		ASSERT_TRUE(screen);
		shown = countMismatches(coloured->data(), screen.get(), bgra, width, 300, 100) == 0;
		if(frames == 0)
			EXPECT_FALSE(shown) << "the packet's frame made every colouring";
		if(!shown)
		{
			EXPECT_TRUE(countMismatches(uncoloured->data(), screen.get(), bgra, width, 300, 100) == 0 ||
				countMismatches(nothing.data(), screen.get(), bgra, width, 300, 100) == 0)
				<< "frame " << frames << " shows another sprite";
		}
	}
	EXPECT_LT(frames, 20) << "the colouring was never drawn";
}

// A colouring drawn once, then pushed out of the back end's sprite cache by more colourings than it
// holds, drawn a frame's worth at a time as a server's packets of new outfits would have them: drawn
// again, it is made again and shows its own colours, not those of a sprite that took its place.
TEST_P(DemoThingsDraw, AnEvictedColouringIsMadeAgainInItsOwnColours)
{
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	const std::uint32_t base = citizen->getSpriteId(0, 0, 0, 0, 2, 0, 0, 0);
	const std::uint32_t mask = citizen->getSpriteId(0, 0, 0, 1, 2, 0, 0, 0);
	const std::uint32_t colors = 114u | 94u << 8 | 79u << 16 | 3u << 24;
	const SpritePixels coloured = readColoredSpritePixels(base, mask, colors, false);
	ASSERT_TRUE(coloured);
	ASSERT_TRUE(stepMakingClock(*m_surface, 2000));
	// Frames of 500 new colourings each, 20,000 in all, the first frame the one to look for too;
	// each frame makes them all.
	std::uint32_t next = 0;
	auto drawFrame = [&](bool first) {
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(std::uint32_t end = next + 500; next < end && next < 20000; ++next)
			g_engine.drawOutfitScaled(
				citizen, 100, 100, 32, 2, 0, 0, 0, next % 133 | next / 133 % 133 << 8 | next / 17689 << 16);
		if(first)
			g_engine.drawOutfitScaled(citizen, 300, 100, 32, 2, 0, 0, 0, colors);
		m_surface->endFrame();
	};
	drawFrame(true);
	while(next < 20000)
		drawFrame(false);
	bool shown = false;
	for(std::int32_t frame = 0; frame < 3 && !shown; ++frame)
	{
		drawFrame(true);
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		ASSERT_TRUE(screen);
		shown = countMismatches(coloured->data(), screen.get(), bgra, width, 300, 100) == 0;
	}
	EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DemoThingsDraw,
	::testing::Values(std::uint8_t(RENDERER_SOFTWARE), std::uint8_t(RENDERER_OPENGL_LEGACY),
		std::uint8_t(RENDERER_OPENGL_CORE)));
