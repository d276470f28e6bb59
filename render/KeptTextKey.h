#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What tells one kept text (Surface::drawKeptText) from another, as the back ends' text caches look
// it up: the glyph tables (by address: the engine keeps one set per font), the font sheet, the base
// colour and the bytes. Where it is drawn is no part of it, so a text that moves is still found.
inline void makeKeptTextKey(std::string& key, std::uint16_t sheet, const char* text, std::size_t begin,
	std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	const std::int16_t* const tables[4] = {glyphX, glyphY, glyphWidth, glyphHeight};
	const std::uint8_t look[5] = {std::uint8_t(sheet), std::uint8_t(sheet >> 8), r, g, b};
	key.assign(reinterpret_cast<const char*>(tables), sizeof(tables));
	key.append(reinterpret_cast<const char*>(look), sizeof(look));
	key.append(text + begin, end - begin);
}
