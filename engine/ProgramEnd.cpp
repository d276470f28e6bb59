#include "engine/ProgramEnd.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/PlayerFileWrites.h"
#include "world/Automap.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{
// What a signal handler may touch: a lock-free atomic, read once a frame.
std::atomic<int> g_endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void noteEndingSignal(int signal)
{
	g_endingSignal.store(signal, std::memory_order_relaxed);
}

// Xlib's handler of a broken display connection, which must not return to the call that found it
// broken.
int endWithLostDisplay(void*)
{
	DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[ProgramEnd] The connection to the display is lost: the program ends");
	endProgramNow(1);
}
}

void catchEndingSignals()
{
	for(const int signal : {SIGTERM, SIGINT, SIGHUP})
	{
		struct sigaction action = {};
		if(sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
			continue;
		action = {};
		action.sa_handler = noteEndingSignal;
		sigemptyset(&action.sa_mask);
		action.sa_flags = SA_RESTART;
		sigaction(signal, &action, nullptr);
	}
}

void quitOnEndingSignal()
{
	if(g_endingSignal.exchange(0, std::memory_order_relaxed) != 0)
		g_engine.quit();
}

void catchLostDisplay()
{
	// SDL loads the X library itself, and only for its X11 driver.
	const char* driver = SDL_GetCurrentVideoDriver();
	if(!driver || std::strcmp(driver, "x11") != 0)
		return;
	void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
	if(!library)
		return;
	using IoErrorHandler = int (*)(void* display);
	using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
	if(auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler")))
		set(endWithLostDisplay);
	dlclose(library);
}

void keepPlayersFiles()
{
	g_automap.clear();
	PlayerFileWrites::finish();
}

void endProgramNow(int status)
{
	g_running = false;
	// The sidebars stay up (nothing on the display is touched), so their windows are noted as
	// closing them would.
	g_engine.noteOpenWindows();
	g_engine.saveConfig();
	keepPlayersFiles();
	std::exit(status);
}
