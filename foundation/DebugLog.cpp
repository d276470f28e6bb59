#include "foundation/DebugLog.h"

namespace
{
DebugLogSink g_sink = nullptr;
}

void DebugLog::addLogLine(std::int32_t kind, const std::string& text)
{
	if(g_sink && kind >= DEBUG_LOG_INFORMATION && kind <= DEBUG_LOG_ERROR)
		g_sink(kind, text);
}

DebugLogSink DebugLog::setSink(DebugLogSink sink)
{
	DebugLogSink previous = g_sink;
	g_sink = sink;
	return previous;
}
