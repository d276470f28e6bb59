#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

// BM_ClickFlood: 2,000 left clicks made on the X display through its XTest extension as fast as it
// takes them, onto the client's main screen, taken by the main loop's event pass frame by frame;
// for reference 2,000 wheel steps the same way (the display's wheel is a button, pressed and let go,
// as a click is). click_us is a click's time, from SDL taking it from the display to the engine
// having handled it; click_ratio is that over a wheel step's, measured in this run. Skipped without
// an X display.

namespace
{
const int ACTIONS = 2000;
const unsigned int LEFT_BUTTON = 1;
const unsigned int WHEEL_DOWN_BUTTON = 5;

int countButtonAndWheelEvents(void* counted, SDL_Event* event)
{
	if(event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP || event->type == SDL_MOUSEWHEEL)
		++*static_cast<int*>(counted);
	return 1;
}

// Makes the actions on the display, then runs event passes until SDL has taken as many events as
// they make and the engine has handled them; the seconds of those passes. False when they did not
// all come within a minute.
bool takeActions(Display* display, unsigned int button, int expectedEvents, double& seconds)
{
	int counted = 0;
	SDL_AddEventWatch(countButtonAndWheelEvents, &counted);
	for(int action = 0; action < ACTIONS; ++action)
	{
		XTestFakeButtonEvent(display, button, True, CurrentTime);
		XTestFakeButtonEvent(display, button, False, CurrentTime);
	}
	XSync(display, False);
	const auto start = std::chrono::steady_clock::now();
	const auto giveUp = start + std::chrono::seconds(60);
	while((counted < expectedEvents || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) &&
		std::chrono::steady_clock::now() < giveUp)
	{
		g_tickStamp = SDL_GetTicks64();
		drainEvents();
	}
	seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	SDL_DelEventWatch(countButtonAndWheelEvents, &counted);
	return counted >= expectedEvents;
}

void BM_ClickFlood(benchmark::State& state)
{
	Display* display = std::getenv("DISPLAY") ? XOpenDisplay(nullptr) : nullptr;
	int unused = 0;
	if(!display || !XTestQueryExtension(display, &unused, &unused, &unused, &unused))
	{
		if(display)
			XCloseDisplay(display);
		state.SkipWithError("needs an X display with the XTest extension");
		return;
	}
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	setSdlHints();
	SDL_Init(SDL_INIT_VIDEO);
	initCpuDispatch();
	const std::string savedPictureFile = g_pictureFile;
	TempFolder assets;
	std::string error;
	g_pictureFile = assets.path() + "Data2.bin";
	if(!writeDemoAssets(assets.path(), 772, error) || !openPictureFile())
	{
		state.SkipWithError("the demo assets could not be written");
		g_pictureFile = savedPictureFile;
		SDL_Quit();
		XCloseDisplay(display);
		return;
	}
	g_running = true;
	g_engine.createWindow();
	if(SDL_Window* window = g_engine.getWindow())
	{
		// The window shows and takes the keyboard; the pointer goes into its middle.
		for(int wait = 0; wait < 50; ++wait)
		{
			drainEvents();
			SDL_Delay(10);
		}
		int x = 0;
		int y = 0;
		SDL_GetWindowPosition(window, &x, &y);
		XTestFakeMotionEvent(display, -1, x + g_engine.getWindowWidth() / 2, y + g_engine.getWindowHeight() / 2, CurrentTime);
		XSync(display, False);
		SDL_Delay(50);
		drainEvents();
		double clickSeconds = 0;
		double wheelSeconds = 0;
		bool allCame = true;
		for(auto _ : state)
		{
			allCame = takeActions(display, LEFT_BUTTON, 2 * ACTIONS, clickSeconds) && allCame;
			allCame = takeActions(display, WHEEL_DOWN_BUTTON, ACTIONS, wheelSeconds) && allCame;
		}
		if(!allCame)
			state.SkipWithError("the display's events did not all come");
		state.counters["click_us"] = clickSeconds * 1e6 / ACTIONS / double(state.iterations());
		state.counters["click_ratio"] = clickSeconds / wheelSeconds;
	}
	else
		state.SkipWithError("no window");
	g_engine.shutdown();
	g_pictureFile = savedPictureFile;
	SDL_Quit();
	XCloseDisplay(display);
}
BENCHMARK(BM_ClickFlood)->Unit(benchmark::kMillisecond)->Iterations(3);
}
