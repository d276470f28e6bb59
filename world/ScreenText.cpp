/*
 * Keeps timed messages and draws the front one, wrapped and coloured by its mode. draw drives the
 * work: it notes a changed width, calls update, which drops an expired front message and lays out
 * the next, and then places the lines by kind. addMessage marks the layout dirty only when the
 * front message changes, so a text that joins the queue leaves the current wrapping alone.
 */
#include "world/ScreenText.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "world/ReadingTime.h"

#include <algorithm>

namespace
{
const std::int32_t LINE_HEIGHT = 14;

// Advance messages that arm the automatic screenshot while their option is on.
struct ScreenshotText
{
	const char* text;
	// Asked on g_engine at each draw, not when the message arrives.
	bool (Engine::*option)() const;
};
const ScreenshotText SCREENSHOT_TEXTS[] = {
	{"You advanced from Level", &Engine::getScreenshotOnLevelAdvance},
	{"You advanced to magic", &Engine::getScreenshotOnMagicLevelAdvance},
	{"You advanced to fist", &Engine::getScreenshotOnFistAdvance},
	{"You advanced to club", &Engine::getScreenshotOnClubAdvance},
	{"You advanced to sword", &Engine::getScreenshotOnSwordAdvance},
	{"You advanced to axe", &Engine::getScreenshotOnAxeAdvance},
	{"You advanced to distance", &Engine::getScreenshotOnDistanceAdvance},
	{"You advanced to shielding", &Engine::getScreenshotOnShieldingAdvance},
	{"You advanced to fishing", &Engine::getScreenshotOnFishingAdvance},
};
}

void ScreenText::addMessage(std::uint8_t mode, const std::string& text)
{
	TickStamp start = g_tickStamp;
	const size_t capacity = m_kind == 3 ? 10 : 1;
	if(m_messages.size() >= capacity)
	{
		m_dirty = true;
		m_messages.erase(m_messages.begin());
	}
	else if(m_messages.empty())
		m_dirty = true;
	else
		start = m_messages.back().endTick;
	// A text that joins a queue with room left starts when the one before it ends: behind a
	// message ending at tick 5000, a 100-byte text ends at 5000 + 6000 = 11000.
	m_messages.push_back({text, start + readingTime(text), mode});
}

const std::string& ScreenText::getLastText() const
{
	// Static, so that the returned reference outlives the call.
	static const std::string none;
	return m_messages.empty() ? none : m_messages.back().text;
}

// Needs at least one message, since it reads the front one.
void ScreenText::layout()
{
	m_mode = m_messages.front().mode;
	// The offsets in m_lines refer to this copy, so the text and its lines must be replaced
	// together.
	m_text = m_messages.front().text;
	m_dirty = false;
	// Cleared before the switch, so a mode without a colour leaves no lines to draw.
	m_lines.clear();
	switch(m_mode)
	{
		case 4: m_red = 96, m_green = 250, m_blue = 250; break;
		case 12:
		case 14:
		case 17: m_red = 250, m_green = 96, m_blue = 96; break;
		case 16:
		case 18:
		case 19:
		case 28:
		case 36:
		case 38:
		case 39:
		case 42: m_red = 255, m_green = 255, m_blue = 255; break;
		case 20:
		case 29:
		case 30:
		case 37: m_red = 0, m_green = 240, m_blue = 0; break;
		default: return; // shown invisibly for its time
	}
	m_lines = wrapLines(m_text, m_wrapWidth);
}

// Must not be called without messages; draw checks that first. One call drops at most one message.
bool ScreenText::update()
{
	if(g_tickStamp >= m_messages.front().endTick)
	{
		m_messages.erase(m_messages.begin());
		if(m_messages.empty())
			return false;
		layout();
		return true;
	}
	if(m_dirty)
		layout();
	return true;
}

void ScreenText::draw(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
	if(m_messages.empty())
		return;
	// Only kind 0 wraps to the view's width; the other kinds keep the initial 240.
	if(m_kind == 0 && m_wrapWidth != right - left)
	{
		m_wrapWidth = right - left;
		m_dirty = true;
	}
	if(!update())
		return;
	const std::int32_t height = LINE_HEIGHT * std::int32_t(m_lines.size());
	const std::int32_t cx = left + (right - left) / 2;
	const std::int32_t middle = top + (bottom - top) / 2;
	std::int32_t ty = 0;
	// With a view from 0 to 400 and two lines (height 28), kind 1 starts at 200 + 28 + 14 = 242,
	// kind 2 at 200 - 28 - 14 = 158 and kind 3 at 100 + 28 = 128.
	switch(m_kind)
	{
		case 0: ty = bottom - height; break;
		case 1: ty = middle + height + LINE_HEIGHT; break;
		case 2: ty = middle - height - LINE_HEIGHT; break;
		default: ty = top + std::int32_t(float(bottom - top) * 0.25f) + height; break;
	}
	if(m_kind != 0)
	{
		if(ty <= top)
			ty = top + 1;
		// Tested after the top edge, so the bottom edge wins when the text is taller than the
		// view.
		if(ty + height >= bottom)
			ty = bottom - height - 1;
	}
	for(const WrappedLine& line : m_lines)
	{
		g_engine.drawKeptText(1, cx - line.halfWidth, ty, m_text, m_red, m_green, m_blue, line.start, line.length);
		ty += LINE_HEIGHT;
	}
	for(const ScreenshotText& trigger : SCREENSHOT_TEXTS)
		if(m_text.find(trigger.text) != std::string::npos && (g_engine.*trigger.option)())
			g_engine.setAutoScreenshotPending(true);
}
