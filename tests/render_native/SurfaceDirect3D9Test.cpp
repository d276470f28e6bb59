/*
 * These tests drive the Direct3D 9 surface on the same controllable layer, with most of the weight
 * on the device reset. A resize or a lost device is dealt with in the next beginFrame, and until a
 * reset succeeds nothing is presented or can be read back. The tests therefore count resets and
 * presents around whole frames, and look at the log to see what was uploaded again. The last test
 * leaves the surface out and checks the layer's own rule for refusing a reset, on which the reset
 * tests depend.
 */
#include "Direct3DSurfaceFixture.h"

#include "d3dlayer/ShaderBlob.h"
#include "render_native/SurfaceDirect3D9.h"

namespace
{
class Direct3D9Test : public Direct3DSurfaceTest<SurfaceDirect3D9>
{
protected:
	// One frame with a red square at (10, 10), read back after presenting.
	Screen drawRedFrame()
	{
		// beginFrame comes first because it carries out a pending reset, and its black background
		// gives the neighbours of the square a known colour. The square covers 10 to 13 both ways,
		// so (14, 14) is the first pixel outside on the diagonal.
		beginFrame();
		m_surface->fillRect(10, 10, 4, 4, 255, 0, 0, 255);
		return endFrame();
	}
};
}

TEST_F(Direct3D9Test, ChoosesTheExtendedOrThePlainInterfaceAndSaysWhyItCannotStart)
{
	struct Case
	{
		const char* what;
		const char* withheldLibrary;
		const char* withheldFunction;
		bool failCreate9Ex;
		bool failCreate9;
		bool refuseDevice;
		// Null means the surface must open, and then the two fields below are compared. In the
		// rows with a message they are unused.
		const char* message;
		UINT backBufferCount;
		UINT swapEffect;
	};
	// The extended interface is taken first, with two buffers and the flip effect; if its entry
	// point is missing or it fails, the plain one is used with one buffer and discard. "no
	// interface" therefore has to fail both. "no entry point" fails although the extended function
	// can still be found, so the plain function is required in either case.
	const Case cases[] = {
		{"extended", nullptr, nullptr, false, false, false, nullptr, 2, D3DSWAPEFFECT_FLIPEX},
		{"no extended entry point", nullptr, "Direct3DCreate9Ex", false, false, false, nullptr, 1,
			D3DSWAPEFFECT_DISCARD},
		{"extended fails", nullptr, nullptr, true, false, false, nullptr, 1, D3DSWAPEFFECT_DISCARD},
		{"no library", "D3D9.DLL", nullptr, false, false, false, "Failed to create Direct3D9 interface.", 0, 0},
		{"no entry point", nullptr, "Direct3DCreate9", false, false, false,
			"Failed to fetch 'Direct3DCreate9' function.", 0, 0},
		{"no interface", nullptr, nullptr, true, true, false, "Failed to create Direct3D9 interface.", 0, 0},
		{"no device", nullptr, nullptr, false, false, true, "Failed to create Direct3D9 Device Context.", 0, 0},
	};
	for(const Case& choice : cases)
	{
		SCOPED_TRACE(choice.what);
		m_layer->reset();
		g_direct3DMessages.clear();
		g_withheldLibrary = choice.withheldLibrary;
		g_withheldFunction = choice.withheldFunction;
		m_layer->failCreate9Ex = choice.failCreate9Ex;
		m_layer->failCreate9 = choice.failCreate9;
		m_layer->refuseDevice = choice.refuseDevice;
		const bool opened = openSurface();
		if(choice.message)
		{
			EXPECT_FALSE(opened);
			EXPECT_EQ(g_direct3DMessages, std::vector<std::string>{std::string("Quellmark Client - Error | Direct3D9: ") +
				choice.message});
		}
		else
		{
			ASSERT_TRUE(opened);
			EXPECT_TRUE(g_direct3DMessages.empty());
			EXPECT_EQ(m_surface->getPresentParameters().BackBufferCount, choice.backBufferCount);
			EXPECT_EQ(m_surface->getPresentParameters().SwapEffect, choice.swapEffect);
			// A frame is drawn as well, since the parameters alone would not show that the chosen
			// interface can reset, present and be read back.
			Screen screen = drawRedFrame();
			ASSERT_TRUE(screen.pixels);
			EXPECT_EQ(screen.at(10, 10), (Pixel{255, 0, 0}));
			EXPECT_EQ(screen.at(14, 14), (Pixel{0, 0, 0}));
		}
		m_surface.reset();
		EXPECT_EQ(m_layer->liveObjects, m_liveBefore);
	}
}

TEST_F(Direct3D9Test, TheSmallerTextureSideDecidesAndThePixelShaderTheApiText)
{
	struct Case
	{
		std::uint32_t width;
		std::uint32_t height;
		DWORD pixelShader;
		bool accepted;
		std::int32_t maxTextureSize;
		const char* apiText;
		// Copies of a cleared atlas, 32 rows a time: sixteen 1024 pages, four 2048 or one 4096.
		std::size_t pageClears;
	};
	// The smaller side wins, so 4096 x 1024 gives 1024, and 1023 on either side is refused. The
	// atlas keeps the same area: sixteen pages of 1024 take 16 * 32 = 512 copies, four of 2048
	// take 256, and one of 4096 takes 128, also on a device that allows 8192. Shader version 4.0,
	// above the known ones, gets the same text as 2.0.
	const Case cases[] = {
		{4096, 1024, D3DPS_VERSION(3, 0), true, 1024, "Direct3D 9.0c", 16 * 32},
		{2048, 4096, D3DPS_VERSION(2, 0), true, 2048, "Direct3D 9.0", 4 * 64},
		{8192, 8192, D3DPS_VERSION(2, 1), true, 8192, "Direct3D 9.0b", 128},
		{4096, 4096, D3DPS_VERSION(1, 4), true, 4096, "Direct3D 8.1", 128},
		{4096, 4096, D3DPS_VERSION(1, 1), true, 4096, "Direct3D 8.0a", 128},
		{4096, 4096, D3DPS_VERSION(1, 0), true, 4096, "Direct3D 8.0", 128},
		{4096, 4096, D3DPS_VERSION(4, 0), true, 4096, "Direct3D 9.0", 128},
		{1023, 4096, D3DPS_VERSION(3, 0), false, 0, nullptr, 0},
		{4096, 1023, D3DPS_VERSION(3, 0), false, 0, nullptr, 0},
	};
	for(const Case& device : cases)
	{
		SCOPED_TRACE(std::to_string(device.width) + " x " + std::to_string(device.height));
		g_direct3DMessages.clear();
		m_layer->maxTextureWidth = device.width;
		m_layer->maxTextureHeight = device.height;
		m_layer->pixelShaderVersion = device.pixelShader;
		// The pages are cleared during openSurface, so the log starts before it, emptied of the
		// previous device's copies.
		startLog();
		if(!device.accepted)
		{
			EXPECT_FALSE(openSurface());
			EXPECT_EQ(g_direct3DMessages, std::vector<std::string>{
				"Quellmark Client - Error | Direct3D9: Your device doesn't meet minimum requirement for texture "
				"dimension."});
		}
		else
		{
			ASSERT_TRUE(openSurface());
			EXPECT_EQ(m_surface->getMaxTextureSize(), device.maxTextureSize);
			EXPECT_STREQ(m_surface->getApiText(), device.apiText);
			// The pages are made by Init; the engine's flush of the caches keeps them.
			EXPECT_EQ(entries(LayerLogEntry::COPY).size(), device.pageClears);
		}
		m_surface.reset();
	}
}

TEST_F(Direct3D9Test, ThePresentParametersFollowTheWindowAndTheVerticalSync)
{
	for(bool verticalSync : {true, false})
	{
		SCOPED_TRACE(verticalSync);
		g_engine.setVerticalSync(verticalSync);
		ASSERT_TRUE(openSurface());
		// The reference points into the surface, so it must not be used after the reset at the end
		// of the pass.
		const D3DPRESENT_PARAMETERS& parameters = m_surface->getPresentParameters();
		EXPECT_EQ(parameters.PresentationInterval,
			verticalSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE);
		EXPECT_EQ(parameters.Windowed, 1);
		EXPECT_EQ(parameters.BackBufferFormat, D3DFMT_UNKNOWN);
		EXPECT_EQ(parameters.BackBufferWidth, UINT(g_engine.getWindowWidth()));
		ASSERT_TRUE(drawRedFrame().pixels);
		// Vertical sync shows up twice: as the interval in the parameters and as a flag given with
		// the present. The layer has a flag to report only once something was presented, hence the
		// frame before this line.
		EXPECT_EQ(m_layer->lastPresentFlags, verticalSync ? 0u : D3DPRESENT_FORCEIMMEDIATE);
		m_surface.reset();
	}
	g_engine.setVerticalSync(false);

	// A desktop full-screen window counts as windowed.
	ASSERT_TRUE(openSurface());
	ASSERT_EQ(SDL_SetWindowFullscreen(g_engine.getWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
	// The parameters are worked out again when the device resets, so the change of the window
	// needs this resize and the frame after it. A windowed swap chain must have a refresh rate of
	// 0, which is checked last.
	m_surface->onResize(g_engine.getWindowWidth(), g_engine.getWindowHeight());
	drawRedFrame();
	EXPECT_EQ(m_surface->getPresentParameters().Windowed, 1);
	EXPECT_EQ(m_surface->getPresentParameters().BackBufferFormat, D3DFMT_UNKNOWN);
	EXPECT_EQ(m_surface->getPresentParameters().FullScreen_RefreshRateInHz, 0u);
}

TEST_F(Direct3D9Test, ResizesMakeOneResetAtTheNextFrameAndNothingToReadMeanwhile)
{
	ASSERT_TRUE(openSurface());
	// Counted after openSurface, so that the differences below belong to the frames alone.
	const std::uint32_t resetsBefore = m_layer->resets;
	// The first frame always resets.
	ASSERT_TRUE(drawRedFrame().pixels);
	EXPECT_EQ(m_layer->resets, resetsBefore + 1);
	// A resize marks a reset as pending and does not perform it, so three of them cost one reset
	// in the next frame. The frame drawn last has nothing pending and leaves the count where it
	// was.
	for(std::int32_t resize = 0; resize < 3; ++resize)
		m_surface->onResize(800, 600);
	EXPECT_FALSE(readScreen().pixels);
	Screen screen = drawRedFrame();
	EXPECT_EQ(m_layer->resets, resetsBefore + 2);
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(10, 10), (Pixel{255, 0, 0}));
	drawRedFrame();
	EXPECT_EQ(m_layer->resets, resetsBefore + 2);
}

TEST_F(Direct3D9Test, ALostDeviceDrawsWithoutPresentingAndComesBackWithItsSpritesUploadedAgain)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->drawSprite(1, 0, 0);
	ASSERT_TRUE(endFrame().pixels);
	const std::uint32_t presents = m_layer->presents;
	// The sprite is in the atlas by now. Both frames below must run through to endFrame on the
	// lost device without a present.
	m_layer->deviceLost = true;
	for(std::int32_t frame = 0; frame < 2; ++frame)
	{
		beginFrame();
		m_surface->drawSprite(1, 0, 0);
		m_surface->endFrame();
	}
	EXPECT_EQ(m_layer->presents, presents);
	m_layer->deviceLost = false;
	// The log covers the whole recovery: first the clearing of the new pages, then the sprites.
	// The number of clearing copies does not matter here, so the test looks at the last two
	// entries.
	startLog();
	beginFrame();
	m_surface->drawSprite(1, 0, 0);
	m_surface->drawSprite(2, 40, 0);
	Screen screen = endFrame();
	EXPECT_EQ(m_layer->presents, presents + 1);
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(16, 0), (Pixel{0, 0, 255}));
	// The reset emptied the atlas: after the pages' clearing, the sprites fill the cells from the
	// first again.
	std::vector<LayerLogEntry> copies = entries(LayerLogEntry::COPY);
	ASSERT_GE(copies.size(), 2u);
	EXPECT_EQ(copies[copies.size() - 2].x, 0u);
	EXPECT_EQ(copies[copies.size() - 2].width, 32u);
	EXPECT_EQ(copies.back().x, 32u);
}

TEST_F(Direct3D9Test, AGameViewTargetOutOfVideoMemoryShowsTheNonFatalBoxAndEnds)
{
	// No texture can be made when the surface starts, or when a reset makes the targets again.
	struct Case
	{
		const char* what;
		bool afterReset;
	};
	const Case cases[] = {{"start", false}, {"reset", true}};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The surface of the previous case goes first, while the layer still has the state it was
		// used with.
		m_surface.reset();
		m_layer->reset();
		g_direct3DMessages.clear();
		g_direct3DExits.clear();
		// The fault is set at one of two moments. Before openSurface it hits Init; after it, Init
		// succeeds and the first frame, which resets the device, fails when it makes the targets
		// again.
		if(!c.afterReset)
			m_layer->texturesBeforeFailure = 0;
		ASSERT_TRUE(openSurface());
		if(c.afterReset)
		{
			m_layer->texturesBeforeFailure = 0;
			drawRedFrame();
		}
		// The exit is only recorded and the code runs on, so more boxes may follow. The first one
		// is what the player would have seen.
		ASSERT_FALSE(g_direct3DMessages.empty());
		EXPECT_EQ(g_direct3DMessages[0], "Quellmark Client - Error | Direct3D9: Out of video memory.");
		ASSERT_FALSE(g_direct3DExits.empty());
		EXPECT_EQ(g_direct3DExits[0], -1);
	}
}

TEST_F(Direct3D9Test, AFailedResetDrawsNothingUntilALaterResetSucceeds)
{
	ASSERT_TRUE(openSurface());
	ASSERT_TRUE(drawRedFrame().pixels);
	const std::uint32_t presents = m_layer->presents;
	// The resize makes the next beginFrame try a reset, which now fails. The frames below go
	// through pictures, sprites, the game view and a light map, because each of these has to cope
	// with a device it cannot draw on.
	m_layer->refuseReset = true;
	m_surface->onResize(800, 600);
	for(std::int32_t frame = 0; frame < 2; ++frame)
	{
		beginFrame();
		m_surface->drawPicture(1, 0, 0, 0, 0, 32, 32);
		m_surface->drawSprite(1, 40, 0);
		m_surface->beginGameView();
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 480, 352);
		// Three bytes for each cell of a 2 x 2 light map.
		std::vector<std::uint8_t> light(3 * 4, 128);
		m_surface->drawLightMap(light.data(), 0, 0, 32, 2, 2);
		m_surface->endFrame();
		EXPECT_FALSE(readScreen().pixels);
	}
	EXPECT_EQ(m_layer->presents, presents);
	// A new sprite store meanwhile makes no page on the unusable device, and ends nothing.
	m_surface->flushCaches();
	EXPECT_TRUE(g_direct3DExits.empty());
	EXPECT_TRUE(g_direct3DMessages.empty());
	// No further resize is asked for: the failed reset is still pending, so the next beginFrame
	// tries it again and the frame is presented.
	m_layer->refuseReset = false;
	Screen screen = drawRedFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(10, 10), (Pixel{255, 0, 0}));
	EXPECT_EQ(m_layer->presents, presents + 1);
}

// The device refuses a reset while any target of the default pool is held: the prescale target made
// by the enlarging filter must go before it like the game view does.
TEST_F(Direct3D9Test, AResetAfterTheGameViewWasEnlargedSucceedsAndEnlargesAgain)
{
	ASSERT_TRUE(openSurface());
	g_engine.setAntialiasing(2);
	// The first pass has the reset of the first frame, before a prescale target exists. The second
	// resizes while the target of the first pass is there, so it succeeds only if that target is
	// released before the reset.
	for(std::int32_t resize = 0; resize < 2; ++resize)
	{
		SCOPED_TRACE(resize);
		const std::uint32_t resets = m_layer->resets;
		if(resize > 0)
			m_surface->onResize(800, 600);
		beginFrame();
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 480, 352, 200, 200, 200, 255);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 800, 600);
		Screen screen = endFrame();
		EXPECT_EQ(m_layer->resets, resets + 1);
		ASSERT_TRUE(screen.pixels);
		EXPECT_EQ(screen.at(400, 300), (Pixel{200, 200, 200}));
		// The mode still being 2 shows that the enlarging target could be made again after the
		// reset.
		EXPECT_EQ(g_engine.getAntialiasing(), 2);
	}
}

TEST_F(Direct3D9Test, ABatchBeyondTheIndexArrayIsDrawnInChunksFromItsStart)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	startLog();
	// With the frame's background, 10915 quads.
	for(std::int32_t quad = 0; quad < 10914; ++quad)
		m_surface->fillRect(quad % 300, 0, 1, 1, 255, 255, 255, 255);
	m_surface->endFrame();
	std::vector<LayerLogEntry> draws = entries(LayerLogEntry::DRAW_INDEXED);
	ASSERT_EQ(draws.size(), 2u);
	// At 6 indices a quad this is 10914 quads, which leaves one for the second draw. Its base
	// vertex is 0, so its vertices are counted from their own start and not from behind those of
	// the first draw.
	EXPECT_EQ(draws[0].count, 65484u);
	EXPECT_EQ(draws[1].count, 6u);
	EXPECT_EQ(draws[1].baseVertex, 0);
}

TEST_F(Direct3D9Test, LightMapsRestoreTheBlendingAndTheGameViewIsSharpenedOnlyWhenAsked)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->fillRect(0, 0, 800, 600, 200, 200, 200, 255);
	std::vector<std::uint8_t> half(4 * 3 * 3, 128);
	startLog();
	m_surface->drawLightMap(half.data(), 0, 0, 32, 4, 3);
	std::vector<LayerLogEntry> strips = entries(LayerLogEntry::DRAW);
	// One strip per row. The count is in triangles here: 4 columns with two each make 8.
	ASSERT_EQ(strips.size(), 3u);
	// Two triangles per column.
	EXPECT_EQ(strips[0].count, 8u);
	m_surface->drawLightMapSmooth(half.data(), 200, 0, 32, 4, 3);
	// Half-transparent black over the light: normal blending again.
	m_surface->fillRect(0, 200, 50, 50, 0, 0, 0, 128);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	// 200 * 128 / 255 is about 100, and the smooth map has to give the same where its light is
	// even.
	EXPECT_EQ(screen.at(40, 40), (Pixel{100, 100, 100}));
	EXPECT_EQ(screen.at(240, 40), (Pixel{100, 100, 100}));
	// The smooth light map's cells reach one cell beyond the last column (x 280 to 311 here).
	EXPECT_EQ(screen.at(300, 40), (Pixel{100, 100, 100}));
	EXPECT_EQ(screen.at(312, 40), (Pixel{200, 200, 200}));
	// This spot is below the light map, which ends at y 3 * 32 = 96, so the grey under it is still
	// 200. Black at alpha 128 leaves 200 * 127 / 255, about 100; with the multiplying blend still
	// set it would have come out black.
	EXPECT_EQ(screen.at(10, 210), (Pixel{100, 100, 100}));

	// A flat game view stays flat under sharpening; an edge gets brighter on its light side.
	g_engine.setSharpening(true);
	for(std::uint8_t mode : {0, 2})
	{
		SCOPED_TRACE(int(mode));
		// Both modes run on the same open surface, so a change of the setting has to take effect
		// at the next frame.
		g_engine.setAntialiasing(mode);
		beginFrame();
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 240, 352, 200, 200, 200, 255);
		m_surface->fillRect(240, 0, 240, 352, 50, 50, 50, 255);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 480, 352);
		screen = endFrame();
		ASSERT_TRUE(screen.pixels);
		EXPECT_EQ(screen.at(100, 100), (Pixel{200, 200, 200}));
		EXPECT_EQ(screen.at(400, 100), (Pixel{50, 50, 50}));
		// The view is drawn at its own size, so x 239 is the last light column before the edge at
		// 240. Sharpening must lift it above 200, but by no more than 13, while the flat areas
		// checked before keep their exact values.
		EXPECT_GT(screen.at(239, 100).r, 200);
		EXPECT_LE(screen.at(239, 100).r, 213);
	}
}

// Written without the fixture, so the test does the set-up of the video system, the window and the
// clean-up itself. It takes away one held reference at a time and tries the same reset after each
// step.
TEST(Direct3D9Layer, RefusesAResetWhileADefaultPoolTextureOrTheBackBufferIsHeld)
{
	LayerFaults layer;
	ASSERT_NE(&*layer, nullptr);
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_Window* window = SDL_CreateWindow("layer", 0, 0, 64, 64, 0);
	ASSERT_NE(window, nullptr);
	const std::int32_t liveBefore = layer->liveObjects;
	auto create = reinterpret_cast<PFN_DIRECT3D_CREATE9>(direct3DLayerFunction("Direct3DCreate9"));
	ASSERT_NE(create, nullptr);
	IDirect3D9* direct3D = create(D3D_SDK_VERSION);
	ASSERT_NE(direct3D, nullptr);
	// A windowed 64 x 64 swap chain with one back buffer and no depth buffer. The same parameters
	// serve for the creation and for the resets, so a refusal can come only from what is held.
	D3DPRESENT_PARAMETERS parameters = {64, 64, D3DFMT_UNKNOWN, 1, 0, 0, D3DSWAPEFFECT_DISCARD, window, 1, 0,
		D3DFMT_UNKNOWN, 0, 0, D3DPRESENT_INTERVAL_IMMEDIATE};
	IDirect3DDevice9* device = nullptr;
	ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &parameters, &device), S_OK);

	IDirect3DTexture9* texture = nullptr;
	ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
		S_OK);
	IDirect3DTexture9* staging = nullptr;
	ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr), S_OK);
	// A default-pool texture is not locked; a level taken from it keeps it alive.
	D3DLOCKED_RECT locked = {};
	EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
	IDirect3DSurface9* level = nullptr;
	ASSERT_EQ(texture->GetSurfaceLevel(0, &level), S_OK);
	// The test does not undo this binding, yet the last reset succeeds: a texture that only the
	// device refers to does not count as held.
	device->SetTexture(0, texture);
	texture->Release();
	// The test has given up the texture itself, but its level is still held and is enough to
	// refuse the reset.
	EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
	level->Release();
	IDirect3DSurface9* backBuffer = nullptr;
	// GetRenderTarget hands out a reference of its own, which has to be released like the level
	// before the device can reset.
	ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), S_OK);
	EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
	backBuffer->Release();
	// System-memory textures survive a reset.
	EXPECT_EQ(device->Reset(&parameters), S_OK);
	// The staging texture was held through the successful reset and is released only now.
	// Everything must be gone before the objects are counted, and the window outlives the device
	// that presents into it.
	staging->Release();
	device->Release();
	direct3D->Release();
	EXPECT_EQ(layer->liveObjects, liveBefore);
	SDL_DestroyWindow(window);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
