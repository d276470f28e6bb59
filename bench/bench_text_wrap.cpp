#include "engine/Engine.h"
#include "foundation/TextWrap.h"
#include "world/StaticText.h"
#include "world/WrappedLines.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// Wrapping a text that has to be cut with hyphens throughout (one long word) against copying the
// same bytes. The ratio wrap_per_copy stays flat as the word grows when the wrapping is linear; it
// grows with the length when every hyphen moves the rest of the text.

namespace
{
// Every glyph of font 1 advances 6 pixels: the 275-pixel bubble width holds 45 of them.
void installFont()
{
	g_engine.setGlyph(1, 0, 0, 0, 0, 14);
	for(std::int32_t character = 1; character < 256; ++character)
		g_engine.setGlyph(1, std::uint8_t(character), 0, 0, 6, 14);
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
}

void BM_WrapLongWordVersusCopy(benchmark::State& state)
{
	installFont();
	const std::string word(size_t(state.range(0)), 'a');
	typedef std::chrono::steady_clock Clock;
	Clock::duration wrapping{};
	Clock::duration copying{};
	// The reference copies into storage kept from the last round, so it measures the bytes alone.
	std::string copy;
	std::string text;
	for(auto _ : state)
	{
		Clock::time_point start = Clock::now();
		copy.assign(word);
		benchmark::DoNotOptimize(copy.data());
		benchmark::ClobberMemory();
		Clock::time_point middle = Clock::now();
		text = word;
		std::vector<WrappedLine> lines = wrapLines(text, 275);
		benchmark::DoNotOptimize(lines.data());
		wrapping += Clock::now() - middle;
		copying += middle - start;
	}
	state.counters["wrap_per_copy"] = double(wrapping.count()) / double(std::max<Clock::rep>(1, copying.count()));
	state.counters["ms_per_wrap"] =
		std::chrono::duration<double, std::milli>(wrapping).count() / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_WrapLongWordVersusCopy)->Arg(1 << 10)->Arg(16 << 10)->Arg(65535)->Arg(10 * 65535)->Unit(benchmark::kMillisecond);

// A speech bubble is wrapped again whenever a message comes: ten messages of one long word each,
// against copying the bubble's bytes once per message.
void BM_BubbleOfTenLongWords(benchmark::State& state)
{
	installFont();
	const std::string word(size_t(state.range(0)), 'a');
	typedef std::chrono::steady_clock Clock;
	Clock::duration pushing{};
	Clock::duration copying{};
	std::string copy;
	for(auto _ : state)
	{
		StaticText bubble(Position(100, 100, 7));
		std::string composed;
		for(int message = 0; message < 10; ++message)
		{
			composed += word;
			Clock::time_point start = Clock::now();
			copy.assign(composed);
			benchmark::DoNotOptimize(copy.data());
			benchmark::ClobberMemory();
			Clock::time_point middle = Clock::now();
			bubble.pushMessage("Ann", 1, word);
			pushing += Clock::now() - middle;
			copying += middle - start;
		}
	}
	state.counters["push_per_copy"] = double(pushing.count()) / double(std::max<Clock::rep>(1, copying.count()));
}
BENCHMARK(BM_BubbleOfTenLongWords)->Arg(1 << 10)->Arg(16 << 10)->Arg(65535)->Unit(benchmark::kMillisecond);
}
