/*
 * Brings up one engine back end for a benchmark and takes it down again. The constructor saves the
 * picture globals and runs start, which goes through SDL, the assets, the window settings and the
 * surface, and stops at the first failure with a reason. The destructor undoes this in reverse,
 * whether or not start got to its end, as long as SDL's video came up.
 */
#include "BenchScreen.h"

#include "BenchDemoWorld.h"
#include "BenchPictures.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "game/GameFeature.h"
#include "render/SoftwareRasterizer.h"
#include "tools/make_assets/SpriteWriter.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

// The picture globals are saved in the initialiser list, before start can overwrite them.
BenchScreen::BenchScreen(benchmark::State& state, std::uint8_t rendererId, std::int32_t width, std::int32_t height,
	const BenchAssets& assets, std::int32_t workers, std::uint8_t filter)
	: m_savedPictureFile(g_pictureFile), m_savedPictureCount(g_pictureCount), m_demo(assets.demoVersion != 0)
{
	const std::string failure = start(rendererId, width, height, assets, workers, filter);
	m_ready = failure.empty();
	if(!m_ready)
		state.SkipWithError(failure.c_str());
}

// The pictures go to the back end when it starts, so the assets are loaded first.
std::string BenchScreen::start(std::uint8_t rendererId, std::int32_t width, std::int32_t height,
	const BenchAssets& assets, std::int32_t workers, std::uint8_t filter)
{
	const bool software = rendererId == RENDERER_SOFTWARE;
	if(!software && !std::getenv("DISPLAY"))
		return "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, software ? "dummy" : "x11");
	setSdlHints();
	// Xvfb now and then refuses a connection; the reason shows with the skip.
	if(SDL_Init(SDL_INIT_VIDEO) != 0)
		return std::string("no SDL video: ") + SDL_GetError();
	// Set as soon as SDL is up, so that the destructor also cleans up after a later step that
	// fails.
	m_videoStarted = true;
	initCpuDispatch();
	if(m_demo)
	{
		if(!loadDemoWorld(assets.demoVersion))
			return "the demo assets did not load";
	}
	else
	{
		installBenchFont();
		char* prefPath = SDL_GetPrefPath("Quellmark", "Benchmark");
		const std::string folder = prefPath ? prefPath : "./";
		SDL_free(prefPath);
		g_pictureFile = folder + "Data2.bin";
		writeBenchPictures(g_pictureFile);
		// The number of pictures writeBenchPictures puts in the file; the two must agree.
		g_pictureCount = 4;
		if(!assets.sprites.empty())
		{
			// The width of the sprite ids follows the features already in force, since this branch
			// sets up none of its own.
			std::ofstream(folder + "Data.bin", std::ios::binary)
				<< writeSpriteFile(0x42454E43, assets.sprites, hasFeature(FeatureSpriteIdsU32));
			if(!g_spriteCatalog.loadSpriteFile(folder + "Data.bin"))
				return "the benchmark's sprites did not load";
		}
	}
	g_running = true;
	g_engine.onWindowMinimized();
	// createSurface takes no arguments, so the size, back end and filter must be set in the engine
	// before it is called.
	g_engine.onWindowResized(width, height);
	g_engine.setRendererId(rendererId);
	g_engine.setAntialiasing(filter);
	if(!g_engine.createSurface())
		return "the back end did not start";
	if(software && workers > 0)
	{
		// Only the worker count is replaced; the rest of the setup stays as chosen for the
		// machine.
		RasterizerSetup setup = chooseRasterizerSetup();
		setup.m_workerCount = workers;
		startRasterizerThreadsWith(setup);
	}
	return "";
}

BenchScreen::~BenchScreen()
{
	if(!m_videoStarted)
		return;
	// The engine shuts down first, while the assets are still loaded and SDL still runs.
	g_engine.shutdown();
	if(m_demo)
		unloadDemoWorld();
	else
		g_spriteCatalog.unload();
	// Comes after unloadDemoWorld, which sets the picture path too, so that the path saved by the
	// constructor is the one that stands.
	g_pictureFile = m_savedPictureFile;
	g_pictureCount = m_savedPictureCount;
	SDL_Quit();
}
