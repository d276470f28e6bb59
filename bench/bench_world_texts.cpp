#include "BenchDemoWorld.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "render/SoftwareRasterizer.h"
#include "render/SurfaceSoftware.h"
#include "render/Surface.h"
#include "world/AnimatedText.h"
#include "world/Creature.h"
#include "world/StaticText.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

// The texts over the map as a flooding server leaves them in view, drawn with the demo set's fonts
// over a game view scaled into a 1280 x 720 window: a thousand speech bubbles of 230 characters, a
// thousand floating texts of 200 digits, or both. The software back end draws on SDL's dummy video
// driver with the one drawing thread; OpenGL legacy draws into an X window (Xvfb, on Mesa's CPU
// rasterizer, which draws on the calling thread when LP_NUM_THREADS is 0). Counters, in
// milliseconds of the drawing thread's processor time: quiet_ms, the same frame without texts; first_ms, the frame
// after the texts came, every one of them new; frame_ms, a frame after that, as long as they stay.
// per_quiet is frame_ms over quiet_ms, per_bound frame_ms over the 50 ms any frame may take, and
// kept_mb what the software back end keeps of the texts. Each time is the least of several frames,
// as a loaded machine only ever adds to a frame.

namespace
{
const double BOUND_MS = 50.0;
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;
const SDL_Rect VIEW = {16, 8, 960, 704};
const float VIEW_SCALE = 2.0f;
const std::int32_t TEXTS = 1000;
const std::int32_t FRAMES = 5;

enum TextKinds
{
	BUBBLES = 1,
	NUMBERS = 2
};

// The texts in view, spread over its squares as the map places them; round tells one set of them
// from the next, so that each is new to the back end.
struct Texts
{
	std::vector<std::unique_ptr<StaticText>> bubbles;
	std::vector<std::unique_ptr<AnimatedText>> numbers;

	Texts(std::int64_t kinds, std::int32_t round)
	{
		for(std::int32_t i = 0; i < TEXTS; ++i)
		{
			const Position position(std::uint16_t(100 + i % 15), std::uint16_t(100 + i / 15 % 11), 7);
			const std::string mark = std::to_string(round) + "/" + std::to_string(i);
			if(kinds & BUBBLES)
			{
				std::string words = mark + ":";
				while(words.size() < 230)
					words += " quellmark speaks";
				words.resize(230);
				bubbles.push_back(std::make_unique<StaticText>(position));
				bubbles.back()->pushMessage("Speaker " + mark, 1, words);
			}
			if(kinds & NUMBERS)
			{
				std::string digits = std::to_string(round * TEXTS + i);
				digits += std::string(200 - digits.size(), '7');
				numbers.push_back(std::make_unique<AnimatedText>(position, std::uint8_t(i % 216), 0, digits));
			}
		}
	}

	void draw() const
	{
		g_overlayScale = VIEW_SCALE;
		auto screenPoint = [](const Position& position, std::int32_t& x, std::int32_t& y) {
			x = VIEW.x + (position.x - 100) * 64 + 32;
			y = VIEW.y + (position.y - 100) * 64;
		};
		std::int32_t x = 0, y = 0;
		for(const auto& bubble : bubbles)
		{
			screenPoint(bubble->getPosition(), x, y);
			bubble->draw(x, y, VIEW.x, VIEW.y, VIEW.x + VIEW.w, VIEW.y + VIEW.h);
		}
		for(const auto& number : numbers)
		{
			screenPoint(number->getPosition(), x, y);
			number->draw(x, y, VIEW.x, VIEW.y, VIEW.x + VIEW.w, VIEW.y + VIEW.h);
		}
	}
};

// The processor time of this thread: on a busy machine the time the thread waits for a processor
// is no cost of the frame's.
double threadMilliseconds()
{
	timespec now = {};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double frameMilliseconds(Surface& surface, const Texts& texts)
{
	const double start = threadMilliseconds();
	surface.beginFrame();
	surface.drawPictureScaled(0, 0, 0, 640, 480, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
	surface.beginGameView();
	surface.beginScreen();
	surface.drawGameView(0, 0, 480, 352, VIEW.x, VIEW.y, VIEW.w, VIEW.h);
	surface.setClipRect(VIEW.x, VIEW.y, VIEW.w, VIEW.h);
	texts.draw();
	surface.resetClipRect();
	surface.endFrame();
	return threadMilliseconds() - start;
}

double leastOf(std::int32_t count, Surface& surface, const Texts& texts)
{
	double least = 1e9;
	for(std::int32_t i = 0; i < count; ++i)
		least = std::min(least, frameMilliseconds(surface, texts));
	return least;
}

void runWorldTexts(benchmark::State& state, std::uint8_t rendererId, const char* videoDriver)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
	if(SDL_Init(SDL_INIT_VIDEO) != 0)
	{
		state.SkipWithError((std::string("no SDL video: ") + SDL_GetError()).c_str());
		return;
	}
	initCpuDispatch();
	if(!loadDemoWorld())
	{
		state.SkipWithError("the demo world could not be loaded");
		SDL_Quit();
		return;
	}
	g_engine.onWindowMinimized();
	g_engine.onWindowResized(SCREEN_WIDTH, SCREEN_HEIGHT);
	g_engine.setRendererId(rendererId);
	g_engine.setAntialiasing(1);
	g_tickStamp = 1000000;
	if(g_engine.createSurface())
	{
		// One drawing thread: the game view's scaling joins the frame's own thread.
		stopRasterizerThreads();
		Surface& surface = *g_engine.getSurface();
		const Texts none(0, 0);
		frameMilliseconds(surface, none);
		double quiet = 0, first = 1e9, frame = 0;
		for(auto _ : state)
		{
			quiet = leastOf(FRAMES, surface, none);
			for(std::int32_t round = 1; round <= 3; ++round)
			{
				const Texts texts(state.range(0), round);
				first = std::min(first, frameMilliseconds(surface, texts));
				frame = leastOf(FRAMES, surface, texts);
			}
		}
		state.counters["quiet_ms"] = quiet;
		state.counters["first_ms"] = first;
		state.counters["frame_ms"] = frame;
		state.counters["per_quiet"] = frame / quiet;
		state.counters["per_bound"] = frame / BOUND_MS;
		if(const auto* software = dynamic_cast<const SurfaceSoftware*>(&surface))
			state.counters["kept_mb"] = double(software->getKeptTexts().bytes()) / 1e6;
	}
	else
		state.SkipWithError("the back end did not start");
	g_engine.shutdown();
	unloadDemoWorld();
	SDL_Quit();
}

void BM_WorldTextsSoftware(benchmark::State& state)
{
	runWorldTexts(state, RENDERER_SOFTWARE, "dummy");
}

void BM_WorldTextsOpengl(benchmark::State& state)
{
	if(!std::getenv("DISPLAY"))
	{
		state.SkipWithError("needs an X display");
		return;
	}
	runWorldTexts(state, RENDERER_OPENGL_LEGACY, "x11");
}
}

BENCHMARK(BM_WorldTextsSoftware)
	->ArgName("kinds")
	->Arg(BUBBLES)
	->Arg(NUMBERS)
	->Arg(BUBBLES | NUMBERS)
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldTextsOpengl)
	->ArgName("kinds")
	->Arg(BUBBLES)
	->Arg(NUMBERS)
	->Arg(BUBBLES | NUMBERS)
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
