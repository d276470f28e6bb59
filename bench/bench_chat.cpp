#include "BenchPictures.h"
#include "BenchScreen.h"
#include "FullFrameCopy.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "gui/GUI_Console.h"
#include "render/Surface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// BM_ChatAddToCappedTab: 100,000 texts through the chat's single entry into a tab whose console
// keeps 1000; its reference is the same texts added to a bare console, and add_ratio is the
// chat's cost per text over the console's, both measured in this run. BM_ChatRender: the chat area
// with 20 tabs drawn by the software back end, one frame per iteration; copy_ratio is its time over
// a plain copy of one 1920 x 1080 frame, measured in this run.

namespace
{
const std::int32_t TEXTS = 100000;
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;

std::string text(std::int32_t number)
{
	return "message " + std::to_string(number) + ": the quick brown fox jumps over the lazy dog";
}

template<typename Adding>
double secondsPerText(Adding add)
{
	const auto start = std::chrono::steady_clock::now();
	for(std::int32_t number = 0; number < TEXTS; ++number)
		add(number);
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / TEXTS;
}

void BM_ChatAddToCappedTab(benchmark::State& state)
{
	installBenchFont();
	double chatSeconds = 0;
	double consoleSeconds = 0;
	for(auto _ : state)
	{
		g_chat = Chat();
		g_chat.resetChannels();
		chatSeconds += secondsPerText([](std::int32_t number) {
			g_chat.addMessage(-16, MessageMode::Say, 0, "Speaker", 1, text(number), 1700000000);
		});
		GUI_Console console(Rect(), 0);
		consoleSeconds += secondsPerText([&console](std::int32_t number) {
			console.addMessage(0, 1700000000, "Speaker", 0, text(number), 240, 240, 0, 3);
		});
	}
	state.counters["seconds_per_text"] = chatSeconds / double(state.iterations());
	state.counters["add_ratio"] = chatSeconds / consoleSeconds;
	g_chat = Chat();
}
BENCHMARK(BM_ChatAddToCappedTab)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChatRender(benchmark::State& state)
{
	{
		BenchScreen screen(SCREEN_WIDTH, SCREEN_HEIGHT);
		if(!screen.isReady())
		{
			state.SkipWithError("the software back end did not start");
			return;
		}
		g_chat = Chat();
		g_chat.resetChannels();
		for(std::int32_t id = 0; id < 18; ++id)
			g_chat.openChannel(100 + id, "Channel " + std::to_string(id), false, true);
		for(std::int32_t number = 0; number < 1000; ++number)
			g_chat.addMessage(-16, MessageMode::Say, 0, "Speaker", 1, text(number), 1700000000);
		const Rect area(0, SCREEN_HEIGHT - 180, 900, 180);
		Surface& surface = *g_engine.getSurface();
		auto frame = [&]() {
			surface.beginFrame();
			surface.beginScreen();
			g_chat.render(area);
			surface.endFrame();
		};
		frame();
		const double copySeconds = secondsPerFullFrameCopy();
		auto start = std::chrono::steady_clock::now();
		for(auto _ : state)
			frame();
		const double chatSeconds =
			std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
		state.counters["copy_ratio"] = chatSeconds / copySeconds;
		g_chat = Chat();
	}
	SDL_Quit();
}
BENCHMARK(BM_ChatRender)->Unit(benchmark::kMillisecond)->UseRealTime();
}
