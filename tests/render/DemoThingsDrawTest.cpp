#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "render/BatchedSurface.h"
#include "render/HeldTexelWrites.h"
#include "support/ConformanceFrame.h"
#include "support/GameDataWait.h"
#include "support/PreferenceFolder.h"
#include "support/SpritePixels.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "support/VulkanValidation.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "tools/make_assets/SpriteWriter.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Creature.h"
#include "world/Effect.h"
#include "world/GameDataLoading.h"
#include "world/Item.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <iterator>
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

// A 32 x 32 sprite of opaque black: what the screen, cleared to black, shows where nothing is drawn.
std::vector<std::uint8_t> nothingDrawn()
{
	std::vector<std::uint8_t> nothing(SPRITE_BYTES, 0);
	for(std::size_t alpha = 3; alpha < nothing.size(); alpha += 4)
		nothing[alpha] = 255;
	return nothing;
}

// The demo set of the default version drawn by each back end into its window.
class DemoThingsDraw : public ::testing::TestWithParam<std::uint8_t>
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		if(GetParam() == RENDERER_VULKAN)
			m_validation = std::make_unique<VulkanValidation>();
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
		if(!m_validation || !m_surface)
			return;
		EXPECT_TRUE(m_validation->layerLoaded()) << "the validation layer did not watch";
		for(const std::string& message : m_validation->newMessages())
			ADD_FAILURE() << message;
	}

	// The screen of the frame just ended.
	Pixels readScreen(bool& bgra, std::int32_t& width)
	{
		std::int32_t height = 0;
		return Pixels(m_surface->readScreenPixels(width, height, bgra), SDL_free);
	}

	std::unique_ptr<VulkanValidation> m_validation;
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

// The next login's data files, read as a login reads them after the player chose another version (the
// loaded ones let go, the new ones read on their own thread and made the program's in a frame after):
// every sprite drawn since shows its pixels from the new files, a plain one and an outfit in its
// colours alike, never what the back end kept of the old ones, and the GPU back ends keep the texture
// pages of their sprites and texts, made when they started, for the new data.
TEST_P(DemoThingsDraw, TheNextLoginsDataShowsItsOwnSpritesOnThePagesTheBackEndKept)
{
	const std::int32_t columns = CONFORMANCE_WIDTH / 32, rows = CONFORMANCE_HEIGHT / 32 - 1;
	const std::uint32_t sprites = std::min<std::uint32_t>(g_spriteCount, std::uint32_t(columns * rows));
	const std::uint32_t base = 1, mask = 2;
	const std::uint32_t colors = 114u | 94u << 8 | 79u << 16 | 3u << 24;
	// A kept text, in the sheet of the conformance pictures' font, so that the text atlas has a page.
	struct Glyphs
	{
		std::int16_t x[256] = {}, y[256] = {}, width[256] = {}, height[256] = {};
		Glyphs()
		{
			x[0] = 1;
			height[0] = 10;
			width[std::uint8_t('A')] = 6;
			height[std::uint8_t('A')] = 8;
		}
	} const glyphs;
	auto drawFrame = [&] {
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(std::uint32_t sprite = 1; sprite <= sprites; ++sprite)
			m_surface->drawSprite(sprite, std::int32_t(sprite - 1) % columns * 32, std::int32_t(sprite - 1) / columns * 32);
		m_surface->drawColoredSprite(base, mask, 0, rows * 32, colors);
		m_surface->drawKeptText(2, 40, rows * 32, "AAA", 0, 3, 255, 255, 0, glyphs.x, glyphs.y, glyphs.width,
			glyphs.height);
		m_surface->endFrame();
	};
	// The sprites that do not show the catalog's pixels now.
	auto wrongSprites = [&] {
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		std::vector<std::uint32_t> wrong;
		if(!screen)
			return std::vector<std::uint32_t>{0};
		for(std::uint32_t sprite = 1; sprite <= sprites; ++sprite)
		{
			const SpritePixels expected = readSpritePixels(sprite, false);
			if(!expected || countMismatches(expected->data(), screen.get(), bgra, width,
								std::int32_t(sprite - 1) % columns * 32, std::int32_t(sprite - 1) / columns * 32))
				wrong.push_back(sprite);
		}
		const SpritePixels coloured = readColoredSpritePixels(base, mask, colors, false);
		if(!coloured || countMismatches(coloured->data(), screen.get(), bgra, width, 0, rows * 32))
			wrong.push_back(0);
		return wrong;
	};
	ASSERT_GT(sprites, 100u);
	drawFrame();
	ASSERT_EQ(wrongSprites(), std::vector<std::uint32_t>{});
	const BatchedSurface* batched = dynamic_cast<const BatchedSurface*>(m_surface);
	const std::int32_t pagesMade = batched ? batched->cachePagesMade() : 0;

	// The next login's files: the demo set with every sprite of one colour of its own.
	TempFolder next;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(next.path(), 772, error)) << error;
	std::vector<Canvas> solid;
	for(std::uint32_t sprite = 1; sprite <= g_spriteCount; ++sprite)
		solid.push_back(solidSprite(Rgba{std::uint8_t(sprite), std::uint8_t(sprite >> 8), 77, 255}));
	writeWholeFile(next.file("Data.bin"), writeSpriteFile(0x4E455854, solid, hasFeature(FeatureSpriteIdsU32)));
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	const std::string savedFolder = g_programFolder;
	g_programFolder = next.path();
	GameDataLoading::Outcome outcome = GameDataLoading::Outcome::DROPPED;
	GameDataLoading::load([&](GameDataLoading::Outcome told, const std::string&) { outcome = told; });
	const bool loaded = waitForGameData();
	g_programFolder = savedFolder;
	ASSERT_TRUE(loaded);
	ASSERT_EQ(outcome, GameDataLoading::Outcome::LOADED);

	drawFrame();
	EXPECT_EQ(wrongSprites(), std::vector<std::uint32_t>{});
	if(batched)
		EXPECT_EQ(batched->cachePagesMade(), pagesMade);
}

// A server gives a thousand creatures of one outfit colourings of their own in one packet, more than
// a frame makes: a creature drawn after them waits for a later frame for its colouring, showing
// the outfit uncoloured meanwhile, never nothing or another sprite, and once made shows its colours.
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
			EXPECT_EQ(countMismatches(uncoloured->data(), screen.get(), bgra, width, 300, 100), 0)
				<< "frame " << frames << " does not show the outfit uncoloured";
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

// What a frame shows of each kind of sprite drawn behind a thousand new colourings that spend what
// they may of the frame's allowance: a plain sprite (an item, a magic effect), which has nothing to
// stand in for it, is made in that frame; an outfit sprite in a new colouring waits, showing its
// base sprite uncoloured, made at once if need be, whether the creature is new or had another
// colouring before. Each shows itself once a later frame has made it.
TEST_P(DemoThingsDraw, WhatEachKindOfSpriteShowsWhileItsMakingWaits)
{
	std::unique_ptr<Item> chest(createItem(Position(100, 100, 7), DemoIds::CHEST, 1, -1));
	std::unique_ptr<Effect> fire(createEffect(Position(100, 100, 7), 0, DemoIds::EFFECT_FIRE));
	Effect::updateAllPhases();
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	const ThingType* mount = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_MOUNT);
	ASSERT_TRUE(citizen && mount);
	const std::uint32_t before = 3u | 9u << 8 | 27u << 16;
	const std::uint32_t colors = 114u | 94u << 8 | 79u << 16 | 3u << 24;
	const SpritePixels nothing = nothingDrawn();
	// The crowd faces south; the creatures looked at face the other ways, whose sprites it has not made.
	auto outfit = [&](const ThingType* type, std::uint8_t direction, std::uint32_t colouring) {
		return [=](std::int32_t x) { g_engine.drawOutfitScaled(type, x, 100, 32, direction, 0, 0, 0, colouring); };
	};
	auto pixels = [](const ThingType* type, std::uint8_t direction, const std::uint32_t* colouring) {
		const std::uint32_t base = type->getSpriteId(0, 0, 0, 0, direction, 0, 0, 0);
		return colouring ? readColoredSpritePixels(base, type->getSpriteId(0, 0, 0, 1, direction, 0, 0, 0), *colouring,
							   false)
						 : readSpritePixels(base, false);
	};
	const struct
	{
		const char* what;
		std::function<void(std::int32_t x)> draw;
		// Whether it waits in the first frame, what it shows meanwhile, and once made.
		bool waits;
		SpritePixels waiting;
		SpritePixels made;
	} kinds[] = {
		{"an item", [&](std::int32_t x) { chest->draw(x, 100, true); }, false, nothing,
			readSpritePixels(g_thingTypes.getThingType(0, DemoIds::CHEST)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), false)},
		{"a magic effect", [&](std::int32_t x) { fire->draw(x, 100); }, false, nothing,
			readSpritePixels(
				g_thingTypes.getThingType(2, DemoIds::EFFECT_FIRE)->getSpriteId(0, 0, 0, 0, 0, 0, 0, 0), false)},
		{"a new creature", outfit(citizen, 1, colors), true, pixels(citizen, 1, nullptr), pixels(citizen, 1, &colors)},
		{"a creature in another colouring than before", outfit(citizen, 3, colors), true, pixels(citizen, 3, nullptr),
			pixels(citizen, 3, &colors)},
		{"a new mount", outfit(mount, 0, colors), true, pixels(mount, 0, nullptr), pixels(mount, 0, &colors)},
	};
	for(const auto& kind : kinds)
		ASSERT_TRUE(kind.waiting && kind.made) << kind.what;
	// The creature's colouring before this one.
	ASSERT_TRUE(makeAllEachFrame(*m_surface));
	m_surface->beginFrame();
	outfit(citizen, 3, before)(0);
	m_surface->endFrame();

	ASSERT_TRUE(stepMakingClock(*m_surface, 400));
	std::uint32_t crowd = 0;
	bool whole = false;
	for(std::int32_t frame = 0; frame < 20 && !whole; ++frame)
	{
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(crowd = 0; crowd < 1000; ++crowd)
			g_engine.drawOutfitScaled(citizen, 100, 300, 32, 2, 0, 0, 0, crowd % 133 | crowd / 133 << 8);
		for(std::size_t n = 0; n < std::size(kinds); ++n)
			kinds[n].draw(100 + 64 * std::int32_t(n));
		m_surface->endFrame();
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		ASSERT_TRUE(screen);
		whole = true;
		for(std::size_t n = 0; n < std::size(kinds); ++n)
		{
			SCOPED_TRACE(std::string(kinds[n].what) + ", frame " + std::to_string(frame));
			const std::int32_t x = 100 + 64 * std::int32_t(n);
			const bool made = countMismatches(kinds[n].made->data(), screen.get(), bgra, width, x, 100) == 0;
			whole = whole && made;
			if(frame == 0)
				EXPECT_EQ(made, !kinds[n].waits) << "in the frame the colourings spent their part of the allowance";
			if(!made)
				EXPECT_EQ(countMismatches(kinds[n].waiting->data(), screen.get(), bgra, width, x, 100), 0);
		}
	}
	EXPECT_TRUE(whole) << "not every kind was made";
}

// A creature that a server gives new colours, drawn behind a thousand new colourings that spend what
// colourings may of the frame's allowance, shows the look it had before, still cached, while its new
// colouring waits; and its new colours once a later frame has made them.
TEST_P(DemoThingsDraw, ARecolouredCreatureShowsItsLookBeforeWhileItsColouringWaits)
{
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	Creature creature;
	creature.setOutfit(DemoIds::OUTFIT_CITIZEN, 0, 3, 9, 27, 0, 0, 0);
	const std::uint8_t direction = creature.getDirection();
	const std::uint32_t base = citizen->getSpriteId(0, 0, 0, 0, direction, 0, 0, 0);
	const std::uint32_t mask = citizen->getSpriteId(0, 0, 0, 1, direction, 0, 0, 0);
	const SpritePixels before = readColoredSpritePixels(base, mask, 3u | 9u << 8 | 27u << 16, false);
	const SpritePixels now = readColoredSpritePixels(base, mask, 114u | 94u << 8 | 79u << 16 | 3u << 24, false);
	ASSERT_TRUE(before && now);
	const std::int32_t x = 100 - citizen->m_displacementX, y = 100 - citizen->m_displacementY;
	auto frame = [&](std::uint32_t crowd) {
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(std::uint32_t n = 0; n < crowd; ++n)
			g_engine.drawOutfitScaled(citizen, 100, 300, 32, 2, 0, 0, 0, n % 133 | n / 133 << 8 | 5u << 16);
		creature.draw(100, 100, false);
		m_surface->endFrame();
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		return std::make_pair(countMismatches(before->data(), screen.get(), bgra, width, x, y) == 0,
			countMismatches(now->data(), screen.get(), bgra, width, x, y) == 0);
	};
	ASSERT_TRUE(makeAllEachFrame(*m_surface));
	ASSERT_TRUE(frame(0).first) << "its first colours";
	creature.setOutfit(DemoIds::OUTFIT_CITIZEN, 0, 114, 94, 79, 3, 0, 0);
	ASSERT_TRUE(stepMakingClock(*m_surface, 400));
	EXPECT_TRUE(frame(1000).first) << "the look before, while the new colouring waits";
	bool coloured = false;
	for(std::int32_t later = 0; later < 20 && !coloured; ++later)
		coloured = frame(0).second;
	EXPECT_TRUE(coloured) << "the new colours never came";
}

// While its colouring waits a creature shows only a look it had: one new in view, or one that comes
// into another outfit, shows that outfit uncoloured, even where another creature wears it in the
// colours the creature started in or wore before.
TEST_P(DemoThingsDraw, AWaitingCreatureShowsOnlyALookItHad)
{
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	const std::uint32_t STARTED_IN = 78u | 69u << 8 | 58u << 16 | 76u << 24;
	const std::uint32_t WORN = 3u | 9u << 8 | 27u << 16;
	const struct
	{
		const char* what;
		// The outfit the creature wore before, if any, and the colours another creature wears the
		// citizen in; the creature's new colours and the crowd's legs are the case's own.
		std::uint16_t wornBefore;
		std::uint32_t othersColours;
		std::uint8_t newBody;
		std::uint32_t crowdLegs;
	} cases[] = {
		{"new in view", 0, STARTED_IN, 94, 6},
		{"come into another outfit", DemoIds::OUTFIT_MOUNT, WORN, 95, 7},
	};
	const std::int32_t x = 100 - citizen->m_displacementX, y = 100 - citizen->m_displacementY;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Creature creature;
		const std::uint32_t base = citizen->getSpriteId(0, 0, 0, 0, creature.getDirection(), 0, 0, 0);
		const SpritePixels uncoloured = readSpritePixels(base, false);
		ASSERT_TRUE(uncoloured);
		auto frame = [&](std::uint32_t crowd, bool creatureDrawn) {
			m_surface->beginFrame();
			m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
			g_engine.drawOutfitScaled(citizen, 300, 100, 32, creature.getDirection(), 0, 0, 0, c.othersColours);
			for(std::uint32_t n = 0; n < crowd; ++n)
				g_engine.drawOutfitScaled(citizen, 100, 300, 32, 2, 0, 0, 0, n % 133 | n / 133 << 8 | c.crowdLegs << 16);
			if(creatureDrawn)
				creature.draw(100, 100, false);
			m_surface->endFrame();
		};
		if(c.wornBefore)
			creature.setOutfit(c.wornBefore, 0, 3, 9, 27, 0, 0, 0);
		ASSERT_TRUE(makeAllEachFrame(*m_surface));
		frame(0, c.wornBefore != 0);
		creature.setOutfit(DemoIds::OUTFIT_CITIZEN, 0, 114, c.newBody, 79, 3, 0, 0);
		ASSERT_TRUE(stepMakingClock(*m_surface, 400));
		frame(1000, true);
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		ASSERT_TRUE(screen);
		EXPECT_EQ(countMismatches(uncoloured->data(), screen.get(), bgra, width, x, y), 0);
	}
}

// A storm of new colourings, each frame's twice what the OpenGL back ends may hold of writes into the
// caches' textures: every frame shows what it made, and once the frames after have nothing new the
// back end keeps no more for its held writes than their bound, however many the storm made. A page
// the sprite atlas makes anew is cleared without holding any: nothing has drawn it yet.
TEST_P(DemoThingsDraw, AStormOfNewColouringsLeavesTheHeldWritesWithinTheirBound)
{
	auto* batched = dynamic_cast<BatchedSurface*>(m_surface);
	if(!batched)
		GTEST_SKIP() << "the back end writes into no textures";
	EXPECT_EQ(batched->heldTexelBytes(), 0u) << "the atlas page's clearing was held";
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	const std::uint32_t base = citizen->getSpriteId(0, 0, 0, 0, 2, 0, 0, 0);
	const std::uint32_t mask = citizen->getSpriteId(0, 0, 0, 1, 2, 0, 0, 0);
	// Quiet frames enough for each frame in flight to run twice.
	const std::int32_t STORM_FRAMES = 3, QUIET_FRAMES = 4;
	const std::uint32_t PER_FRAME = std::uint32_t(2 * HeldTexelWrites::MAX_BYTES / SPRITE_BYTES);
	const std::int32_t columns = CONFORMANCE_WIDTH / 32, rows = CONFORMANCE_HEIGHT / 32;
	auto colouring = [](std::uint32_t n) { return n % 133 | (n / 133 % 133) << 8 | (n / 17689 + 1) << 16; };
	auto place = [&](std::uint32_t n, std::int32_t& x, std::int32_t& y) {
		x = std::int32_t(n % std::uint32_t(columns)) * 32;
		y = std::int32_t(n / std::uint32_t(columns) % std::uint32_t(rows)) * 32;
	};
	ASSERT_TRUE(makeAllEachFrame(*m_surface));
	std::uint32_t first = 0;
	for(std::int32_t frame = 0; frame < STORM_FRAMES + QUIET_FRAMES; ++frame)
	{
		SCOPED_TRACE("frame " + std::to_string(frame));
		if(frame < STORM_FRAMES)
			first = std::uint32_t(frame) * PER_FRAME;
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(std::uint32_t n = first; n < first + PER_FRAME; ++n)
		{
			std::int32_t x = 0, y = 0;
			place(n, x, y);
			g_engine.drawOutfitScaled(citizen, x + citizen->m_displacementX, y + citizen->m_displacementY, 32, 2, 0, 0,
				0, colouring(n));
		}
		m_surface->endFrame();
		if(frame >= STORM_FRAMES)
			continue;
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		ASSERT_TRUE(screen);
		// The last outfits drawn, each over those before it in its place.
		for(std::uint32_t n = first + PER_FRAME - 3; n < first + PER_FRAME; ++n)
		{
			const SpritePixels sprite = readColoredSpritePixels(base, mask, colouring(n), false);
			ASSERT_TRUE(sprite);
			std::int32_t x = 0, y = 0;
			place(n, x, y);
			EXPECT_EQ(countMismatches(sprite->data(), screen.get(), bgra, width, x, y), 0) << "outfit " << n;
		}
	}
	EXPECT_LE(batched->heldTexelBytes(), HeldTexelWrites::STORAGE_BYTES);
}

// A packet gives the creatures in view colourings of their own, more than a frame makes: in every
// frame after it, each creature shows its new colouring, or while that waits its outfit uncoloured
// or its colouring before; none is drawn as nothing.
TEST_P(DemoThingsDraw, NoCreatureIsDrawnAsNothingAfterARecolouring)
{
	const ThingType* citizen = g_thingTypes.getThingType(THING_CATEGORY_OUTFIT, DemoIds::OUTFIT_CITIZEN);
	ASSERT_NE(citizen, nullptr);
	const std::uint32_t base = citizen->getSpriteId(0, 0, 0, 0, 2, 0, 0, 0);
	const std::uint32_t mask = citizen->getSpriteId(0, 0, 0, 1, 2, 0, 0, 0);
	const SpritePixels uncoloured = readSpritePixels(base, false);
	ASSERT_TRUE(uncoloured);
	const std::int32_t columns = 24, rows = 17;
	auto colouring = [](std::int32_t creature, std::uint32_t round) {
		const std::uint32_t n = std::uint32_t(creature) + round * 1000u;
		// Never all of colour 0, which leaves the outfit as it is: the uncoloured outfit would be made
		// with it.
		return n % 133 | (n / 133 % 133) << 8 | (round + 1) << 16;
	};
	auto frame = [&](std::uint32_t round) {
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
		for(std::int32_t creature = 0; creature < columns * rows; ++creature)
			g_engine.drawOutfitScaled(citizen, 8 + creature % columns * 32, 8 + creature / columns * 32, 32, 2, 0, 0,
				0, colouring(creature, round));
		m_surface->endFrame();
	};
	// What each creature shows in its colouring now and in its colouring before.
	std::vector<SpritePixels> now, earlier;
	for(std::int32_t creature = 0; creature < columns * rows; ++creature)
	{
		now.push_back(readColoredSpritePixels(base, mask, colouring(creature, 1), false));
		earlier.push_back(readColoredSpritePixels(base, mask, colouring(creature, 0), false));
		ASSERT_TRUE(now.back() && earlier.back());
	}
	// Each creature in its first colouring.
	ASSERT_TRUE(makeAllEachFrame(*m_surface));
	frame(0);
	// A frame's allowance holds a hundred makes: fewer colourings than the creatures in view.
	ASSERT_TRUE(stepMakingClock(*m_surface, 100));
	std::int32_t frames = 0;
	for(std::int32_t coloured = 0; coloured < columns * rows && frames < 30; ++frames)
	{
		frame(1);
		bool bgra = false;
		std::int32_t width = 0;
		Pixels screen = readScreen(bgra, width);
		ASSERT_TRUE(screen);
		std::int32_t drawnAsNothing = 0;
		coloured = 0;
		for(std::int32_t creature = 0; creature < columns * rows; ++creature)
		{
			const std::int32_t x = 8 + creature % columns * 32, y = 8 + creature / columns * 32;
			auto shows = [&](const SpritePixels& sprite) {
				return countMismatches(sprite->data(), screen.get(), bgra, width, x, y) == 0;
			};
			const SpritePixels& colouredNow = now[std::size_t(creature)];
			coloured += shows(colouredNow) ? 1 : 0;
			drawnAsNothing +=
				shows(colouredNow) || shows(uncoloured) || shows(earlier[std::size_t(creature)]) ? 0 : 1;
		}
		EXPECT_EQ(drawnAsNothing, 0) << "frame " << frames;
		if(frames == 0)
			EXPECT_LT(coloured, columns * rows) << "the packet's frame made every colouring";
	}
	EXPECT_LT(frames, 30) << "the colourings were never all made";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DemoThingsDraw,
	::testing::Values(std::uint8_t(RENDERER_SOFTWARE), std::uint8_t(RENDERER_OPENGL_LEGACY),
		std::uint8_t(RENDERER_OPENGL_CORE), std::uint8_t(RENDERER_DIRECT3D9), std::uint8_t(RENDERER_DIRECT3D11),
		std::uint8_t(RENDERER_VULKAN)));
