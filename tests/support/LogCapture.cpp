/*
 * Swaps the debug log's sink for one that fills a list, and restores the previous sink at the end.
 * The list and the saved sink are file-wide, so captures must not overlap.
 */
#include "support/LogCapture.h"

#include "foundation/DebugLog.h"

namespace
{
std::vector<std::string> g_capturedLines;
DebugLogSink g_previousSink = nullptr;

void captureLine(std::int32_t, const std::string& text)
{
	g_capturedLines.push_back(text);
}
}

LogCapture::LogCapture()
{
	g_capturedLines.clear();
	g_previousSink = DebugLog::setSink(captureLine);
}

LogCapture::~LogCapture()
{
	DebugLog::setSink(g_previousSink);
	g_capturedLines.clear();
}

const std::vector<std::string>& LogCapture::getLines() const
{
	return g_capturedLines;
}

void LogCapture::clear()
{
	g_capturedLines.clear();
}
