#include "foundation/DebugLog.h"

#include "foundation/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace
{
DebugLogSink g_sink = nullptr;
const char* const KIND_NAMES[] = {"Information", "Warning", "Error"};

bool isControl(std::uint32_t code)
{
	return code < 32 || (code >= 127 && code < 160);
}

// A line as standard error takes it: one line of UTF-8. A character goes as it is, but each byte of a
// control character (C0, DEL and C1, which would break the line or steer a terminal) and each byte
// that starts no UTF-8 character (of a path or a file in Latin-1, of a server's text) as "\xNN".
std::string printable(const std::string& text)
{
	std::string result;
	char hex[5];
	for(size_t at = 0; at < text.size();)
	{
		std::uint32_t code = 0;
		const size_t length = decodeUtf8(std::string_view(text).substr(at), code);
		if(length > 0 && !isControl(code))
		{
			result.append(text, at, length);
			at += length;
			continue;
		}
		for(const size_t end = at + std::max<size_t>(length, 1); at < end; ++at)
		{
			std::snprintf(hex, sizeof(hex), "\\x%02X", static_cast<unsigned char>(text[at]));
			result += hex;
		}
	}
	return result;
}
}

void DebugLog::addLogLine(std::int32_t kind, const std::string& text)
{
	if(g_sink && kind >= DEBUG_LOG_INFORMATION && kind <= DEBUG_LOG_ERROR)
		g_sink(kind, text);
}

void DebugLog::addLogLineAndPrint(std::int32_t kind, const std::string& text)
{
	const std::string line = printable(text);
	addLogLine(kind, line);
	if(kind >= DEBUG_LOG_INFORMATION && kind <= DEBUG_LOG_ERROR)
		std::fprintf(stderr, "%s: %s\n", KIND_NAMES[kind], line.c_str());
}

DebugLogSink DebugLog::setSink(DebugLogSink sink)
{
	DebugLogSink previous = g_sink;
	g_sink = sink;
	return previous;
}
