/*
 * Reduces each glyph of a font sheet to runs of visible pixels and a list of its colours. sheet
 * picks the entry for a font and its tables, find scans a glyph again when its table entries
 * change, and findGlyph does the scan with the pen at (0, 0). A reference from find stays valid,
 * but a new scan changes the glyph behind it.
 */
#include "render/GlyphRuns.h"

#include "render/GlyphPixels.h"

#include <algorithm>
#include <limits>

GlyphRuns::Sheet& GlyphRuns::sheet(SDL_Surface* font, const std::int16_t* glyphX, const std::int16_t* glyphY,
	const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	const std::array<const std::int16_t*, 4> tables = {glyphX, glyphY, glyphWidth, glyphHeight};
	// Matches the font and all four tables by address, so one font with other tables gets its own
	// Sheet.
	auto sheet = std::find_if(m_sheets.begin(), m_sheets.end(),
		[&](const std::unique_ptr<Sheet>& kept) { return kept->m_font == font && kept->m_tables == tables; });
	if(sheet != m_sheets.end())
		return **sheet;
	m_sheets.push_back(std::make_unique<Sheet>(font, tables));
	return *m_sheets.back();
}

GlyphRuns::Sheet::Sheet(SDL_Surface* font, const std::array<const std::int16_t*, 4>& tables) :
	m_font(font), m_tables(tables), m_glyphs(256), m_foundFor(256), m_found(256, false)
{
}

const GlyphRuns::Glyph& GlyphRuns::Sheet::find(std::uint8_t character)
{
	const std::array<std::int16_t, 4> entries = {
		m_tables[0][character], m_tables[1][character], m_tables[2][character], m_tables[3][character]};
	Glyph& glyph = m_glyphs[character];
	// m_found tells a glyph never looked for from one whose entries are all 0, the value
	// m_foundFor starts with. The sheet's pixels are not compared.
	if(!m_found[character] || m_foundFor[character] != entries)
	{
		findGlyph(character, glyph);
		m_found[character] = true;
		m_foundFor[character] = entries;
	}
	return glyph;
}

void GlyphRuns::Sheet::findGlyph(std::uint8_t character, Glyph& glyph) const
{
	glyph = Glyph();
	GlyphCut cut;
	if(!cutGlyph(m_font, 0, 0, character, m_tables[0], m_tables[1], m_tables[2], m_tables[3], cut))
		return;
	const std::int32_t largest = std::numeric_limits<std::int16_t>::max();
	// The cut never starts left of the pen here, so this limit also keeps a run's length within
	// its 15 bits. The lock is tried last, so this return never leaves the sheet locked.
	if(cut.x + cut.width > largest || cut.y + cut.height > largest ||
		(SDL_MUSTLOCK(m_font) && SDL_LockSurface(m_font) != 0))
	{
		glyph.keepable = false;
		return;
	}
	const std::uint8_t alphaShift = m_font->format->Ashift;
	glyph.left = glyph.top = std::numeric_limits<std::int32_t>::max();
	glyph.right = glyph.bottom = std::numeric_limits<std::int32_t>::min();
	std::uint8_t place = 0;
	for(std::int32_t row = 0; row < cut.height && glyph.keepable; ++row)
	{
		const std::uint32_t* pixels = sheetRow(m_font, cut.sourceY + row) + cut.sourceX;
		for(std::int32_t column = 0; column < cut.width && glyph.keepable;)
		{
			if(channel(pixels[column], alphaShift) == 0)
			{
				++column;
				continue;
			}
			// Alphas 0, 255, 255, 128, 0 give one run at cut.x + 1 of length 3, not opaque because
			// of the 128.
			PixelRun run = {std::int16_t(cut.x + column), std::int16_t(cut.y + row), 0, 1};
			for(; column < cut.width && channel(pixels[column], alphaShift) != 0; ++column, ++run.length)
			{
				const std::uint32_t color = pixels[column];
				run.opaque = run.opaque && channel(color, alphaShift) == 255 ? 1 : 0;
				// A glyph has few colours, and runs of one are the most common.
				if(glyph.colors.empty() || glyph.colors[place] != color)
				{
					auto known = std::find(glyph.colors.begin(), glyph.colors.end(), color);
					glyph.keepable = known != glyph.colors.end() || glyph.colors.size() < 256;
					// A place is one byte, so a 257th colour has none. Clearing keepable ends both
					// outer loops with the glyph incomplete, and the unlock below still runs.
					if(!glyph.keepable)
						break;
					if(known == glyph.colors.end())
						known = glyph.colors.insert(known, color);
					place = std::uint8_t(known - glyph.colors.begin());
				}
				glyph.pixels.push_back(place);
			}
			glyph.runs.push_back(run);
			glyph.left = std::min(glyph.left, std::int32_t(run.x));
			glyph.right = std::max(glyph.right, run.x + std::int32_t(run.length));
			glyph.top = std::min(glyph.top, std::int32_t(run.y));
			glyph.bottom = std::max(glyph.bottom, run.y + 1);
		}
	}
	if(SDL_MUSTLOCK(m_font))
		SDL_UnlockSurface(m_font);
	// A blank glyph would otherwise keep the inverted starting bounds.
	if(glyph.runs.empty())
		glyph.left = glyph.top = glyph.right = glyph.bottom = 0;
}
