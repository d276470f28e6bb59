#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "foundation/CpuDispatch.h"
#include "game/Game.h"
#include "support/ConformanceFrame.h"
#include "support/LoadedLibraries.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "world/ClassicThingTypeFile.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/LightMap.h"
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
const Position CENTRE(100, 100, 7);

void put(const Position& position, std::uint16_t id, std::uint16_t value = 1)
{
	g_map.getOrCreateTile(position)->addThing(createItem(position, id, value, -1), false, false);
}

Creature* addCreature(std::uint32_t id, const Position& position, const char* name, std::uint16_t look,
	std::uint8_t direction)
{
	auto* creature = new Creature();
	creature->setId(id);
	creature->setName(name);
	creature->setOutfit(look, 0, 79, 94, 114, 3, 1, 0);
	creature->setDirection(direction);
	creature->setHealthPercent(80);
	g_map.addCreature(id, creature);
	g_map.getOrCreateTile(position)->addThing(creature, false, false);
	return creature;
}

// A dusk meadow around the player: grass with a sand path, a pond, a stone house corner with a
// door, a tree, a chest, a torch that lights the dusk and a second figure beside the player.
void buildScene()
{
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(CENTRE);
	g_map.markFloorsDirty();
	for(std::uint16_t y = 94; y <= 107; ++y)
		for(std::uint16_t x = 92; x <= 109; ++x)
		{
			Position position(x, y, 7);
			bool pond = (x - 96) * (x - 96) + (y - 103) * (y - 103) <= 4;
			bool path = y == 100 || (x == 100 && y > 100);
			bool floor = x >= 103 && y <= 98;
			put(position, pond ? DemoIds::WATER : path ? DemoIds::SAND : floor ? DemoIds::STONE_FLOOR : DemoIds::GRASS);
		}
	for(std::uint16_t x = 103; x <= 109; ++x)
		put(Position(x, 98, 7), x == 105 ? DemoIds::DOOR_CLOSED : DemoIds::WALL_HORIZONTAL);
	for(std::uint16_t y = 94; y <= 97; ++y)
		put(Position(103, y, 7), DemoIds::WALL_VERTICAL);
	put(Position(103, 98, 7), DemoIds::WALL_PILLAR);
	put(Position(95, 97, 7), DemoIds::TREE);
	put(Position(98, 104, 7), DemoIds::TREE);
	put(Position(102, 101, 7), DemoIds::CHEST);
	put(Position(99, 101, 7), DemoIds::TORCH);
	put(Position(104, 102, 7), DemoIds::GOLD_COIN, 30);
	put(Position(97, 99, 7), DemoIds::FLASK, 2);
	Creature* player = addCreature(1, CENTRE, "Hero", DemoIds::OUTFIT_CITIZEN, 2);
	g_map.setLocalPlayer(player);
	addCreature(2, Position(102, 100, 7), "Wanderer", DemoIds::OUTFIT_CITIZEN, 3);
	g_lightMap.setWorldLight(90, 173, 7);
}
}

// The demo set makes a place: drawn by the software back end, the scene shows its squares, and
// the torch lights the dusk around it. QUELLMARK_CONFORMANCE_IMAGES names a folder that receives
// the frame as "demo-scene.bmp".
TEST(DemoScene, TheDemoSetDrawsALitPlace)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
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
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	std::string savedPictures = g_pictureFile;
	g_pictureFile = folder.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	g_clientVersion = 772;
	g_game.setupFeatures(772, 772);
	ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(folder.file("Data.bin")));
	ASSERT_TRUE(loadThingTypes(g_thingTypes, folder.file("Data3.bin")));
	g_running = true;
	Surface* surface = openConformanceSurface(RENDERER_SOFTWARE);
	ASSERT_NE(surface, nullptr);
	g_tickStamp = 10000;
	buildScene();
	surface->beginFrame();
	surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
	g_map.drawGameView();
	surface->drawGameView(0, 0, 480, 352, 0, 0, 480, 352);
	g_engine.getGameViewRect() = Rect(0, 0, 480, 352);
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	surface->endFrame();
	std::int32_t width = 0, height = 0;
	bool bgra = false;
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(surface->readScreenPixels(width, height, bgra), SDL_free);
	ASSERT_TRUE(pixels);
	auto brightness = [&](std::int32_t x, std::int32_t y) {
		const std::uint8_t* pixel = pixels.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
		return std::int32_t(pixel[0]) + pixel[1] + pixel[2];
	};
	// The grass beside the torch (column 6, row 6) is brighter than grass far from it.
	std::int32_t near = 0, far = 0;
	for(std::int32_t i = 0; i < 8; ++i)
	{
		near += brightness(5 * 32 + 4 + 3 * i, 6 * 32 + 20);
		far += brightness(32 + 4 + 3 * i, 32 + 20);
	}
	EXPECT_GT(near, far + 8 * 30);
	if(const char* images = std::getenv("QUELLMARK_CONFORMANCE_IMAGES"))
	{
		SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4,
			bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
		if(shot)
		{
			SDL_SaveBMP(shot, (std::string(images) + "/demo-scene.bmp").c_str());
			SDL_FreeSurface(shot);
		}
	}
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(Position());
	g_engine.shutdown();
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	g_pictureFile = savedPictures;
	g_tickStamp = 0;
}
