#pragma once

#include "tools/make_assets/Canvas.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What a benchmark's screen draws with: the demo asset set of a client version loaded as the program
// loads it (pictures, fonts, sprites and thing types), or the benchmarks' pictures and font with the
// given sprites, if any, as the sprite file.
struct BenchAssets
{
	static BenchAssets demo(std::uint32_t clientVersion = 772) { return {clientVersion, {}}; }
	static BenchAssets pictures(std::vector<Canvas> sprites = {}) { return {0, std::move(sprites)}; }

	std::uint32_t demoVersion;
	std::vector<Canvas> sprites;
};

// A back end of the engine started in a window of the given size, for benchmarks that time whole
// frames: the software back end on SDL's dummy video driver, a GPU back end in an X window, which
// needs a display. workers is the software rasterizer's worker count (0 leaves the machine's choice,
// 1 draws on the frame's own thread); filter is the engine's antialiasing setting, which the game
// view's scaling follows. When something does not start, the benchmark is skipped with the reason.
// What it changed of SDL, the engine's back end and the assets goes back when it goes.
class BenchScreen
{
public:
	BenchScreen(benchmark::State& state, std::uint8_t rendererId, std::int32_t width, std::int32_t height,
		const BenchAssets& assets = BenchAssets::pictures(), std::int32_t workers = 0, std::uint8_t filter = 1);
	~BenchScreen();
	BenchScreen(const BenchScreen&) = delete;
	BenchScreen& operator=(const BenchScreen&) = delete;

	// False when the screen did not start and the benchmark was skipped.
	bool isReady() const { return m_ready; }

private:
	// Why the screen did not start, or empty when it did.
	std::string start(std::uint8_t rendererId, std::int32_t width, std::int32_t height, const BenchAssets& assets,
		std::int32_t workers, std::uint8_t filter);

	const std::string m_savedPictureFile;
	const std::uint16_t m_savedPictureCount;
	bool m_demo = false;
	bool m_videoStarted = false;
	bool m_ready = false;
};
