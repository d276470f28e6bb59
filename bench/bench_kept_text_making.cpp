#include "BenchClocks.h"
#include "BenchScreen.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "render/Surface.h"
#include "support/HeapBytes.h"
#include "world/AnimatedText.h"
#include "world/Creature.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

// What making kept texts costs the software back end in the frame that needs them, over a game view
// of a 1280 x 720 window crowded with 16,128 creatures whose names are shown (eight on each square,
// as a server can fill every floor in view), drawn on the one drawing thread. Counters, in
// milliseconds of the thread's processor time, each the least of a few tries: quiet_ms, a frame of
// the names as they were; health_ms, the frame in which every name takes another colour, as a
// packet of health changes gives them; numbers_ms, the frame in which 279 animated texts of 200
// distinct digits come into the crowd (a packet's worth), and numbers_again_ms the same for the next
// 279 after those went, when the back end has kept texts as large before; numbers_kept_ms, a frame
// of the crowd and the numbers once they are kept, so that what making the numbers costs is
// numbers_ms less numbers_kept_ms. Each *_heap_mb is what the
// heap held more after that frame than before it, and each *_faults the pages the frame touched for
// the first time (minor page faults), where a busy machine pays most.

namespace
{
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;
const SDL_Rect VIEW = {16, 8, 960, 704};
const std::int32_t CREATURES = 16128;
const std::int32_t NUMBERS = 279;
const std::int32_t TRIES = 3;

long minorFaults()
{
	rusage usage = {};
	getrusage(RUSAGE_THREAD, &usage);
	return usage.ru_minflt;
}

// The names over the crowd, each where its creature stands, in the colour of its health.
void drawNames(std::uint8_t health)
{
	const std::uint8_t colours[2][3] = {{0, 192, 0}, {192, 192, 0}};
	const std::uint8_t* colour = colours[health % 2];
	for(std::int32_t i = 0; i < CREATURES; ++i)
	{
		const std::int32_t square = i / 8 % (15 * 11);
		const std::int32_t x = VIEW.x + square % 15 * 64 + i % 8 * 3;
		const std::int32_t y = VIEW.y + square / 15 * 64 + i % 8 * 4;
		g_engine.drawKeptText(1, x, y, "Crowd " + std::to_string(i), colour[0], colour[1], colour[2]);
	}
}

std::vector<std::unique_ptr<AnimatedText>> numbers(std::int32_t round)
{
	std::vector<std::unique_ptr<AnimatedText>> texts;
	for(std::int32_t i = 0; i < NUMBERS; ++i)
	{
		std::string digits = std::to_string(round * NUMBERS + i);
		digits += std::string(200 - digits.size(), '7');
		const Position position(std::uint16_t(100 + i % 15), std::uint16_t(100 + i / 15 % 11), 7);
		texts.push_back(std::make_unique<AnimatedText>(position, std::uint8_t(i % 216), 0, digits));
	}
	return texts;
}

struct Frame
{
	double milliseconds;
	double heapMegabytes;
	long faults;
};

Frame frame(Surface& surface, std::uint8_t health, const std::vector<std::unique_ptr<AnimatedText>>& texts)
{
	const double heap = heapBytes();
	const long faults = minorFaults();
	const double start = threadMilliseconds();
	surface.beginFrame();
	surface.beginScreen();
	surface.setClipRect(VIEW.x, VIEW.y, VIEW.w, VIEW.h);
	drawNames(health);
	for(std::size_t i = 0; i < texts.size(); ++i)
		texts[i]->draw(VIEW.x + std::int32_t(i % 15) * 64 + 32, VIEW.y + std::int32_t(i / 15 % 11) * 64, VIEW.x, VIEW.y,
			VIEW.x + VIEW.w, VIEW.y + VIEW.h);
	surface.resetClipRect();
	surface.endFrame();
	return {threadMilliseconds() - start, (heapBytes() - heap) / 1e6, minorFaults() - faults};
}

void BM_KeptTextMaking(benchmark::State& state)
{
	g_tickStamp = 1000000;
	BenchScreen screen(state, RENDERER_SOFTWARE, SCREEN_WIDTH, SCREEN_HEIGHT, BenchAssets::demo(), 1);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	g_overlayScale = 1.0f;
	const std::vector<std::unique_ptr<AnimatedText>> none;
	Frame quiet = {1e9, 0, 0}, health = {1e9, 0, 0}, first = {1e9, 0, 0}, again = {1e9, 0, 0}, kept = {1e9, 0, 0};
	auto least = [](Frame& kept, const Frame& measured) {
		if(measured.milliseconds < kept.milliseconds)
			kept = measured;
	};
	std::int32_t round = 0;
	for(auto _ : state)
		for(std::int32_t attempt = 0; attempt < TRIES; ++attempt)
		{
			// The names are kept in one colour, then all take the other.
			std::uint8_t colour = std::uint8_t(attempt);
			for(std::int32_t i = 0; i < 3; ++i)
				frame(surface, colour, none);
			least(quiet, frame(surface, colour, none));
			least(health, frame(surface, ++colour, none));
			frame(surface, colour, none);
			// A packet of new numbers, then, once they went, another.
			for(Frame* measured : {&first, &again})
			{
				const auto texts = numbers(++round);
				const Frame made = frame(surface, colour, texts);
				// Only the first packet of numbers meets a back end that never kept texts like them.
				if(measured != &first || attempt == 0)
					least(*measured, made);
				for(std::int32_t i = 0; i < 3; ++i)
					least(kept, frame(surface, colour, texts));
				frame(surface, colour, none);
			}
		}
	state.counters["quiet_ms"] = quiet.milliseconds;
	state.counters["health_ms"] = health.milliseconds;
	state.counters["health_heap_mb"] = health.heapMegabytes;
	state.counters["health_faults"] = double(health.faults);
	state.counters["numbers_ms"] = first.milliseconds;
	state.counters["numbers_heap_mb"] = first.heapMegabytes;
	state.counters["numbers_faults"] = double(first.faults);
	state.counters["numbers_again_ms"] = again.milliseconds;
	state.counters["numbers_again_heap_mb"] = again.heapMegabytes;
	state.counters["numbers_again_faults"] = double(again.faults);
	state.counters["numbers_kept_ms"] = kept.milliseconds;
}
}

BENCHMARK(BM_KeptTextMaking)->Iterations(1)->Unit(benchmark::kMillisecond);
