/*
 * Installs a recording function as the debug log's sink, logs kinds -1 to 3 and checks which lines
 * arrive.
 */
#include "foundation/DebugLog.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<std::int32_t, std::string>> g_lines;

void recordLine(std::int32_t kind, const std::string& text)
{
	g_lines.emplace_back(kind, text);
}
}

TEST(DebugLog, HandsLinesOfTheThreeKindsToItsSinkAndDropsTheRest)
{
	g_lines.clear();
	DebugLogSink previous = DebugLog::setSink(recordLine);
	for(std::int32_t kind : {-1, 0, 1, 2, 3})
		DebugLog::addLogLine(kind, "line " + std::to_string(kind));
	// setSink returns the sink it replaces, so removing recordLine also proves it was installed.
	EXPECT_EQ(DebugLog::setSink(nullptr), recordLine);
	// Were this recorded, g_lines would hold a fourth entry and the comparison below would fail.
	DebugLog::addLogLine(DEBUG_LOG_ERROR, "no sink");
	DebugLog::setSink(previous);
	EXPECT_EQ(g_lines, (std::vector<std::pair<std::int32_t, std::string>>{
		{DEBUG_LOG_INFORMATION, "line 0"}, {DEBUG_LOG_WARNING, "line 1"}, {DEBUG_LOG_ERROR, "line 2"}}));
}
