#pragma once

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "render/SurfaceFailure.h"
#include "render_native/NativeLibrary.h"
#include "support/ConformanceFrame.h"
#include "support/Direct3DLayer.h"
#include "support/PreferenceFolder.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// What the Direct3D back ends' tests share: the error boxes and exits they record, the library
// and entry point a test withholds, and the screen as read back.
extern std::vector<std::string> g_direct3DMessages;
extern std::vector<int> g_direct3DExits;
extern const char* g_withheldLibrary;
extern const char* g_withheldFunction;

void recordDirect3DMessage(const char* caption, const char* message);
void recordDirect3DExit(int status);
void* withholdingLoadObject(const char* name);
void* withholdingLoadFunction(void* library, const char* name);

struct Pixel
{
	std::uint8_t r;
	std::uint8_t g;
	std::uint8_t b;

	bool operator==(const Pixel& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& stream, const Pixel& pixel);

// The screen as read back, blue-green-red-alpha.
struct Screen
{
	std::int32_t width = -1;
	std::int32_t height = -1;
	bool bgra = false;
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels{nullptr, SDL_free};

	Pixel at(std::int32_t x, std::int32_t y) const
	{
		const std::uint8_t* pixel = pixels.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
		return {pixel[2], pixel[1], pixel[0]};
	}
};

// The conformance assets in an 800 x 600 window: sheet 1 holds an opaque green picture at (0, 0),
// sprite 1 is blue on its right half.
template<typename BackEnd>
class Direct3DSurfaceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_NE(&*m_layer, nullptr) << "the Direct3D layer is not beside the test program";
		// The engine's own defaults are not these: each test starts from the same settings, whatever
		// ran before it.
		g_engine.setAntialiasing(0);
		g_engine.setSharpening(false);
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		initCpuDispatch();
		g_direct3DMessages.clear();
		g_direct3DExits.clear();
		g_withheldLibrary = nullptr;
		g_withheldFunction = nullptr;
		m_previousSink = setErrorMessageSink(recordDirect3DMessage);
		m_previousExit = setSurfaceFailureExit(recordDirect3DExit);
		m_previousLoader = nativeLibraryLoader();
		nativeLibraryLoader().loadObject = withholdingLoadObject;
		nativeLibraryLoader().loadFunction = withholdingLoadFunction;
		m_assets = std::make_unique<ConformanceAssets>(m_folder.path());
		g_running = true;
		g_surfaceLoopActive = true;
		g_engine.onWindowMinimized();
		g_engine.onWindowResized(800, 600);
		m_liveBefore = m_layer->liveObjects;
	}

	void TearDown() override
	{
		m_surface.reset();
		// Whatever the test did, the surface released every object of the layer it made.
		EXPECT_EQ(m_layer->liveObjects, m_liveBefore);
		g_engine.shutdown();
		m_assets.reset();
		nativeLibraryLoader() = m_previousLoader;
		setSurfaceFailureExit(m_previousExit);
		setErrorMessageSink(m_previousSink);
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}

	// Brings the back end up in the engine's order; false when the device was refused.
	bool openSurface()
	{
		m_surface = std::make_unique<BackEnd>();
		if(!m_surface->createDevice())
			return false;
		m_surface->onResize(g_engine.getWindowWidth(), g_engine.getWindowHeight());
		m_surface->Init();
		m_surface->flushCaches();
		EXPECT_TRUE(makeAllEachFrame(*m_surface));
		return true;
	}

	void beginFrame()
	{
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, g_engine.getWindowWidth(), g_engine.getWindowHeight(), 0, 0, 0, 255);
	}

	Screen readScreen()
	{
		Screen screen;
		screen.pixels.reset(m_surface->readScreenPixels(screen.width, screen.height, screen.bgra));
		return screen;
	}

	Screen endFrame()
	{
		m_surface->endFrame();
		return readScreen();
	}

	// The draws and copies the layer logged from now on.
	void startLog()
	{
		m_layer->log.clear();
		m_layer->logging = true;
	}

	std::vector<LayerLogEntry> entries(LayerLogEntry::Kind kind) const
	{
		std::vector<LayerLogEntry> found;
		for(const LayerLogEntry& entry : m_layer->log)
			if(entry.kind == kind)
				found.push_back(entry);
		return found;
	}

	LayerFaults m_layer;
	PreferenceFolder m_preferences;
	TempFolder m_folder;
	std::unique_ptr<ConformanceAssets> m_assets;
	std::unique_ptr<BackEnd> m_surface;
	ErrorMessageSink m_previousSink = nullptr;
	SurfaceFailureExit m_previousExit = nullptr;
	NativeLibraryLoader m_previousLoader = {};
	std::int32_t m_liveBefore = 0;
};
