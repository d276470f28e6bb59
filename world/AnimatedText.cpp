/*
 * Times, draws and merges the short texts that float up over a square. The constructor stamps the
 * current tick, and that stamp alone decides how far the text has risen, whether it still takes in
 * numbers and when it is finished. foldNumber leaves the stamp as it is, so a number that grows
 * does not live longer.
 */
#include "world/AnimatedText.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ColorHelpers.h"

#include <cstdio>
#include <limits>

namespace
{
const std::uint32_t RECENT_MS = 250;
const std::uint32_t LIFETIME_MS = 1000;

// The signed value of a text of digits with a '-' anywhere; false for any other character. The
// value is kept in 64 bits and refused once it leaves the 32-bit range.
bool parseNumber(const std::string& text, std::int64_t& value)
{
	// An empty text reads as 0, and "5-" reads as -5.
	std::int64_t magnitude = 0;
	bool negative = false;
	for(char character : text)
	{
		if(character == '-')
			negative = true;
		else if(character >= '0' && character <= '9')
		{
			magnitude = magnitude * 10 + (character - '0');
			// Checked at each digit, so the magnitude never comes near the 64-bit limit however
			// long the text is.
			if(magnitude > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
				return false;
		}
		else
			return false;
	}
	value = negative ? -magnitude : magnitude;
	return true;
}
}

AnimatedText::AnimatedText(const Position& position, std::uint8_t colorIndex, std::int32_t yOffset,
	const std::string& text)
	: m_position(position), m_startTick(g_tickStamp), m_yOffset(yOffset), m_colorIndex(colorIndex)
{
	colorIndexToRgb(colorIndex, m_red, m_green, m_blue);
	setText(text);
}

void AnimatedText::setText(const std::string& text)
{
	m_text = text;
	// Kept so that draw can centre the text without measuring it each time.
	m_halfWidth = g_engine.getTextWidth(1, m_text) / 2;
}

bool AnimatedText::foldNumber(std::uint8_t colorIndex, const std::string& text)
{
	if(colorIndex != m_colorIndex || !isRecent())
		return false;
	std::int64_t added = 0, own = 0;
	if(!parseNumber(text, added) || !parseNumber(m_text, own))
		return false;
	// Added in 64 bits, so nothing overflows before the range check; "20" and "-35" become "-15".
	std::int64_t sum = own + added;
	if(sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
		return false;
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%d", int(sum));
	setText(g_formatBuffer);
	return true;
}

bool AnimatedText::isNumber(const std::string& text)
{
	std::int64_t value = 0;
	return parseNumber(text, value);
}

bool AnimatedText::isRecent() const
{
	return g_tickStamp - m_startTick < RECENT_MS;
}

bool AnimatedText::isFinished() const
{
	return g_tickStamp - m_startTick >= LIFETIME_MS;
}

void AnimatedText::draw(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
	std::int32_t bottom) const
{
	// The text rises 48 pixels per second.
	TickStamp elapsed = g_tickStamp - m_startTick;
	// Half a second lifts the text by 500 * 48 / 1000 = 24 pixels.
	std::int32_t ty = y + 8 + m_yOffset - std::int32_t(elapsed * 48 / 1000);
	const std::int32_t half = std::int32_t(m_halfWidth);
	if(x - half - 1 <= left)
		x = left + half + 1;
	if(ty <= top)
		ty = top + 1;
	// Texts wider than the view align by their right end.
	if(x + half + 1 >= right)
		x = right - half - 1;
	// Comes after the top check, so in a view too low for both the bottom edge wins.
	if(ty + 14 >= bottom)
		ty = bottom - 15;
	g_engine.drawKeptText(1, x - half, ty, m_text, m_red, m_green, m_blue);
}
