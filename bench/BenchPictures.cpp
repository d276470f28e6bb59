/*
 * Makes a small picture file and describes its font to the engine. Both functions rely on the same
 * grid of 32 characters a row in cells of 8 x 12, so a change to the grid in one must be made in
 * the other.
 */
#include "BenchPictures.h"

#include "engine/Engine.h"
#include "foundation/TextWrap.h"

#include "tools/make_assets/PictureWriter.h"
#include "tools/make_assets/Skin.h"

#include <cstdint>
#include <fstream>
#include <vector>

void writeBenchPictures(const std::string& path)
{
	std::vector<Canvas> pictures;
	Canvas background(640, 480);
	background.fillVerticalGradient(0, 0, 640, 480, Rgba{20, 30, 60, 255}, Rgba{60, 40, 20, 255});
	pictures.push_back(background);
	// Holds index 1, so that the font lands at 2 and the skin at 3.
	pictures.push_back(Canvas(32, 32));
	Canvas font(256, 192);
	// Character 65 is in column 1, row 2, so its block starts at x 9, y 26, inside the cell at 8,
	// 24.
	for(std::int32_t character = 0; character < 256; ++character)
		font.fill((character % 32) * 8 + 1, (character / 32) * 12 + 2, 5, 8, Rgba{255, 255, 255, 255});
	pictures.push_back(font);
	pictures.push_back(makeSkin());
	std::ofstream(path, std::ios::binary) << writePictureFile(0, pictures);
}

void installBenchFont()
{
	for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
	{
		// Starts at 1 because character 0 gets measures of its own below.
		for(std::int32_t character = 1; character < 256; ++character)
			g_engine.setGlyph(font, std::uint8_t(character), std::int16_t((character % 32) * 8),
				std::int16_t((character / 32) * 12), 7, 12);
		g_engine.setGlyph(font, 0, 1, 0, 8, 14);
	}
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
}
