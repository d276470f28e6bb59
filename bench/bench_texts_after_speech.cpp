#include "BenchClocks.h"
#include "BenchFloods.h"
#include "BenchScreen.h"
#include "BenchWorldTexts.h"
#include "engine/Engine.h"
#include "render/Surface.h"
#include "support/GameInput.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// BM_TextsAfterSpeech: how fast a GPU back end keeps the texts of a crowd's speech, with nothing else
// to make. The crowd of tests/servers/message_floods.py (eight creatures on every square of every
// floor in view, their names over the player's floor) is built through the receive path at 772 and
// drawn until what it shows is made; then, before the next frame, the packet of speech from every
// creature in view: hundreds of new texts at once, and no new sprite. The frames after are drawn as
// the main loop draws them, at 1280 x 720 in an X window (under Xvfb on Mesa's CPU rasterizers). It
// prints a line per frame: its processor time (of the whole program, wherever the driver drew) and
// the texts the back end keeps; and counts:
//   quiet_ms          the frame before the speech;
//   worst_after_ms    the slowest of the frames after it, and worst_per_quiet over quiet_ms;
//   texts_kept_from   the frame (0 the next) from which every text is kept, -1 if none of the frames
//                     drawn keeps them all;
//   kept_texts        the texts kept then.
// QUELLMARK_MESSAGE_FLOODS names the folder of message_floods.py's packets (message_floods.py
// <folder> --versions 772).

namespace
{
const std::int32_t WIDTH = 1280;
const std::int32_t HEIGHT = 720;
const std::size_t SETTLING_FRAMES = 30;
const std::size_t FRAMES_AFTER = 100;

struct FrameAfter
{
	double ms;
	std::size_t keptTexts;
};

void BM_TextsAfterSpeech(benchmark::State& state)
{
	const char* folder = std::getenv("QUELLMARK_MESSAGE_FLOODS");
	const std::vector<FloodRow> rows = readFloodRows(folder ? folder : "", "talk");
	auto talk = std::find_if(rows.begin(), rows.end(),
		[](const FloodRow& row) { return row.version == 772 && row.world == "crowd" && row.message == "talk"; });
	if(talk == rows.end())
	{
		state.SkipWithError("no crowd at 772: QUELLMARK_MESSAGE_FLOODS names no folder of message_floods.py");
		return;
	}
	prepareGameInputs();
	BenchScreen screen(state, std::uint8_t(state.range(0)), WIDTH, HEIGHT, BenchAssets::demo(772), 1);
	if(!screen.isReady())
		return;
	Surface& surface = *g_engine.getSurface();
	state.SetLabel(surface.getEngineName());
	std::vector<FrameAfter> frames;
	double quiet = 0;
	for(auto _ : state)
	{
		buildFloodWorld(std::string(folder) + "/" + talk->worldFile, SETTLING_FRAMES);
		double start = processorMilliseconds();
		mainLoopFrame();
		quiet = processorMilliseconds() - start;
		const std::vector<std::uint8_t> packet = readFloodFile(std::string(folder) + "/" + talk->file);
		parseGameInput(packet.data(), packet.size());
		while(frames.size() < FRAMES_AFTER)
		{
			start = processorMilliseconds();
			mainLoopFrame();
			frames.push_back({processorMilliseconds() - start, keptTexts(surface).texts});
		}
		resetAfterGameInput();
	}
	std::printf("\n%-12s %6s %10s %12s\n", "back end", "frame", "ms", "kept_texts");
	for(std::size_t n = 0; n < frames.size(); ++n)
		std::printf("%-12s %6zu %10.1f %12zu\n", surface.getEngineName(), n, frames[n].ms, frames[n].keptTexts);
	// The frame from which the count stays what the last frame has; the last ten frames must agree,
	// or the count never settled.
	std::size_t from = frames.size();
	while(from > 0 && frames[from - 1].keptTexts == frames.back().keptTexts)
		--from;
	double worst = 0;
	for(const FrameAfter& frame : frames)
		worst = std::max(worst, frame.ms);
	state.counters["quiet_ms"] = quiet;
	state.counters["worst_after_ms"] = worst;
	state.counters["worst_per_quiet"] = quiet > 0 ? worst / quiet : 0;
	state.counters["texts_kept_from"] = from + 10 <= frames.size() ? double(from) : -1.0;
	state.counters["kept_texts"] = frames.empty() ? 0 : double(frames.back().keptTexts);
}
BENCHMARK(BM_TextsAfterSpeech)
	->ArgName("renderer")
	->Arg(RENDERER_OPENGL_LEGACY)
	->Arg(RENDERER_OPENGL_CORE)
	->Arg(RENDERER_VULKAN)
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
}
