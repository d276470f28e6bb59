#include "foundation/DebugLog.h"

#include "foundation/Utf8.h"

#include <cstdio>

namespace
{
DebugLogSink g_sink = nullptr;
const char* const KIND_NAMES[] = {"Information", "Warning", "Error"};
}

void DebugLog::addLogLine(std::int32_t kind, const std::string& text)
{
	if(g_sink && kind >= DEBUG_LOG_INFORMATION && kind <= DEBUG_LOG_ERROR)
		g_sink(kind, text);
}

void DebugLog::addLogLineAndPrint(std::int32_t kind, const std::string& text)
{
	// Standard error takes one line of UTF-8: a file's, a server's or the system's text in it could
	// otherwise break the line or steer the terminal. The log holds the game's Latin-1, as its other
	// lines do, so that the console draws the same letters.
	const std::string line = escapedLine(text);
	addLogLine(kind, latin1FromUtf8(line, OutsideLatin1::QUESTION_MARK));
	if(kind >= DEBUG_LOG_INFORMATION && kind <= DEBUG_LOG_ERROR)
		std::fprintf(stderr, "%s: %s\n", KIND_NAMES[kind], line.c_str());
}

DebugLogSink DebugLog::setSink(DebugLogSink sink)
{
	DebugLogSink previous = g_sink;
	g_sink = sink;
	return previous;
}
