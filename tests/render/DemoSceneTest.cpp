#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "foundation/TextWrap.h"
#include "game/Game.h"
#include "support/ConformanceComparison.h"
#include "support/Direct3DLayer.h"
#include "support/PngFile.h"
#include "support/PreferenceFolder.h"
#include "support/RecordingSurface.h"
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
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The demo scene: one frame of the game view with its overlays, built from the demo asset set
// without a server, drawn 1:1 into the top-left corner of the window. The software back end must
// draw the stored picture, and every GPU back end what the software one draws.
//
// QUELLMARK_CONFORMANCE_IMAGES names a folder that receives each drawn scene as
// "demo-scene-<renderer id>.png". After a deliberate change of the demo art or of the drawing,
// QUELLMARK_UPDATE_GOLDEN=1 writes the software back end's scene over the stored picture; look at
// it before committing it.

namespace
{
const Position CENTRE(100, 100, 7);
const std::int32_t VIEW_WIDTH = 480;
const std::int32_t VIEW_HEIGHT = 352;
// The frame's clock: the steps below started 300 ms before it.
const std::uint32_t FRAME_TICK = 10000;

void put(const Position& position, std::uint16_t id, std::uint16_t value = 1)
{
	g_map.getOrCreateTile(position)->addThing(createItem(position, id, value, -1), false, false);
}

Creature* addCreature(std::uint32_t id, const Position& position, const char* name, std::uint8_t direction,
	std::uint32_t colors, std::uint16_t mount = 0)
{
	auto* creature = new Creature();
	creature->setId(id);
	creature->setName(name);
	creature->setOutfit(DemoIds::OUTFIT_CITIZEN, 0, std::uint8_t(colors), std::uint8_t(colors >> 8),
		std::uint8_t(colors >> 16), std::uint8_t(colors >> 24), 1, mount);
	creature->setDirection(direction);
	creature->setSpeed(220);
	creature->setHealthPercent(std::uint8_t(40 + id * 20));
	g_map.addCreature(id, creature);
	g_map.getOrCreateTile(position)->addThing(creature, false, false);
	return creature;
}

void stepTo(Creature& creature, const Position& to)
{
	Position from = creature.getPosition();
	creature.walk(from, to, g_map.getTile(from), g_map.getTile(to), false);
}

// A dusk meadow around the player: grass with a sand crossroads, a pond, a stone house corner with
// a door, two trees, a chest, two torches that light the dusk, gold and a flask. A wanderer walks east
// along the path and a rider north-west past the pond, both half-way through their step; the player
// greets them, and the wanderer has just taken 25 points of damage.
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
	put(Position(102, 102, 7), DemoIds::CHEST);
	put(Position(99, 101, 7), DemoIds::TORCH);
	put(Position(106, 99, 7), DemoIds::TORCH);
	put(Position(104, 102, 7), DemoIds::GOLD_COIN, 30);
	put(Position(97, 99, 7), DemoIds::FLASK, 2);

	g_tickStamp = FRAME_TICK - 300;
	Creature* player = addCreature(1, CENTRE, "Hero", 2, 114u | 94u << 8 | 79u << 16 | 3u << 24);
	player->setIsLocalPlayer(true);
	g_map.setLocalPlayer(player);
	Creature* wanderer = addCreature(2, Position(104, 100, 7), "Wanderer", 1, 78u | 106u << 8 | 116u << 16 | 114u << 24);
	stepTo(*wanderer, Position(105, 100, 7));
	Creature* rider = addCreature(3, Position(99, 103, 7), "Rider", 3, 0u | 62u << 8 | 116u << 16 | 114u << 24,
		DemoIds::OUTFIT_MOUNT);
	stepTo(*rider, Position(98, 102, 7));
	g_map.addStaticText(CENTRE, "Hero", 1, "Well met, travellers!");
	g_tickStamp = FRAME_TICK - 250;
	g_map.addAnimatedText(Position(105, 100, 7), 180, "25");
	g_tickStamp = FRAME_TICK;
	g_lightMap.setWorldLight(90, 173, 7);
}

void clearScene()
{
	// The texts expire in a frame long after the scene's; the map then drops its content.
	g_engine.getSurface() = std::make_unique<RecordingSurface>();
	g_tickStamp += 1000000;
	g_map.drawOverlays(0, 0, VIEW_WIDTH, VIEW_HEIGHT, 1.0f, 32);
	g_engine.getSurface().reset();
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(Position());
}

// The scene drawn by the back end of the renderer id, cut to the game view; empty when the back
// end does not start here. The scene and the assets must be in place.
ConformanceImage drawScene(std::uint8_t rendererId)
{
	Surface* surface = openConformanceSurface(rendererId);
	if(!surface)
		return ConformanceImage();
	surface->beginFrame();
	surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
	g_map.drawGameView();
	surface->drawGameView(0, 0, VIEW_WIDTH, VIEW_HEIGHT, 0, 0, VIEW_WIDTH, VIEW_HEIGHT);
	g_engine.getGameViewRect() = Rect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
	surface->setClipRect(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
	g_map.drawOverlays(0, 0, VIEW_WIDTH, VIEW_HEIGHT, 1.0f, 32);
	surface->resetClipRect();
	surface->endFrame();
	ConformanceImage screen = readConformanceScreen(*surface);
	g_engine.shutdown();
	if(screen.width < VIEW_WIDTH || screen.height < VIEW_HEIGHT)
		return ConformanceImage();
	ConformanceImage view;
	view.width = VIEW_WIDTH;
	view.height = VIEW_HEIGHT;
	for(std::int32_t y = 0; y < VIEW_HEIGHT; ++y)
		view.rgb.insert(view.rgb.end(), screen.at(0, y), screen.at(VIEW_WIDTH, y));
	if(const char* images = std::getenv("QUELLMARK_CONFORMANCE_IMAGES"))
		writePngFile(std::string(images) + "/demo-scene-" + std::to_string(rendererId) + ".png", view);
	return view;
}

// The pixels where some channel differs by more than the tolerance, as "(x, y)" lines, the first
// ten of them and a count of the rest.
std::vector<std::string> differences(const ConformanceImage& expected, const ConformanceImage& drawn,
	std::int32_t tolerance)
{
	if(expected.width != drawn.width || expected.height != drawn.height)
		return {"the sizes differ"};
	std::vector<std::string> lines;
	std::int32_t count = 0;
	for(std::int32_t y = 0; y < drawn.height; ++y)
		for(std::int32_t x = 0; x < drawn.width; ++x)
		{
			std::int32_t largest = 0;
			for(std::int32_t channel = 0; channel < 3; ++channel)
				largest = std::max(largest, std::abs(expected.at(x, y)[channel] - drawn.at(x, y)[channel]));
			if(largest > tolerance && count++ < 10)
				lines.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") differs by " +
					std::to_string(largest));
		}
	if(count > 10)
		lines.push_back(std::to_string(count - 10) + " more pixels differ");
	return lines;
}

// The demo assets of the default version loaded, the engine's window on the X display, and the
// scene built; everything put back afterwards.
class DemoScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		// The program's hints: the software back end then draws straight into the X server's image.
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
		std::string error;
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
		m_savedPictures = g_pictureFile;
		g_pictureFile = m_folder.file("Data2.bin");
		ASSERT_TRUE(openPictureFile());
		// The program's three fonts as it builds them at start-up, and the text wrapping measuring
		// with them.
		g_engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
		g_engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
		g_engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
		setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
			[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
		g_engine.setTextualEffects(true);
		g_engine.setCreatureInfo(true);
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, m_folder.file("Data3.bin")));
		g_running = true;
		buildScene();
	}

	void TearDown() override
	{
		SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
		g_engine.shutdown();
		clearScene();
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		if(!m_savedPictures.empty())
			g_pictureFile = m_savedPictures;
		g_tickStamp = 0;
	}

	TempFolder m_folder;
	PreferenceFolder m_preferences;
	std::string m_savedPictures;
};
}

TEST_F(DemoScene, TheSoftwareBackEndDrawsTheStoredPicture)
{
	ConformanceImage drawn = drawScene(RENDERER_SOFTWARE);
	ASSERT_EQ(drawn.width, VIEW_WIDTH) << "the software back end did not draw";
	const std::string stored = std::string(std::getenv("QUELLMARK_TEST_SOURCE_DIR") ?
		std::getenv("QUELLMARK_TEST_SOURCE_DIR") : "tests") + "/render/golden/demo-scene.png";
	if(std::getenv("QUELLMARK_UPDATE_GOLDEN"))
	{
		ASSERT_TRUE(writePngFile(stored, drawn));
		GTEST_SKIP() << "wrote " << stored;
	}

	// The torch lights the dusk: the grass beside it (column 6, row 6) is brighter than grass far
	// from it (column 1, row 1). This holds whatever the art looks like.
	auto brightness = [&](std::int32_t x, std::int32_t y) {
		const std::uint8_t* pixel = drawn.at(x, y);
		return std::int32_t(pixel[0]) + pixel[1] + pixel[2];
	};
	std::int32_t near = 0, far = 0;
	for(std::int32_t i = 0; i < 8; ++i)
	{
		near += brightness(5 * 32 + 4 + 3 * i, 6 * 32 + 20);
		far += brightness(32 + 4 + 3 * i, 32 + 20);
	}
	EXPECT_GT(near, far + 8 * 30);

	// Each channel within 2 of the stored picture: the light map's interpolation and the blends
	// are computed in floating point and integer steps whose last bit another compiler or
	// optimisation level may round the other way. A moved, missing or recoloured sprite, text,
	// bar or light changes pixels by far more than that.
	ConformanceImage expected;
	ASSERT_TRUE(readPngFile(stored, expected)) << "cannot read " << stored;
	for(const std::string& line : differences(expected, drawn, 2))
		ADD_FAILURE() << line;
}

TEST_F(DemoScene, TheGpuBackEndsDrawWhatTheSoftwareOneDraws)
{
	LayerFaults layer;
	ConformanceImage software = drawScene(RENDERER_SOFTWARE);
	ASSERT_EQ(software.width, VIEW_WIDTH) << "the software back end did not draw";
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	const struct
	{
		const char* name;
		std::uint8_t rendererId;
	} backEnds[] = {
		{"OpenGL legacy", RENDERER_OPENGL_LEGACY},
		{"OpenGL core", RENDERER_OPENGL_CORE},
		{"Vulkan", RENDERER_VULKAN},
		{"Direct3D 11", RENDERER_DIRECT3D11},
		{"Direct3D 9", RENDERER_DIRECT3D9},
	};
	for(const auto& backEnd : backEnds)
	{
		SCOPED_TRACE(backEnd.name);
		ConformanceImage drawn = drawScene(backEnd.rendererId);
		ASSERT_EQ(drawn.width, VIEW_WIDTH) << "the back end did not start";
		// Each channel within 4. The light map darkens every pixel of the dusk: the software back
		// end interpolates the light in whole steps and multiplies with a shift that truncates,
		// a GPU interpolates at its own precision and rounds the product, so a brightly lit pixel
		// may end a few levels higher there. A misplaced or missing sprite, text or bar differs by
		// far more.
		for(const std::string& line : differences(software, drawn, 4))
			ADD_FAILURE() << line;
	}
}
