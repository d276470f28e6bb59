#include "BenchOutfits.h"
#include "BenchScreen.h"
#include "engine/Engine.h"
#include "render/Surface.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>

// Frames that write as many sprites into the Vulkan back end's atlas as a frame's making allowance
// lets them, in a 1280 x 720 X window (Xvfb, where Vulkan runs on Mesa's CPU rasterizer). A
// recolouring frame shows 4,700 outfits in colourings never drawn before, as after one packet of
// outfit messages; a thrashing frame shows 21,800 colourings, more than the atlas holds, which it
// fills a frame's allowance at a time. The counter per_quiet is the frame's time over that of a
// quiet frame in the same run with as many outfits, in 4,700 colourings that are all cached.

namespace
{
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;
const std::int32_t CACHED_COLOURINGS = 4700;
const std::int32_t FRAMES_MEASURED = 8;
// More than caching the quiet outfits takes at a frame's making allowance, even at 100 us a sprite.
const std::int32_t FILL_FRAMES = 60;

// The n-th colouring: head, body and legs each one of the 133 outfit colours.
std::uint32_t colouring(std::uint32_t n)
{
	return n % 133 | (n / 133 % 133) << 8 | (n / 17689 % 133) << 16;
}

// Seconds per frame of frames showing count outfits each, in the colourings from first on, over
// and over when there are more outfits than colourings. With fresh set, each later frame shows the
// colourings after those of the frame before.
double secondsPerFrame(Surface& surface, std::uint32_t first, std::int32_t colourings, std::int32_t count, bool fresh,
	std::int32_t frames)
{
	const auto start = std::chrono::steady_clock::now();
	for(std::int32_t frame = 0; frame < frames; ++frame)
	{
		surface.beginFrame();
		for(std::int32_t outfit = 0; outfit < count; ++outfit)
			surface.drawColoredSprite(1, 2, (outfit * 37) % (SCREEN_WIDTH - 32), (outfit * 53) % (SCREEN_HEIGHT - 32),
				colouring(first + std::uint32_t(outfit % colourings)));
		surface.endFrame();
		if(fresh)
			first += std::uint32_t(colourings);
	}
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_VulkanAtlasWrites(benchmark::State& state, std::int32_t outfits, bool fresh)
{
	BenchScreen screen(state, RENDERER_VULKAN, SCREEN_WIDTH, SCREEN_HEIGHT, BenchAssets::pictures(outfitSprites(1)));
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	// The frames before those measured cache the quiet outfits, a frame's allowance at a time, and let
	// both frames in flight make what writing frames need; the frames measured draw colourings never
	// drawn before.
	secondsPerFrame(surface, 0, CACHED_COLOURINGS, outfits, false, FILL_FRAMES);
	const double quiet = secondsPerFrame(surface, 0, CACHED_COLOURINGS, outfits, false, FRAMES_MEASURED);
	secondsPerFrame(surface, 1000000, outfits, outfits, fresh, 2);
	double writing = 0.0;
	for(auto _ : state)
		writing = secondsPerFrame(surface, 2000000, outfits, outfits, fresh, FRAMES_MEASURED);
	state.counters["frame_ms"] = writing * 1000.0;
	state.counters["quiet_ms"] = quiet * 1000.0;
	state.counters["per_quiet"] = writing / quiet;
}
}

BENCHMARK_CAPTURE(BM_VulkanAtlasWrites, recolouring, 4700, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VulkanAtlasWrites, thrashing, 21800, false)->Iterations(1)->Unit(benchmark::kMillisecond);
