#include "engine/Engine.h"

#include <algorithm>

// The glyphs are measured from the font pictures once picture decoding is in place; until then
// the tables stay empty and every text measures 0.
void Engine::buildFont(std::uint8_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
	std::int32_t, std::int32_t)
{
}

std::uint32_t Engine::getGlyphAdvance(std::uint8_t font, std::uint8_t character) const
{
	if(font >= FONT_COUNT)
		return 0;
	std::int32_t advance = std::int32_t(m_glyphWidth[font][character]) + m_glyphX[font][0];
	return std::uint32_t(std::max(advance, 0));
}

std::uint32_t Engine::getFontTrailingWidth(std::uint8_t font) const
{
	if(font >= FONT_COUNT)
		return 0;
	return std::uint32_t(std::max<std::int32_t>(m_glyphY[font][0], 0));
}
