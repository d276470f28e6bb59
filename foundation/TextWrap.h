#pragma once

#include <cstdint>
#include <string>

// The widths of the bitmap fonts. The engine installs its font tables here once the fonts exist;
// tests install a table of their own.
struct FontMetrics
{
	// The character's width plus the font's spacing.
	std::uint32_t (*glyphAdvance)(std::uint8_t font, std::uint8_t character);
	// The extra width every line gets once.
	std::uint32_t (*trailingWidth)(std::uint8_t font);
};
void setFontMetrics(const FontMetrics& metrics);

// Called once per line in text order with the line's start and length; returns how many bytes it
// inserted into the text (a hyphen, say), which moves the end of the wrapped range.
typedef std::uint32_t (*WrapLineCallback)(void* context, bool splitInsideWord, size_t start, size_t length);

// Breaks text[start, end) into lines no wider than maximumWidth: at a line feed (the line includes
// it), after the last space that fits (the line includes the space), or inside a word that alone
// is too wide (the flag is then true and the next line begins with the byte that did not fit, its
// width not counted). Colour escapes take no width. A line ending at a separator, and the last
// line, count one position more than their characters: the last line covers the position after
// the text, and consumers clamp. The callback may change the text it is given.
void wrapText(const std::string& text, size_t start, std::uint8_t font, std::int32_t maximumWidth, void* context,
	WrapLineCallback callback);

// Called like WrapLineCallback, with the text as built so far: every byte up to the end of the
// line, and perhaps a few beyond. It may insert bytes into that line (a hyphen, say) and returns
// how many.
typedef std::uint32_t (*EditLineCallback)(void* context, std::string& text, bool splitInsideWord, size_t start,
	size_t length);

// Wraps text from its start as wrapText does when its callback inserts into the text, and returns
// the text with the insertions. The text is built in one pass: inserting into the whole text would
// move all of its rest on every insertion.
std::string wrapAndEditText(const std::string& text, std::uint8_t font, std::int32_t maximumWidth, void* context,
	EditLineCallback callback);
