#include "engine/Engine.h"

#include "engine/FullscreenModeChoice.h"
#include "engine/Globals.h"
#include "engine/ProgramEnd.h"
#include "engine/SurfaceFactories.h"
#include "foundation/DebugLog.h"
#include "foundation/FreedMemory.h"
#include "foundation/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace
{
struct RendererSwitch
{
	const char* m_argument;
	RendererId m_rendererId;
};

// Direct3D 7 and OpenGL ES name no back end of their own: the selector falls back from them.
const RendererSwitch RENDERER_SWITCHES[] = {
	{"-force-d3d11", RENDERER_DIRECT3D11},
	{"-force-d3d9", RENDERER_DIRECT3D9},
	{"-force-d3d7", RENDERER_DIRECT3D7},
	{"-force-vulkan", RENDERER_VULKAN},
	{"-force-opengl-core", RENDERER_OPENGL_CORE},
	{"-force-opengl", RENDERER_OPENGL_LEGACY},
	{"-force-opengl-legacy", RENDERER_OPENGL_LEGACY},
	{"-force-opengles", RENDERER_OPENGLES},
	{"-force-opengles2", RENDERER_OPENGLES2},
	{"-force-software", RENDERER_SOFTWARE},
};
}

std::int32_t Engine::displayModeBits(std::uint32_t format)
{
	if(format == SDL_PIXELFORMAT_UNKNOWN)
		return 32;
	std::int32_t bits = std::int32_t(SDL_BITSPERPIXEL(format));
	return bits == 24 ? std::int32_t(SDL_BYTESPERPIXEL(format)) * 8 : bits;
}

void Engine::fallBackToUsableRenderer()
{
	if(m_usableRendererIds.empty())
	{
		showErrorMessageBox(true, "The engine couldn't find any sufficient graphic engine.");
		g_running = false;
		return;
	}
	m_rendererId = m_usableRendererIds.back();
}

bool Engine::createSurface()
{
	if(m_surface)
	{
		m_surface.reset();
		// What the back end left freed stays with the process until the allocator gives it back: after
		// OpenGL on Mesa's processor drawing some 12 MB of it, which the next back end never reuses.
		// What the graphics driver itself keeps (its screen of the X connection, its compiler's code)
		// stays until the program ends.
		releaseFreedMemory();
	}
	const SurfaceFactoryTable& factories = getSurfaceFactories();
	SurfaceFactory factory = m_rendererId < factories.size() ? factories[m_rendererId] : nullptr;
	if(!factory)
	{
		fallBackToUsableRenderer();
		return false;
	}
	m_surface = factory();
	if(m_surface->createDevice())
	{
		m_surface->onResize(m_windowWidth, m_windowHeight);
		m_surface->Init();
		m_surface->flushCaches();
		return true;
	}
	// The failed back end stays in the owner until the next call replaces it.
	auto failed = std::find(m_usableRendererIds.begin(), m_usableRendererIds.end(), m_rendererId);
	if(failed != m_usableRendererIds.end())
		m_usableRendererIds.erase(failed);
	fallBackToUsableRenderer();
	return false;
}

void Engine::leaveOutAbsentBackEnds()
{
	// Only the Direct3D back ends load system libraries of their own.
	static const char* const NAMES[RENDERER_ID_COUNT] = {"", "", "Direct3D9", "", "Direct3D11"};
	auto absent = std::remove_if(m_usableRendererIds.begin(), m_usableRendererIds.end(), [](std::uint8_t id) {
		if(hasBackEndLibraries(id))
			return false;
		DebugLog::addLogLine(DEBUG_LOG_INFORMATION, std::string("[Engine::leaveOutAbsentBackEnds] ") + NAMES[id] +
			" is not installed here; it is left out of the automatic choice.");
		return true;
	});
	m_usableRendererIds.erase(absent, m_usableRendererIds.end());
	fallBackToUsableRenderer();
}

void Engine::parseCommandLine(int argc, char** argv)
{
	for(int i = 1; i < argc; ++i)
	{
		for(const RendererSwitch& rendererSwitch : RENDERER_SWITCHES)
		{
			if(SDL_strcasecmp(argv[i], rendererSwitch.m_argument) == 0)
				m_rendererId = rendererSwitch.m_rendererId;
		}
	}
}

SDL_Window* Engine::openWindow(std::uint32_t apiFlag)
{
	const std::uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | apiFlag;
	if(!m_fullscreen)
	{
		// A window opens at the windowed size, also when it leaves full screen, whichever way.
		m_windowWidth = m_windowedWidth;
		m_windowHeight = m_windowedHeight;
		return SDL_CreateWindow("Quellmark", m_windowX, m_windowY, m_windowWidth, m_windowHeight,
			flags | (m_maximized ? SDL_WINDOW_MAXIMIZED : 0));
	}
	// Full screen on the display the window lies on, in the mode it takes there; made at that
	// display's centre, which is what tells SDL the display, and at that mode's size.
	const SDL_Rect windowed = {m_windowX, m_windowY, m_windowedWidth, m_windowedHeight};
	const std::int32_t display = std::max(SDL_GetRectDisplayIndex(&windowed), 0);
	SDL_DisplayMode mode = {SDL_PIXELFORMAT_UNKNOWN, m_fullscreenWidth, m_fullscreenHeight, 0, nullptr};
	const bool chosen = chooseDisplayFullscreenMode(display, m_fullscreenWidth, m_fullscreenHeight,
		m_fullscreenBitsPerPixel, m_fullscreenRefreshRate, &mode);
	m_windowWidth = mode.w;
	m_windowHeight = mode.h;
	const auto centre = std::int32_t(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
	SDL_Window* window =
		SDL_CreateWindow("Quellmark", centre, centre, m_windowWidth, m_windowHeight, flags | SDL_WINDOW_FULLSCREEN);
	// SDL makes the window in the display mode of that size it finds closest; the refresh rate and
	// the depth are the chosen mode's.
	if(window && chosen)
		SDL_SetWindowDisplayMode(window, &mode);
	return window;
}

bool Engine::recreateWindow(bool vulkanWindow, bool openglWindow)
{
	if(m_window)
	{
		SDL_DestroyWindow(m_window);
		m_window = nullptr;
		m_windowId = 0;
	}
	m_window = openWindow(vulkanWindow ? SDL_WINDOW_VULKAN : (openglWindow ? SDL_WINDOW_OPENGL : 0));
	if(m_window)
	{
		adoptNewWindow();
		return true;
	}
	// A back end that needs a special window reports the failure itself and the selector moves on.
	if(vulkanWindow || openglWindow)
		return false;
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Couldn't recreate SDL Window: %s", SDL_GetError());
	showErrorMessageBox(true, g_formatBuffer);
	endProgramNow(-1);
}
