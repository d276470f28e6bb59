#include "foundation/DebugLog.h"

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
