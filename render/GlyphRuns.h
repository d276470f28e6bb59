#pragma once

#include <SDL.h>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A stretch of drawn pixels of one row, placed from the pen; opaque when none of its pixels lets
// the target show through.
struct PixelRun
{
	std::int16_t x;
	std::int16_t y;
	std::uint16_t length : 15;
	std::uint16_t opaque : 1;
};

// The drawn pixels of font sheets' glyphs as runs, each glyph's found in its sheet once and kept for
// as long as the sheet: an image of a text is then the places of its glyphs, and drawing it draws
// their runs, however far apart its glyphs lie.
class GlyphRuns
{
public:
	struct Glyph
	{
		// Row by row, placed from the pen; each run's pixels follow those of the runs before it.
		std::vector<PixelRun> runs;
		// Each the place of its colour in colors.
		std::vector<std::uint8_t> pixels;
		// In the sheet's format, with their alpha.
		std::vector<std::uint32_t> colors;
		// What the runs cover from the pen.
		std::int32_t left = 0, top = 0, right = 0, bottom = 0;
		// False for a glyph an image cannot keep: of more than 256 colours, or too far from its pen.
		bool keepable = true;
	};

	// A font sheet, a 32-bit image with alpha, with one set of glyph tables, and its glyphs found so
	// far, each with the tables' entries it was found for: a font may be built anew with other glyphs.
	class Sheet
	{
	public:
		Sheet(SDL_Surface* font, const std::array<const std::int16_t*, 4>& tables);

		// The character's glyph where the tables place it in the sheet, found on first use.
		const Glyph& find(std::uint8_t character);
		// The character's glyph as last found.
		const Glyph& found(std::uint8_t character) const { return m_glyphs[character]; }
		// Where the glyphs' colours keep their alpha.
		std::uint8_t alphaShift() const { return m_font->format->Ashift; }

	private:
		friend class GlyphRuns;
		void findGlyph(std::uint8_t character, Glyph& glyph) const;

		SDL_Surface* m_font;
		std::array<const std::int16_t*, 4> m_tables;
		std::vector<Glyph> m_glyphs;
		std::vector<std::array<std::int16_t, 4>> m_foundFor;
		std::vector<bool> m_found;
	};

	// The font sheet with the glyph tables, which stays where it is for as long as the GlyphRuns.
	Sheet& sheet(SDL_Surface* font, const std::int16_t* glyphX, const std::int16_t* glyphY,
		const std::int16_t* glyphWidth, const std::int16_t* glyphHeight);

private:
	std::vector<std::unique_ptr<Sheet>> m_sheets;
};
