#include "BenchClocks.h"
#include "BenchScreen.h"
#include "BenchWorldTexts.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "render/Surface.h"

#include <algorithm>
#include <benchmark/benchmark.h>

// The texts over the map as a flooding server leaves them in view (BenchWorldTexts): a thousand
// speech bubbles of 230 characters, a thousand floating texts of 200 digits, or both. The software
// back end draws on SDL's dummy video driver with the one drawing thread; OpenGL legacy, OpenGL core
// and Vulkan draw into an X window (Xvfb, on Mesa's CPU rasterizers, which draw on the calling
// thread when LP_NUM_THREADS is 0).
// Counters, in milliseconds of processor time: quiet_ms, the same frame without texts; first_ms,
// the frame after the texts came, every one of them new; frame_ms, a frame after that, as long as
// they stay; worst_ms, the slowest of the frames after the first. per_quiet is frame_ms over
// quiet_ms, per_bound frame_ms over the 50 ms any frame may take; wall_ms and quiet_wall_ms are
// frame_ms and quiet_ms on the clock, which Mesa's threads shorten when LP_NUM_THREADS lets it
// draw on several; kept_mb is what the back end keeps of the texts. Each time but worst_ms is the
// least of several frames, as a loaded machine only ever adds to a frame.

namespace
{
const double BOUND_MS = 50.0;
const std::int32_t FRAMES = 5;
// Every back end makes a frame's allowance of new text images and draws the rest glyph by glyph
// meanwhile: a thousand bubbles and a thousand floating texts are all made within 20 frames.
const std::int32_t FRAMES_AFTER = 20;

// What a frame costs: the processor time of the whole program, wherever the back end or its driver
// drew (lavapipe runs Vulkan's command buffers on a thread of its own; on a busy machine the time a
// thread waits for a processor is no cost of the frame's), and the time it took on the clock.
struct FrameCost
{
	double processor;
	double wall;
};

FrameCost now()
{
	return {processorMilliseconds(), wallMilliseconds()};
}

FrameCost frameCost(Surface& surface, const BenchWorldTexts& texts)
{
	const FrameCost start = now();
	drawWorldTextsFrame(surface, texts);
	const FrameCost end = now();
	return {end.processor - start.processor, end.wall - start.wall};
}

// The least and the most that count frames cost.
struct FrameCosts
{
	FrameCost least = {1e9, 1e9};
	FrameCost most = {0, 0};
};

FrameCosts framesCost(std::int32_t count, Surface& surface, const BenchWorldTexts& texts)
{
	FrameCosts costs;
	for(std::int32_t i = 0; i < count; ++i)
	{
		const FrameCost cost = frameCost(surface, texts);
		costs.least = {std::min(costs.least.processor, cost.processor), std::min(costs.least.wall, cost.wall)};
		costs.most = {std::max(costs.most.processor, cost.processor), std::max(costs.most.wall, cost.wall)};
	}
	return costs;
}

void runWorldTexts(benchmark::State& state, std::uint8_t rendererId)
{
	g_tickStamp = 1000000;
	// One drawing thread: the game view's scaling joins the frame's own thread.
	BenchScreen screen(state, rendererId, WORLD_TEXTS_WIDTH, WORLD_TEXTS_HEIGHT, BenchAssets::demo(), 1);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	const BenchWorldTexts none(0, 0);
	frameCost(surface, none);
	FrameCost quiet = {}, frame = {};
	double first = 1e9, worst = 0;
	for(auto _ : state)
	{
		quiet = framesCost(FRAMES, surface, none).least;
		for(std::int32_t round = 1; round <= 3; ++round)
		{
			const BenchWorldTexts texts(state.range(0), round);
			first = std::min(first, frameCost(surface, texts).processor);
			const FrameCosts after = framesCost(FRAMES_AFTER, surface, texts);
			frame = after.least;
			worst = std::max(worst, after.most.processor);
		}
	}
	state.counters["quiet_ms"] = quiet.processor;
	state.counters["first_ms"] = first;
	state.counters["frame_ms"] = frame.processor;
	state.counters["worst_ms"] = worst;
	state.counters["wall_ms"] = frame.wall;
	state.counters["quiet_wall_ms"] = quiet.wall;
	state.counters["per_quiet"] = frame.processor / quiet.processor;
	state.counters["per_bound"] = frame.processor / BOUND_MS;
	state.counters["kept_mb"] = keptTexts(surface).bytes / 1e6;
}

void BM_WorldTextsSoftware(benchmark::State& state)
{
	runWorldTexts(state, RENDERER_SOFTWARE);
}

void BM_WorldTextsOpengl(benchmark::State& state)
{
	runWorldTexts(state, RENDERER_OPENGL_LEGACY);
}

void BM_WorldTextsOpenglCore(benchmark::State& state)
{
	runWorldTexts(state, RENDERER_OPENGL_CORE);
}

void BM_WorldTextsVulkan(benchmark::State& state)
{
	runWorldTexts(state, RENDERER_VULKAN);
}

// Each back end draws each kind of text, and both together.
void eachKind(benchmark::internal::Benchmark* benchmark)
{
	benchmark->ArgName("kinds")
		->Arg(BenchWorldTexts::BUBBLES)
		->Arg(BenchWorldTexts::NUMBERS)
		->Arg(BenchWorldTexts::BUBBLES | BenchWorldTexts::NUMBERS)
		->Iterations(1)
		->Unit(benchmark::kMillisecond);
}
}

BENCHMARK(BM_WorldTextsSoftware)->Apply(eachKind);
BENCHMARK(BM_WorldTextsOpengl)->Apply(eachKind);
BENCHMARK(BM_WorldTextsOpenglCore)->Apply(eachKind);
BENCHMARK(BM_WorldTextsVulkan)->Apply(eachKind);
