#include "render/FakeGpuDevice.h"
#include "render/TextAtlas.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The GPU back ends' kept texts against a recording device that keeps every texel: which texts a
// frame keeps, what each quad samples at the moment it is drawn, and the atlas's bounds.

namespace
{
const std::int32_t PAGE = 1024;
const std::uint16_t SHEET = 2;
// Glyph 'A' is a 4 x 6 block of opaque white, so a text's texels are white and its quad takes its
// colour; glyphs stand one column apart and lines 8 rows apart. Digits have no glyph: they tell texts
// apart without drawing.
const std::int32_t GLYPH_WIDTH = 4;
const std::int32_t GLYPH_HEIGHT = 6;

struct Glyphs
{
	std::int16_t x[256] = {};
	std::int16_t y[256] = {};
	std::int16_t width[256] = {};
	std::int16_t height[256] = {};

	Glyphs()
	{
		x[0] = 1;
		height[0] = 8;
		width[std::uint8_t(' ')] = 3;
		width[std::uint8_t('A')] = GLYPH_WIDTH;
		height[std::uint8_t('A')] = GLYPH_HEIGHT;
	}
};
const Glyphs glyphs;

SDL_Surface* makeFont()
{
	SDL_Surface* font = SDL_CreateRGBSurfaceWithFormat(0, 32, 8, 32, SDL_PIXELFORMAT_RGBA32);
	SDL_Rect glyph = {0, 0, GLYPH_WIDTH, GLYPH_HEIGHT};
	SDL_FillRect(font, &glyph, SDL_MapRGBA(font->format, 255, 255, 255, 255));
	return font;
}

const std::uint32_t WHITE = 0xFFFFFFFF;

// The text, told apart from the same glyphs with another n.
std::string tagged(const std::string& text, std::int32_t n)
{
	return text + std::to_string(n);
}

// Text n: n % 150 + 1 glyphs in a colour of its own.
std::string textOf(std::int32_t n)
{
	return tagged(std::string(std::size_t(n % 150 + 1), 'A'), n);
}

std::uint32_t colourOf(std::int32_t n)
{
	const std::uint8_t rgba[4] = {std::uint8_t(n), std::uint8_t(n >> 8), 200, 255};
	std::uint32_t texel;
	std::memcpy(&texel, rgba, 4);
	return texel;
}

class TextAtlasTest : public ::testing::Test
{
protected:
	// An atlas of the bytes of so many pages of PAGE texels across, on a device whose textures are at
	// most PAGE across.
	void open(std::size_t pages, bool keepTexels) { open(pages * PAGE * PAGE * 4, keepTexels, PAGE); }
	void open(std::size_t maxBytes, bool keepTexels, std::int32_t maxTextureSize)
	{
		device.keepTexels = keepTexels;
		atlas = std::make_unique<TextAtlas>(
			device, batch, making,
			[this](std::uint16_t sheet) { return sheet == SHEET && !sheetMissing ? makeFont() : nullptr; }, maxBytes);
		atlas->empty(maxTextureSize);
	}

	// Text n drawn with its pen at (n, y): the quad then tells which text it shows.
	bool draw(std::int32_t n, std::int32_t y = 0) { return draw(textOf(n), n, y, colourOf(n)); }
	bool draw(const std::string& text, std::int32_t x, std::int32_t y, std::uint32_t colour)
	{
		const std::uint8_t* rgb = reinterpret_cast<const std::uint8_t*>(&colour);
		return atlas->draw(SHEET, x, y, text.c_str(), 0, text.size(), rgb[0], rgb[1], rgb[2], glyphs.x, glyphs.y,
			glyphs.width, glyphs.height);
	}

	// Ends the frame as a back end does, drawing what is queued, and starts the next.
	void nextFrame()
	{
		batch.flush();
		making.beginFrame();
		atlas->beginFrame();
	}

	FakeGpuDevice device;
	// As many textures as pages: the quads of a frame wait for its end, as long as a queued quad can.
	QuadBatch batch{device, QuadBatch::maxTextureSlots};
	// Each text made costs makeCost on the budget's clock, nothing unless a test says.
	std::int64_t now = 0;
	std::int64_t makeCost = 0;
	MakingBudget making{[this] { return now += makeCost; }};
	std::unique_ptr<TextAtlas> atlas;
	bool sheetMissing = false;
};
}

// Texts come and go in every frame, more than the pages hold: each quad drawn, at the moment the
// device draws it, samples texels showing its own text, whatever was written into the pages after
// it was queued, and has the text's colour. Each frame draws its texts twice, so texts made later
// in a frame share the pages with quads still waiting.
TEST_F(TextAtlasTest, EveryQuadShowsItsOwnTextWhenItIsDrawn)
{
	open(2, true);
	std::int64_t quadsSeen = 0, wrongTexels = 0;
	device.onDraw = [&](const FakeGpuDevice::Draw& draw) {
		for(std::size_t quad = 0; quad * 4 < draw.vertices.size(); ++quad)
		{
			const BatchVertex& topLeft = draw.vertices[quad * 4];
			const BatchVertex& bottomRight = draw.vertices[quad * 4 + 3];
			const FakeGpuDevice::Texture& page = device.texture(draw.textures.at(std::size_t(topLeft.textureSlot)));
			const std::int32_t n = std::int32_t(topLeft.x);
			const std::int32_t width = std::int32_t(bottomRight.x - topLeft.x);
			const std::int32_t height = std::int32_t(bottomRight.y - topLeft.y);
			const std::int32_t glyphCount = n % 150 + 1;
			EXPECT_EQ(width, glyphCount * (GLYPH_WIDTH + 1) - 1);
			EXPECT_EQ(height, GLYPH_HEIGHT);
			std::uint32_t quadColour;
			std::memcpy(&quadColour, &topLeft.color, 4);
			EXPECT_EQ(quadColour, colourOf(n));
			const std::int32_t left = std::int32_t(topLeft.u * PAGE), top = std::int32_t(topLeft.v * PAGE);
			for(std::int32_t row = 0; row < height; ++row)
				for(std::int32_t column = 0; column < width; ++column)
				{
					const std::uint32_t expected = column % (GLYPH_WIDTH + 1) < GLYPH_WIDTH ? WHITE : 0;
					wrongTexels += page.texels[std::size_t(top + row) * PAGE + std::size_t(left + column)] != expected;
				}
			++quadsSeen;
		}
	};
	std::int32_t notKept = 0;
	for(std::int32_t frame = 0; frame < 30; ++frame)
	{
		const std::int32_t first = frame * 150;
		for(std::int32_t n = first; n < first + 900; ++n)
			notKept += draw(n) ? 0 : 1;
		for(std::int32_t n = first + 900; n-- > first;)
			draw(n);
		nextFrame();
	}
	EXPECT_EQ(wrongTexels, 0);
	// The pages were full in most frames, and still most texts were drawn from them.
	EXPECT_GT(notKept, 1000);
	EXPECT_GT(quadsSeen, 30 * 900);
}

TEST_F(TextAtlasTest, KeepsATextWhileFramesDrawIt)
{
	open(2, false);
	const std::uint32_t yellow = colourOf(0xFFFF);
	auto uploads = [this] { return device.uploads.size(); };

	// No page is made before the first text is kept.
	EXPECT_EQ(device.liveTextures(), 0);
	ASSERT_TRUE(draw("AAA", 10, 20, yellow));
	ASSERT_EQ(uploads(), 1u);
	EXPECT_EQ(device.uploads[0].width, 14);
	EXPECT_EQ(device.uploads[0].height, GLYPH_HEIGHT);
	EXPECT_EQ(device.uploads[0].firstPixel, WHITE);
	nextFrame();

	// Moved, or in another colour, it is drawn from what was kept, its quad in the colour; another
	// text is new, and so is a text that keeps its colours (an escape) in another base colour, its
	// texels in its colours and its quad white. A text of spaces is kept and draws nothing.
	const std::string escaped = "A\x0e\x01\x02\x03" "A\x0f" "A";
	ASSERT_TRUE(draw("AAA", 50, 60, yellow));
	ASSERT_TRUE(draw("AAA", 50, 60, colourOf(1)));
	EXPECT_EQ(uploads(), 1u);
	ASSERT_TRUE(draw("AAAA", 50, 60, yellow));
	ASSERT_TRUE(draw(escaped, 50, 60, yellow));
	ASSERT_TRUE(draw(escaped, 50, 60, colourOf(1)));
	ASSERT_EQ(uploads(), 4u);
	EXPECT_EQ(device.uploads[2].firstPixel, yellow);
	EXPECT_EQ(device.uploads[3].firstPixel, colourOf(1));
	const std::int64_t quadsBefore = device.quadsDrawn();
	ASSERT_TRUE(draw("   ", 0, 0, yellow));
	EXPECT_EQ(uploads(), 4u);
	EXPECT_EQ(atlas->size(), 5u);
	nextFrame();
	EXPECT_EQ(device.quadsDrawn() - quadsBefore, 5);
	const FakeGpuDevice::Draw& drawn = device.draws.back();
	EXPECT_EQ(drawn.vertices[0].x, 50.0f);
	EXPECT_EQ(drawn.vertices[0].y, 60.0f);
	const std::uint32_t quadColours[] = {yellow, colourOf(1), yellow, WHITE, WHITE};
	for(std::size_t quad = 0; quad < 5; ++quad)
	{
		std::uint32_t colour;
		std::memcpy(&colour, &drawn.vertices[quad * 4].color, 4);
		EXPECT_EQ(colour, quadColours[quad]) << "quad " << quad;
	}

	// Left out of a frame, it goes when the next begins, and is made anew when it comes back.
	ASSERT_TRUE(draw("AAA", 50, 60, yellow));
	nextFrame();
	EXPECT_EQ(atlas->size(), 1u);
	nextFrame();
	EXPECT_EQ(atlas->size(), 0u);
	ASSERT_TRUE(draw("AAA", 50, 60, yellow));
	EXPECT_EQ(uploads(), 5u);

	// Released, it keeps no text and no page, and keeps none until it is emptied for a device again.
	batch.flush();
	atlas->release();
	EXPECT_EQ(atlas->size(), 0u);
	EXPECT_EQ(device.liveTextures(), 0);
	EXPECT_FALSE(draw("AAA", 50, 60, yellow));
	atlas->empty(PAGE);
	ASSERT_TRUE(draw("AAA", 50, 60, yellow));
	EXPECT_EQ(device.liveTextures(), 1);
}

TEST_F(TextAtlasTest, KeepsWithinItsPagesAndItsFrameAllowance)
{
	open(8, false);
	// Texts of a thousand pixels across, one to a shelf, each taking a 400th of a frame's making: a
	// frame makes texts until their making reaches its allowance, the first of them uncharged, and
	// leaves the rest for the frames after it.
	const std::int32_t perFrame = 400;
	makeCost = MakingBudget::NANOSECONDS_PER_FRAME / perFrame;
	std::int32_t made = 0;
	const std::string text(200, 'A');
	while(draw(tagged(text, made), 0, 0, WHITE))
		++made;
	EXPECT_EQ(made, 1 + perFrame);
	nextFrame();
	EXPECT_TRUE(draw(tagged(text, made), 0, 0, WHITE));
	// The sprites drawn before the texts share the allowance: after sprites that spent it, a frame
	// makes the first of its new texts, so that each frame makes progress, and no more.
	for(std::int32_t frame = 0; frame < 2; ++frame)
	{
		nextFrame();
		const std::int64_t textCost = makeCost;
		makeCost = MakingBudget::NANOSECONDS_PER_FRAME;
		{
			MakingBudget::Making sprites(making, MakingBudget::SPRITES);
		}
		makeCost = textCost;
		EXPECT_TRUE(draw(tagged(text, ++made), 0, 0, WHITE)) << frame;
		EXPECT_FALSE(draw(tagged(text, made + 1), 0, 0, WHITE)) << frame;
	}

	// The pages fill up and no more are made than the bound allows.
	for(std::int32_t frame = 0; frame < 20; ++frame)
	{
		for(std::int32_t n = 0; n <= made; ++n)
			draw(tagged(text, n), 0, 0, WHITE);
		while(made < 2000 && draw(tagged(text, made), 0, 0, WHITE))
			++made;
		nextFrame();
	}
	EXPECT_EQ(made, 8 * PAGE / 8);
	EXPECT_EQ(device.liveTextures(), 8);
	EXPECT_EQ(atlas->bytes(), std::size_t(8) * PAGE * PAGE * 4);
}

// Texts that can never be kept (wider than a page), as many as would take a frame's allowance,
// stay in view in front of a plain text: they are tried once, not in every frame, and never hold
// back the plain text behind them.
TEST_F(TextAtlasTest, TextsItCannotKeepDoNotHoldBackTheOthers)
{
	open(2, false);
	const std::string tooWide(PAGE / 5 + 2, 'A');
	const std::int32_t enough = 11;
	makeCost = MakingBudget::NANOSECONDS_PER_FRAME / (enough - 1);
	bool plainKept = false;
	for(std::int32_t frame = 0; frame < 5 && !plainKept; ++frame)
	{
		for(std::int32_t n = 0; n < enough; ++n)
			EXPECT_FALSE(draw(tagged(tooWide, n), 0, 0, WHITE));
		plainKept = draw(1);
		nextFrame();
	}
	EXPECT_TRUE(plainKept);
	EXPECT_EQ(atlas->size(), 1u);

	// A text the device could not take for now is no such text: it is kept once the device takes it.
	device.refuseUploads = true;
	EXPECT_FALSE(draw(2));
	nextFrame();
	device.refuseUploads = false;
	EXPECT_TRUE(draw(2));
}

TEST_F(TextAtlasTest, ATextItCannotKeepIsLeftToItsCaller)
{
	open(2, false);
	std::string manyColours;
	for(std::int32_t colour = 0; colour < 300; ++colour)
		manyColours += std::string(colour % 100 ? "" : "\n") + "\x0e" + char(colour) + char(colour >> 8) + "\x01" + "A";
	std::string tall;
	for(std::int32_t line = 0; line < PAGE / 8; ++line)
		tall += "A\n";
	const struct
	{
		const char* what;
		std::string text;
		bool kept;
	} cases[] = {
		{"as wide as a page", std::string(PAGE / 5 + 1, 'A'), true},
		{"wider than a page", std::string(PAGE / 5 + 2, 'A'), false},
		{"taller than a page", tall + "A", false},
		{"of more colours than the software back end's images keep", manyColours, true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_EQ(draw(c.text, 0, 0, colourOf(1)), c.kept);
		// What it did not keep took no room.
		EXPECT_EQ(atlas->size(), c.kept ? 1u : 0u);
		nextFrame();
		nextFrame();
	}

	// Nor without the font's pixels, or with no page to be had; the page is tried again as texts
	// need it.
	sheetMissing = true;
	open(2, false);
	EXPECT_FALSE(draw(1));
	sheetMissing = false;
	device.failingCreation = device.texturesCreated();
	open(2, false);
	EXPECT_FALSE(draw(1));
	EXPECT_EQ(atlas->bytes(), 0u);
	nextFrame();
	EXPECT_TRUE(draw(1));
	EXPECT_EQ(atlas->bytes(), std::size_t(PAGE) * PAGE * 4);

	// Nor, on pages of 4096, one line and a glyph far below it: it fits a page, but its image alone
	// is more than one may have.
	atlas = std::make_unique<TextAtlas>(
		device, batch, making, [](std::uint16_t) { return makeFont(); }, std::size_t(64) << 20);
	atlas->empty(4096);
	EXPECT_FALSE(draw(std::string(800, 'A') + std::string(500, '\n') + "A", 0, 0, colourOf(1)));
	EXPECT_TRUE(draw(std::string(800, 'A'), 0, 0, colourOf(1)));
}

// No page is made before the first text is kept; the first is small, the later ones as large as the
// device's texture size allows, the last ones as large as the bytes left allow: all within the
// bound. A first text wider than the first page has a page as wide as it needs.
TEST_F(TextAtlasTest, PagesStartSmallAndGrowAsTextsNeedThem)
{
	open(TextAtlas::MAX_BYTES, false, 4096);
	EXPECT_EQ(device.texturesCreated(), 0);
	// Texts of a thousand pixels across, one to a shelf.
	const std::string text(200, 'A');
	std::int32_t made = 0;
	for(std::int32_t frame = 0; frame < 40; ++frame)
	{
		for(std::int32_t n = 0; n < made; ++n)
			draw(tagged(text, n), 0, 0, WHITE);
		while(draw(tagged(text, made), 0, 0, WHITE))
			++made;
		nextFrame();
	}
	std::vector<std::int32_t> sides;
	for(std::int32_t texture = 1; texture <= device.texturesCreated(); ++texture)
	{
		EXPECT_EQ(device.texture(TextureHandle(texture)).height, device.texture(TextureHandle(texture)).width);
		sides.push_back(device.texture(TextureHandle(texture)).width);
	}
	EXPECT_EQ(sides, (std::vector<std::int32_t>{1024, 4096, 4096, 2048, 2048, 2048, 1024, 1024, 1024}));
	EXPECT_EQ(atlas->bytes(), TextAtlas::MAX_BYTES);
	EXPECT_EQ(made, 4 * 1024 / 8 + 3 * 2048 / 8 * 2 + 2 * 4096 / 8 * 4);

	open(TextAtlas::MAX_BYTES, false, 4096);
	const std::int32_t before = device.texturesCreated();
	EXPECT_TRUE(draw(std::string(300, 'A'), 0, 0, WHITE));
	ASSERT_EQ(device.texturesCreated(), before + 1);
	EXPECT_EQ(device.texture(TextureHandle(before + 1)).width, 2048);
}

namespace
{
// Text n of lines lines, a glyph on its first and columns glyphs on its last: 5 x columns - 1 pixels
// across, 8 x lines - 2 down.
std::string block(std::int32_t columns, std::int32_t lines, std::int32_t n)
{
	const std::string first = lines > 1 ? "A" + std::string(std::size_t(lines - 1), '\n') : "";
	return tagged(first + std::string(std::size_t(columns), 'A'), n);
}
}

// Pages are made only where they fit within the bound: texts arrive with the pages held full, at
// the sizes the bound's pages add up to (the first page 1024 texels across, 4 MB, the next two
// 4096, 64 MB each, then 2048, 16 MB, while they fit, then 1024), and each is kept only in a new
// page that fits; a text too wide for the largest page that fits is not kept and makes none.
TEST_F(TextAtlasTest, MakesAPageOnlyWhereItFitsTheBound)
{
	const std::size_t MB = std::size_t(1) << 20;
	// One, two or eight texts, each of under 2 million pixels, fill a page of each side.
	auto fill = [&](std::int32_t side, std::int32_t& n) {
		const std::int32_t columns = side == 1024 ? 204 : side == 2048 ? 409 : 819;
		const std::int32_t lines = side == 4096 ? 64 : 128;
		const std::int32_t count = side == 1024 ? 1 : side == 2048 ? 2 : 8;
		for(std::int32_t i = 0; i < count; ++i)
			ASSERT_TRUE(draw(block(columns, lines, n++), 0, 0, WHITE)) << side;
	};
	const struct
	{
		const char* what;
		std::vector<std::int32_t> full;
		// How many pixels across the text that arrives is.
		std::int32_t width;
		bool kept;
		std::size_t heldAfter;
	} cases[] = {
		{"the first text, as wide as the largest page", {}, 4094, true, 64 * MB},
		{"the second page", {1024}, 999, true, 68 * MB},
		{"the third page", {1024, 4096}, 4094, true, 132 * MB},
		{"at 132 MB, a text wider than 2048 would take 196 MB", {1024, 4096, 4096}, 2099, false, 132 * MB},
		{"at 132 MB, a text 2048 wide takes a page of 2048", {1024, 4096, 4096}, 2044, true, 148 * MB},
		{"at 180 MB, a text wider than 1024 would take 196 MB", {1024, 4096, 4096, 2048, 2048, 2048}, 1029, false,
			180 * MB},
		{"at 180 MB, a text 1024 wide takes a page of 1024", {1024, 4096, 4096, 2048, 2048, 2048}, 1019, true,
			184 * MB},
		{"at 188 MB, the last page takes the bound whole", {1024, 4096, 4096, 2048, 2048, 2048, 1024, 1024}, 999,
			true, 192 * MB},
		{"at the bound", {1024, 4096, 4096, 2048, 2048, 2048, 1024, 1024, 1024}, 4, false, 192 * MB},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		open(TextAtlas::MAX_BYTES, false, 4096);
		std::int32_t n = 0;
		for(std::int32_t side : c.full)
			fill(side, n);
		ASSERT_FALSE(HasFatalFailure());
		std::size_t held = 0;
		for(std::int32_t side : c.full)
			held += std::size_t(side) * std::size_t(side) * 4;
		ASSERT_EQ(atlas->bytes(), held);
		EXPECT_EQ(draw(block((c.width + 1) / 5, 1, n), 0, 0, WHITE), c.kept);
		EXPECT_EQ(atlas->bytes(), c.heldAfter);
		EXPECT_LE(atlas->bytes(), TextAtlas::MAX_BYTES);
	}
}

// Emptied, as the data files are loaded anew, the atlas forgets every text but keeps its pages, all
// their room free: a text as large as the one page the bound allows is made again into that page,
// which no write touched meanwhile.
TEST_F(TextAtlasTest, EmptyingForgetsTheTextsAndKeepsThePagesWithAllTheirRoom)
{
	open(1, false);
	const std::string whole = block(204, 128, 1);
	ASSERT_TRUE(draw(whole, 0, 0, WHITE));
	batch.flush();
	const std::int32_t created = device.texturesCreated();
	const std::size_t uploads = device.uploads.size();
	atlas->empty(PAGE);
	EXPECT_EQ(atlas->size(), 0u);
	EXPECT_EQ(device.liveTextures(), 1);
	EXPECT_EQ(device.uploads.size(), uploads);

	ASSERT_TRUE(draw(whole, 0, 0, WHITE));
	EXPECT_EQ(device.uploads.size(), uploads + 1) << "the text is made anew";
	EXPECT_EQ(device.texturesCreated(), created);
}
