#include "engine/Engine.h"
#include "foundation/TextWrap.h"
#include "gui/GUI_Console.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// Adding a message to a full console wraps only the new message and shifts the kept lines; a full
// rebuild wraps all 1000. BM_ConsoleAddVersusRebuild reports how many additions cost one rebuild.

namespace
{
const std::int32_t CONSOLE_WIDTH = 400;

// A fixed-width font: 6 pixels a character, so a chat line of about 80 characters wraps once.
void installFont()
{
	for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
	{
		for(std::int32_t character = 1; character < 256; ++character)
			g_engine.setGlyph(font, std::uint8_t(character), std::int16_t(character * 8), 0, 5, 14);
		g_engine.setGlyph(font, 0, 1, 0, 8, 14);
	}
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
}

std::string chatLine(std::int32_t number)
{
	return "message " + std::to_string(number) + ": the quick brown fox jumps over the lazy dog near the river bank";
}

void fill(GUI_Console& console)
{
	for(std::int32_t i = 0; i < 1000; ++i)
		console.addMessage(0, 1700000000, "Speaker", 42, chatLine(i), 255, 255, 255, 0);
	console.refresh();
}

void addOne(GUI_Console& console, std::int32_t number)
{
	console.addMessage(0, 1700000000, "Speaker", 42, chatLine(number), 255, 255, 255, 0);
	console.refresh();
}

// A new width forces the full rebuild.
void rebuild(GUI_Console& console, std::int32_t turn)
{
	console.setRect(Rect(0, 0, CONSOLE_WIDTH + (turn & 1), 140));
	console.refresh();
}

void BM_ConsoleAddToFull(benchmark::State& state)
{
	installFont();
	GUI_Console console(Rect(0, 0, CONSOLE_WIDTH, 140), 0);
	fill(console);
	std::int32_t number = 1000;
	for(auto _ : state)
		addOne(console, number++);
}
BENCHMARK(BM_ConsoleAddToFull);

void BM_ConsoleFullRebuild(benchmark::State& state)
{
	installFont();
	GUI_Console console(Rect(0, 0, CONSOLE_WIDTH, 140), 0);
	fill(console);
	std::int32_t turn = 0;
	for(auto _ : state)
		rebuild(console, ++turn);
}
BENCHMARK(BM_ConsoleFullRebuild);

void BM_ConsoleAddVersusRebuild(benchmark::State& state)
{
	installFont();
	GUI_Console console(Rect(0, 0, CONSOLE_WIDTH, 140), 0);
	fill(console);
	typedef std::chrono::steady_clock Clock;
	Clock::duration adding{};
	Clock::duration rebuilding{};
	std::int32_t number = 1000;
	for(auto _ : state)
	{
		Clock::time_point start = Clock::now();
		addOne(console, number++);
		Clock::time_point middle = Clock::now();
		rebuild(console, number);
		adding += middle - start;
		rebuilding += Clock::now() - middle;
	}
	state.counters["rebuild_per_add"] = double(rebuilding.count()) / double(std::max<Clock::rep>(1, adding.count()));
}
BENCHMARK(BM_ConsoleAddVersusRebuild);
}
