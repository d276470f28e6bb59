#include "foundation/DebugLog.h"

#include "foundation/StandInCalls.h"

namespace
{
const size_t MAX_LINES = 1000;
std::deque<DebugLogLine> g_lines;
}

void DebugLog::addLogLine(std::int32_t kind, const std::string& text)
{
	if(kind < DEBUG_LOG_INFORMATION || kind > DEBUG_LOG_ERROR)
		return;
	g_lines.push_back(DebugLogLine{kind, text});
	if(g_lines.size() > MAX_LINES)
		g_lines.pop_front();
}

const std::deque<DebugLogLine>& DebugLog::getLines()
{
	return g_lines;
}

void DebugLog::clear()
{
	g_lines.clear();
}

void DebugLog::onKeyDown(const SDL_KeyboardEvent& event)
{
	recordStandInCall("DebugLog::onKeyDown", event.keysym.sym);
}

void DebugLog::onKeyUp(const SDL_KeyboardEvent& event)
{
	recordStandInCall("DebugLog::onKeyUp", event.keysym.sym);
}

void DebugLog::onTextInput(const char* text)
{
	recordStandInCall("DebugLog::onTextInput", text);
}

void DebugLog::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	recordStandInCall("DebugLog::onMouseMove", x, y, inside);
}

void DebugLog::onLButtonDown(std::int32_t x, std::int32_t y)
{
	recordStandInCall("DebugLog::onLButtonDown", x, y);
}

void DebugLog::onLButtonUp(std::int32_t x, std::int32_t y)
{
	recordStandInCall("DebugLog::onLButtonUp", x, y);
}

void DebugLog::onRButtonDown(std::int32_t x, std::int32_t y)
{
	recordStandInCall("DebugLog::onRButtonDown", x, y);
}

void DebugLog::onRButtonUp(std::int32_t x, std::int32_t y)
{
	recordStandInCall("DebugLog::onRButtonUp", x, y);
}

void DebugLog::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	recordStandInCall("DebugLog::onMouseWheel", x, y, up);
}
