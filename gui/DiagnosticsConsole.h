#pragma once

#include "foundation/RingQueue.h"

#include <SDL.h>
#include <cstdint>

struct ConsoleMessage;

// The diagnostics console: the sink of the debug log from program start, whether it is shown or
// not, in a console widget that keeps the newest 1000 lines. Each line shows its kind as the
// speaker: "Information" in white, "Warning" in yellow, "Error" in red. While the engine shows it,
// it takes the input and is drawn over the whole window.
class DiagnosticsConsole
{
public:
	// The lines kept, oldest first; the speaker names the kind.
	static const RingQueue<ConsoleMessage>& getLines();
	static void clear();

	static void onKeyDown(const SDL_KeyboardEvent& event);
	static void onKeyUp(const SDL_KeyboardEvent& event);
	static void onTextInput(const char* text);
	static void onMouseMove(std::int32_t x, std::int32_t y, bool inside);
	static void onLButtonDown(std::int32_t x, std::int32_t y);
	static void onLButtonUp(std::int32_t x, std::int32_t y);
	static void onRButtonDown(std::int32_t x, std::int32_t y);
	static void onRButtonUp(std::int32_t x, std::int32_t y);
	static void cancelPress();
	static void onMouseWheel(std::int32_t x, std::int32_t y, bool up);
	// A half-transparent shade under the console, leaving the scroll bar's column unshaded.
	static void render(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
};
