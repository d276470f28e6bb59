#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/Screenshots.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "foundation/PlayerFileWrites.h"
#include "render/SurfaceSoftware.h"
#include "support/ConformanceFrame.h"
#include "support/DisplayInUse.h"
#include "support/LogCapture.h"
#include "support/PreferenceFolder.h"
#include "support/PrivateXServer.h"
#include "support/ShownPixels.h"
#include "support/TempFolder.h"
#include "support/TestSpriteFile.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_messages;

void recordMessage(const char*, const char* message)
{
	g_messages.push_back(message);
}

// A second virtual X server whose screen is 16 bits deep, so that the window surface is RGB565 and
// the back end has to draw through its back buffer. DISPLAY names it while it lives.
class SixteenBitDisplay
{
public:
	SixteenBitDisplay() : m_server(1024, 768, 16)
	{
		if(isReady())
			m_displayInUse.emplace(m_server.display());
	}

	bool isReady() const { return !m_server.display().empty(); }

private:
	PrivateXServer m_server;
	std::optional<DisplayInUse> m_displayInUse;
};

// The software back end in an 800 x 600 engine window on the X display, with the conformance
// frame's pictures and sprites.
class SoftwareSurface : public ::testing::Test
{
protected:
	void open()
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		initCpuDispatch();
		m_assets = std::make_unique<ConformanceAssets>(m_folder.path());
		g_running = true;
		ASSERT_NE(openConformanceSurface(RENDERER_SOFTWARE), nullptr);
		m_surface = dynamic_cast<SurfaceSoftware*>(g_engine.getSurface().get());
		ASSERT_NE(m_surface, nullptr);
	}

	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
	}

	void TearDown() override
	{
		if(!m_assets)
			return;
		g_engine.shutdown();
		m_assets.reset();
		SDL_Quit();
	}

	// The screen's colour at (x, y) as red, green, blue.
	std::vector<std::int32_t> pixelAt(std::int32_t x, std::int32_t y)
	{
		std::int32_t width = 0;
		std::int32_t height = 0;
		bool bgra = false;
		std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(m_surface->readScreenPixels(width, height, bgra),
			SDL_free);
		if(!pixels || x >= width || y >= height)
			return {};
		const std::uint8_t* pixel = pixels.get() + (size_t(y) * size_t(width) + size_t(x)) * 4;
		return {bgra ? pixel[2] : pixel[0], pixel[1], bgra ? pixel[0] : pixel[2]};
	}

	// Outlives the window, which must close while its X server still runs.
	std::unique_ptr<SixteenBitDisplay> m_sixteenBitDisplay;
	TempFolder m_folder;
	PreferenceFolder m_preferences;
	std::unique_ptr<ConformanceAssets> m_assets;
	SurfaceSoftware* m_surface = nullptr;
};

void expectConformance(Surface& surface)
{
	drawConformanceFrame(surface, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
	for(const std::string& failure : checkConformanceFrame(surface))
		ADD_FAILURE() << failure;
}
}

TEST_F(SoftwareSurface, DrawsTheConformanceFrameIntoTheWindowSurface)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_FALSE(m_surface->usesBackBuffer());
	// The window surface is the X server's own image: SDL made no renderer to present it through
	// an OpenGL texture.
	EXPECT_EQ(SDL_GetRenderer(g_engine.getWindow()), nullptr);
	EXPECT_STREQ(m_surface->getEngineName(), "Software");
	EXPECT_STREQ(m_surface->getApiText(), "Rudizuzi 1.0");
	EXPECT_NE(m_surface->getMemoryMB(), 0u);
	expectConformance(*m_surface);
}

TEST_F(SoftwareSurface, AScreenshotIsABitmapOfTheNextFrameInItsColours)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	std::string path = m_folder.file("shot.bmp");
	g_engine.saveScreenshot(SDL_strdup(path.c_str()), SCREENSHOT_KIND_BITMAP);
	g_engine.renderFrame();
	PlayerFileWrites::writeAll();
	SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
	ASSERT_NE(loaded, nullptr) << SDL_GetError();
	// Red, green, blue, alpha bytes in memory, whatever layout the file has.
	SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
	SDL_FreeSurface(loaded);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->w, CONFORMANCE_WIDTH);
	EXPECT_EQ(image->h, CONFORMANCE_HEIGHT);
	for(std::int32_t y = 0; y < image->h; y += 37)
	{
		for(std::int32_t x = 0; x < image->w; x += 41)
		{
			const std::uint8_t* pixel = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * 4;
			EXPECT_EQ((std::vector<std::int32_t>{pixel[0], pixel[1], pixel[2]}), pixelAt(x, y)) << x << "," << y;
		}
	}
	SDL_FreeSurface(image);
}

TEST_F(SoftwareSurface, DrawsTheConformanceFrameThroughTheBackBufferOnASixteenBitScreen)
{
	m_sixteenBitDisplay = std::make_unique<SixteenBitDisplay>();
	if(!m_sixteenBitDisplay->isReady())
		GTEST_SKIP() << "no second virtual X server";
	// The OpenGL tests of this program keep video up for its whole run, on the display they found;
	// the window must open on the one named now.
	SDL_Quit();
	open();
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_TRUE(m_surface->usesBackBuffer());
	expectConformance(*m_surface);
	std::int32_t width = 0;
	std::int32_t height = 0;
	bool bgra = false;
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(m_surface->readScreenPixels(width, height, bgra), SDL_free);
	ASSERT_NE(pixels, nullptr);
	EXPECT_TRUE(bgra);
	EXPECT_EQ(width, CONFORMANCE_WIDTH);
	EXPECT_EQ(height, CONFORMANCE_HEIGHT);

	// The X server shows the frame, not only the back buffer: each colour as the screen's 5 or 6 bits
	// of it hold it.
	std::int32_t lit = 0;
	for(std::int32_t y = 5; y < CONFORMANCE_HEIGHT; y += 97)
		for(std::int32_t x = 5; x < CONFORMANCE_WIDTH; x += 131)
		{
			const std::vector<std::int32_t> drawn = pixelAt(x, y);
			const ShownColor shown = shownPixel(g_engine.getWindow(), x, y);
			ASSERT_EQ(drawn.size(), 3u);
			const std::int32_t shownChannels[] = {shown.red, shown.green, shown.blue};
			for(std::size_t channel = 0; channel < 3; ++channel)
				EXPECT_NEAR(shownChannels[channel], drawn[channel], 8) << x << "," << y << " channel " << channel;
			lit += drawn != std::vector<std::int32_t>{0, 0, 0};
		}
	EXPECT_GT(lit, 0);

	// The back buffer follows the window's size.
	g_engine.onWindowResized(640, 480);
	m_surface->beginFrame();
	m_surface->endFrame();
	pixels.reset(m_surface->readScreenPixels(width, height, bgra));
	EXPECT_EQ(width, 640);
	EXPECT_EQ(height, 480);

	// A back buffer that cannot be made is reported, in the diagnostics and not in a system box, which
	// would hold every frame of a game going on until it is closed.
	g_messages.clear();
	ErrorMessageSink previous = setErrorMessageSink(recordMessage);
	LogCapture log;
	m_surface->onResize(1 << 30, 1);
	setErrorMessageSink(previous);
	EXPECT_TRUE(g_messages.empty());
	EXPECT_EQ(log.getLines(), std::vector<std::string>{"Software: Out of system memory."});
	EXPECT_EQ(m_surface->readScreenPixels(width, height, bgra), nullptr);
}

TEST_F(SoftwareSurface, KeepsEachSkinRegionAtTheSizeOfItsFirstRequest)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	m_surface->beginFrame();
	m_surface->drawPicture(3, 16, 0, 100, 100, 16, 16);
	const SkinRegion* region = m_surface->findSkinRegion(16, 0);
	ASSERT_NE(region, nullptr);
	ASSERT_NE(region->m_image, nullptr);
	EXPECT_EQ(region->m_image->w, 16);
	EXPECT_EQ(region->m_image->h, 16);
	m_surface->drawPicture(3, 16, 0, 100, 100, 24, 16);
	m_surface->drawPictureTiled(3, 16, 0, 16, 24, 100, 100, 40, 40);
	EXPECT_EQ(m_surface->findSkinRegion(16, 0), region);
	EXPECT_EQ(region->m_image->w, 16);
	EXPECT_EQ(region->m_image->h, 16);
	// Other sheets are never cut.
	m_surface->drawPicture(1, 32, 0, 100, 100, 8, 8);
	EXPECT_EQ(m_surface->findSkinRegion(32, 0), nullptr);
}

TEST_F(SoftwareSurface, ScalesTheBackgroundOncePerDestinationSize)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	m_surface->beginFrame();
	m_surface->drawPictureScaled(0, 0, 0, 640, 480, 0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
	std::vector<std::int32_t> background = pixelAt(10, 10);
	std::vector<std::int32_t> marker = pixelAt(CONFORMANCE_WIDTH - 5, CONFORMANCE_HEIGHT - 5);
	EXPECT_EQ(background, (std::vector<std::int32_t>{50, 60, 70}));
	EXPECT_EQ(marker, (std::vector<std::int32_t>{200, 30, 30}));
	// Another sheet at the same size shows the image made before.
	m_surface->drawPictureScaled(1, 0, 0, 32, 32, 0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
	EXPECT_EQ(pixelAt(10, 10), background);
	// A new size scales anew, and is copied over the top-left of the screen only.
	m_surface->drawPictureScaled(1, 0, 0, 32, 32, 0, 0, 400, 300);
	EXPECT_EQ(pixelAt(10, 10), (std::vector<std::int32_t>{10, 200, 30}));
	EXPECT_EQ(pixelAt(CONFORMANCE_WIDTH - 5, CONFORMANCE_HEIGHT - 5), marker);
	// A destination larger than the screen is cut to the screen.
	m_surface->drawPictureScaled(0, 0, 0, 640, 480, 0, 0, 2000, 1500);
	EXPECT_EQ(pixelAt(10, 10), background);
}

TEST_F(SoftwareSurface, PrescalesTheGameViewByWholeFactorsPerAxis)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	const std::uint8_t saved = g_engine.getAntialiasing();
	g_engine.setAntialiasing(2);
	struct Case
	{
		std::int32_t width, height;
		std::uint32_t prescaleWidth, prescaleHeight;
	};
	const Case cases[] = {
		{960, 704, 960, 704},
		{1000, 700, 1440, 704},
		{240, 176, 960, 704},
	};
	m_surface->beginFrame();
	for(const Case& c : cases)
	{
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, c.width, c.height);
		EXPECT_EQ(m_surface->getPrescaleWidth(), c.prescaleWidth) << c.width << " x " << c.height;
		EXPECT_EQ(m_surface->getPrescaleHeight(), c.prescaleHeight) << c.width << " x " << c.height;
	}
	EXPECT_EQ(g_engine.getAntialiasing(), 2);
	g_engine.setAntialiasing(saved);
}

TEST_F(SoftwareSurface, EvictsTheOldestQueuedAutomapAreaForTheSeventeenth)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	// Index 180 is red, 35 cyan. An area drawn with a clear dirty flag shows the new pixels only
	// when it was not cached.
	std::vector<std::uint8_t> red(65536, 180);
	std::vector<std::uint8_t> cyan(65536, 35);
	m_surface->beginFrame();
	auto draw = [this](std::int32_t key, const std::vector<std::uint8_t>& pixels, bool dirty) {
		m_surface->drawAutomapArea(key, dirty, pixels.data(), 0, 0, 16, 16, 0, 0, 256, 256);
		EXPECT_FALSE(dirty);
		return pixelAt(8, 8);
	};
	const std::vector<std::int32_t> shownRed = {255, 0, 0};
	const std::vector<std::int32_t> shownCyan = {0, 255, 255};
	for(std::int32_t key = 1; key <= 16; ++key)
		EXPECT_EQ(draw(key, red, false), shownRed) << key;
	// The queue keeps 15 keys, so it runs from area 2; drawn again while oldest, area 2 becomes
	// the newest, and the seventeenth area takes the place of area 3.
	EXPECT_EQ(draw(2, cyan, false), shownRed);
	EXPECT_EQ(draw(17, red, false), shownRed);
	EXPECT_EQ(draw(3, cyan, false), shownCyan);
	EXPECT_EQ(draw(2, cyan, false), shownRed);
	EXPECT_EQ(draw(16, cyan, false), shownRed);
	// A set dirty flag rebuilds a cached area.
	EXPECT_EQ(draw(16, cyan, true), shownCyan);
	// Flushing forgets every area.
	m_surface->flushCaches();
	EXPECT_EQ(draw(2, cyan, false), shownCyan);
}

TEST_F(SoftwareSurface, RetriesASpriteWhoseFetchFailed)
{
	open();
	ASSERT_FALSE(HasFatalFailure());
	// Sprite 1 is counted but no source can serve it: nothing is drawn and nothing is cached.
	g_spriteCatalog.unload();
	g_spriteCount = 1;
	m_surface->beginFrame();
	m_surface->fillRect(0, 0, 64, 64, 0, 0, 0, 255);
	m_surface->drawSprite(1, 0, 0);
	EXPECT_EQ(pixelAt(24, 8), (std::vector<std::int32_t>{0, 0, 0}));
	TestSpriteFile blue({solidSprite(Rgba{0, 0, 255, 255})});
	m_surface->drawSprite(1, 0, 0);
	EXPECT_EQ(pixelAt(24, 8), (std::vector<std::int32_t>{0, 0, 255}));
}
