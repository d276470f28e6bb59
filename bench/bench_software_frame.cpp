#include "BenchScreen.h"
#include "FullFrameCopy.h"
#include "engine/Engine.h"
#include "render/Surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// One in-game frame at 1920 x 1080: the background, 2,000 sprites into the game view, the game
// view scaled bilinearly (filter mode 1), the light map and 300 glyphs. The software back end draws
// it on SDL's dummy video driver, its argument the rasterizer's worker count; the GPU back ends
// (OpenGL core, Vulkan) draw it into an X window, so they need a display (Xvfb, where both run on
// Mesa's CPU rasterizers). The reference is a plain copy of one 1920 x 1080 frame of 32-bit pixels:
// the counter copy_ratio is the frame's time over the copy's, both measured in this run.

namespace
{
const std::int32_t SCREEN_WIDTH = FULL_FRAME_WIDTH;
const std::int32_t SCREEN_HEIGHT = FULL_FRAME_HEIGHT;
const std::uint32_t DISTINCT_SPRITES = 600;
const std::int32_t SPRITES_PER_FRAME = 2000;
const std::int32_t TEXT_LINES = 10;
const char* const TEXT_LINE = "Quellmark renders thirty glyph";

// Sprites of a few colours with transparent corners, like the things of a map.
std::vector<Canvas> benchSprites()
{
	std::vector<Canvas> sprites;
	for(std::uint32_t spriteId = 1; spriteId <= DISTINCT_SPRITES; ++spriteId)
	{
		Canvas sprite(32, 32);
		for(std::int32_t y = 0; y < 32; ++y)
			for(std::int32_t x = 0; x < 32; ++x)
				if((x - 16) * (x - 16) + (y - 16) * (y - 16) <= 200)
					sprite.set(x, y, Rgba{std::uint8_t(spriteId * 29 + x), std::uint8_t(spriteId * 13 + y),
						std::uint8_t(spriteId * 7), 255});
		sprites.push_back(sprite);
	}
	return sprites;
}

struct Glyphs
{
	std::int16_t x[256], y[256], width[256], height[256];

	Glyphs()
	{
		for(std::int32_t character = 0; character < 256; ++character)
		{
			x[character] = std::int16_t((character % 32) * 8);
			y[character] = std::int16_t((character / 32) * 12);
			width[character] = 7;
			height[character] = 12;
		}
		x[0] = 1;
		height[0] = 14;
	}
};

void drawInGameFrame(Surface& surface, const std::vector<std::uint8_t>& light, const Glyphs& glyphs)
{
	// The 15 x 11 game view at three times its size, centred.
	const std::int32_t viewWidth = 1440;
	const std::int32_t viewHeight = 1056;
	const std::int32_t viewX = (SCREEN_WIDTH - viewWidth) / 2;
	const std::int32_t viewY = (SCREEN_HEIGHT - viewHeight) / 2;
	surface.beginFrame();
	surface.drawPictureScaled(0, 0, 0, 640, 480, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
	surface.beginGameView();
	for(std::int32_t i = 0; i < SPRITES_PER_FRAME; ++i)
		surface.drawSprite(1 + std::uint32_t(i) % DISTINCT_SPRITES, (i * 37) % 512 - 32, (i * 53) % 384 - 32);
	surface.beginScreen();
	surface.drawPictureTiled(3, 0, 0, 32, 32, viewX - 4, viewY - 4, viewWidth + 8, 4);
	surface.drawGameView(0, 0, 480, 352, viewX, viewY, viewWidth, viewHeight);
	surface.setClipRect(viewX, viewY, viewWidth, viewHeight);
	surface.drawLightMap(light.data(), viewX, viewY, 96, 18, 14);
	for(std::int32_t line = 0; line < TEXT_LINES; ++line)
	{
		surface.drawText(2, viewX + 40, viewY + 40 + line * 20, TEXT_LINE, 0, std::strlen(TEXT_LINE), 240, 240, 0,
			glyphs.x, glyphs.y, glyphs.width, glyphs.height);
	}
	surface.resetClipRect();
	surface.endFrame();
}

// workerCount: the software rasterizer's threads, 0 for the GPU back ends.
void runFrameBenchmark(benchmark::State& state, std::uint8_t rendererId, std::int32_t workerCount)
{
	BenchScreen screen(state, rendererId, SCREEN_WIDTH, SCREEN_HEIGHT, BenchAssets::pictures(benchSprites()), workerCount);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	std::vector<std::uint8_t> light(18 * 14 * 3);
	std::mt19937 random(3);
	for(std::uint8_t& byte : light)
		byte = std::uint8_t(96 + random() % 160);
	static const Glyphs glyphs;
	// The first frame fills the caches, as the first frames in a game do.
	drawInGameFrame(surface, light, glyphs);
	const double copySeconds = secondsPerFullFrameCopy();
	auto start = std::chrono::steady_clock::now();
	for(auto _ : state)
		drawInGameFrame(surface, light, glyphs);
	const double frameSeconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
	state.counters["copy_ratio"] = frameSeconds / copySeconds;
}

void BM_SoftwareFrame(benchmark::State& state)
{
	runFrameBenchmark(state, RENDERER_SOFTWARE, std::int32_t(state.range(0)));
}
BENCHMARK(BM_SoftwareFrame)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: the renderer id of OpenGL core or of Vulkan.
void BM_GpuFrame(benchmark::State& state)
{
	state.SetLabel(state.range(0) == RENDERER_VULKAN ? "Vulkan" : "OpenGL Core");
	runFrameBenchmark(state, std::uint8_t(state.range(0)), 0);
}
// Fixed iterations: repetitions must agree on their count, and a GPU frame's time varies too much
// for each repetition's own estimate to land on the same one.
BENCHMARK(BM_GpuFrame)
	->Iterations(30)
	->Arg(RENDERER_OPENGL_CORE)
	->Arg(RENDERER_VULKAN)
	->Unit(benchmark::kMillisecond)
	->UseRealTime();

void BM_FullFrameCopy(benchmark::State& state)
{
	std::vector<std::uint32_t> source(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0x12345678);
	std::vector<std::uint32_t> destination(source.size());
	for(auto _ : state)
	{
		benchmark::DoNotOptimize(source.data());
		std::memcpy(destination.data(), source.data(), source.size() * 4);
		benchmark::DoNotOptimize(destination.data());
		benchmark::ClobberMemory();
	}
	state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
}
