#include "BenchScreen.h"

#include "BenchDemoWorld.h"
#include "BenchPictures.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"

#include <SDL.h>

BenchScreen::BenchScreen(std::int32_t width, std::int32_t height)
	: m_savedPictureFile(g_pictureFile), m_savedPictureCount(g_pictureCount)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	if(SDL_Init(SDL_INIT_VIDEO) != 0)
		return;
	m_videoStarted = true;
	initCpuDispatch();
	installBenchFont();
	char* folder = SDL_GetPrefPath("Quellmark", "Benchmark");
	g_pictureFile = std::string(folder ? folder : "./") + "Data2.bin";
	SDL_free(folder);
	writeBenchPictures(g_pictureFile);
	g_pictureCount = 4;
	start(width, height);
}

// The pictures go to the back end when it starts, so the demo set is loaded first.
BenchScreen::BenchScreen(std::int32_t width, std::int32_t height, std::uint32_t demoVersion)
	: m_savedPictureFile(g_pictureFile), m_savedPictureCount(g_pictureCount), m_demo(true)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	if(SDL_Init(SDL_INIT_VIDEO) != 0)
		return;
	m_videoStarted = true;
	initCpuDispatch();
	if(loadDemoWorld(demoVersion))
		start(width, height);
}

void BenchScreen::start(std::int32_t width, std::int32_t height)
{
	g_engine.onWindowMinimized();
	g_engine.onWindowResized(width, height);
	g_engine.setRendererId(RENDERER_SOFTWARE);
	m_ready = g_engine.createSurface();
}

BenchScreen::~BenchScreen()
{
	if(m_videoStarted)
		g_engine.shutdown();
	if(m_demo)
		unloadDemoWorld();
	g_pictureFile = m_savedPictureFile;
	g_pictureCount = m_savedPictureCount;
}
