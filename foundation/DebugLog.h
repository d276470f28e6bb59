#pragma once

#include <SDL.h>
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

	// Input while the console is shown. Until the console widget exists each call is only
	// recorded (foundation/StandInCalls.h).
	static void onKeyDown(const SDL_KeyboardEvent& event);
	static void onKeyUp(const SDL_KeyboardEvent& event);
	static void onTextInput(const char* text);
	static void onMouseMove(std::int32_t x, std::int32_t y, bool inside);
	static void onLButtonDown(std::int32_t x, std::int32_t y);
	static void onLButtonUp(std::int32_t x, std::int32_t y);
	static void onRButtonDown(std::int32_t x, std::int32_t y);
	static void onRButtonUp(std::int32_t x, std::int32_t y);
	static void onMouseWheel(std::int32_t x, std::int32_t y, bool up);
};
