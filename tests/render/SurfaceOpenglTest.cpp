#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "render/SurfaceOpengl.h"
#include "support/ConformanceFrame.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "support/TestSpriteFile.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_messages;

void captureMessage(const char* caption, const char* message)
{
	g_messages.push_back(std::string(caption) + ": " + message);
}

struct Rgb
{
	std::int32_t r;
	std::int32_t g;
	std::int32_t b;
};

// Sprites of one flat colour each, made from their id.
std::vector<Canvas> flatSprites()
{
	std::vector<Canvas> sprites;
	for(std::uint32_t spriteId = 1; spriteId <= 100; ++spriteId)
		sprites.push_back(solidSprite(Rgba{std::uint8_t(spriteId * 40), 100, 200, 255}));
	return sprites;
}

// The OpenGL legacy back end in the engine's window on the X display, brought up by the engine's
// own selection, with the driver limits and engine options a test asks for.
class OpenglSurface : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		// Right after a GL window of the previous test has gone, the virtual X server now and then
		// refuses a connection for a moment (EAGAIN), which SDL reports as "x11 not available".
		bool started = false;
		for(std::int32_t attempt = 0; attempt < 10 && !started; ++attempt)
		{
			started = SDL_Init(SDL_INIT_VIDEO) == 0;
			if(!started)
				SDL_Delay(50);
		}
		ASSERT_TRUE(started) << SDL_GetError();
		initCpuDispatch();
		m_savedSink = setErrorMessageSink(captureMessage);
		m_sprites = std::make_unique<TestSpriteFile>(flatSprites());
		g_messages.clear();
		g_running = true;
		m_initialised = true;
	}

	void TearDown() override
	{
		if(!m_initialised)
			return;
		g_engine.shutdown();
		SurfaceOpengl::setDriverLimits(OpenglDriverLimits());
		g_engine.setAntialiasing(1);
		g_engine.setSharpening(false);
		m_sprites.reset();
		setErrorMessageSink(m_savedSink);
		SDL_Quit();
	}

	// Makes the surface anew (a new window too), with the Antialiasing mode the game-view texture
	// takes its filter from.
	SurfaceOpengl* open(std::uint8_t antialiasing, const OpenglDriverLimits& limits = OpenglDriverLimits())
	{
		SurfaceOpengl::setDriverLimits(limits);
		g_engine.setAntialiasing(antialiasing);
		g_engine.setRendererId(RENDERER_OPENGL_LEGACY);
		if(!g_engine.createSurface())
			return nullptr;
		m_surface = dynamic_cast<SurfaceOpengl*>(g_engine.getSurface().get());
		if(m_surface)
		{
			m_surface->keepPresentedFrames(true);
			EXPECT_TRUE(makeAllEachFrame(*m_surface));
		}
		return m_surface;
	}

	// Fills the game view: its left half (x below 240) and top half (y below 176) in the colours
	// given, so that both axes have an edge in the middle.
	void drawQuartersIntoGameView(Rgb topLeft, Rgb topRight, Rgb bottom)
	{
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 240, 176, topLeft.r, topLeft.g, topLeft.b, 255);
		m_surface->fillRect(240, 0, 240, 176, topRight.r, topRight.g, topRight.b, 255);
		m_surface->fillRect(0, 176, 480, 176, bottom.r, bottom.g, bottom.b, 255);
		m_surface->beginScreen();
	}

	std::vector<std::uint8_t> readScreen(std::int32_t& width, std::int32_t& height)
	{
		bool bgra = true;
		std::uint8_t* pixels = m_surface->readScreenPixels(width, height, bgra);
		if(!pixels)
			return {};
		EXPECT_FALSE(bgra);
		std::vector<std::uint8_t> copy(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
		SDL_free(pixels);
		return copy;
	}

	Rgb pixelAt(std::int32_t x, std::int32_t y)
	{
		std::int32_t width = 0;
		std::int32_t height = 0;
		std::vector<std::uint8_t> pixels = readScreen(width, height);
		if(pixels.empty() || x >= width || y >= height)
			return {-1, -1, -1};
		const std::uint8_t* pixel = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
		return {pixel[0], pixel[1], pixel[2]};
	}

	SurfaceOpengl* m_surface = nullptr;

private:
	bool m_initialised = false;
	ErrorMessageSink m_savedSink = nullptr;
	std::unique_ptr<TestSpriteFile> m_sprites;
};

// Within tolerance of the colour in each channel.
::testing::AssertionResult isRgb(const Rgb& actual, std::int32_t r, std::int32_t g, std::int32_t b,
	std::int32_t tolerance = 0)
{
	if(std::abs(actual.r - r) <= tolerance && std::abs(actual.g - g) <= tolerance && std::abs(actual.b - b) <= tolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
										 << r << ", " << g << ", " << b << ") within " << tolerance;
}

const Rgb WHITE = {255, 255, 255};
const Rgb BLACK = {0, 0, 0};
const Rgb RED = {255, 0, 0};
const Rgb BLUE = {0, 0, 255};
}

TEST_F(OpenglSurface, StartsOnTheDriverAndNamesIt)
{
	ASSERT_NE(open(1), nullptr);
	EXPECT_STREQ(m_surface->getEngineName(), "OpenGL Legacy");
	std::string api = m_surface->getApiText();
	ASSERT_EQ(api.size(), 10u) << api;
	EXPECT_EQ(api.substr(0, 7), "OpenGL ");
	EXPECT_TRUE(std::isdigit(api[7]) && api[8] == '.' && std::isdigit(api[9])) << api;
	EXPECT_STRNE(m_surface->getAdapterName(), "");
	EXPECT_TRUE(m_surface->hasFramebufferObjects());
	EXPECT_TRUE(g_messages.empty());
}

TEST_F(OpenglSurface, RefusesADriverWithoutAnEntryPointOrLargeEnoughTextures)
{
	// The selector moves on to its next back end; the box names what was missing.
	struct Case
	{
		const char* missingFunction;
		std::int32_t maxTextureSize;
		const char* message;
	};
	const Case cases[] = {
		{"glBindTexture", 0, "OpenGL Legacy: Failed to fetch 'glBindTexture' function."},
		{"glReadPixels", 0, "OpenGL Legacy: Failed to fetch 'glReadPixels' function."},
		{"glCheckFramebufferStatus", 0, "OpenGL Legacy: Failed to fetch 'glCheckFramebufferStatus' function."},
		{"", 1023, "OpenGL Legacy: Your device doesn't meet minimum requirement for texture dimension."},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.message);
		g_messages.clear();
		OpenglDriverLimits limits;
		limits.missingFunction = test.missingFunction;
		limits.maxTextureSize = test.maxTextureSize;
		SurfaceOpengl::setDriverLimits(limits);
		{
			SurfaceOpengl surface;
			EXPECT_FALSE(surface.createDevice());
		}
		ASSERT_EQ(g_messages.size(), 1u);
		EXPECT_EQ(g_messages[0], std::string("Quellmark Client - Error: ") + test.message);
	}

	// A missing shader function only costs the sharpening; the smallest texture size is enough.
	OpenglDriverLimits limits;
	limits.missingFunction = "glUniform2fARB";
	limits.maxTextureSize = 1024;
	ASSERT_NE(open(1, limits), nullptr);
	EXPECT_FALSE(m_surface->hasSharpenShader());
}

TEST_F(OpenglSurface, ReadsBackThePresentedFrameTopRowFirst)
{
	// Without non-power-of-two textures the copy of the frame is larger than the window.
	for(bool powerOfTwo : {false, true})
	{
		SCOPED_TRACE(powerOfTwo ? "power-of-two textures only" : "any texture size");
		OpenglDriverLimits limits;
		limits.noNonPowerOfTwoTextures = powerOfTwo;
		ASSERT_NE(open(1, limits), nullptr);
		for(const Rgb& top : {RED, WHITE})
		{
			m_surface->beginFrame();
			m_surface->fillRect(0, 0, 2000, 2000, BLUE.r, BLUE.g, BLUE.b, 255);
			m_surface->fillRect(0, 0, 2000, 10, top.r, top.g, top.b, 255);
			m_surface->endFrame();
			std::int32_t width = 0;
			std::int32_t height = 0;
			std::vector<std::uint8_t> pixels = readScreen(width, height);
			ASSERT_EQ(pixels.size(), std::size_t(width) * std::size_t(height) * 4);
			EXPECT_EQ(width, g_engine.getWindowWidth());
			EXPECT_EQ(height, g_engine.getWindowHeight());
			EXPECT_TRUE(isRgb(pixelAt(width - 1, 9), top.r, top.g, top.b));
			EXPECT_TRUE(isRgb(pixelAt(0, 10), BLUE.r, BLUE.g, BLUE.b));
			EXPECT_TRUE(isRgb(pixelAt(0, height - 1), BLUE.r, BLUE.g, BLUE.b));
		}
	}
}

TEST_F(OpenglSurface, CopiesNoFrameWhileNoOneAsksForIt)
{
	ASSERT_NE(open(1), nullptr);
	m_surface->keepPresentedFrames(false);
	m_surface->beginFrame();
	m_surface->fillRect(0, 0, 2000, 2000, BLUE.r, BLUE.g, BLUE.b, 255);
	m_surface->endFrame();
	std::int32_t width = 0;
	std::int32_t height = 0;
	EXPECT_TRUE(readScreen(width, height).empty());
}

TEST_F(OpenglSurface, FilterModesZeroAndOneDifferOnlyInTheGameViewFilter)
{
	// 1.5 times enlarged, the game view's vertical edge at x 240 lands between screen columns 359
	// and 360: nearest keeps it hard, linear blends both columns.
	struct Case
	{
		std::uint8_t antialiasing;
		bool blended;
	};
	for(const Case& test : {Case{0, false}, Case{1, true}})
	{
		SCOPED_TRACE(int(test.antialiasing));
		ASSERT_NE(open(test.antialiasing), nullptr);
		m_surface->beginFrame();
		drawQuartersIntoGameView(WHITE, BLACK, BLACK);
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 720, 528);
		m_surface->endFrame();
		Rgb left = pixelAt(359, 100);
		Rgb right = pixelAt(360, 100);
		if(test.blended)
		{
			EXPECT_TRUE(left.r > 128 && left.r < 255) << left.r;
			EXPECT_TRUE(right.r > 0 && right.r < 128) << right.r;
		}
		else
		{
			EXPECT_TRUE(isRgb(left, 255, 255, 255));
			EXPECT_TRUE(isRgb(right, 0, 0, 0));
		}
		EXPECT_EQ(g_engine.getAntialiasing(), test.antialiasing);
	}
}

TEST_F(OpenglSurface, WholeNumberEnlargementTakesTheSizeThatFitsTheDestination)
{
	struct Case
	{
		std::int32_t dstW;
		std::int32_t dstH;
		std::int32_t maxTextureSize;
		std::int32_t prescaleW;
		std::int32_t prescaleH;
	};
	const Case cases[] = {
		{1920, 1080, 0, 1920, 1408},
		{800, 600, 0, 960, 704},
		{300, 200, 0, 960, 704},
		// 1440 and 1056 would pass the limit.
		{1920, 1080, 1024, 960, 704},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::to_string(test.dstW) + " x " + std::to_string(test.dstH));
		OpenglDriverLimits limits;
		limits.maxTextureSize = test.maxTextureSize;
		ASSERT_NE(open(2, limits), nullptr);
		m_surface->beginFrame();
		drawQuartersIntoGameView(WHITE, BLACK, BLACK);
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, test.dstW, test.dstH);
		m_surface->endFrame();
		EXPECT_EQ(m_surface->getPrescaleWidth(), test.prescaleW);
		EXPECT_EQ(m_surface->getPrescaleHeight(), test.prescaleH);
		EXPECT_EQ(g_engine.getAntialiasing(), 2);
	}
}

TEST_F(OpenglSurface, EnlargementKeepsWholePixelsAndReusesALargerTexture)
{
	// Enlarged twice to exactly 960 x 704, every game-view pixel is a 2 x 2 block with no blend at
	// the edge; after a larger destination the same frame uses the top-left part of the texture.
	ASSERT_NE(open(2), nullptr);
	for(std::int32_t first : {960, 1920})
	{
		SCOPED_TRACE(first);
		m_surface->beginFrame();
		drawQuartersIntoGameView(WHITE, BLACK, RED);
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, first, first * 704 / 960);
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 960, 704);
		m_surface->endFrame();
		EXPECT_EQ(m_surface->getPrescaleWidth(), first);
		EXPECT_TRUE(isRgb(pixelAt(479, 100), 255, 255, 255));
		EXPECT_TRUE(isRgb(pixelAt(480, 100), 0, 0, 0));
		EXPECT_TRUE(isRgb(pixelAt(100, 351), 255, 255, 255));
		EXPECT_TRUE(isRgb(pixelAt(100, 352), 255, 0, 0));
	}
}

TEST_F(OpenglSurface, EnlargementStaysWithinTheTextureLimitAndKeepsTheMode)
{
	// 2000 pixels wide would reach its destination at 2400 (5 x 480), above a limit of 2048: the
	// enlargement takes 1920 instead, and whole-number scaling stays on.
	OpenglDriverLimits limits;
	limits.maxTextureSize = 2048;
	ASSERT_NE(open(2, limits), nullptr);
	m_surface->beginFrame();
	drawQuartersIntoGameView(RED, RED, RED);
	m_surface->drawGameView(0, 0, 480, 352, 0, 0, 2000, 600);
	m_surface->endFrame();
	EXPECT_EQ(g_engine.getAntialiasing(), 2);
	EXPECT_EQ(m_surface->getPrescaleWidth(), 1920);
	EXPECT_TRUE(isRgb(pixelAt(10, 10), 255, 0, 0));
}

TEST_F(OpenglSurface, WithoutRenderTargetsTheCornerIsRestoredAndTheGameViewUpright)
{
	OpenglDriverLimits limits;
	limits.noFramebufferObjects = true;
	ASSERT_NE(open(0, limits), nullptr);
	EXPECT_FALSE(m_surface->hasFramebufferObjects());
	const Rgb green = {0, 200, 0};
	m_surface->beginFrame();
	m_surface->fillRect(0, 0, 2000, 2000, green.r, green.g, green.b, 255);
	drawQuartersIntoGameView(RED, RED, BLUE);
	// The whole view at 1:1 beside the corner, and below it a part as the outfit window shows one:
	// rows 100 to 251, red down to row 175.
	m_surface->drawGameView(0, 0, 480, 352, 300, 240, 480, 352);
	m_surface->drawGameView(16, 100, 128, 152, 0, 400, 128, 152);
	m_surface->endFrame();

	EXPECT_TRUE(isRgb(pixelAt(10, 10), green.r, green.g, green.b));
	EXPECT_TRUE(isRgb(pixelAt(299, 239), green.r, green.g, green.b));
	EXPECT_TRUE(isRgb(pixelAt(300, 240), 255, 0, 0));
	EXPECT_TRUE(isRgb(pixelAt(779, 240 + 175), 255, 0, 0));
	EXPECT_TRUE(isRgb(pixelAt(779, 240 + 176), 0, 0, 255));
	EXPECT_TRUE(isRgb(pixelAt(0, 400), 255, 0, 0));
	EXPECT_TRUE(isRgb(pixelAt(0, 400 + 75), 255, 0, 0));
	EXPECT_TRUE(isRgb(pixelAt(0, 400 + 76), 0, 0, 255));
	EXPECT_TRUE(isRgb(pixelAt(127, 551), 0, 0, 255));

	// Whole-number enlargement needs a render target: the first frame falls back to mode 1.
	g_engine.setAntialiasing(2);
	m_surface->beginFrame();
	drawQuartersIntoGameView(RED, RED, BLUE);
	m_surface->drawGameView(0, 0, 480, 352, 0, 0, 720, 528);
	m_surface->endFrame();
	EXPECT_EQ(g_engine.getAntialiasing(), 1);
	EXPECT_TRUE(isRgb(pixelAt(10, 10), 255, 0, 0));
}

TEST_F(OpenglSurface, SharpeningLeavesFlatAreasAndLimitsEdges)
{
	ASSERT_NE(open(1), nullptr);
	ASSERT_TRUE(m_surface->hasSharpenShader());
	const Rgb flat = {100, 150, 200};
	const Rgb dark = {40, 60, 80};
	Rgb plain[2];
	for(bool sharpening : {false, true})
	{
		g_engine.setSharpening(sharpening);
		m_surface->beginFrame();
		drawQuartersIntoGameView(flat, dark, flat);
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 720, 528);
		m_surface->endFrame();
		EXPECT_TRUE(isRgb(pixelAt(100, 100), flat.r, flat.g, flat.b, 1));
		EXPECT_TRUE(isRgb(pixelAt(100, 400), flat.r, flat.g, flat.b, 1));
		Rgb edge = pixelAt(359, 100);
		if(!sharpening)
		{
			plain[0] = edge;
			continue;
		}
		// At most 0.05 of full scale either way, and the edge does change.
		EXPECT_NE(edge.r, plain[0].r);
		EXPECT_LE(std::abs(edge.r - plain[0].r), 13);
		EXPECT_LE(std::abs(edge.g - plain[0].g), 13);
		EXPECT_LE(std::abs(edge.b - plain[0].b), 13);
	}
}

TEST_F(OpenglSurface, DrawsOncePerChangeOfTexture)
{
	ASSERT_NE(open(1), nullptr);
	std::vector<std::uint8_t> area(256 * 256, 5);
	bool dirty = true;
	m_surface->beginFrame();
	std::uint32_t before = m_surface->getDrawCallCount();
	// Untextured, atlas page, automap image, atlas page, untextured: five draws.
	m_surface->fillRect(0, 0, 10, 10, 255, 0, 0, 255);
	m_surface->drawRectOutline(20, 0, 10, 10, 2, 0, 255, 0, 255);
	m_surface->drawSprite(1, 0, 40);
	m_surface->drawSprite(2, 40, 40);
	m_surface->drawSprite(1, 80, 40);
	m_surface->drawAutomapArea(7, dirty, area.data(), 0, 100, 64, 64, 0, 0, 64, 64);
	m_surface->drawSprite(3, 120, 40);
	m_surface->fillRect(0, 200, 10, 10, 0, 0, 255, 255);
	EXPECT_EQ(m_surface->getDrawCallCount(), before + 4);
	m_surface->endFrame();
	EXPECT_EQ(m_surface->getDrawCallCount(), before + 5);
	EXPECT_TRUE(isRgb(pixelAt(40 + 16, 40 + 16), 80, 100, 200));
	EXPECT_FALSE(dirty);
}

namespace
{
// One frame drawn by a back end and read back, red, green, blue, alpha, top row first.
struct ScreenPixels
{
	std::int32_t width = 0;
	std::int32_t height = 0;
	std::vector<std::uint8_t> pixels;

	Rgb at(std::int32_t x, std::int32_t y) const
	{
		const std::uint8_t* pixel = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
		return {pixel[0], pixel[1], pixel[2]};
	}
};

ScreenPixels readBack(Surface& surface)
{
	ScreenPixels screen;
	bool bgra = false;
	std::uint8_t* pixels = surface.readScreenPixels(screen.width, screen.height, bgra);
	if(!pixels)
		return screen;
	screen.pixels.assign(pixels, pixels + std::size_t(screen.width) * std::size_t(screen.height) * 4);
	SDL_free(pixels);
	if(bgra)
	{
		for(std::size_t pixel = 0; pixel < screen.pixels.size(); pixel += 4)
			std::swap(screen.pixels[pixel], screen.pixels[pixel + 2]);
	}
	return screen;
}

std::int32_t largestDifference(const Rgb& a, const Rgb& b)
{
	return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Light grids whose cells all differ, so that every interpolated pixel depends on the shading.
std::vector<std::uint8_t> gradientLight(std::int32_t columns, std::int32_t rows)
{
	std::vector<std::uint8_t> cells;
	for(std::int32_t row = 0; row < rows; ++row)
	{
		for(std::int32_t column = 0; column < columns; ++column)
		{
			cells.push_back(std::uint8_t(40 + column * 23 % 215));
			cells.push_back(std::uint8_t(255 - row * 37 % 200));
			cells.push_back(std::uint8_t((column * 53 + row * 71) % 256));
		}
	}
	return cells;
}

const std::int32_t LIGHT_COLUMNS = 8;
const std::int32_t LIGHT_ROWS = 6;
const std::int32_t LIGHT_TOP = 40;
const std::int32_t SMOOTH_LEFT = 400;

void drawLightMaps(Surface& surface)
{
	static const std::vector<std::uint8_t> light = gradientLight(LIGHT_COLUMNS, LIGHT_ROWS);
	surface.beginFrame();
	surface.fillRect(0, 0, 2000, 2000, 200, 220, 240, 255);
	surface.drawLightMap(light.data(), 48, LIGHT_TOP + 48, 32, LIGHT_COLUMNS, LIGHT_ROWS);
	surface.drawLightMapSmooth(light.data(), SMOOTH_LEFT + 48, LIGHT_TOP + 48, 32, LIGHT_COLUMNS, LIGHT_ROWS);
	surface.endFrame();
}
}

TEST_F(OpenglSurface, ConformanceFrameMatchesTheSoftwareBackEnd)
{
	TempFolder folder;
	ConformanceAssets assets(folder.path());
	ScreenPixels frames[2];
	const std::uint8_t renderers[2] = {RENDERER_SOFTWARE, RENDERER_OPENGL_LEGACY};
	for(std::int32_t index = 0; index < 2; ++index)
	{
		Surface* surface = openConformanceSurface(renderers[index]);
		ASSERT_NE(surface, nullptr);
		drawConformanceFrame(*surface, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
		frames[index] = readBack(*surface);
		ASSERT_EQ(frames[index].width, CONFORMANCE_WIDTH);
		ASSERT_EQ(frames[index].height, CONFORMANCE_HEIGHT);
		if(renderers[index] == RENDERER_OPENGL_LEGACY)
		{
			for(const std::string& failure : checkConformanceFrame(*surface))
				ADD_FAILURE() << failure;
		}
	}
	for(const ConformanceProbe& probe : conformanceProbes(CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT))
	{
		Rgb software = frames[0].at(probe.m_x, probe.m_y);
		Rgb opengl = frames[1].at(probe.m_x, probe.m_y);
		EXPECT_TRUE(isRgb(opengl, software.r, software.g, software.b, 2)) << probe.m_what;
	}
}

TEST_F(OpenglSurface, LightMapsMatchTheSoftwareBackEnd)
{
	// Uniform light hides the shading; a grid of different cells compares every pixel the light
	// maps cover. The two back ends place the light differently within a pixel: the software
	// rasteriser takes it at the pixel's top-left corner and multiplies by level / 256 truncated,
	// the GPU at the pixel's centre with its own rounding. Half a pixel on this grid's steepest
	// slope (about 6 levels per pixel where the blue cells wrap) plus the truncation makes up to 5
	// (plain) and 6 (smooth) per channel.
	const std::int32_t tolerance = 6;
	ScreenPixels frames[2];
	const std::uint8_t renderers[2] = {RENDERER_SOFTWARE, RENDERER_OPENGL_LEGACY};
	for(std::int32_t index = 0; index < 2; ++index)
	{
		Surface* surface = openConformanceSurface(renderers[index]);
		ASSERT_NE(surface, nullptr);
		drawLightMaps(*surface);
		frames[index] = readBack(*surface);
		ASSERT_FALSE(frames[index].pixels.empty());
	}
	for(std::int32_t left : {0, SMOOTH_LEFT})
	{
		std::int32_t worst = 0;
		std::int32_t worstX = 0;
		std::int32_t worstY = 0;
		for(std::int32_t y = LIGHT_TOP; y < LIGHT_TOP + 32 * LIGHT_ROWS; ++y)
		{
			for(std::int32_t x = left; x < left + 32 * LIGHT_COLUMNS; ++x)
			{
				std::int32_t difference = largestDifference(frames[0].at(x, y), frames[1].at(x, y));
				if(difference > worst)
				{
					worst = difference;
					worstX = x;
					worstY = y;
				}
			}
		}
		EXPECT_LE(worst, tolerance) << (left ? "smooth" : "plain") << " light map at (" << worstX << ", " << worstY
									<< ")";
	}
}
