/*
 * These tests drive the Direct3D 11 surface on a stand-alone Direct3D layer whose limits, failures
 * and log they control through m_layer. A test sets the faults that concern start-up before
 * openSurface, since the device is made there, and the faults of presenting just before the frame
 * that should meet them. It then draws through the surface and compares pixels read back from the
 * screen, copies and draws taken from the layer's log, or the recorded error boxes and exits.
 * Exits are recorded instead of carried out, so a test can go on after one.
 */
#include "Direct3DSurfaceFixture.h"

#include "d3dlayer/ShaderBlob.h"
#include "render_native/SurfaceDirect3D11.h"

namespace
{
class Direct3D11Test : public Direct3DSurfaceTest<SurfaceDirect3D11>
{
};
}

TEST_F(Direct3D11Test, CreatesTheNewestDeviceAndDescribesIt)
{
	// Before createDevice there is no feature level to name, so the text has no version. This
	// surface is destroyed first so that openSurface starts with nothing alive.
	m_surface = std::make_unique<SurfaceDirect3D11>();
	EXPECT_STREQ(m_surface->getApiText(), "Direct3D");
	m_surface.reset();
	ASSERT_TRUE(openSurface());
	EXPECT_TRUE(g_direct3DMessages.empty());
	EXPECT_STREQ(m_surface->getEngineName(), "Direct3D11");
	EXPECT_STREQ(m_surface->getApiText(), "Direct3D 11.1");
	EXPECT_STREQ(m_surface->getAdapterName(), "Quellmark Direct3D layer (processor)");
	// 200 MiB of the layer's adapter, rounded up to a power of two.
	EXPECT_EQ(m_surface->getMemoryMB(), 256u);
}

// A row breaks one step of createDevice, which makes openSurface return false before it reaches
// onResize or Init. The whole message list is compared, so a second box for the same failure would
// fail the test too.
TEST_F(Direct3D11Test, EachFailureOfDeviceCreationHasItsOwnTextAndLeavesNothingAlive)
{
	struct Case
	{
		// Null in either withheld field withholds nothing, and 0 as the refused shader goes with
		// the rows that fail elsewhere.
		const char* withheldLibrary;
		const char* withheldFunction;
		bool withoutFactory;
		bool withoutAdapter;
		bool refuseDevice;
		std::uint32_t refusedShader;
		const char* message;
	};
	const Case cases[] = {
		{"dxgi.dll", nullptr, false, false, false, 0, "Failed to create Direct3D11 interface."},
		{"d3d11.dll", nullptr, false, false, false, 0, "Failed to create Direct3D11 interface."},
		{nullptr, "CreateDXGIFactory", false, false, false, 0, "Failed to fetch 'CreateDXGIFactory' function."},
		{nullptr, "D3D11CreateDevice", false, false, false, 0, "Failed to fetch 'D3D11CreateDevice' function."},
		{nullptr, nullptr, true, false, false, 0, "Failed to create DXGI Factory."},
		{nullptr, nullptr, false, true, false, 0, "Failed to get device adapter."},
		{nullptr, nullptr, false, false, true, 0, "Failed to create device."},
		{nullptr, nullptr, false, false, false, SHADER_PROGRAM_TRANSFORM, "Failed to create vertex shader."},
		{nullptr, nullptr, false, false, false, SHADER_PROGRAM_SOLID, "Failed to create pixel shader(SOLID COLORS)."},
		{nullptr, nullptr, false, false, false, SHADER_PROGRAM_TEXTURED,
			"Failed to create pixel shader(RGBA TEXTURES)."},
	};
	for(const Case& failure : cases)
	{
		SCOPED_TRACE(failure.message);
		m_layer->reset();
		g_direct3DMessages.clear();
		g_withheldLibrary = failure.withheldLibrary;
		g_withheldFunction = failure.withheldFunction;
		m_layer->withoutFactory = failure.withoutFactory;
		m_layer->withoutAdapter = failure.withoutAdapter;
		m_layer->refuseDevice = failure.refuseDevice;
		m_layer->refusedShaderProgram = failure.refusedShader;
		EXPECT_FALSE(openSurface());
		EXPECT_EQ(g_direct3DMessages, std::vector<std::string>{std::string("Quellmark Client - Error | Direct3D11: ") +
			failure.message});
		// openSurface stores the surface before it tries the device, so a refused one still exists
		// here. It has to be destroyed before the layer's objects are counted.
		m_surface.reset();
		EXPECT_EQ(m_layer->liveObjects, m_liveBefore);
	}
}

// Here the engine makes the surface itself, so m_surface stays empty. The test asks for a
// different renderer id afterwards, whichever it is, and for a single box.
TEST_F(Direct3D11Test, TheEngineFallsBackWhenTheLayerIsMissing)
{
	g_withheldLibrary = "dxgi.dll";
	g_engine.setRendererId(RENDERER_DIRECT3D11);
	EXPECT_FALSE(g_engine.createSurface());
	EXPECT_NE(g_engine.getRendererId(), RENDERER_DIRECT3D11);
	ASSERT_EQ(g_direct3DMessages.size(), 1u);
	EXPECT_EQ(g_direct3DMessages[0], "Quellmark Client - Error | Direct3D11: Failed to create Direct3D11 interface.");
}

TEST_F(Direct3D11Test, TheFeatureLevelSetsTheApiTextAndTheTextureSize)
{
	struct Case
	{
		// The limit given to the layer; with 0 the device comes up at 11.1.
		std::uint32_t highest;
		const char* apiText;
		std::int32_t maxTextureSize;
		// Copies of a cleared atlas: four 2048 pages, or one 4096 page, 32 rows at a time.
		std::size_t pageClears;
	};
	// A page of 4096 rows takes 4096 / 32 = 128 copies, and four pages of 2048 take 4 * 64 = 256.
	// The levels with 8192 and 16384 also expect 128, so the page stops growing at 4096.
	const Case cases[] = {
		{0, "Direct3D 11.1", 16384, 128},
		{D3D_FEATURE_LEVEL_11_0, "Direct3D 11.0", 16384, 128},
		{D3D_FEATURE_LEVEL_10_1, "Direct3D 10.1", 8192, 128},
		{D3D_FEATURE_LEVEL_10_0, "Direct3D 10.0", 8192, 128},
		{D3D_FEATURE_LEVEL_9_3, "Direct3D 9.0c", 4096, 128},
		{D3D_FEATURE_LEVEL_9_2, "Direct3D 9.0b", 2048, 256},
		{D3D_FEATURE_LEVEL_9_1, "Direct3D 9.0", 2048, 256},
	};
	for(const Case& level : cases)
	{
		SCOPED_TRACE(level.apiText);
		m_layer->highestFeatureLevel = level.highest;
		// The log has to start before openSurface, because the pages are made and cleared while
		// the surface starts. It also drops the copies of the previous level.
		startLog();
		ASSERT_TRUE(openSurface());
		EXPECT_STREQ(m_surface->getApiText(), level.apiText);
		EXPECT_EQ(m_surface->getMaxTextureSize(), level.maxTextureSize);
		EXPECT_EQ(entries(LayerLogEntry::COPY).size(), level.pageClears);
		m_surface.reset();
	}
	EXPECT_TRUE(g_direct3DMessages.empty());
}

TEST_F(Direct3D11Test, IntegerScalingStaysWithinTheFeatureLevelsTextureSize)
{
	// At level 9.3 textures end at 4096: a view 4200 wide is enlarged to 3840 (8 x 480), not to
	// the 4320 that would reach it, so the prescale target is made and the mode stays.
	m_layer->highestFeatureLevel = D3D_FEATURE_LEVEL_9_3;
	g_engine.setAntialiasing(2);
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->beginGameView();
	m_surface->fillRect(0, 0, 480, 352, 255, 0, 0, 255);
	m_surface->beginScreen();
	// The target is far larger than the 800 x 600 window, so the pixel tested below lies near its
	// top left corner.
	m_surface->drawGameView(0, 0, 480, 352, 0, 0, 4200, 1000);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(m_surface->getPrescaleWidth(), 3840);
	// The height has its own factor: 1000 / 352 is about 2.8, so the view is enlarged 3 times, 3 *
	// 352 = 1056, which is within the limit.
	EXPECT_EQ(m_surface->getPrescaleHeight(), 1056);
	EXPECT_EQ(g_engine.getAntialiasing(), 2);
	EXPECT_EQ(screen.at(10, 10), (Pixel{255, 0, 0}));
	EXPECT_TRUE(g_direct3DMessages.empty());
}

TEST_F(Direct3D11Test, ReadsTheScreenOnlyAfterTheFirstFrameAndPacksPaddedRows)
{
	ASSERT_TRUE(openSurface());
	// The swap chain is made by the first frame.
	EXPECT_FALSE(readScreen().pixels);
	// With padding, a row of a mapped texture is longer than width * 4 bytes. Screen::at counts on
	// rows of exactly that length, so readScreenPixels has to drop the padding or the rows would
	// shift against each other.
	m_layer->rowPitchPadding = 12;
	beginFrame();
	m_surface->fillRect(10, 20, 30, 40, 200, 100, 50, 255);
	m_surface->drawPicture(1, 0, 0, 100, 100, 32, 32);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(screen.bgra);
	EXPECT_EQ(screen.width, 800);
	EXPECT_EQ(screen.height, 600);
	EXPECT_EQ(screen.at(10, 20), (Pixel{200, 100, 50}));
	// The rectangle spans x 10 to 39 and y 20 to 59. This is its last pixel, and the next two
	// checks are one step to the right and one step down.
	EXPECT_EQ(screen.at(39, 59), (Pixel{200, 100, 50}));
	EXPECT_EQ(screen.at(40, 59), (Pixel{0, 0, 0}));
	EXPECT_EQ(screen.at(39, 60), (Pixel{0, 0, 0}));
	// The picture went up through a padded staging texture and comes back unsheared.
	EXPECT_EQ(screen.at(100, 100), (Pixel{10, 200, 30}));
	EXPECT_EQ(screen.at(131, 131), (Pixel{10, 200, 30}));
	EXPECT_EQ(screen.at(132, 131), (Pixel{0, 0, 0}));
}

TEST_F(Direct3D11Test, PresentationFailuresResizeOrEndTheSurface)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	// An invalid call from presenting is taken as a need to resize: the loop goes on and the next
	// beginFrame brings the screen back.
	m_layer->nextPresentResult = DXGI_ERROR_INVALID_CALL;
	m_surface->endFrame();
	// A resize is pending until the next frame: nothing to read meanwhile.
	EXPECT_FALSE(readScreen().pixels);
	EXPECT_TRUE(g_surfaceLoopActive);
	beginFrame();
	m_surface->fillRect(0, 0, 5, 5, 255, 0, 0, 255);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(0, 0), (Pixel{255, 0, 0}));

	for(HRESULT lost : {DXGI_ERROR_DEVICE_REMOVED, DXGI_ERROR_DEVICE_RESET})
	{
		// The pass before has cleared the flag, so it is raised again; otherwise the second error
		// would pass without having done anything.
		g_surfaceLoopActive = true;
		beginFrame();
		m_layer->nextPresentResult = lost;
		m_surface->endFrame();
		EXPECT_FALSE(g_surfaceLoopActive);
	}

	// A device lost while the buffers are resized leaves the resize pending; the frame goes on
	// without a target and the engine makes the surface anew.
	g_surfaceLoopActive = true;
	m_surface->onResize(800, 600);
	// The fault is armed before beginFrame, since that is where the pending resize is carried out.
	m_layer->nextResizeResult = DXGI_ERROR_DEVICE_REMOVED;
	beginFrame();
	m_surface->fillRect(0, 0, 5, 5, 255, 0, 0, 255);
	m_surface->endFrame();
	EXPECT_FALSE(g_surfaceLoopActive);
	EXPECT_FALSE(readScreen().pixels);
	EXPECT_TRUE(g_direct3DMessages.empty());

	// This result is neither the resize case nor a lost device, so it ends in the fatal box and
	// one exit. The lists are compared whole, which also shows that the lost devices above
	// recorded no exit.
	m_layer->nextPresentResult = HRESULT(0x80004005u);
	beginFrame();
	m_surface->endFrame();
	EXPECT_EQ(g_direct3DMessages, std::vector<std::string>{
		"Quellmark Client - Fatal Error | Direct3D11: Failed to present swapchain."});
	EXPECT_EQ(g_direct3DExits, std::vector<int>{-1});
}

TEST_F(Direct3D11Test, OutOfVideoMemoryInInitShowsTheNonFatalBoxAndEnds)
{
	// No texture can be made: the game-view target fails in Init.
	m_layer->texturesBeforeFailure = 0;
	// The surface still opens, because openSurface reports only what createDevice returned. As the
	// recorded exit does not stop Init, further entries may follow, and just the first box and the
	// first exit are compared.
	ASSERT_TRUE(openSurface());
	ASSERT_FALSE(g_direct3DMessages.empty());
	EXPECT_EQ(g_direct3DMessages[0], "Quellmark Client - Error | Direct3D11: Out of video memory.");
	ASSERT_FALSE(g_direct3DExits.empty());
	EXPECT_EQ(g_direct3DExits[0], -1);
}

TEST_F(Direct3D11Test, WithTheOlderFactoryTheSwapChainStillPresents)
{
	// The device is created either way. The swap chain is made by the first frame, so a frame must
	// be drawn and read back to test it.
	m_layer->withoutFactory2 = true;
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->fillRect(3, 3, 4, 4, 0, 255, 0, 255);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(3, 3), (Pixel{0, 255, 0}));
	EXPECT_EQ(screen.at(7, 7), (Pixel{0, 0, 0}));
}

TEST_F(Direct3D11Test, SpritesFillTheAtlasCellsInOrderAndUploadOnce)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	// Started after openSurface, so the clearing of the pages is not among the copies counted
	// below.
	startLog();
	m_surface->drawSprite(1, 0, 0);
	m_surface->drawSprite(2, 40, 0);
	m_surface->drawSprite(1, 80, 0);
	// Beyond the sprite count, and the coloured sprite whose colours are 0, which shares the
	// plain sprite's cell.
	m_surface->drawSprite(4, 120, 0);
	m_surface->drawColoredSprite(2, 3, 160, 0, 0);
	// Five draws lead to two copies: sprites 1 and 2 are uploaded at their first use, the repeated
	// sprite 1 and the coloured one find their cells filled, and sprite 4 does not exist.
	std::vector<LayerLogEntry> copies = entries(LayerLogEntry::COPY);
	ASSERT_EQ(copies.size(), 2u);
	EXPECT_EQ(copies[0].x, 0u);
	EXPECT_EQ(copies[1].x, 32u);
	EXPECT_EQ(copies[0].y, 0u);
	EXPECT_EQ(copies[0].width, 32u);
	EXPECT_EQ(copies[0].texture, copies[1].texture);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	// Sprite 1 is blue from its column 16 on. Drawn at x 80, its last blue pixel is (80 + 31, 31)
	// = (111, 31), and sprite 4 at x 120 would have shown at 136.
	EXPECT_EQ(screen.at(16, 0), (Pixel{0, 0, 255}));
	EXPECT_EQ(screen.at(15, 0), (Pixel{0, 0, 0}));
	EXPECT_EQ(screen.at(111, 31), (Pixel{0, 0, 255}));
	EXPECT_EQ(screen.at(136, 0), (Pixel{0, 0, 0}));
	// One draw for the whole page.
	EXPECT_EQ(entries(LayerLogEntry::DRAW_INDEXED).size(), 2u);
}

TEST_F(Direct3D11Test, ABatchBeyondTheIndexArrayIsDrawnInChunks)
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
	// A quad takes 6 indices, so the first draw holds 65484 / 6 = 10914 quads and the second the
	// one left over. The second starts at index 0 again, as the same index array serves both.
	EXPECT_EQ(draws[0].count, 65484u);
	EXPECT_EQ(draws[1].count, 6u);
	EXPECT_EQ(draws[1].first, 0u);
}

TEST_F(Direct3D11Test, LightMapsAreOneUploadAndOneDrawPerStripAndMultiply)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->fillRect(0, 0, 800, 600, 200, 200, 200, 255);
	std::vector<std::uint8_t> white(18 * 14 * 3, 255);
	std::vector<std::uint8_t> half(18 * 14 * 3, 128);
	startLog();
	m_surface->drawLightMap(white.data(), 0, 0, 16, 18, 14);
	std::vector<LayerLogEntry> strips = entries(LayerLogEntry::DRAW);
	// One strip is drawn for each of the 14 rows. Its 38 vertices are a pair at each of the 19
	// column edges of 18 columns, and the strips follow one another in the buffer, so the second
	// starts at 38.
	ASSERT_EQ(strips.size(), 14u);
	for(const LayerLogEntry& strip : strips)
		EXPECT_EQ(strip.count, 38u);
	EXPECT_EQ(strips[1].first, 38u);
	// Light maps without columns or rows draw nothing.
	const std::size_t logged = m_layer->log.size();
	m_surface->drawLightMap(white.data(), 0, 0, 16, 0, 14);
	m_surface->drawLightMapSmooth(white.data(), 0, 0, 16, 18, 0);
	EXPECT_EQ(m_layer->log.size(), logged);
	// Multiplying gives 200 * 128 / 255, about 100, where the white map before it left 200
	// unchanged.
	m_surface->drawLightMapSmooth(half.data(), 0, 0, 16, 18, 14);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	// White leaves the grey; half light halves it.
	EXPECT_EQ(screen.at(100, 100), (Pixel{100, 100, 100}));
}

TEST_F(Direct3D11Test, TheGameViewIsDrawnInEveryFilterModeAndTheClipHolds)
{
	for(std::uint8_t mode : {0, 1, 2})
	{
		SCOPED_TRACE(int(mode));
		g_engine.setAntialiasing(mode);
		g_engine.setSharpening(mode == 1);
		ASSERT_TRUE(openSurface());
		beginFrame();
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 240, 352, 255, 0, 0, 255);
		m_surface->fillRect(240, 0, 240, 352, 0, 0, 255, 255);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 240, 176);
		// The fill covers x 240 to 319, but the clip leaves x 250 to 259 and y 0 to 9. The pixels
		// at (245, 5) and (260, 10) are inside the fill and outside the clip, and the view ends at
		// x 240, so they stay black.
		m_surface->setClipRect(250, 0, 10, 10);
		m_surface->fillRect(240, 0, 80, 80, 0, 255, 0, 255);
		Screen screen = endFrame();
		ASSERT_TRUE(screen.pixels);
		EXPECT_EQ(screen.at(10, 10).b, 0);
		// The view is halved, so this pixel comes from around (20, 20) in the red half. The bound
		// is loose because the filters need not return exactly 255.
		EXPECT_GT(screen.at(10, 10).r, 200);
		EXPECT_EQ(screen.at(230, 170).r, 0);
		EXPECT_GT(screen.at(230, 170).b, 200);
		EXPECT_EQ(screen.at(250, 0), (Pixel{0, 255, 0}));
		EXPECT_EQ(screen.at(260, 10), (Pixel{0, 0, 0}));
		EXPECT_EQ(screen.at(245, 5), (Pixel{0, 0, 0}));
		m_surface.reset();
	}
	// Integer scaling into half the view still prescaled, so the mode stays.
	EXPECT_EQ(g_engine.getAntialiasing(), 2);
}
