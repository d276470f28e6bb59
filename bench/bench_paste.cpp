#include "BenchPictures.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/LoginDialog.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>

// BM_PasteMegabytesIntoALine: Ctrl+V with 10 MB of text on the clipboard, into the chat's input
// line (argument 0, 255 characters) and into the login dialog's account field (argument 1, ten
// digits at 772). paste_ms is one paste; paste_ratio is its time over SDL handing over the same
// clipboard text (SDL_GetClipboardText and SDL_free), which every paste pays, measured in this run
// in turns with the pastes: a paste must cost what the box keeps, not what the clipboard holds.
// SDL's copy of the text touches fresh memory or not as the allocator decides, which moves both
// figures alike. The clipboard is SDL's own (the dummy video driver), so no desktop transfer is
// measured.

namespace
{
const std::size_t CLIPBOARD_BYTES = 10 << 20;
const int PASTES = 5;
// The login dialog's first field.
const std::int32_t ACCOUNT_FIELD = 3000;

SDL_KeyboardEvent ctrlV()
{
	SDL_KeyboardEvent event;
	SDL_zero(event);
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = SDLK_v;
	event.keysym.mod = KMOD_CTRL;
	return event;
}

double secondsOf(const std::function<void()>& run)
{
	const auto start = std::chrono::steady_clock::now();
	run();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PasteMegabytesIntoALine(benchmark::State& state)
{
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	if(SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		state.SkipWithError(SDL_GetError());
		return;
	}
	installBenchFont();
	std::string text;
	while(text.size() < CLIPBOARD_BYTES)
		text += "1234567890 the quick brown fox jumps over the lazy dog\n";
	if(SDL_SetClipboardText(text.c_str()) != 0)
	{
		state.SkipWithError(SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return;
	}
	GUI_TextBox* box = &g_chat.getInputBox();
	if(state.range(0) == 1)
	{
		openLoginDialog();
		box = g_engine.getCurrentDialog()->findChildAs<GUI_TextBox>(ACCOUNT_FIELD);
	}
	double pasteSeconds = 0;
	double handOverSeconds = 0;
	// In turns, so that both find the memory of the last copy alike.
	for(auto _ : state)
		for(int paste = 0; paste < PASTES; ++paste)
		{
			box->setText("", true);
			pasteSeconds += secondsOf([box] { box->onKeyDown(ctrlV()); });
			handOverSeconds += secondsOf([] { SDL_free(SDL_GetClipboardText()); });
		}
	state.counters["kept"] = double(box->getText().size());
	state.counters["paste_ms"] = pasteSeconds * 1000 / double(state.iterations() * PASTES);
	state.counters["paste_ratio"] = pasteSeconds / handOverSeconds;
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PasteMegabytesIntoALine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}
