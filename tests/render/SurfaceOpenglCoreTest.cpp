#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/ColorHelpers.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "render/MakingBudget.h"
#include "render/OpenglCoreFunctions.h"
#include "render/SurfaceOpenglCore.h"
#include "support/PreferenceFolder.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/PictureWriter.h"
#include "support/TestSpriteFile.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// What the back end asked of GL, and the answers a test wants GL to give instead of the driver's.
struct GlCalls
{
	std::vector<GLsizei> drawnIndexCounts;
	std::vector<std::vector<GLsizei>> multiDrawStrips;
	std::vector<GLsizeiptr> vertexBufferAllocations;
	std::int32_t vertexBufferWrites = 0;
	std::vector<std::pair<GLsizei, GLsizei>> renderTargetSizes;
	std::int32_t pixelReads = 0;
	// A driver that is to write a texture which the draws it has queued still sample draws those
	// first and waits for them, as Mesa's do: the textures the queued draws sample, how many
	// writes made it draw its queue, and the time that took, at queueDrawingNanoseconds each.
	std::set<GLuint> queuedSamples;
	std::int32_t writesDrawingTheQueue = 0;
	std::int64_t nanosecondsDrawingTheQueue = 0;
};
struct GlFakes
{
	const char* withheld = nullptr;
	GLint maxTextureSize = 0;
	GLint textureUnits = 0;
	const char* version = nullptr;
	bool hideTextureSize = false;
	bool refuseFramebuffers = false;
	std::int64_t queueDrawingNanoseconds = 0;
};
GlCalls g_calls;
GlFakes g_fakes;
std::vector<std::string> g_messages;

void* g_realDrawElements;
void* g_realMultiDrawArrays;
void* g_realBufferData;
void* g_realBufferSubData;
void* g_realGetIntegerv;
void* g_realGetString;
void* g_realGetUniformLocation;
void* g_realCheckFramebufferStatus;
void* g_realFramebufferTexture2D;
void* g_realReadPixels;
void* g_realTexSubImage2D;

template<typename Function>
Function real(void* pointer)
{
	return reinterpret_cast<Function>(pointer);
}

GLuint boundTexture()
{
	GLint texture = 0;
	real<decltype(&::glGetIntegerv)>(g_realGetIntegerv)(GL_TEXTURE_BINDING_2D, &texture);
	return GLuint(texture);
}

void APIENTRY recordDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
	g_calls.drawnIndexCounts.push_back(count);
	g_calls.queuedSamples.insert(boundTexture());
	real<decltype(&::glDrawElements)>(g_realDrawElements)(mode, count, type, indices);
}

void APIENTRY recordMultiDrawArrays(GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawCount)
{
	g_calls.multiDrawStrips.emplace_back(count, count + drawCount);
	g_calls.queuedSamples.insert(boundTexture());
	real<decltype(&::glMultiDrawArrays)>(g_realMultiDrawArrays)(mode, first, count, drawCount);
}

void APIENTRY recordBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
	if(target == GL_ARRAY_BUFFER)
	{
		g_calls.vertexBufferAllocations.push_back(size);
		++g_calls.vertexBufferWrites;
	}
	real<decltype(&::glBufferData)>(g_realBufferData)(target, size, data, usage);
}

void APIENTRY recordBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
	if(target == GL_ARRAY_BUFFER)
		++g_calls.vertexBufferWrites;
	real<decltype(&::glBufferSubData)>(g_realBufferSubData)(target, offset, size, data);
}

void APIENTRY fakeGetIntegerv(GLenum name, GLint* values)
{
	real<decltype(&::glGetIntegerv)>(g_realGetIntegerv)(name, values);
	if(name == GL_MAX_TEXTURE_SIZE && g_fakes.maxTextureSize)
		*values = g_fakes.maxTextureSize;
	if(name == GL_MAX_TEXTURE_IMAGE_UNITS && g_fakes.textureUnits)
		*values = g_fakes.textureUnits;
}

const GLubyte* APIENTRY fakeGetString(GLenum name)
{
	if(name == GL_VERSION && g_fakes.version)
		return reinterpret_cast<const GLubyte*>(g_fakes.version);
	return real<decltype(&::glGetString)>(g_realGetString)(name);
}

GLint APIENTRY fakeGetUniformLocation(GLuint program, const GLchar* name)
{
	if(g_fakes.hideTextureSize && std::strcmp(name, "textureSize") == 0)
		return -1;
	return real<decltype(&::glGetUniformLocation)>(g_realGetUniformLocation)(program, name);
}

GLenum APIENTRY fakeCheckFramebufferStatus(GLenum target)
{
	GLenum status = real<decltype(&::glCheckFramebufferStatus)>(g_realCheckFramebufferStatus)(target);
	return g_fakes.refuseFramebuffers ? GLenum(GL_FRAMEBUFFER_UNSUPPORTED) : status;
}

void APIENTRY recordFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
	GLint level)
{
	// The size of the texture being attached is the one bound to unit 0 at that moment.
	GLint width = 0;
	GLint height = 0;
	auto getLevelParameter =
		reinterpret_cast<decltype(&::glGetTexLevelParameteriv)>(SDL_GL_GetProcAddress("glGetTexLevelParameteriv"));
	getLevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
	getLevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
	g_calls.renderTargetSizes.emplace_back(width, height);
	real<decltype(&::glFramebufferTexture2D)>(g_realFramebufferTexture2D)(target, attachment, textureTarget, texture,
		level);
}

void APIENTRY recordReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
	void* pixels)
{
	++g_calls.pixelReads;
	real<decltype(&::glReadPixels)>(g_realReadPixels)(x, y, width, height, format, type, pixels);
}

void APIENTRY recordTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
	GLenum format, GLenum type, const void* pixels)
{
	if(g_calls.queuedSamples.count(boundTexture()))
	{
		++g_calls.writesDrawingTheQueue;
		g_calls.nanosecondsDrawingTheQueue += g_fakes.queueDrawingNanoseconds;
		g_calls.queuedSamples.clear();
	}
	real<decltype(&::glTexSubImage2D)>(g_realTexSubImage2D)(target, level, x, y, width, height, format, type, pixels);
}

struct Wrapper
{
	const char* name;
	void* function;
	void** real;
};

const Wrapper WRAPPERS[] = {
	{"glDrawElements", reinterpret_cast<void*>(recordDrawElements), &g_realDrawElements},
	{"glMultiDrawArrays", reinterpret_cast<void*>(recordMultiDrawArrays), &g_realMultiDrawArrays},
	{"glBufferData", reinterpret_cast<void*>(recordBufferData), &g_realBufferData},
	{"glBufferSubData", reinterpret_cast<void*>(recordBufferSubData), &g_realBufferSubData},
	{"glGetIntegerv", reinterpret_cast<void*>(fakeGetIntegerv), &g_realGetIntegerv},
	{"glGetString", reinterpret_cast<void*>(fakeGetString), &g_realGetString},
	{"glGetUniformLocation", reinterpret_cast<void*>(fakeGetUniformLocation), &g_realGetUniformLocation},
	{"glCheckFramebufferStatus", reinterpret_cast<void*>(fakeCheckFramebufferStatus), &g_realCheckFramebufferStatus},
	{"glFramebufferTexture2D", reinterpret_cast<void*>(recordFramebufferTexture2D), &g_realFramebufferTexture2D},
	{"glReadPixels", reinterpret_cast<void*>(recordReadPixels), &g_realReadPixels},
	{"glTexSubImage2D", reinterpret_cast<void*>(recordTexSubImage2D), &g_realTexSubImage2D},
};

void* recordingLookup(const char* name)
{
	if(g_fakes.withheld && std::strcmp(name, g_fakes.withheld) == 0)
		return nullptr;
	void* function = SDL_GL_GetProcAddress(name);
	for(const Wrapper& wrapper : WRAPPERS)
	{
		if(std::strcmp(name, wrapper.name) == 0)
		{
			*wrapper.real = function;
			return wrapper.function;
		}
	}
	return function;
}

void recordMessage(const char* caption, const char* message)
{
	g_messages.push_back(std::string(caption) + " | " + message);
}

struct Pixel
{
	std::uint8_t r;
	std::uint8_t g;
	std::uint8_t b;
};

// The screen as read back, with pixel access by window coordinates.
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

::testing::AssertionResult near(Pixel got, Pixel expected, std::int32_t tolerance)
{
	if(std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
		std::abs(got.b - expected.b) <= tolerance)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
										 << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
										 << int(expected.b) << ")";
}

// An automap area of one colour index.
std::vector<std::uint8_t> solidArea(std::uint8_t colorIndex)
{
	return std::vector<std::uint8_t>(256 * 256, colorIndex);
}

Pixel colorOfIndex(std::uint8_t colorIndex)
{
	Pixel pixel;
	colorIndexToRgb(colorIndex, pixel.r, pixel.g, pixel.b);
	return pixel;
}

// Glyph tables of a font whose every character is the 8 x 8 block at (0, 0) of its picture, with
// spacing 1 and line height 10.
struct Glyphs
{
	std::int16_t x[256] = {};
	std::int16_t y[256] = {};
	std::int16_t width[256] = {};
	std::int16_t height[256] = {};

	Glyphs()
	{
		std::fill(std::begin(width), std::end(width), std::int16_t(8));
		std::fill(std::begin(height), std::end(height), std::int16_t(8));
		x[0] = 1;
		height[0] = 10;
	}
};

// Sprite n is opaque red n, green 2n, blue 3n, left half only; the right half is transparent.
std::vector<Canvas> stripeSprites()
{
	std::vector<Canvas> sprites;
	for(std::uint32_t spriteId = 1; spriteId <= 20; ++spriteId)
	{
		Canvas sprite(32, 32);
		sprite.fill(0, 0, 16, 32, Rgba{std::uint8_t(spriteId), std::uint8_t(spriteId * 2), std::uint8_t(spriteId * 3), 255});
		sprites.push_back(sprite);
	}
	return sprites;
}

// The demo pictures, which the engine's window needs for its fonts, and after them the test's
// font sheet: a white 8 x 8 glyph block at (0, 0).
const std::uint16_t TEST_FONT_PICTURE = 6;

const std::string& pictureFileBytes()
{
	static std::string bytes;
	if(bytes.empty())
	{
		std::vector<Canvas> pictures;
		std::string error;
		if(!makeDemoPictures(pictures, error))
			ADD_FAILURE() << error;
		pictures.resize(TEST_FONT_PICTURE, Canvas(32, 32));
		Canvas font(32, 32);
		font.fill(0, 0, 8, 8, {255, 255, 255, 255});
		pictures.push_back(font);
		bytes = writePictureFile(DEMO_PICTURE_SIGNATURE, pictures);
	}
	return bytes;
}

class OpenglCoreTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display with OpenGL";
		// Video stays up for the whole program: closing it unloads the GL driver, whose own
		// allocations then can no longer be told from ours, and reopening the display over and
		// over now and then fails on Xvfb.
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		initCpuDispatch();
		g_calls = GlCalls();
		g_fakes = GlFakes();
		g_messages.clear();
		m_previousSink = setErrorMessageSink(recordMessage);
		m_previousLookup = setOpenglCoreProcLookup(recordingLookup);

		writeWholeFile(m_folder.file("Data2.bin"), pictureFileBytes());
		m_savedPictureFile = g_pictureFile;
		m_savedPictureCount = g_pictureCount;
		g_pictureFile = m_folder.file("Data2.bin");
		ASSERT_TRUE(openPictureFile());

		g_running = true;
		g_engine.createWindow();
		ASSERT_NE(g_engine.getWindow(), nullptr);
		m_opened = true;
	}

	void TearDown() override
	{
		m_surface.reset();
		if(m_opened)
		{
			g_engine.setAntialiasing(0);
			g_engine.setSharpening(false);
			g_engine.shutdown();
			g_pictureFile = m_savedPictureFile;
			g_pictureCount = m_savedPictureCount;
			setOpenglCoreProcLookup(m_previousLookup);
			setErrorMessageSink(m_previousSink);
		}
	}

	// Brings the back end up in the engine's order; false when the device was refused.
	bool openSurface()
	{
		m_surface = std::make_unique<SurfaceOpenglCore>();
		if(!m_surface->createDevice())
			return false;
		m_surface->onResize(g_engine.getWindowWidth(), g_engine.getWindowHeight());
		m_surface->Init();
		m_surface->flushCaches();
		m_surface->keepPresentedFrames(true);
		EXPECT_TRUE(makeAllEachFrame(*m_surface));
		return true;
	}

	void beginFrame()
	{
		m_surface->beginFrame();
		m_surface->beginScreen();
		m_surface->fillRect(0, 0, g_engine.getWindowWidth(), g_engine.getWindowHeight(), 0, 0, 0, 255);
	}

	Screen endFrame()
	{
		m_surface->endFrame();
		Screen screen;
		screen.pixels.reset(m_surface->readScreenPixels(screen.width, screen.height, screen.bgra));
		return screen;
	}

	std::unique_ptr<SurfaceOpenglCore> m_surface;
	// Each test starts without settings: no saved window size or maximised window.
	PreferenceFolder m_preferences;
	TempFolder m_folder;
	std::string m_savedPictureFile;
	std::uint16_t m_savedPictureCount = 0;
	ErrorMessageSink m_previousSink = nullptr;
	OpenglCoreProcLookup m_previousLookup = nullptr;
	bool m_opened = false;
};
}

TEST_F(OpenglCoreTest, CreatesACoreDeviceWithItsShadersAndDescribesIt)
{
	ASSERT_TRUE(openSurface());
	EXPECT_TRUE(g_messages.empty());
	EXPECT_STREQ(m_surface->getEngineName(), "OpenGL Core");
	const char* version = reinterpret_cast<const char*>(real<decltype(&::glGetString)>(g_realGetString)(GL_VERSION));
	ASSERT_NE(version, nullptr);
	EXPECT_EQ(std::string(m_surface->getApiText()), std::string("OpenGL Core ") + version[0] + "." + version[2]);
	EXPECT_NE(std::string(m_surface->getAdapterName()).find("llvmpipe"), std::string::npos)
		<< m_surface->getAdapterName();
	// No memory extension on llvmpipe.
	EXPECT_EQ(m_surface->getMemoryMB(), 0u);

	// The first frame already draws: the attribute layout reached the vertex array in Init.
	beginFrame();
	m_surface->fillRect(10, 20, 30, 40, 200, 100, 50, 255);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(near(screen.at(10, 20), {200, 100, 50}, 0));
	EXPECT_TRUE(near(screen.at(39, 59), {200, 100, 50}, 0));
	EXPECT_TRUE(near(screen.at(40, 60), {0, 0, 0}, 0));
}

TEST_F(OpenglCoreTest, TakesTheApiVersionFromTheVersionString)
{
	g_fakes.version = "4.6.0 NVIDIA 999.99";
	ASSERT_TRUE(openSurface());
	EXPECT_STREQ(m_surface->getApiText(), "OpenGL Core 4.6");
}

TEST_F(OpenglCoreTest, RefusesDevicesBelowTheMinimumWithTheirOwnMessage)
{
	struct Case
	{
		const char* withheld;
		GLint maxTextureSize;
		GLint textureUnits;
		const char* message;
	};
	const Case cases[] = {
		{"glActiveTexture", 0, 0, "OpenGL Core: Failed to fetch 'glActiveTexture' function."},
		{"glUniformMatrix4fv", 0, 0, "OpenGL Core: Failed to fetch 'glUniformMatrix4fv' function."},
		{"glTexEnvi", 0, 0, "OpenGL Core: Failed to fetch 'glTexEnvi' function."},
		{nullptr, 1023, 0, "OpenGL Core: Your device doesn't meet minimum requirement for texture dimension."},
		{nullptr, 0, 15, "OpenGL Core: Your device doesn't meet minimum requirement for texture units."},
		{nullptr, 1024, 16, nullptr},
	};
	for(const Case& refusal : cases)
	{
		SCOPED_TRACE(refusal.message ? refusal.message : "accepted");
		g_fakes.withheld = refusal.withheld;
		g_fakes.maxTextureSize = refusal.maxTextureSize;
		g_fakes.textureUnits = refusal.textureUnits;
		g_messages.clear();
		m_surface = std::make_unique<SurfaceOpenglCore>();
		EXPECT_EQ(m_surface->createDevice(), refusal.message == nullptr);
		if(refusal.message)
			EXPECT_EQ(g_messages, std::vector<std::string>{std::string("Quellmark Client - Error | ") + refusal.message});
		else
			EXPECT_TRUE(g_messages.empty());
		m_surface.reset();
	}
}

// A batch holds sixteen textures in one vertex upload and draws each run of quads of one texture
// with that texture bound; the seventeenth texture starts the next batch.
TEST_F(OpenglCoreTest, SixteenTexturesShareOneUploadAndEachRunOfOneTextureIsOneDraw)
{
	ASSERT_TRUE(openSurface());
	// Sixteen automap areas of different colours, each drawn twice in a row, and then a fill:
	// seventeen textures, each quad showing its own.
	m_surface->beginFrame();
	m_surface->beginScreen();
	std::vector<std::vector<std::uint8_t>> areas;
	for(std::int32_t area = 0; area < 16; ++area)
		areas.push_back(solidArea(std::uint8_t(area * 13 + 7)));
	g_calls = GlCalls();
	for(std::int32_t area = 0; area < 16; ++area)
	{
		bool dirty = true;
		m_surface->drawAutomapArea(area, dirty, areas[area].data(), area * 40, 0, 40, 40, 0, 0, 256, 256);
		EXPECT_FALSE(dirty);
		m_surface->drawAutomapArea(area, dirty, areas[area].data(), area * 40, 80, 40, 40, 0, 0, 256, 256);
	}
	m_surface->fillRect(0, 40, 40, 40, 10, 220, 30, 255);
	Screen screen = endFrame();
	std::vector<GLsizei> draws(16, 2 * 6);
	draws.push_back(6);
	EXPECT_EQ(g_calls.drawnIndexCounts, draws);
	EXPECT_EQ(g_calls.vertexBufferWrites, 2);
	ASSERT_TRUE(screen.pixels);
	for(std::int32_t area = 0; area < 16; ++area)
	{
		EXPECT_TRUE(near(screen.at(area * 40 + 20, 20), colorOfIndex(std::uint8_t(area * 13 + 7)), 0)) << area;
		EXPECT_TRUE(near(screen.at(area * 40 + 20, 100), colorOfIndex(std::uint8_t(area * 13 + 7)), 0)) << area;
	}
	EXPECT_TRUE(near(screen.at(20, 60), {10, 220, 30}, 0));

	// A texture coming back after another is a run of its own: the quads keep their order, so
	// the area drawn last covers the fill drawn over the first.
	m_surface->beginFrame();
	m_surface->beginScreen();
	g_calls = GlCalls();
	bool dirty = false;
	m_surface->drawAutomapArea(3, dirty, areas[3].data(), 0, 0, 40, 40, 0, 0, 256, 256);
	m_surface->fillRect(0, 0, 80, 40, 10, 220, 30, 255);
	m_surface->drawAutomapArea(3, dirty, areas[3].data(), 20, 0, 40, 40, 0, 0, 256, 256);
	Screen layered = endFrame();
	EXPECT_EQ(g_calls.drawnIndexCounts, (std::vector<GLsizei>{6, 6, 6}));
	EXPECT_EQ(g_calls.vertexBufferWrites, 1);
	ASSERT_TRUE(layered.pixels);
	EXPECT_TRUE(near(layered.at(10, 20), {10, 220, 30}, 0));
	EXPECT_TRUE(near(layered.at(30, 20), colorOfIndex(std::uint8_t(3 * 13 + 7)), 0));
	EXPECT_TRUE(near(layered.at(70, 20), {10, 220, 30}, 0));
}

TEST_F(OpenglCoreTest, TheVertexBufferGrowsToTheLargestBatchAndNeverShrinks)
{
	ASSERT_TRUE(openSurface());
	g_calls = GlCalls();
	const std::int32_t quadCounts[] = {16, 1, 100, 3, 10915};
	for(std::int32_t quads : quadCounts)
	{
		m_surface->beginFrame();
		m_surface->beginScreen();
		for(std::int32_t quad = 0; quad < quads; ++quad)
			m_surface->fillRect(quad % 100, quad / 100, 1, 1, 255, 255, 255, 255);
		m_surface->endFrame();
	}
	const GLsizeiptr vertexBytes = 4 * 24;
	EXPECT_EQ(g_calls.vertexBufferAllocations,
		(std::vector<GLsizeiptr>{16 * vertexBytes, 100 * vertexBytes, 10914 * vertexBytes}));
	// The batch beyond one index buffer's reach is drawn in two calls.
	std::vector<GLsizei> lastFrame(g_calls.drawnIndexCounts.end() - 2, g_calls.drawnIndexCounts.end());
	EXPECT_EQ(lastFrame, (std::vector<GLsizei>{65484, 6}));
}

TEST_F(OpenglCoreTest, LightMapsAreOneUploadAndOneDrawEach)
{
	ASSERT_TRUE(openSurface());
	std::vector<std::uint8_t> light(18 * 14 * 3, 128);

	beginFrame();
	m_surface->endFrame();
	g_calls = GlCalls();
	m_surface->beginFrame();
	m_surface->beginScreen();
	m_surface->drawLightMap(light.data(), 0, 0, 32, 18, 14);
	EXPECT_EQ(g_calls.vertexBufferWrites, 1);
	ASSERT_EQ(g_calls.multiDrawStrips.size(), 1u);
	EXPECT_EQ(g_calls.multiDrawStrips[0], std::vector<GLsizei>(14, 38));
	EXPECT_TRUE(g_calls.drawnIndexCounts.empty());

	g_calls = GlCalls();
	m_surface->drawLightMapSmooth(light.data(), 0, 0, 32, 18, 14);
	EXPECT_EQ(g_calls.drawnIndexCounts, std::vector<GLsizei>{6048});
	EXPECT_EQ(g_calls.vertexBufferWrites, 1);
	ASSERT_EQ(g_calls.vertexBufferAllocations.size(), 1u);
	EXPECT_EQ(g_calls.vertexBufferAllocations[0], 4032 * 24);
	m_surface->endFrame();
}

TEST_F(OpenglCoreTest, TheLightMapsMultiplyWhatIsDrawn)
{
	ASSERT_TRUE(openSurface());
	// Four columns and three rows: white, white, black, black above two rows of a coloured half
	// light. Between vertices of one colour the light is flat.
	std::vector<std::uint8_t> light;
	const std::uint8_t white[3] = {255, 255, 255};
	const std::uint8_t black[3] = {0, 0, 0};
	const std::uint8_t half[3] = {128, 64, 255};
	for(const std::uint8_t* sample : {white, white, black, black, half, half, half, half, half, half, half, half})
		light.insert(light.end(), sample, sample + 3);
	for(bool smooth : {false, true})
	{
		SCOPED_TRACE(smooth ? "smooth" : "plain");
		beginFrame();
		m_surface->fillRect(0, 0, 400, 300, 200, 200, 200, 255);
		if(smooth)
			m_surface->drawLightMapSmooth(light.data(), 100, 100, 32, 4, 3);
		else
			m_surface->drawLightMap(light.data(), 100, 100, 32, 4, 3);
		Screen screen = endFrame();
		ASSERT_TRUE(screen.pixels);
		// Vertex columns lie at 52, 84, 116, 148 and 180, vertex rows at 52, 84, 116 and 148: the
		// samples' positions less half a cell, with the first row and column repeated before them.
		EXPECT_TRUE(near(screen.at(70, 70), {200, 200, 200}, 0));
		EXPECT_TRUE(near(screen.at(165, 70), {0, 0, 0}, 0));
		EXPECT_TRUE(near(screen.at(100, 130), {100, 50, 200}, 1));
		// Outside the grid nothing changes.
		EXPECT_TRUE(near(screen.at(300, 250), {200, 200, 200}, 0));
		EXPECT_TRUE(near(screen.at(40, 40), {200, 200, 200}, 0));
	}
}

TEST_F(OpenglCoreTest, TheSeventeenthAutomapAreaTakesTheTextureOfTheSecond)
{
	ASSERT_TRUE(openSurface());
	std::vector<std::uint8_t> old = solidArea(30);
	std::vector<std::uint8_t> fresh = solidArea(180);
	beginFrame();
	for(std::int32_t area = 0; area <= 16; ++area)
	{
		bool dirty = false;
		m_surface->drawAutomapArea(area, dirty, old.data(), 0, 0, 8, 8, 0, 0, 256, 256);
	}
	// The first key fell out of the full ring but stays cached: clean, it keeps its old image. The
	// second gave its texture to the seventeenth and is built anew from the pixels it brings.
	bool dirty = false;
	m_surface->drawAutomapArea(0, dirty, fresh.data(), 0, 0, 40, 40, 0, 0, 256, 256);
	m_surface->drawAutomapArea(1, dirty, fresh.data(), 40, 0, 40, 40, 0, 0, 256, 256);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(near(screen.at(20, 20), colorOfIndex(30), 0));
	EXPECT_TRUE(near(screen.at(60, 20), colorOfIndex(180), 0));
}

TEST_F(OpenglCoreTest, TextOfSpacesAndLineFeedsAddsNoQuad)
{
	ASSERT_TRUE(openSurface());
	Glyphs glyphs;
	struct Case
	{
		const char* text;
		std::vector<GLsizei> draws;
	};
	const Case cases[] = {{"  \n \n  ", {}}, {"A", {6}}, {" \x0e\x01\x02", {}}, {"A\x0e\x01\x02\x03" "B", {12}}};
	for(const Case& text : cases)
	{
		SCOPED_TRACE(text.text);
		m_surface->beginFrame();
		m_surface->beginScreen();
		g_calls = GlCalls();
		m_surface->drawText(TEST_FONT_PICTURE, 10, 10, text.text, 0, std::strlen(text.text), 255, 255, 255, glyphs.x,
			glyphs.y, glyphs.width, glyphs.height);
		m_surface->endFrame();
		EXPECT_EQ(g_calls.drawnIndexCounts, text.draws);
	}

	// A colour escape recolours the following glyphs.
	beginFrame();
	const char coloured[] = "A\x0e\x50\xa0\xf0" "B";
	m_surface->drawText(TEST_FONT_PICTURE, 10, 10, coloured, 0, sizeof(coloured) - 1, 255, 255, 255, glyphs.x,
		glyphs.y, glyphs.width, glyphs.height);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(near(screen.at(14, 14), {255, 255, 255}, 0));
	EXPECT_TRUE(near(screen.at(23, 14), {0x50, 0xa0, 0xf0}, 0));
	EXPECT_TRUE(near(screen.at(30, 14), {0, 0, 0}, 0));
}

TEST_F(OpenglCoreTest, ACrowdsNewTextsAreKeptInTheFrameAfterADrawOfTheirPageIsQueued)
{
	ASSERT_TRUE(openSurface());
	Glyphs glyphs;
	// The making clock moves only while the driver draws its queue for a write, three frames'
	// allowance each time, as on a loaded machine.
	g_fakes.queueDrawingNanoseconds = 3 * MakingBudget::NANOSECONDS_PER_FRAME;
	m_surface->getMakingBudget().setClock([] { return g_calls.nanosecondsDrawingTheQueue; });
	auto keep = [&](const std::string& text, std::int32_t y) {
		m_surface->drawKeptText(TEST_FONT_PICTURE, 10, y, text.c_str(), 0, text.size(), 255, 255, 255, glyphs.x,
			glyphs.y, glyphs.width, glyphs.height);
	};
	// A name kept in the frame before, whose swap drew all that was queued.
	beginFrame();
	keep("Name", 10);
	endFrame();
	g_calls.queuedSamples.clear();

	// As over the map: the name, then a change of clip that hands its draw to the driver, then a
	// line of speech from each of a crowd, every one new.
	const std::int32_t lines = 12;
	beginFrame();
	keep("Name", 10);
	m_surface->setClipRect(0, 0, 300, 300);
	for(std::int32_t line = 0; line < lines; ++line)
		keep("Line " + std::to_string(line), 30 + line * 12);
	m_surface->resetClipRect();
	const Screen screen = endFrame();

	EXPECT_EQ(m_surface->getKeptTexts().size(), std::size_t(1 + lines));
	EXPECT_LE(g_calls.writesDrawingTheQueue, 1);
	// Each line shows in the frame that made it: its first glyph is a white block.
	ASSERT_TRUE(screen.pixels);
	for(std::int32_t line = 0; line < lines; ++line)
		EXPECT_TRUE(near(screen.at(14, 34 + line * 12), {255, 255, 255}, 0)) << "line " << line;
}

TEST_F(OpenglCoreTest, ReadsTheScreenTopRowFirstInBlueGreenRedOrder)
{
	// An odd height: the middle row stays where it is when the rows are turned over. A maximised
	// window would keep its earlier size: the window is restored, for SDL too, then sized.
	SDL_RestoreWindow(g_engine.getWindow());
	SDL_SetWindowSize(g_engine.getWindow(), 800, 601);
	g_engine.onWindowRestored();
	g_engine.onWindowResized(800, 601);
	ASSERT_TRUE(openSurface());
	SDL_Window* window = g_engine.getWindow();
	beginFrame();
	m_surface->fillRect(0, 0, 800, 1, 255, 0, 0, 255);
	m_surface->fillRect(0, 300, 800, 1, 0, 255, 0, 255);
	m_surface->fillRect(0, 600, 800, 1, 0, 0, 255, 255);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(screen.bgra);
	ASSERT_EQ(screen.width, 800);
	ASSERT_EQ(screen.height, 601);
	EXPECT_TRUE(near(screen.at(5, 0), {255, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(5, 1), {0, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(5, 300), {0, 255, 0}, 0));
	EXPECT_TRUE(near(screen.at(5, 600), {0, 0, 255}, 0));

	// Another context current: the kept frame is still this surface's own; the next frame takes
	// the context back.
	SDL_GLContext other = SDL_GL_CreateContext(window);
	ASSERT_NE(other, nullptr);
	Screen kept;
	kept.pixels.reset(m_surface->readScreenPixels(kept.width, kept.height, kept.bgra));
	ASSERT_TRUE(kept.pixels);
	EXPECT_TRUE(near(kept.at(5, 600), {0, 0, 255}, 0));
	beginFrame();
	m_surface->fillRect(0, 0, 10, 10, 0, 0, 255, 255);
	Screen again = endFrame();
	SDL_GL_DeleteContext(other);
	ASSERT_TRUE(again.pixels);
	EXPECT_TRUE(near(again.at(5, 5), {0, 0, 255}, 0));
}

// The back buffer is undefined once swapped: a frame is read before its swap, and only while
// someone wants it.
TEST_F(OpenglCoreTest, KeepsAFrameOnlyWhileAskedReadingItBeforeTheSwap)
{
	ASSERT_TRUE(openSurface());
	m_surface->keepPresentedFrames(false);
	g_calls = GlCalls();
	beginFrame();
	m_surface->fillRect(0, 0, 10, 10, 0, 255, 0, 255);
	Screen unkept = endFrame();
	EXPECT_EQ(g_calls.pixelReads, 0);
	EXPECT_FALSE(unkept.pixels);

	m_surface->keepPresentedFrames(true);
	beginFrame();
	m_surface->fillRect(0, 0, 10, 10, 0, 255, 0, 255);
	m_surface->endFrame();
	EXPECT_EQ(g_calls.pixelReads, 1);
	Screen kept;
	kept.pixels.reset(m_surface->readScreenPixels(kept.width, kept.height, kept.bgra));
	ASSERT_TRUE(kept.pixels);
	EXPECT_TRUE(near(kept.at(5, 5), {0, 255, 0}, 0));
	EXPECT_EQ(g_calls.pixelReads, 1);
}

TEST_F(OpenglCoreTest, ClipsOnTheWindowAndInTheGameView)
{
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->beginGameView();
	m_surface->setClipRect(10, 20, 30, 40);
	m_surface->fillRect(0, 0, 480, 352, 255, 0, 0, 255);
	m_surface->resetClipRect();
	m_surface->beginScreen();
	m_surface->drawGameView(0, 0, 480, 352, 0, 0, 480, 352);
	m_surface->setClipRect(500, 100, 20, 10);
	m_surface->fillRect(480, 0, 100, 200, 0, 255, 0, 255);
	m_surface->resetClipRect();
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(near(screen.at(10, 20), {255, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(39, 59), {255, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(9, 20), {0, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(10, 60), {0, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(500, 100), {0, 255, 0}, 0));
	EXPECT_TRUE(near(screen.at(519, 109), {0, 255, 0}, 0));
	EXPECT_TRUE(near(screen.at(500, 99), {0, 0, 0}, 0));
	EXPECT_TRUE(near(screen.at(500, 110), {0, 0, 0}, 0));
}

TEST_F(OpenglCoreTest, IntegerScalingKeepsALargeEnoughPrescaleAndFallsBackWithoutOne)
{
	ASSERT_TRUE(openSurface());
	g_engine.setAntialiasing(2);
	auto drawView = [this](std::int32_t width, std::int32_t height) {
		beginFrame();
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 240, 352, 250, 20, 20, 255);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, width, height);
		return endFrame();
	};
	g_calls = GlCalls();
	drawView(480, 352);
	drawView(790, 590);
	drawView(500, 400);
	EXPECT_EQ(g_calls.renderTargetSizes, (std::vector<std::pair<GLsizei, GLsizei>>{{960, 704}}));
	Screen kept = drawView(790, 590);
	ASSERT_TRUE(kept.pixels);
	EXPECT_TRUE(near(kept.at(100, 300), {250, 20, 20}, 0));
	EXPECT_TRUE(near(kept.at(700, 300), {0, 0, 0}, 0));

	// A destination beyond the texture kept needs a larger one, which the device refuses: from
	// then on the view is scaled by the target's own filter.
	g_fakes.refuseFramebuffers = true;
	g_calls = GlCalls();
	Screen direct = drawView(1000, 700);
	EXPECT_EQ(g_engine.getAntialiasing(), 1);
	ASSERT_TRUE(direct.pixels);
	EXPECT_TRUE(near(direct.at(100, 300), {250, 20, 20}, 0));
	EXPECT_TRUE(near(direct.at(700, 300), {0, 0, 0}, 0));
}

TEST_F(OpenglCoreTest, SharpeningBrightensTheLightSideOfAnEdgeOnlyWhenAvailable)
{
	for(bool available : {true, false})
	{
		SCOPED_TRACE(available ? "available" : "no textureSize uniform");
		g_fakes.hideTextureSize = !available;
		ASSERT_TRUE(openSurface());
		for(bool sharpening : {false, true})
		{
			g_engine.setSharpening(sharpening);
			beginFrame();
			m_surface->beginGameView();
			m_surface->fillRect(0, 0, 240, 352, 128, 128, 128, 255);
			m_surface->fillRect(240, 0, 240, 352, 64, 64, 64, 255);
			m_surface->beginScreen();
			m_surface->drawGameView(0, 0, 480, 352, 0, 0, 480, 352);
			Screen screen = endFrame();
			ASSERT_TRUE(screen.pixels);
			// The light side gains 0.05 at the edge; flat areas keep their colour.
			std::uint8_t edge = sharpening && available ? 141 : 128;
			EXPECT_TRUE(near(screen.at(239, 100), {edge, edge, edge}, 1));
			EXPECT_TRUE(near(screen.at(100, 100), {128, 128, 128}, 1));
			EXPECT_TRUE(near(screen.at(400, 100), {64, 64, 64}, 1));
		}
		m_surface.reset();
	}
}

TEST_F(OpenglCoreTest, SpritesComeFromTheAtlasInTheirOwnColours)
{
	TestSpriteFile sprites(stripeSprites());
	ASSERT_TRUE(openSurface());
	beginFrame();
	m_surface->fillRect(0, 0, 200, 100, 0, 0, 60, 255);
	m_surface->drawSprite(20, 0, 0);
	m_surface->drawSprite(21, 40, 0);
	m_surface->drawSpriteScaled(7, 80, 0, 64, 64, 0, 0, 32, 32);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_TRUE(near(screen.at(5, 5), {20, 40, 60}, 0));
	// The transparent half shows what lies below.
	EXPECT_TRUE(near(screen.at(25, 5), {0, 0, 60}, 0));
	// An id above the sprite count draws nothing.
	EXPECT_TRUE(near(screen.at(45, 5), {0, 0, 60}, 0));
	EXPECT_TRUE(near(screen.at(100, 50), {7, 14, 21}, 0));
	EXPECT_TRUE(near(screen.at(120, 50), {0, 0, 60}, 0));
}
