#pragma once

#include <cstdint>
#include <deque>
#include <string>

enum DebugLogKind : std::int32_t
{
	DEBUG_LOG_INFORMATION = 0,
	DEBUG_LOG_WARNING = 1,
	DEBUG_LOG_ERROR = 2
};

struct DebugLogLine
{
	std::int32_t m_kind;
	std::string m_text;
};

// The diagnostics console: collects trace, warning and error lines from every subsystem. Until the
// console widget exists it only keeps the newest 1000 lines.
class DebugLog
{
public:
	static void addLogLine(std::int32_t kind, const std::string& text);
	static const std::deque<DebugLogLine>& getLines();
	static void clear();
};
