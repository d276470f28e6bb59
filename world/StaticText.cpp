/*
 * Builds a speech bubble out of one speaker's messages and draws it. pushMessage, and update after
 * an expiry, rebuild the joined text through compose, which picks header and colour by mode, wraps
 * the whole and measures it. draw runs update first and then only places the finished lines. Those
 * lines are offsets into m_composedText, so both change together.
 */
#include "world/StaticText.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/Creature.h"
#include "world/ReadingTime.h"

#include <algorithm>

namespace
{
const size_t MAXIMUM_MESSAGES = 10;
const size_t MAXIMUM_LINES = 10;
const std::int32_t WRAP_WIDTH = 275;
const std::int32_t LINE_HEIGHT = 14;
}

void StaticText::pushMessage(const std::string& speaker, std::uint8_t mode, const std::string& text)
{
	// Only the first message sets the speaker and the header's mode; the mode of a later one
	// affects just its duration. Pushing to an emptied bubble brings it back to life.
	if(m_messages.empty())
	{
		m_speaker = speaker;
		m_mode = mode;
		m_finished = false;
	}
	else if(m_messages.size() >= MAXIMUM_MESSAGES)
		m_messages.erase(m_messages.begin());
	std::uint32_t duration = readingTime(text);
	// Yells and the like stay twice as long.
	if(mode == 3 || mode == 35 || mode == 43)
		duration *= 2;
	// Time counts from now, not from the end of the message before: a yell of 100 bytes lasts 6000
	// * 2 = 12000 ms.
	m_messages.push_back({text, g_tickStamp + duration});
	compose();
}

void StaticText::compose()
{
	m_composedText.clear();
	m_lines.clear();
	switch(m_mode)
	{
		case 1: m_composedText = m_speaker + " says:\n"; break;
		case 2: m_composedText = m_speaker + " whispers:\n"; break;
		case 3: m_composedText = m_speaker + " yells:\n"; break;
		case 9: m_composedText = m_speaker + " casts:\n"; break;
		case 10:
		case 51: m_composedText = m_speaker + ":\n"; break;
		// These modes show the text without a header.
		case 34:
		case 35:
		case 43:
		case 44: break;
		// Other modes leave text and lines empty, so nothing is drawn, yet the messages still run
		// out.
		default: return;
	}
	if(m_mode == 10 || m_mode == 51)
		m_red = 96, m_green = 248, m_blue = 248;
	else if(m_mode >= 34)
		m_red = 255, m_green = 100, m_blue = 0;
	else
		m_red = 240, m_green = 240, m_blue = 0;
	for(size_t i = 0; i < m_messages.size(); ++i)
	{
		if(i != 0)
			m_composedText += '\n';
		m_composedText += m_messages[i].text;
	}
	const std::vector<WrappedLine> lines = wrapLines(m_composedText, WRAP_WIDTH);
	// Measured over all wrapped lines, before the cut below; a negative half width counts as 0
	// because the maximum is unsigned.
	m_maxHalfWidth = 0;
	for(const WrappedLine& line : lines)
		m_maxHalfWidth = std::max(m_maxHalfWidth, std::uint32_t(std::max(line.halfWidth, 0)));
	// Only the lines a bubble shows are kept: a server's messages of line feeds would otherwise hold
	// a record for each of hundreds of lines in every bubble.
	m_lines.assign(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(MAXIMUM_LINES, lines.size())));
}

void StaticText::update()
{
	// Only the front message is tested, so a short one behind a long one stays until the long one
	// has gone.
	if(!m_messages.empty() && g_tickStamp >= m_messages.front().endTick)
	{
		m_messages.erase(m_messages.begin());
		if(!m_messages.empty())
			compose();
	}
	if(m_messages.empty())
		m_finished = true;
}

void StaticText::draw(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
	std::int32_t bottom)
{
	update();
	if(m_finished)
		return;
	const float scale = g_overlayScale;
	std::int32_t cx = std::int32_t(float(x + 3) - 9 * scale);
	const std::int32_t count = std::int32_t(std::min(MAXIMUM_LINES, m_lines.size()));
	const std::int32_t height = (count - 1) * LINE_HEIGHT;
	// The last line keeps the height of the anchor and the others stack above it: at scale 1 with
	// y = 100, three lines start at 92 - 28 = 64.
	std::int32_t ty = std::int32_t(float(y + 1) - 9 * scale) - height;
	const std::int32_t half = std::int32_t(m_maxHalfWidth);
	if(cx - half - 1 <= left)
		cx = left + half + 1;
	if(ty <= top)
		ty = top + 1;
	// The right and bottom edges are applied after left and top, so they win when the bubble does
	// not fit.
	if(cx + half + 1 >= right)
		cx = right - half - 1;
	// 15 is the last line's height of 14 plus one pixel of margin.
	if(ty + height + LINE_HEIGHT >= bottom)
		ty = bottom - height - 15;
	for(std::int32_t i = 0; i < count; ++i, ty += LINE_HEIGHT)
		g_engine.drawKeptText(1, cx - m_lines[i].halfWidth, ty, m_composedText, m_red, m_green, m_blue,
			m_lines[i].start, m_lines[i].length);
}
