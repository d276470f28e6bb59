#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Whether text[begin, end) changes its colour inside itself (14 r g b). Such a text is kept in the
// colours it is drawn in; any other keeps only its glyphs' own colours and takes its one colour as
// it is drawn, so a text that changes colour (a name as its creature's health changes) is still
// the text kept.
inline bool keepsItsColours(const char* text, std::size_t begin, std::size_t end)
{
	return begin < end && std::memchr(text + begin, 14, end - begin) != nullptr;
}

// What tells one kept text (Surface::drawKeptText) from another, as the back ends' text caches look
// it up: the glyph tables (by address: the engine keeps one set per font), the font sheet, the
// bytes and, for a text that keeps its colours, the base colour that byte 15 brings back. Where it
// is drawn is no part of it, so a text that moves is still found. Returns keepsItsColours.
inline bool makeKeptTextKey(std::string& key, std::uint16_t sheet, const char* text, std::size_t begin,
	std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	const std::int16_t* const tables[4] = {glyphX, glyphY, glyphWidth, glyphHeight};
	const std::uint8_t look[5] = {std::uint8_t(sheet), std::uint8_t(sheet >> 8), r, g, b};
	const bool coloured = keepsItsColours(text, begin, end);
	key.assign(reinterpret_cast<const char*>(tables), sizeof(tables));
	key.append(reinterpret_cast<const char*>(look), coloured ? sizeof(look) : 2);
	key.append(text + begin, end - begin);
	return coloured;
}
