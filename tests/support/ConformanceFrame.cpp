#include "ConformanceFrame.h"

#include "tools/make_assets/PictureWriter.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ColorHelpers.h"
#include "support/SteppedMaking.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace
{
struct Color
{
	std::uint8_t r, g, b;
};

// The background: one colour with a marker in its bottom-right corner, so a stretched or
// misplaced background shows at the probes.
const Color BACKGROUND = {50, 60, 70};
const Color MARKER = {200, 30, 30};
// Sheet 1: an opaque and a half-transparent picture side by side.
const Color PICTURE = {10, 200, 30};
const Color TRANSLUCENT_WHITE = {250, 250, 250};
// Sheet 3, the skin: a tile of two colours and a region half opaque, half translucent white.
const Color TILE_LEFT = {220, 180, 40};
const Color TILE_RIGHT = {40, 90, 220};
const Color SKIN = {120, 40, 160};
// Text colours.
const Color YELLOW = {255, 255, 0};
const Color RED = {255, 0, 0};
// Sprites.
const Color SPRITE_BLUE = {0, 0, 255};
const std::uint8_t OUTFIT_BASE = 200;
const std::uint32_t OUTFIT_HEAD = 10;
const std::uint32_t OUTFIT_BODY = 50;
const std::uint32_t OUTFIT_COLORS = (OUTFIT_BODY << 8) | OUTFIT_HEAD;
// Shapes.
const Color FILL_RED = {255, 0, 0};
const Color GREEN = {0, 255, 0};
// The game view's four quarters.
const Color VIEW_TOP_LEFT = {240, 200, 40};
const Color VIEW_TOP_RIGHT = {40, 200, 240};
const Color VIEW_BOTTOM_LEFT = {200, 40, 240};
const Color VIEW_BOTTOM_RIGHT = {90, 90, 90};
// What the light maps darken, and their lights.
const Color LIT_GROUND = {200, 200, 200};
const Color LIGHT_PLAIN = {255, 128, 0};
const Color LIGHT_SMOOTH = {128, 255, 64};
// Automap colour indices of the colour cube: white, red and cyan.
const std::uint8_t AUTOMAP_WHITE = 215;
const std::uint8_t AUTOMAP_RED = 180;
const std::uint8_t AUTOMAP_CYAN = 35;

enum Sheet : std::uint16_t
{
	SHEET_BACKGROUND = 0,
	SHEET_PICTURES = 1,
	SHEET_FONT = 2,
	SHEET_SKIN = 3,
	SHEET_COUNT = 4
};

enum Sprite : std::uint32_t
{
	SPRITE_HALF_BLUE = 1,
	SPRITE_OUTFIT_BASE = 2,
	SPRITE_OUTFIT_MASK = 3,
	SPRITE_COUNT = 3
};

// How far below the text the same text is drawn as a kept text.
const std::int32_t KEPT_TEXT_BELOW = 30;

// Where the game view is shown, once per filter mode.
const std::int32_t VIEW_WIDTH = 240;
const std::int32_t VIEW_HEIGHT = 176;
const std::int32_t VIEW_TOP = 100;
std::int32_t viewLeft(std::int32_t mode)
{
	return 250 * mode;
}

Rgba rgba(Color color, std::uint8_t alpha = 255)
{
	Rgba result;
	result.r = color.r;
	result.g = color.g;
	result.b = color.b;
	result.a = alpha;
	return result;
}

std::vector<Canvas> makePictures()
{
	std::vector<Canvas> pictures;
	Canvas background(640, 480);
	background.fill(0, 0, 640, 480, rgba(BACKGROUND));
	background.fill(576, 432, 64, 48, rgba(MARKER));
	pictures.push_back(background);

	Canvas sheet(64, 32);
	sheet.fill(0, 0, 32, 32, rgba(PICTURE));
	sheet.fill(32, 0, 32, 32, rgba(TRANSLUCENT_WHITE, 128));
	pictures.push_back(sheet);

	// Glyph 'A' is 6 x 8 and 'B' 4 x 8, both white, so the text's colour is the modulation alone.
	// 'A' is part translucent, as a glyph drawn with anti-aliasing and a shadow is: its last column
	// at a quarter, its last row at half.
	Canvas font(32, 32);
	font.fill(0, 0, 5, 7, rgba({255, 255, 255}));
	font.fill(5, 0, 1, 7, rgba({255, 255, 255}, 64));
	font.fill(0, 7, 6, 1, rgba({255, 255, 255}, 128));
	font.fill(8, 0, 4, 8, rgba({255, 255, 255}));
	pictures.push_back(font);

	Canvas skin(64, 32);
	skin.fill(0, 0, 4, 8, rgba(TILE_LEFT));
	skin.fill(4, 0, 4, 8, rgba(TILE_RIGHT));
	skin.fill(16, 0, 8, 16, rgba(SKIN));
	skin.fill(24, 0, 8, 16, rgba({255, 255, 255}, 128));
	// Right of the region, so that a larger request shows whether it came from the sheet.
	skin.fill(32, 0, 8, 16, rgba(TILE_LEFT));
	pictures.push_back(skin);
	return pictures;
}

// Sprite 1 is blue on its right half only, 2 the flat grey outfit base, 3 its template: the head
// colour over the top half and the body colour under it.
std::vector<Canvas> makeSprites()
{
	Canvas halfBlue(32, 32);
	halfBlue.fill(16, 0, 16, 32, rgba(SPRITE_BLUE));
	Canvas mask(32, 32);
	mask.fill(0, 0, 32, 16, rgba(YELLOW));
	mask.fill(0, 16, 32, 16, rgba(RED));
	return {halfBlue, solidSprite(rgba({OUTFIT_BASE, OUTFIT_BASE, OUTFIT_BASE})), mask};
}

// The font's glyph tables: spacing 1, line height 10, and like the engine's a cell width in entry 0,
// which is no glyph.
struct Glyphs
{
	std::int16_t x[256] = {};
	std::int16_t y[256] = {};
	std::int16_t width[256] = {};
	std::int16_t height[256] = {};

	Glyphs()
	{
		x[0] = 1;
		width[0] = 8;
		height[0] = 10;
		width[std::uint8_t(' ')] = 3;
		width[std::uint8_t('A')] = 6;
		height[std::uint8_t('A')] = 8;
		x[std::uint8_t('B')] = 8;
		width[std::uint8_t('B')] = 4;
		height[std::uint8_t('B')] = 8;
	}
};

// Column x, row y at x * 256 + y: a white band across the top, red on the left, cyan on the right.
std::vector<std::uint8_t> makeAutomapArea()
{
	std::vector<std::uint8_t> area(65536);
	for(std::int32_t x = 0; x < 256; ++x)
	{
		for(std::int32_t y = 0; y < 256; ++y)
			area[size_t(x) * 256 + size_t(y)] = y < 32 ? AUTOMAP_WHITE : (x < 128 ? AUTOMAP_RED : AUTOMAP_CYAN);
	}
	return area;
}

std::vector<std::uint8_t> uniformLight(Color light)
{
	std::vector<std::uint8_t> cells;
	for(std::int32_t cell = 0; cell < 8 * 6; ++cell)
	{
		cells.push_back(light.r);
		cells.push_back(light.g);
		cells.push_back(light.b);
	}
	return cells;
}

Color blend(Color source, Color destination, std::uint8_t alpha)
{
	auto channel = [alpha](std::uint8_t s, std::uint8_t d) {
		return std::uint8_t((s * alpha + d * (255 - alpha) + 127) / 255);
	};
	return {channel(source.r, destination.r), channel(source.g, destination.g), channel(source.b, destination.b)};
}

Color lit(Color ground, Color light)
{
	return {std::uint8_t(ground.r * light.r / 255), std::uint8_t(ground.g * light.g / 255),
		std::uint8_t(ground.b * light.b / 255)};
}

Color outfitPart(std::uint32_t colorIndex)
{
	float red, green, blue;
	outfitColorToRgbFloat(std::uint8_t(colorIndex), red, green, blue);
	return {std::uint8_t(OUTFIT_BASE * red), std::uint8_t(OUTFIT_BASE * green), std::uint8_t(OUTFIT_BASE * blue)};
}

Color automapColor(std::uint8_t index)
{
	Color color;
	colorIndexToRgb(index, color.r, color.g, color.b);
	return color;
}

void fill(Surface& surface, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Color color,
	std::uint8_t alpha = 255)
{
	surface.fillRect(x, y, w, h, color.r, color.g, color.b, alpha);
}
}

// [SECTION] Assets

ConformanceAssets::ConformanceAssets(const std::string& folder)
	: m_savedPictureFile(g_pictureFile), m_savedPictureCount(g_pictureCount)
{
	std::string path = folder + "Data2.bin";
	std::ofstream(path, std::ios::binary) << writePictureFile(0x434F4E46, makePictures());
	g_pictureFile = path;
	g_pictureCount = SHEET_COUNT;
	m_sprites = std::make_unique<TestSpriteFile>(makeSprites());
}

ConformanceAssets::~ConformanceAssets()
{
	m_sprites.reset();
	g_pictureFile = m_savedPictureFile;
	g_pictureCount = m_savedPictureCount;
}

// [SECTION] The window

Surface* openConformanceSurface(std::uint8_t rendererId)
{
	g_engine.onWindowMinimized();
	g_engine.onWindowResized(CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
	g_engine.setRendererId(rendererId);
	if(!g_engine.createSurface())
		return nullptr;
	g_engine.getSurface()->keepPresentedFrames(true);
	makeAllEachFrame(*g_engine.getSurface());
	return g_engine.getSurface().get();
}

// [SECTION] The frame

void drawConformanceFrame(Surface& surface, std::int32_t width, std::int32_t height)
{
	const std::uint8_t savedAntialiasing = g_engine.getAntialiasing();
	surface.beginFrame();
	surface.drawPictureScaled(SHEET_BACKGROUND, 0, 0, 640, 480, 0, 0, width, height);

	// Pictures: opaque, translucent, tiled from the skin with partial tiles, and skin regions cut at
	// their first size, then asked for larger and smaller.
	surface.drawPicture(SHEET_PICTURES, 0, 0, 10, 10, 32, 32);
	surface.drawPicture(SHEET_PICTURES, 32, 0, 60, 10, 32, 32);
	surface.drawPictureTiled(SHEET_SKIN, 0, 0, 8, 8, 110, 10, 30, 20);
	surface.drawPicture(SHEET_SKIN, 16, 0, 160, 10, 16, 16);
	surface.drawPicture(SHEET_SKIN, 16, 0, 160, 40, 24, 16);
	surface.drawPicture(SHEET_SKIN, 16, 0, 160, 70, 8, 8);

	// Text: yellow, a colour escape to red that holds across the line break, a byte 0 that takes
	// no room, and the return to the base colour; drawn glyph by glyph, and below as a kept text.
	static const Glyphs glyphs;
	static const char text[] = "A\x0e\xff\x00\x00" "B A\nA\0" "\x0f" "B";
	surface.drawText(SHEET_FONT, 200, 10, text, 0, sizeof(text) - 1, YELLOW.r, YELLOW.g, YELLOW.b, glyphs.x, glyphs.y,
		glyphs.width, glyphs.height);
	surface.drawKeptText(SHEET_FONT, 200, 10 + KEPT_TEXT_BELOW, text, 0, sizeof(text) - 1, YELLOW.r, YELLOW.g,
		YELLOW.b, glyphs.x, glyphs.y, glyphs.width, glyphs.height);

	// Sprites: whole, scaled, a part of one, an id beyond the sprite count, and outfits.
	surface.drawSprite(SPRITE_HALF_BLUE, 260, 10);
	surface.drawSpriteScaled(SPRITE_HALF_BLUE, 300, 10, 64, 64, 0, 0, 32, 32);
	surface.drawSpriteScaled(SPRITE_HALF_BLUE, 370, 10, 16, 32, 16, 0, 16, 32);
	surface.drawSprite(SPRITE_COUNT + 1, 400, 10);
	surface.drawColoredSprite(SPRITE_OUTFIT_BASE, SPRITE_OUTFIT_MASK, 420, 10, OUTFIT_COLORS);
	surface.drawColoredSpriteScaled(SPRITE_OUTFIT_BASE, SPRITE_OUTFIT_MASK, 460, 10, 64, 64, 0, 0, 32, 32,
		OUTFIT_COLORS);

	// Shapes: opaque, translucent and invisible fills, and a translucent outline over black.
	fill(surface, 540, 10, 60, 60, FILL_RED);
	fill(surface, 550, 20, 40, 40, SPRITE_BLUE, 64);
	fill(surface, 610, 10, 30, 30, {255, 255, 255}, 0);
	fill(surface, 650, 10, 100, 60, {0, 0, 0});
	surface.drawRectOutline(650, 10, 100, 60, 6, 255, 255, 255, 128);

	// The game view: four quarters and a sprite at its centre, shown in each filter mode.
	surface.beginGameView();
	fill(surface, 0, 0, 240, 176, VIEW_TOP_LEFT);
	fill(surface, 240, 0, 240, 176, VIEW_TOP_RIGHT);
	fill(surface, 0, 176, 240, 176, VIEW_BOTTOM_LEFT);
	fill(surface, 240, 176, 240, 176, VIEW_BOTTOM_RIGHT);
	surface.drawSprite(SPRITE_HALF_BLUE, 224, 160);
	surface.beginScreen();
	for(std::uint8_t mode = 0; mode < 3; ++mode)
	{
		g_engine.setAntialiasing(mode);
		surface.drawGameView(0, 0, 480, 352, viewLeft(mode), VIEW_TOP, VIEW_WIDTH, VIEW_HEIGHT);
	}
	g_engine.setAntialiasing(savedAntialiasing);

	// Light maps, each inside its clip rectangle over the same grey.
	fill(surface, 0, 300, 400, 150, LIT_GROUND);
	static const std::vector<std::uint8_t> plainLight = uniformLight(LIGHT_PLAIN);
	static const std::vector<std::uint8_t> smoothLight = uniformLight(LIGHT_SMOOTH);
	surface.setClipRect(0, 300, 190, 150);
	surface.drawLightMap(plainLight.data(), 32, 332, 32, 8, 6);
	surface.resetClipRect();
	surface.setClipRect(210, 300, 190, 150);
	surface.drawLightMapSmooth(smoothLight.data(), 242, 332, 32, 8, 6);
	surface.resetClipRect();

	// Automap areas: a new one with its dirty flag set, drawn at half size, and one whose flag is
	// clear but which still has to be built, drawn in part.
	static const std::vector<std::uint8_t> area = makeAutomapArea();
	bool dirty = true;
	surface.drawAutomapArea(7, dirty, area.data(), 600, 300, 128, 128, 0, 0, 256, 256);
	bool clean = false;
	surface.drawAutomapArea(8, clean, area.data(), 440, 300, 64, 64, 96, 0, 64, 64);

	// A clip rectangle around an opaque fill.
	surface.setClipRect(620, 460, 30, 30);
	fill(surface, 610, 450, 60, 60, GREEN);
	surface.resetClipRect();
	surface.endFrame();
}

// [SECTION] Probes

std::vector<ConformanceProbe> conformanceProbes(std::int32_t width, std::int32_t height)
{
	std::vector<ConformanceProbe> probes;
	auto probe = [&probes](const char* what, std::int32_t x, std::int32_t y, Color color, std::uint8_t tolerance = 0) {
		probes.push_back({what, x, y, color.r, color.g, color.b, tolerance});
	};
	const Color translucentPicture = blend(TRANSLUCENT_WHITE, BACKGROUND, 128);
	const Color translucentSkin = blend({255, 255, 255}, BACKGROUND, 128);
	const Color head = outfitPart(OUTFIT_HEAD);
	const Color body = outfitPart(OUTFIT_BODY);

	probe("background", width / 2, height - 10, BACKGROUND);
	probe("background marker", width - 5, height - 5, MARKER);
	probe("opaque picture", 26, 26, PICTURE);
	probe("translucent picture", 76, 26, translucentPicture, 2);
	probe("tile, left half", 111, 11, TILE_LEFT);
	probe("tile, right half", 115, 11, TILE_RIGHT);
	probe("last tile column, left half", 135, 11, TILE_LEFT);
	probe("last tile column, cut right half", 139, 11, TILE_RIGHT);
	probe("right of the tiled area", 141, 11, BACKGROUND);
	probe("last tile row, cut", 111, 29, TILE_LEFT);
	probe("below the tiled area", 111, 31, BACKGROUND);
	probe("skin region, opaque", 163, 13, SKIN);
	probe("skin region, translucent", 172, 13, translucentSkin, 2);
	probe("larger skin request, opaque", 163, 43, SKIN);
	probe("larger skin request, translucent", 172, 43, translucentSkin, 2);
	probe("larger skin request, beyond the region", 180, 43, TILE_LEFT);
	probe("smaller skin request", 163, 73, SKIN);
	probe("right of the smaller skin request", 170, 73, BACKGROUND);
	static const struct
	{
		const char* what[2];
		std::int32_t x, y;
		Color color;
		std::uint8_t alpha;
	} textProbes[] = {
		{{"text, base colour", "kept text, base colour"}, 202, 14, YELLOW, 255},
		{{"text, spacing after a glyph", "kept text, spacing after a glyph"}, 206, 14, BACKGROUND, 255},
		{{"text, after a colour escape", "kept text, after a colour escape"}, 208, 14, RED, 255},
		{{"text, space", "kept text, space"}, 214, 14, BACKGROUND, 255},
		{{"text, after the space", "kept text, after the space"}, 218, 14, RED, 255},
		{{"text, new line keeps the colour", "kept text, new line keeps the colour"}, 202, 24, RED, 255},
		{{"text, base colour restored after byte 0", "kept text, base colour restored after byte 0"}, 208, 24,
			YELLOW, 255},
		{{"text, nothing after the last glyph", "kept text, nothing after the last glyph"}, 214, 24, BACKGROUND, 255},
		{{"text, an anti-aliased edge", "kept text, an anti-aliased edge"}, 205, 14, YELLOW, 64},
		{{"text, a shadow", "kept text, a shadow"}, 202, 17, YELLOW, 128},
		{{"text, a shadow after a colour escape", "kept text, a shadow after a colour escape"}, 218, 17, RED, 128},
		{{"text, an edge on the new line", "kept text, an edge on the new line"}, 205, 24, RED, 64},
	};
	// A translucent glyph pixel blends the text's colour over the background.
	for(std::int32_t kept = 0; kept < 2; ++kept)
		for(const auto& text : textProbes)
			probe(text.what[kept], text.x, text.y + kept * KEPT_TEXT_BELOW, blend(text.color, BACKGROUND, text.alpha),
				text.alpha == 255 ? 0 : 2);
	probe("sprite, transparent half", 268, 26, BACKGROUND);
	probe("sprite, opaque half", 284, 26, SPRITE_BLUE);
	probe("scaled sprite, transparent half", 316, 42, BACKGROUND);
	probe("scaled sprite, opaque half", 348, 42, SPRITE_BLUE);
	probe("part of a sprite", 372, 26, SPRITE_BLUE);
	probe("beside the part of a sprite", 390, 26, BACKGROUND);
	probe("sprite beyond the sprite count", 410, 20, BACKGROUND);
	probe("outfit, head", 436, 14, head);
	probe("outfit, body", 436, 34, body);
	probe("scaled outfit, head", 492, 20, head);
	probe("scaled outfit, body", 492, 60, body);
	probe("opaque fill", 545, 15, FILL_RED);
	probe("translucent fill", 570, 40, blend(SPRITE_BLUE, FILL_RED, 64), 2);
	probe("invisible fill", 620, 20, BACKGROUND);
	probe("outline corner", 651, 11, {128, 128, 128}, 2);
	probe("outline top", 700, 12, {128, 128, 128}, 2);
	probe("outline right", 747, 40, {128, 128, 128}, 2);
	probe("outline bottom", 700, 67, {128, 128, 128}, 2);
	probe("inside the outline", 700, 40, {0, 0, 0});
	probe("inside the outline's corner", 657, 17, {0, 0, 0});
	static const char* const modes[3][5] = {
		{"nearest view, top left", "nearest view, top right", "nearest view, bottom left", "nearest view, bottom right",
			"nearest view, sprite"},
		{"bilinear view, top left", "bilinear view, top right", "bilinear view, bottom left",
			"bilinear view, bottom right", "bilinear view, sprite"},
		{"prescaled view, top left", "prescaled view, top right", "prescaled view, bottom left",
			"prescaled view, bottom right", "prescaled view, sprite"}};
	for(std::int32_t mode = 0; mode < 3; ++mode)
	{
		std::int32_t left = viewLeft(mode);
		probe(modes[mode][0], left + 60, VIEW_TOP + 44, VIEW_TOP_LEFT);
		probe(modes[mode][1], left + 180, VIEW_TOP + 44, VIEW_TOP_RIGHT);
		probe(modes[mode][2], left + 60, VIEW_TOP + 132, VIEW_BOTTOM_LEFT);
		probe(modes[mode][3], left + 180, VIEW_TOP + 132, VIEW_BOTTOM_RIGHT);
		probe(modes[mode][4], left + 124, VIEW_TOP + 88, SPRITE_BLUE);
	}
	probe("plain light map", 100, 375, lit(LIT_GROUND, LIGHT_PLAIN), 2);
	probe("plain light map, its clip's left edge", 0, 301, lit(LIT_GROUND, LIGHT_PLAIN), 2);
	probe("between the light maps' clips", 200, 375, LIT_GROUND);
	probe("smooth light map", 300, 375, lit(LIT_GROUND, LIGHT_SMOOTH), 2);
	probe("smooth light map, its clip's bottom edge", 399, 449, lit(LIT_GROUND, LIGHT_SMOOTH), 2);
	probe("automap, top band", 632, 305, automapColor(AUTOMAP_WHITE));
	probe("automap, left", 632, 364, automapColor(AUTOMAP_RED));
	probe("automap, right", 696, 364, automapColor(AUTOMAP_CYAN));
	probe("automap part, left", 450, 340, automapColor(AUTOMAP_RED));
	probe("automap part, right", 490, 340, automapColor(AUTOMAP_CYAN));
	probe("automap part, top band", 450, 310, automapColor(AUTOMAP_WHITE));
	probe("clipped fill", 630, 470, GREEN);
	probe("outside the fill's clip", 615, 455, BACKGROUND);
	probe("outside the fill's clip, lower right", 655, 495, BACKGROUND);
	return probes;
}

std::vector<std::string> checkConformanceFrame(Surface& surface)
{
	std::vector<std::string> failures;
	std::int32_t width = 0;
	std::int32_t height = 0;
	bool bgra = false;
	std::uint8_t* pixels = surface.readScreenPixels(width, height, bgra);
	if(!pixels)
		return {std::string("readScreenPixels failed: ") + SDL_GetError()};
	// A folder named by the environment gets the frame as a bitmap, to look at what a back end drew.
	if(const char* folder = std::getenv("QUELLMARK_CONFORMANCE_IMAGES"))
	{
		SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
			bgra ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888);
		if(image)
		{
			std::string path = std::string(folder) + "/conformance-" + surface.getEngineName() + ".bmp";
			SDL_SaveBMP(image, path.c_str());
			SDL_FreeSurface(image);
		}
	}
	for(const ConformanceProbe& probe : conformanceProbes(width, height))
	{
		const std::uint8_t* pixel = pixels + (size_t(probe.m_y) * size_t(width) + size_t(probe.m_x)) * 4;
		std::int32_t red = bgra ? pixel[2] : pixel[0];
		std::int32_t green = pixel[1];
		std::int32_t blue = bgra ? pixel[0] : pixel[2];
		if(std::abs(red - probe.m_red) > probe.m_tolerance || std::abs(green - probe.m_green) > probe.m_tolerance ||
			std::abs(blue - probe.m_blue) > probe.m_tolerance)
		{
			char line[256];
			std::snprintf(line, sizeof(line), "%s at (%d, %d): got (%d, %d, %d), expected (%d, %d, %d)", probe.m_what,
				int(probe.m_x), int(probe.m_y), int(red), int(green), int(blue), int(probe.m_red), int(probe.m_green),
				int(probe.m_blue));
			failures.push_back(line);
		}
	}
	SDL_free(pixels);
	return failures;
}
