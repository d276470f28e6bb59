#include "gui/DiagnosticsConsole.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "gui/GUI_Console.h"

#include <ctime>

namespace
{
struct LogKind
{
	const char* speaker;
	std::uint8_t red, green, blue;
};
const LogKind KINDS[] = {
	{"Information", 255, 255, 255},
	{"Warning", 255, 255, 0},
	{"Error", 255, 0, 0},
};
const std::int32_t SCROLL_BAR_COLUMN = 12;

// Made on first use, so that a line logged while other globals are built still has its console;
// destroyed at exit, after which a line logged by a global that goes later is printed only.
struct Console
{
	GUI_Console m_console{Rect(0, 0, 0, 0), 0};
	~Console() { DebugLog::setSink(nullptr); }
};

GUI_Console& console()
{
	static Console instance;
	return instance.m_console;
}

void addLine(std::int32_t kind, const std::string& text)
{
	const LogKind& look = KINDS[kind];
	console().addMessage(0, std::time(nullptr), look.speaker, 0, text, look.red, look.green, look.blue, 0);
}

// Installed as the program's static objects are made, so that it hears the log from the start.
[[maybe_unused]] const bool INSTALLED = (DebugLog::setSink(addLine), true);
}

const RingQueue<ConsoleMessage>& DiagnosticsConsole::getLines()
{
	return console().getMessages();
}

void DiagnosticsConsole::clear()
{
	console().clear();
}

void DiagnosticsConsole::onKeyDown(const SDL_KeyboardEvent& event)
{
	console().onKeyDown(event);
}

void DiagnosticsConsole::onKeyUp(const SDL_KeyboardEvent& event)
{
	console().onKeyUp(event);
}

void DiagnosticsConsole::onTextInput(const char* text)
{
	console().onTextInput(text);
}

void DiagnosticsConsole::onMouseMove(std::int32_t x, std::int32_t y, bool inside)
{
	console().onMouseMove(x, y, inside);
}

void DiagnosticsConsole::onLButtonDown(std::int32_t x, std::int32_t y)
{
	console().onLButtonDown(x, y);
}

void DiagnosticsConsole::onLButtonUp(std::int32_t x, std::int32_t y)
{
	console().onLButtonUp(x, y);
}

void DiagnosticsConsole::onRButtonDown(std::int32_t x, std::int32_t y)
{
	console().onRButtonDown(x, y);
}

void DiagnosticsConsole::onRButtonUp(std::int32_t x, std::int32_t y)
{
	console().onRButtonUp(x, y);
}

void DiagnosticsConsole::cancelPress()
{
	console().cancelPress();
}

void DiagnosticsConsole::onMouseWheel(std::int32_t x, std::int32_t y, bool up)
{
	console().onMouseWheel(x, y, up);
}

void DiagnosticsConsole::render(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
	if(Surface* surface = g_engine.getSurface().get())
		surface->fillRect(x, y, width - SCROLL_BAR_COLUMN, height, 0, 0, 0, 128);
	console().setRect(Rect(x, y, width, height));
	console().render();
}
