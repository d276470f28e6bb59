#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "gui/GUI_Window.h"
#include "render/BatchedSurface.h"
#include "render/SurfaceSoftware.h"
#include "support/HeapBytes.h"
#include "support/LoadedLibraries.h"
#include "support/PreferenceFolder.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "support/VulkanValidation.h"
#include "tools/make_assets/DemoAssets.h"

#include <SDL.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Texts a back end keeps as images of their own (Surface::drawKeptText), drawn with the demo set's
// fonts: what they show against the same text drawn glyph by glyph by the same back end, and how
// long and how much the back end keeps. The software back end draws into a window of SDL's dummy
// video driver, the GPU back ends into an X window (Xvfb, Mesa's rasterizers; Direct3D through the
// project's own layer), Vulkan with the validation layer watching.

namespace
{
// The smallest window the engine makes.
const std::int32_t WIDTH = 800;
const std::int32_t HEIGHT = 600;
// Texts start here; a clip rectangle ends at CLIP_RIGHT, so long texts are cut there.
const std::int32_t TEXT_X = 40;
const std::int32_t TEXT_Y = 30;
const std::int32_t CLIP_RIGHT = 260;

struct BackEnd
{
	const char* name;
	std::uint8_t rendererId;
	const char* videoDriver;
};

std::ostream& operator<<(std::ostream& out, const BackEnd& backEnd)
{
	return out << backEnd.name;
}

struct Look
{
	std::uint8_t font;
	std::string text;
	std::int32_t x, y;
	std::uint8_t r, g, b;
};

class KeptText : public ::testing::TestWithParam<BackEnd>
{
protected:
	void SetUp() override
	{
		const BackEnd& backEnd = GetParam();
		if(backEnd.rendererId != RENDERER_SOFTWARE && !std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		if(backEnd.rendererId == RENDERER_VULKAN)
			m_validation = std::make_unique<VulkanValidation>();
		SDL_SetHint(SDL_HINT_VIDEODRIVER, backEnd.videoDriver);
		setSdlHints();
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		m_sdl = true;
		initCpuDispatch();
		std::string error;
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
		m_savedPictures = g_pictureFile;
		g_pictureFile = m_folder.file("Data2.bin");
		ASSERT_TRUE(openPictureFile());
		g_engine.buildFont(0, 256, 128, 32, 7, 8, 16, 14);
		g_engine.buildFont(1, 512, 128, 32, 7, 16, 16, 16);
		g_engine.buildFont(2, 256, 64, 32, 7, 8, 8, 8);
		openSurface();
	}

	void TearDown() override
	{
		if(!m_sdl)
			return;
		g_engine.shutdown();
		if(!m_savedPictures.empty())
			g_pictureFile = m_savedPictures;
		SDL_Quit();
		if(!m_validation)
			return;
		EXPECT_TRUE(m_validation->layerLoaded()) << "the validation layer did not watch";
		for(const std::string& message : m_validation->newMessages())
			ADD_FAILURE() << message;
	}

	// A new back end in place of the one before, as a change of back end makes it.
	void openSurface()
	{
		g_engine.onWindowMinimized();
		g_engine.onWindowResized(WIDTH, HEIGHT);
		g_engine.setRendererId(GetParam().rendererId);
		ASSERT_TRUE(g_engine.createSurface());
		keepLoadedLibraries();
		m_surface = g_engine.getSurface().get();
		m_surface->keepPresentedFrames(true);
		ASSERT_TRUE(makeAllEachFrame(*m_surface));
	}

	// One frame over a background of stripes in several colours, so that the glyphs' edges blend
	// with something; the screen it shows, pixel by pixel.
	std::vector<std::uint8_t> frame(const std::function<void()>& draw)
	{
		m_surface->beginFrame();
		for(std::int32_t stripe = 0; stripe < WIDTH; stripe += 8)
			m_surface->fillRect(stripe, 0, 8, HEIGHT, std::uint32_t(stripe * 7), 90, std::uint32_t(255 - stripe), 255);
		m_surface->fillRect(0, HEIGHT / 2, WIDTH, 20, 250, 250, 250, 255);
		m_surface->setClipRect(0, 0, CLIP_RIGHT, HEIGHT);
		draw();
		m_surface->resetClipRect();
		m_surface->endFrame();
		std::int32_t width = 0, height = 0;
		bool bgra = false;
		std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(m_surface->readScreenPixels(width, height, bgra),
			SDL_free);
		if(!pixels)
			return {};
		// Only the colours count: what the byte beside them holds is the window format's business.
		std::vector<std::uint8_t> colours(std::size_t(width) * std::size_t(height) * 3);
		for(std::size_t pixel = 0; pixel < colours.size() / 3; ++pixel)
			std::memcpy(colours.data() + pixel * 3, pixels.get() + pixel * 4, 3);
		return colours;
	}

	std::vector<std::uint8_t> glyphByGlyph(const Look& look)
	{
		return frame([&] {
			g_engine.drawSubstring(look.font, look.x, look.y, look.text, look.r, look.g, look.b, 0, 0, look.text.size());
		});
	}

	std::vector<std::uint8_t> kept(const Look& look)
	{
		return frame([&] { g_engine.drawKeptText(look.font, look.x, look.y, look.text, look.r, look.g, look.b); });
	}

	// How many texts the back end keeps, the bytes they take, the most they may take and how many
	// images it has made.
	struct Kept
	{
		std::size_t texts;
		std::size_t bytes;
		std::size_t bound;
		std::uint64_t made;
	};
	Kept keptTexts() const
	{
		if(const auto* software = dynamic_cast<const SurfaceSoftware*>(m_surface))
		{
			const SoftwareTextCache& texts = software->getKeptTexts();
			return {texts.size(), texts.bytes(), SoftwareTextCache::MAX_BYTES, texts.made()};
		}
		const TextAtlas& atlas = dynamic_cast<const BatchedSurface&>(*m_surface).getKeptTexts();
		return {atlas.size(), atlas.bytes(), TextAtlas::MAX_BYTES, atlas.made()};
	}

	std::unique_ptr<VulkanValidation> m_validation;
	TempFolder m_folder;
	PreferenceFolder m_preferences;
	std::string m_savedPictures;
	Surface* m_surface = nullptr;
	bool m_sdl = false;
};

const BackEnd BACK_ENDS[] = {
	{"Software", RENDERER_SOFTWARE, "dummy"},
	{"OpenglLegacy", RENDERER_OPENGL_LEGACY, "x11"},
	{"OpenglCore", RENDERER_OPENGL_CORE, "x11"},
	{"Vulkan", RENDERER_VULKAN, "x11"},
};
}

INSTANTIATE_TEST_SUITE_P(BackEnds, KeptText, ::testing::ValuesIn(BACK_ENDS),
	[](const ::testing::TestParamInfo<BackEnd>& info) { return std::string(info.param.name); });

// Each text is drawn in its colour, then in another: a text of one colour is drawn in the other from
// the image it keeps, one with colour escapes may make another.
TEST_P(KeptText, IsDrawnAsItsGlyphsAre)
{
	const struct
	{
		const char* what;
		Look look;
		bool oneColour;
	} cases[] = {
		{"font 1, whose outlined glyphs overlap by a pixel, cut by the clip",
			{1, "Quellmark says: the wind turns, MWMW {|} 0123456789", TEXT_X, TEXT_Y, 240, 240, 0}, true},
		{"a creature's name, whose colour its health sets", {1, "Crowd 1234", TEXT_X, TEXT_Y, 0, 192, 0}, true},
		{"colour escapes, one across a line break",
			{1, "base \x0e\xff\x40\x40red\nstill red\x0f base", TEXT_X, TEXT_Y, 96, 248, 248}, false},
		{"a carriage return draws over the line's start", {1, "underneath\rOVER", TEXT_X, TEXT_Y, 255, 100, 0}, true},
		{"an escape cut short ends the text", {1, "cut here\x0e\x01\x02", TEXT_X, TEXT_Y, 255, 255, 255}, false},
		{"characters without glyphs move the pen back before the first glyph",
			{1, "\x01\x02\x03\x04\x05W", TEXT_X, TEXT_Y, 200, 200, 200}, true},
		{"Latin-1 letters and the no-break space", {1, "\xe9t\xe9\xa0\xe0 \xff\xc6", TEXT_X, TEXT_Y, 10, 250, 90},
			true},
		{"font 0", {0, "A plain line", TEXT_X, TEXT_Y, 192, 192, 192}, true},
		{"font 2, with its shadow", {2, "SMALL print", TEXT_X, TEXT_Y, 250, 96, 96}, true},
		{"partly left of the screen and above it", {1, "Halfway out\nand in", -20, -6, 0, 240, 0}, true},
		{"spaces only", {1, "    ", TEXT_X, TEXT_Y, 255, 255, 255}, true},
		{"empty", {1, "", TEXT_X, TEXT_Y, 255, 255, 255}, true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		Look recoloured = c.look;
		recoloured.r = std::uint8_t(255 - c.look.r);
		recoloured.g = std::uint8_t(c.look.g / 3);
		// Drawn glyph by glyph first: a frame without the kept text would let it go.
		const std::vector<std::uint8_t> expected = glyphByGlyph(c.look);
		const std::vector<std::uint8_t> expectedRecoloured = glyphByGlyph(recoloured);
		ASSERT_FALSE(expected.empty());
		// Made on its first frame, drawn from what was kept on the next.
		EXPECT_EQ(kept(c.look), expected);
		EXPECT_EQ(kept(c.look), expected);
		EXPECT_EQ(keptTexts().texts, 1u);
		const std::uint64_t made = keptTexts().made;
		EXPECT_EQ(kept(recoloured), expectedRecoloured);
		if(!c.oneColour)
			continue;
		EXPECT_EQ(keptTexts().texts, 1u);
		EXPECT_EQ(keptTexts().made, made);
	}
}

TEST_P(KeptText, FollowsItsChanges)
{
	Look look = {1, "Rat says:", TEXT_X, TEXT_Y, 240, 240, 0};
	const struct
	{
		const char* what;
		std::function<void(Look&)> change;
	} changes[] = {
		{"first drawn", [](Look&) {}},
		{"a new text", [](Look& l) { l.text = "Rat yells:"; }},
		{"a new colour", [](Look& l) { l.g = 100; }},
		{"moved, as the view's scale moves it", [](Look& l) { l.x += 37, l.y += 21; }},
		{"another font", [](Look& l) { l.font = 0; }},
		{"the text it was before", [](Look& l) { l.text = "Rat says:"; }},
	};
	// Drawn glyph by glyph first: a frame without the kept text would let it go.
	std::vector<Look> looks;
	std::vector<std::vector<std::uint8_t>> expected;
	for(const auto& c : changes)
	{
		c.change(look);
		looks.push_back(look);
		expected.push_back(glyphByGlyph(look));
	}
	for(std::size_t step = 0; step < looks.size(); ++step)
	{
		SCOPED_TRACE(changes[step].what);
		EXPECT_EQ(kept(looks[step]), expected[step]);
		EXPECT_EQ(kept(looks[step]), expected[step]);
		// What was kept for the text before its change has gone.
		EXPECT_EQ(keptTexts().texts, 1u);
	}

	// A text left out of a frame is no longer kept once the next one begins; what it took waits for
	// the texts after it, and takes them without the back end holding more.
	const std::size_t bytes = keptTexts().bytes;
	frame([] {});
	EXPECT_EQ(keptTexts().texts, 1u);
	frame([] {});
	EXPECT_EQ(keptTexts().texts, 0u);
	EXPECT_EQ(keptTexts().bytes, bytes);
	EXPECT_EQ(kept(look), expected.back());
	EXPECT_EQ(keptTexts().texts, 1u);
	EXPECT_EQ(keptTexts().bytes, bytes);

	// Sprites loaded anew make the caches anew, a GPU back end's kept texts among them.
	kept(look);
	m_surface->flushCaches();
	EXPECT_EQ(kept(look), expected.back());

	// A new back end keeps its own texts and draws the same.
	openSurface();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(keptTexts().texts, 0u);
	EXPECT_EQ(kept(look), expected.back());
	EXPECT_EQ(keptTexts().texts, 1u);
}

// A flood of new texts, behind texts that can never be kept (more colours than a software image
// keeps, wider than a GPU page): a frame makes only so many of the new ones, draws the rest glyph by
// glyph, and the frames after it make them all.
TEST_P(KeptText, MakesAFloodOfNewTextsOverTheFramesAfterIt)
{
	ASSERT_TRUE(stepMakingClock(*m_surface, 100));
	std::vector<Look> unkeepable;
	for(std::uint8_t base = 0; base < 120; ++base)
	{
		Look look = {1, "", TEXT_X, -100, base, 255, 255};
		for(std::int32_t colour = 0; colour < 260; ++colour)
			look.text += std::string("\x0e") + char(colour % 256) + char(colour / 256 * 100) + char(50) + "8";
		look.text += std::string(600, '8');
		unkeepable.push_back(look);
	}
	// Together more than one frame of any back end may make: the software back end pays for the
	// glyphs it draws, so there each of the flood's texts is lines full of them; a GPU back end
	// writes a text's whole rectangle, so there each is a long line with a glyph some lines below it,
	// a large image of few glyphs.
	std::string lines;
	for(std::int32_t line = 0; line < 16; ++line)
		lines += std::string(200, '7') + "\n";
	const bool software = dynamic_cast<const SurfaceSoftware*>(m_surface) != nullptr;
	const std::string body = software ? lines : std::string(200, '7') + std::string(8, '\n') + "7";
	std::vector<Look> flood;
	for(std::int32_t i = 0; i < 150; ++i)
		flood.push_back({1, std::to_string(i) + body, TEXT_X, -500, 255, 255, 255});
	const Look shown = {1, "Quellmark says: the flood stays", TEXT_X, TEXT_Y, 240, 240, 0};
	const std::vector<std::uint8_t> expected = glyphByGlyph(shown);
	auto drawAll = [&] {
		for(const std::vector<Look>* looks : {&unkeepable, &flood})
			for(const Look& look : *looks)
				g_engine.drawKeptText(look.font, look.x, look.y, look.text, look.r, look.g, look.b);
		g_engine.drawKeptText(shown.font, shown.x, shown.y, shown.text, shown.r, shown.g, shown.b);
	};
	EXPECT_EQ(frame(drawAll), expected);
	EXPECT_LT(keptTexts().texts, flood.size());
	for(std::int32_t later = 0; later < 20 && keptTexts().texts < flood.size() + 1; ++later)
		EXPECT_EQ(frame(drawAll), expected);
	EXPECT_EQ(keptTexts().texts, flood.size() + 1);
}

TEST_P(KeptText, KeepsWithinItsBound)
{
	// A text too long to keep as one image is drawn glyph by glyph, and so is one of more colours
	// than the software back end's images keep; the GPU back ends' texels keep any colours.
	std::string manyColours;
	for(std::int32_t colour = 0; colour < 260; ++colour)
		manyColours += std::string("\x0e") + char(colour % 256) + char(colour / 256 * 100) + char(50) + "W";
	const bool software = dynamic_cast<const SurfaceSoftware*>(m_surface) != nullptr;
	const struct
	{
		Look look;
		std::size_t kept;
	} cases[] = {
		{{1, std::string(70000, 'W'), TEXT_X, TEXT_Y, 255, 255, 255}, 0},
		{{1, manyColours, TEXT_X, TEXT_Y, 255, 255, 255}, software ? 0u : 1u},
	};
	for(const auto& c : cases)
	{
		EXPECT_EQ(kept(c.look), glyphByGlyph(c.look));
		EXPECT_EQ(keptTexts().texts, c.kept);
	}

	// Texts come a hundred a frame, above the screen here, as a flood of them would, until a frame
	// keeps none of its new ones: what fits is kept, and the rest are still drawn. A software image
	// keeps the places of its glyphs, a GPU one its rectangle: each back end gets texts that fill
	// its bound within a few dozen frames. Every frame makes its new texts, whatever the making
	// costs on this machine.
	ASSERT_TRUE(stepMakingClock(*m_surface, 200));
	std::string lines;
	for(std::int32_t line = 0; line < 10; ++line)
		lines += std::string(400, '8') + "\n";
	const std::string body = software ? lines : std::string(200, '8');
	std::vector<std::string> texts;
	auto drawAbove = [&texts] {
		for(const std::string& text : texts)
			g_engine.drawKeptText(1, TEXT_X, -400, text, 255, 255, 255);
	};
	std::size_t count = 0;
	do
	{
		count = keptTexts().texts;
		frame([&] {
			drawAbove();
			for(std::int32_t i = 0; i < 100; ++i)
			{
				texts.push_back(std::to_string(texts.size()) + body);
				g_engine.drawKeptText(1, TEXT_X, -400, texts.back(), 255, 255, 255);
			}
		});
		ASSERT_LE(keptTexts().bytes, keptTexts().bound);
	} while(keptTexts().texts > count && texts.size() < 100000);
	EXPECT_GT(keptTexts().bytes, keptTexts().bound / 2);
	const Look late = {1, texts.back(), TEXT_X, TEXT_Y, 255, 255, 255};
	const std::vector<std::uint8_t> shown = frame([&] {
		drawAbove();
		g_engine.drawKeptText(late.font, late.x, late.y, late.text, late.r, late.g, late.b);
	});
	EXPECT_EQ(keptTexts().texts, count);
	EXPECT_EQ(shown, glyphByGlyph(late));
	// The texts that filled the bound have left the view, and so has the one left out: back alone,
	// it is tried again and kept.
	EXPECT_EQ(kept(late), shown);
	EXPECT_EQ(keptTexts().texts, 1u);
}

// New texts that can never be kept (each with a glyph 4,100 lines below its first, taller than any
// text image may be), a thousand in every frame for as long as a server sends them: a text is
// remembered as refused only while it is shown, so what the back end holds does not grow with every
// text it was ever shown.
TEST_P(KeptText, ForgetsTheTextsItCouldNotKeepOnceTheyLeave)
{
	std::size_t sent = 0;
	auto framesOfNewTexts = [&](std::int32_t frames) {
		for(std::int32_t frame = 0; frame < frames; ++frame)
		{
			m_surface->beginFrame();
			for(std::int32_t text = 0; text < 1000; ++text)
			{
				const std::string tall = std::to_string(sent++) + std::string(4100, '\n') + "8";
				g_engine.drawKeptText(1, TEXT_X, -100, tall, 255, 255, 255);
			}
			m_surface->endFrame();
		}
	};
	framesOfNewTexts(3);
	const double before = heapBytes();
	framesOfNewTexts(30);
	EXPECT_EQ(keptTexts().texts, 0u);
	// A record of each of the 30,000 texts takes about a megabyte.
	EXPECT_LT(heapBytes() - before, 512 << 10);
}

namespace
{
// The back ends that keep texts in pages of a texture atlas.
class KeptTextPages : public KeptText
{
};

const BackEnd PAGED_BACK_ENDS[] = {
	{"OpenglLegacy", RENDERER_OPENGL_LEGACY, "x11"},
	{"OpenglCore", RENDERER_OPENGL_CORE, "x11"},
	{"Direct3D9", RENDERER_DIRECT3D9, "x11"},
	{"Direct3D11", RENDERER_DIRECT3D11, "x11"},
	{"Vulkan", RENDERER_VULKAN, "x11"},
};

// A widget that draws whatever the test gives it, so that the engine draws the frame itself: a
// back end that throws a frame's first recording away draws it again through the engine.
class DrawnByTheTest : public GUI_Element
{
public:
	explicit DrawnByTheTest(std::function<void()> draw) : m_draw(std::move(draw)) {}
	void render() override { m_draw(); }

private:
	std::function<void()> m_draw;
};

// How many pixels of two screens of the same size differ.
std::int64_t differingPixels(const std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& expected)
{
	if(shown.size() != expected.size())
		return std::int64_t(expected.size() / 3);
	std::int64_t differing = 0;
	for(std::size_t pixel = 0; pixel < shown.size(); pixel += 3)
		differing += std::memcmp(shown.data() + pixel, expected.data() + pixel, 3) != 0;
	return differing;
}
}

INSTANTIATE_TEST_SUITE_P(BackEnds, KeptTextPages, ::testing::ValuesIn(PAGED_BACK_ENDS),
	[](const ::testing::TestParamInfo<BackEnd>& info) { return std::string(info.param.name); });

// Thousands of new texts in one frame, more than the first page and the next one hold, and drawn
// glyph by glyph more glyphs than a frame's first vertex buffer takes: while the quads of the texts
// made first still wait to be drawn, later texts fill their page, new pages are made, and the
// making allowance may run out, leaving the rest to be drawn glyph by glyph. Texts made at every
// stage of the frame are shown, one to a row, the rest drawn above the screen; the frame, and the
// frames after it that draw the kept texts and make more, must show what drawing every text glyph
// by glyph shows. Then the texts are replaced by as many new ones, which take the room the old ones
// leave.
TEST_P(KeptTextPages, AFrameOfThousandsOfNewTextsIsDrawnAsTheirGlyphsAre)
{
	const std::int32_t texts = 4000;
	const std::int32_t rows = 36;
	auto lookOf = [&](std::int32_t n, std::int32_t set) {
		Look look = {1, std::to_string(set) + "/" + std::to_string(n) + ":", TEXT_X, -100, std::uint8_t(n * 37),
			std::uint8_t(255 - n % 200), std::uint8_t(n * 11 + set * 90)};
		for(std::int32_t i = 0; i < 66; ++i)
			look.text += char('!' + (n * 7 + i * 13 + set) % 90);
		if(n % (texts / rows) == 0)
			look.y = 4 + n / (texts / rows) * 16;
		return look;
	};
	std::int32_t set = 0;
	bool keep = false;
	auto* window = new GUI_Window(Rect(0, 0, WIDTH, HEIGHT), "Texts", 0, DialogOwner::Program);
	window->addChild(new DrawnByTheTest([&] {
		for(std::int32_t n = 0; n < texts; ++n)
		{
			const Look look = lookOf(n, set);
			if(keep)
				g_engine.drawKeptText(look.font, look.x, look.y, look.text, look.r, look.g, look.b);
			else
				g_engine.drawSubstring(look.font, look.x, look.y, look.text, look.r, look.g, look.b, 0, 0,
					look.text.size());
		}
	}));
	g_engine.setMainMenuWindow(window);
	auto screen = [&] {
		g_engine.renderFrame();
		std::int32_t width = 0, height = 0;
		bool bgra = false;
		std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(m_surface->readScreenPixels(width, height, bgra),
			SDL_free);
		std::vector<std::uint8_t> colours;
		for(std::size_t pixel = 0; pixels && pixel < std::size_t(width) * std::size_t(height); ++pixel)
			colours.insert(colours.end(), pixels.get() + pixel * 4, pixels.get() + pixel * 4 + 3);
		return colours;
	};
	const struct
	{
		const char* what;
		// How many makes a frame's allowance holds.
		std::int32_t makesPerFrame;
		// Whether the new texts come while the old ones are still kept, and fill the pages to their
		// bound; a few hundred texts a frame fill new pages, not all of them.
		bool fillsTheBound;
	} clocks[] = {
		{"a clock that never moves: every text is made in the first frame", 1 << 30, true},
		{"the allowance runs out a few hundred texts into the frame", 300, false},
	};
	// The screens to match come after a change of back end too, which lays the window out anew.
	openSurface();
	ASSERT_FALSE(HasFatalFailure());
	std::vector<std::uint8_t> expected[2];
	for(set = 0; set < 2; ++set)
		expected[set] = screen();
	ASSERT_FALSE(expected[0].empty());
	ASSERT_NE(expected[0], expected[1]);
	keep = true;
	for(const auto& clock : clocks)
	{
		SCOPED_TRACE(clock.what);
		// A new back end: its frames' vertex buffers start small enough for the texts drawn glyph by
		// glyph to outgrow them.
		openSurface();
		ASSERT_FALSE(HasFatalFailure());
		ASSERT_TRUE(stepMakingClock(*m_surface, clock.makesPerFrame));
		for(set = 0; set < 2; ++set)
			for(std::int32_t repeat = 0; repeat < 2; ++repeat)
			{
				SCOPED_TRACE("set " + std::to_string(set) + ", frame " + std::to_string(repeat));
				EXPECT_EQ(differingPixels(screen(), expected[set]), 0);
			}
		if(clock.fillsTheBound)
			EXPECT_EQ(keptTexts().bytes, keptTexts().bound);
		else
			EXPECT_GT(keptTexts().bytes, std::size_t(TextAtlas::FIRST_PAGE) * TextAtlas::FIRST_PAGE * 4);
	}
	g_engine.setMainMenuWindow(nullptr);
}
