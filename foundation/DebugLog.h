#pragma once

#include <cstdint>
#include <string>

enum DebugLogKind : std::int32_t
{
	DEBUG_LOG_INFORMATION = 0,
	DEBUG_LOG_WARNING = 1,
	DEBUG_LOG_ERROR = 2
};

// Receives every log line of a known kind.
typedef void (*DebugLogSink)(std::int32_t kind, const std::string& text);

// The log every subsystem writes its trace, warning and error lines to. It only hands each line to
// its sink (the diagnostics console installs itself as the program starts); lines of other kinds,
// and lines while no sink is set, are dropped.
class DebugLog
{
public:
	static void addLogLine(std::int32_t kind, const std::string& text);
	// The same line, also written to standard error as "Kind: text", for what whoever starts the
	// program must see without the console: a bad deployment file, settings that cannot be kept. Both
	// get it as one line of UTF-8: each byte of a control character, and each byte that starts no
	// UTF-8 character (a path, a file or a server's text in Latin-1), as "\xNN".
	static void addLogLineAndPrint(std::int32_t kind, const std::string& text);
	// Returns the sink it replaces; null drops the lines.
	static DebugLogSink setSink(DebugLogSink sink);
};
