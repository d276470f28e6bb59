#include "engine/Engine.h"
#include "foundation/TextWrap.h"
#include "world/StaticText.h"
#include "world/WrappedLines.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// Wrapping texts that have to be cut with hyphens throughout (long words) against copying the same
// bytes in the same run. The ratios stay flat as the words grow when the wrapping is linear; they
// grow with the length when every hyphen moves the rest of the text.

namespace
{
typedef std::chrono::steady_clock Clock;

// Every glyph of font 1 advances 6 pixels: the 275-pixel bubble width holds 45 of them.
void installFont()
{
	g_engine.setGlyph(1, 0, 0, 0, 0, 14);
	for(std::int32_t character = 1; character < 256; ++character)
		g_engine.setGlyph(1, std::uint8_t(character), 0, 0, 6, 14);
	setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
		[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
}

template<typename Work>
void addTime(Clock::duration& total, Work work)
{
	Clock::time_point start = Clock::now();
	work();
	benchmark::ClobberMemory();
	total += Clock::now() - start;
}

double ratio(Clock::duration measured, Clock::duration reference)
{
	return double(measured.count()) / double(std::max<Clock::rep>(1, reference.count()));
}

// The reference copies into storage kept from the last round, so it measures the bytes alone.
void copyInto(std::string& copy, const std::string& text)
{
	copy.assign(text);
	benchmark::DoNotOptimize(copy.data());
}

void BM_WrapLongWordVersusCopy(benchmark::State& state)
{
	installFont();
	const std::string word(size_t(state.range(0)), 'a');
	Clock::duration wrapping{}, copying{};
	std::string copy, text;
	for(auto _ : state)
	{
		addTime(copying, [&] { copyInto(copy, word); });
		addTime(wrapping, [&] {
			text = word;
			benchmark::DoNotOptimize(wrapLines(text, 275).data());
		});
	}
	state.counters["wrap_per_copy"] = ratio(wrapping, copying);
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
	Clock::duration pushing{}, copying{};
	std::string copy;
	for(auto _ : state)
	{
		StaticText bubble(Position(100, 100, 7));
		std::string composed;
		for(int message = 0; message < 10; ++message)
		{
			composed += word;
			addTime(copying, [&] { copyInto(copy, composed); });
			addTime(pushing, [&] { bubble.pushMessage("Ann", 1, word); });
		}
	}
	state.counters["push_per_copy"] = ratio(pushing, copying);
}
BENCHMARK(BM_BubbleOfTenLongWords)->Arg(1 << 10)->Arg(16 << 10)->Arg(65535)->Unit(benchmark::kMillisecond);
}
