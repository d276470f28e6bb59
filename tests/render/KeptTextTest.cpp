#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "gui/GUI_Window.h"
#include "render/BatchedSurface.h"
#include "render/SurfaceSoftware.h"
#include "support/HeapBytes.h"
#include "support/PreferenceFolder.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "support/VulkanValidation.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/PictureWriter.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Texts a back end keeps as images of their own (Surface::drawKeptText), drawn with the demo set's
// fonts, and with them made part translucent as fonts drawn with anti-aliasing are: what they show
// against the same text drawn glyph by glyph by the same back end and against the glyphs blended by
// the rule, and how long and how much the back end keeps. The software back end draws into a window of SDL's
// dummy video driver, the GPU back ends into an X window (Xvfb, Mesa's rasterizers; Direct3D through
// the project's own layer), Vulkan with the validation layer watching.

namespace
{
// The smallest window the engine makes.
const std::int32_t WIDTH = 800;
const std::int32_t HEIGHT = 600;
// Texts start here; a clip rectangle ends at CLIP_RIGHT, so long texts are cut there.
const std::int32_t TEXT_X = 40;
const std::int32_t TEXT_Y = 30;
const std::int32_t CLIP_RIGHT = 260;

// The picture files of the fonts: the demo set's, and the same made part translucent.
const char* const DEMO_FONTS = "Data2.bin";
const char* const TRANSLUCENT_FONTS = "Translucent.bin";

// Each font's picture in the demo set and how the engine lays it out: its cells (32 to a row from
// character 32) and its line height.
struct FontLayout
{
	std::size_t picture;
	std::int32_t width, height, cellWidth, cellHeight, lineHeight;
};
const FontLayout FONT_LAYOUTS[] = {{2, 256, 128, 8, 16, 14}, {4, 512, 128, 16, 16, 16}, {5, 256, 64, 8, 8, 8}};
const std::int32_t FONT_COLUMNS = 32;
const std::int32_t FONT_ROWS = 7;
const std::uint8_t FIRST_GLYPH = 32;

// How far a screen may round its blends of translucent glyph pixels apart from another, in a channel:
// a blend of 8-bit channels may cut each of the glyph's colour in the text's colour, the glyph's share
// and the share of what lies below to a whole number, and a pixel may take the blends of two
// overlapping glyphs. The figures are the most measured over these tests' texts on every back end
// under Xvfb, in seven runs alike on a machine of 8 cores loaded 7 to 12 (others' work, and four busy
// loops beside it): against the rule worked out exactly, the software back end (SDL's blend) was up to
// 3 off and the GPU back ends up to 1; a kept text against the same text drawn glyph by glyph, up to 2
// on every back end.
const std::int32_t RULE_ROUNDING = 3;
const std::int32_t KEPT_ROUNDING = 2;

bool isInk(const Canvas& font, std::int32_t x, std::int32_t y)
{
	const Rgba pixel = font.get(x, y);
	return pixel.a != 0 && pixel.r == 255 && pixel.g == 255 && pixel.b == 255;
}

std::int32_t inkBeside(const Canvas& font, std::int32_t x, std::int32_t y)
{
	return isInk(font, x - 1, y) + isInk(font, x + 1, y) + isInk(font, x, y - 1) + isInk(font, x, y + 1);
}

// Font 1's outline lets what lies below show through where it meets its glyph only at a corner, and
// the glyph's pixels at the ends of its strokes are part transparent; font 2's shadow is half
// transparent. Font 1's glyphs keep their size, since the outline beside them stays opaque and the
// engine measures a glyph to its farthest opaque pixel; font 2's lose their shadow's last column and
// row.
void makeFontsTranslucent(std::vector<Canvas>& pictures)
{
	const Canvas outlined = pictures[FONT_LAYOUTS[1].picture];
	Canvas& font1 = pictures[FONT_LAYOUTS[1].picture];
	for(std::int32_t y = 0; y < font1.height(); ++y)
		for(std::int32_t x = 0; x < font1.width(); ++x)
		{
			Rgba pixel = outlined.get(x, y);
			if(pixel.a == 0)
				continue;
			const std::int32_t beside = inkBeside(outlined, x, y);
			if(isInk(outlined, x, y) ? beside <= 1 : beside == 0)
			{
				pixel.a = isInk(outlined, x, y) ? 160 : 96;
				font1.set(x, y, pixel);
			}
		}
	Canvas& font2 = pictures[FONT_LAYOUTS[2].picture];
	for(std::int32_t y = 0; y < font2.height(); ++y)
		for(std::int32_t x = 0; x < font2.width(); ++x)
		{
			Rgba pixel = font2.get(x, y);
			if(pixel.a != 0 && !isInk(font2, x, y))
			{
				pixel.a = 128;
				font2.set(x, y, pixel);
			}
		}
}

// Whether a screen shows what was expected, each channel within the tolerance; where not, how many
// pixels differ by more, by how much at most, and the first of them.
::testing::AssertionResult sameScreen(const std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& expected,
	std::int32_t tolerance = 0)
{
	if(shown.size() != expected.size())
		return ::testing::AssertionFailure()
			<< "a screen of " << shown.size() / 3 << " pixels, not " << expected.size() / 3;
	std::int64_t differing = 0;
	std::int32_t most = 0;
	std::size_t first = 0;
	for(std::size_t pixel = 0; pixel < shown.size(); pixel += 3)
	{
		std::int32_t difference = 0;
		for(std::size_t channel = pixel; channel < pixel + 3; ++channel)
			difference = std::max(difference, std::abs(std::int32_t(shown[channel]) - std::int32_t(expected[channel])));
		if(difference <= tolerance)
			continue;
		first = differing++ == 0 ? pixel / 3 : first;
		most = std::max(most, difference);
	}
	if(differing == 0)
		return ::testing::AssertionSuccess();
	const std::uint8_t* at = shown.data() + first * 3;
	const std::uint8_t* wanted = expected.data() + first * 3;
	return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance << ", by up to "
		<< most << "; the first at (" << first % WIDTH << ", " << first / WIDTH << "): " << +at[0] << "," << +at[1]
		<< "," << +at[2] << " for " << +wanted[0] << "," << +wanted[1] << "," << +wanted[2];
}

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
		ASSERT_TRUE(makeDemoPictures(m_translucent, error)) << error;
		writeWholeFile(m_folder.file(DEMO_FONTS), writePictureFile(DEMO_PICTURE_SIGNATURE, m_translucent));
		makeFontsTranslucent(m_translucent);
		writeWholeFile(m_folder.file(TRANSLUCENT_FONTS), writePictureFile(DEMO_PICTURE_SIGNATURE, m_translucent));
		m_savedPictures = g_pictureFile;
		useFonts(DEMO_FONTS);
	}

	// The fonts of the picture file, on a new back end that loads them.
	void useFonts(const char* file)
	{
		g_pictureFile = m_folder.file(file);
		ASSERT_TRUE(openPictureFile());
		for(std::uint8_t font = 0; font < 3; ++font)
		{
			const FontLayout& layout = FONT_LAYOUTS[font];
			g_engine.buildFont(font, layout.width, layout.height, FONT_COLUMNS, FONT_ROWS, layout.cellWidth,
				layout.cellHeight, layout.lineHeight);
		}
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
		// Only the colours count, red first: what the byte beside them holds is the window format's
		// business.
		std::vector<std::uint8_t> colours(std::size_t(width) * std::size_t(height) * 3);
		for(std::size_t pixel = 0; pixel < colours.size() / 3; ++pixel)
		{
			std::memcpy(colours.data() + pixel * 3, pixels.get() + pixel * 4, 3);
			if(bgra)
				std::swap(colours[pixel * 3], colours[pixel * 3 + 2]);
		}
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

	// A line of text in the translucent fonts drawn by the rule over the screen below, in exact
	// arithmetic and rounded at the end: each glyph's pixels from its cell's corner to its farthest
	// opaque pixel, which the engine measures, in the text's colour or its escape's, over what lies
	// below, left of CLIP_RIGHT. translucent counts the translucent glyph pixels drawn.
	std::vector<std::uint8_t> blendedByTheRule(const Look& look, const std::vector<std::uint8_t>& below,
		std::int64_t& translucent) const
	{
		const FontLayout& layout = FONT_LAYOUTS[look.font];
		const Canvas& sheet = m_translucent[layout.picture];
		std::vector<double> screen(below.begin(), below.end());
		const double base[3] = {double(look.r), double(look.g), double(look.b)};
		double color[3] = {base[0], base[1], base[2]};
		std::int32_t penX = look.x;
		for(std::size_t i = 0; i < look.text.size(); ++i)
		{
			const std::uint8_t character = std::uint8_t(look.text[i]);
			if(character == 14)
			{
				for(std::size_t channel = 0; channel < 3; ++channel)
					color[channel] = double(std::uint8_t(look.text[i + 1 + channel]));
				i += 3;
				continue;
			}
			if(character == 15)
			{
				std::copy(base, base + 3, color);
				continue;
			}
			const std::int32_t cellX = (character - FIRST_GLYPH) % FONT_COLUMNS * layout.cellWidth;
			const std::int32_t cellY = (character - FIRST_GLYPH) / FONT_COLUMNS * layout.cellHeight;
			std::int32_t right = -1, bottom = -1;
			for(std::int32_t y = 0; character > FIRST_GLYPH && y < layout.cellHeight; ++y)
				for(std::int32_t x = 0; x < layout.cellWidth; ++x)
					if(sheet.get(cellX + x, cellY + y).a == 255)
						right = std::max(right, x), bottom = std::max(bottom, y);
			for(std::int32_t y = 0; y <= bottom; ++y)
				for(std::int32_t x = 0; x <= right; ++x)
				{
					const Rgba pixel = sheet.get(cellX + x, cellY + y);
					const std::int32_t screenX = penX + x, screenY = look.y + y;
					if(pixel.a == 0 || screenX < 0 || screenX >= CLIP_RIGHT || screenY < 0 || screenY >= HEIGHT)
						continue;
					translucent += pixel.a < 255;
					const double alpha = pixel.a / 255.0;
					const double glyph[3] = {double(pixel.r), double(pixel.g), double(pixel.b)};
					double* target = screen.data() + (std::size_t(screenY) * WIDTH + std::size_t(screenX)) * 3;
					for(std::size_t channel = 0; channel < 3; ++channel)
						target[channel] =
							glyph[channel] * color[channel] / 255.0 * alpha + target[channel] * (1.0 - alpha);
				}
			penX += std::int32_t(g_engine.getGlyphAdvance(look.font, character));
		}
		std::vector<std::uint8_t> rounded(screen.size());
		for(std::size_t i = 0; i < screen.size(); ++i)
			rounded[i] = std::uint8_t(std::lround(screen[i]));
		return rounded;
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
	// The pictures of TRANSLUCENT_FONTS.
	std::vector<Canvas> m_translucent;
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
// the image it keeps, one with colour escapes may make another. With the demo fonts the kept text
// shows exactly what its glyphs show; with fonts part translucent the back ends may round its blends
// apart from theirs, where glyphs overlap (the GPU back ends blend a text's overlapping glyphs into
// its image before the screen) and in the colour of a glyph's pixel (SDL blends a glyph drawn in
// white in a rounding of its own).
TEST_P(KeptText, IsDrawnAsItsGlyphsAre)
{
	const struct
	{
		const char* file;
		std::int32_t tolerance;
	} fontSets[] = {{DEMO_FONTS, 0}, {TRANSLUCENT_FONTS, KEPT_ROUNDING}};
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
	for(const auto& fonts : fontSets)
	{
		SCOPED_TRACE(fonts.file);
		useFonts(fonts.file);
		ASSERT_FALSE(HasFatalFailure());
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
			EXPECT_TRUE(sameScreen(kept(c.look), expected, fonts.tolerance));
			EXPECT_TRUE(sameScreen(kept(c.look), expected, fonts.tolerance));
			EXPECT_EQ(keptTexts().texts, 1u);
			const std::uint64_t made = keptTexts().made;
			EXPECT_TRUE(sameScreen(kept(recoloured), expectedRecoloured, fonts.tolerance));
			if(!c.oneColour)
				continue;
			EXPECT_EQ(keptTexts().texts, 1u);
			EXPECT_EQ(keptTexts().made, made);
		}
	}
}

// The translucent pixels of a font's glyphs, drawn glyph by glyph and kept, blend over what lies
// below by the rule, source over destination: each channel of the glyph's pixel in the text's
// colour, weighted by the pixel's alpha, plus what lay below, weighted by the rest, a later glyph
// over an earlier one. Each back end's screen is held to the rule worked out exactly, within the
// rounding of its blends.
TEST_P(KeptText, BlendsTranslucentGlyphPixelsByTheRule)
{
	useFonts(TRANSLUCENT_FONTS);
	ASSERT_FALSE(HasFatalFailure());
	const struct
	{
		const char* what;
		Look look;
	} cases[] = {
		{"font 1: corners of its outline, ends of its strokes, overlapping glyphs",
			{1, "Quellmark says: wind, MW {|}", TEXT_X, TEXT_Y, 240, 240, 0}},
		{"font 1 in white, which leaves the glyphs' colours as they are",
			{1, "Quellmark says: wind, MW {|}", TEXT_X, TEXT_Y, 255, 255, 255}},
		{"colour escapes", {1, "base \x0e\xff\x40\x40red\x0f base", TEXT_X, TEXT_Y, 96, 248, 248}},
		{"font 2's half transparent shadow", {2, "SMALL print, SHADOW", TEXT_X, TEXT_Y, 250, 96, 96}},
	};
	const std::vector<std::uint8_t> below = frame([] {});
	ASSERT_FALSE(below.empty());
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t translucent = 0;
		const std::vector<std::uint8_t> expected = blendedByTheRule(c.look, below, translucent);
		EXPECT_GT(translucent, 40);
		EXPECT_TRUE(sameScreen(glyphByGlyph(c.look), expected, RULE_ROUNDING));
		EXPECT_TRUE(sameScreen(kept(c.look), expected, RULE_ROUNDING));
		EXPECT_TRUE(sameScreen(kept(c.look), expected, RULE_ROUNDING));
		EXPECT_EQ(keptTexts().texts, 1u);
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
		EXPECT_TRUE(sameScreen(kept(looks[step]), expected[step]));
		EXPECT_TRUE(sameScreen(kept(looks[step]), expected[step]));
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
	EXPECT_TRUE(sameScreen(kept(look), expected.back()));
	EXPECT_EQ(keptTexts().texts, 1u);
	EXPECT_EQ(keptTexts().bytes, bytes);

	// Sprites loaded anew empty the caches, a GPU back end's kept texts among them, which are made
	// again into the pages it keeps.
	kept(look);
	m_surface->flushCaches();
	EXPECT_TRUE(sameScreen(kept(look), expected.back()));

	// A new back end keeps its own texts and draws the same.
	openSurface();
	ASSERT_FALSE(HasFatalFailure());
	EXPECT_EQ(keptTexts().texts, 0u);
	EXPECT_TRUE(sameScreen(kept(look), expected.back()));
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
	EXPECT_TRUE(sameScreen(frame(drawAll), expected));
	EXPECT_LT(keptTexts().texts, flood.size());
	for(std::int32_t later = 0; later < 20 && keptTexts().texts < flood.size() + 1; ++later)
		EXPECT_TRUE(sameScreen(frame(drawAll), expected));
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
		EXPECT_TRUE(sameScreen(kept(c.look), glyphByGlyph(c.look)));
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
	EXPECT_TRUE(sameScreen(shown, glyphByGlyph(late)));
	// The texts that filled the bound have left the view, and so has the one left out: back alone,
	// it is tried again and kept.
	EXPECT_TRUE(sameScreen(kept(late), shown));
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

// The back ends that keep texts in pages of a texture atlas.
class KeptTextPages : public KeptText
{
protected:
	// Thousands of new texts in one frame, more than the first page and the next one hold, and drawn
	// glyph by glyph more glyphs than a frame's first vertex buffer takes: while the quads of the texts
	// made first still wait to be drawn, later texts fill their page, new pages are made, and the
	// making allowance may run out, leaving the rest to be drawn glyph by glyph. Texts made at every
	// stage of the frame are shown, one to a row, the rest drawn above the screen; the frame, and the
	// frames after it that draw the kept texts and make more, must show what drawing every text glyph
	// by glyph shows. Then the texts are replaced by as many new ones, which take the room the old ones
	// leave. A frame's allowance holds makesPerFrame makes; fillsTheBound: the new texts come while the
	// old ones are still kept, and fill the pages to their bound (a few hundred texts a frame fill new
	// pages, not all of them).
	void drawThousandsOfNewTexts(std::int32_t makesPerFrame, bool fillsTheBound)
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
		// The screens to match come after a change of back end too, which lays the window out anew.
		openSurface();
		ASSERT_FALSE(HasFatalFailure());
		std::vector<std::uint8_t> expected[2];
		for(set = 0; set < 2; ++set)
			expected[set] = screen();
		ASSERT_FALSE(expected[0].empty());
		ASSERT_NE(expected[0], expected[1]);
		keep = true;
		// A new back end: its frames' vertex buffers start small enough for the texts drawn glyph by
		// glyph to outgrow them.
		openSurface();
		ASSERT_FALSE(HasFatalFailure());
		ASSERT_TRUE(stepMakingClock(*m_surface, makesPerFrame));
		for(set = 0; set < 2; ++set)
			for(std::int32_t repeat = 0; repeat < 2; ++repeat)
			{
				SCOPED_TRACE("set " + std::to_string(set) + ", frame " + std::to_string(repeat));
				EXPECT_TRUE(sameScreen(screen(), expected[set]));
			}
		if(fillsTheBound)
			EXPECT_EQ(keptTexts().bytes, keptTexts().bound);
		else
			EXPECT_GT(keptTexts().bytes, std::size_t(TextAtlas::FIRST_PAGE) * TextAtlas::FIRST_PAGE * 4);
		g_engine.setMainMenuWindow(nullptr);
	}
};

const BackEnd PAGED_BACK_ENDS[] = {
	{"OpenglLegacy", RENDERER_OPENGL_LEGACY, "x11"},
	{"OpenglCore", RENDERER_OPENGL_CORE, "x11"},
	{"Direct3D9", RENDERER_DIRECT3D9, "x11"},
	{"Direct3D11", RENDERER_DIRECT3D11, "x11"},
	{"Vulkan", RENDERER_VULKAN, "x11"},
};
}

INSTANTIATE_TEST_SUITE_P(BackEnds, KeptTextPages, ::testing::ValuesIn(PAGED_BACK_ENDS),
	[](const ::testing::TestParamInfo<BackEnd>& info) { return std::string(info.param.name); });

// A frame of thousands of new texts, made as fast as the making allowance lets them: with a clock that
// never moves, every text is made in the first frame, filling the pages to their bound; with an
// allowance that runs out a few hundred texts into the frame, new pages are made and not all filled.
TEST_P(KeptTextPages, AFrameOfThousandsOfNewTextsAllMadeAtOnceIsDrawnAsTheirGlyphsAre)
{
	drawThousandsOfNewTexts(1 << 30, true);
}

TEST_P(KeptTextPages, AFrameOfThousandsOfNewTextsWhoseAllowanceRunsOutIsDrawnAsTheirGlyphsAre)
{
	drawThousandsOfNewTexts(300, false);
}
