#include "render/SoftwareRasterizer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

// The software back end's two expensive jobs at full-HD size: the game view (480 x 352) scaled onto
// a 1920 x 1080 screen, and the light map over it. The reference is SDL's own bilinear stretch on
// the same surfaces; compare BM_BlitSmoothThreaded/<workers> with BM_SdlSoftStretchLinear.

namespace
{
SDL_Surface* makeRandomSurface(std::int32_t width, std::int32_t height)
{
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	std::mt19937 random(1);
	for(std::int32_t y = 0; y < height; ++y)
	{
		std::uint8_t* bytes = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
		std::uint32_t* row = reinterpret_cast<std::uint32_t*>(bytes);
		for(std::int32_t x = 0; x < width; ++x)
			row[x] = std::uint32_t(random());
	}
	return surface;
}

void BM_SdlSoftStretchLinear(benchmark::State& state)
{
	SDL_Surface* source = makeRandomSurface(480, 352);
	SDL_Surface* target = makeRandomSurface(1920, 1080);
	for(auto _ : state)
	{
		SDL_SoftStretchLinear(source, nullptr, target, nullptr);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 1920 * 1080);
	SDL_FreeSurface(target);
	SDL_FreeSurface(source);
}
BENCHMARK(BM_SdlSoftStretchLinear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlitSmoothThreaded(benchmark::State& state)
{
	RasterizerSetup setup = chooseRasterizerSetup();
	setup.m_workerCount = std::int32_t(state.range(0));
	startRasterizerThreadsWith(setup);
	SDL_Surface* source = makeRandomSurface(480, 352);
	SDL_Surface* target = makeRandomSurface(1920, 1080);
	for(auto _ : state)
	{
		blitSmoothThreaded(source, nullptr, target, nullptr);
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * 1920 * 1080);
	SDL_FreeSurface(target);
	SDL_FreeSurface(source);
	stopRasterizerThreads();
}
BENCHMARK(BM_BlitSmoothThreaded)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's 18 x 14 light grid with squares of 98 pixels: the 15 x 11 game view at the largest
// size that fits 1920 x 1080. Range 1 selects the smooth light map. The processor time is the whole
// program's, so with several workers it counts the time they spend looking for the next job's bands.
void BM_LightMap(benchmark::State& state)
{
	RasterizerSetup setup = chooseRasterizerSetup();
	setup.m_workerCount = std::int32_t(state.range(0));
	startRasterizerThreadsWith(setup);
	SDL_Surface* target = makeRandomSurface(1920, 1080);
	std::vector<std::uint8_t> light(18 * 14 * 3);
	std::mt19937 random(2);
	for(std::uint8_t& byte : light)
		byte = std::uint8_t(random());
	const std::int32_t cellSize = 98;
	const std::int32_t x = (1920 - 15 * cellSize) / 2;
	const std::int32_t y = (1080 - 11 * cellSize) / 2;
	auto draw = state.range(1) ? drawLightMapSmoothThreaded : drawLightMapThreaded;
	for(auto _ : state)
	{
		draw(target, light.data(), x, y, cellSize, 18, 14);
		benchmark::ClobberMemory();
	}
	SDL_FreeSurface(target);
	stopRasterizerThreads();
}
BENCHMARK(BM_LightMap)
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->ArgNames({"workers", "smooth"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
}
