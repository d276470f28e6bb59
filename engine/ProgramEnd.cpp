#include "engine/ProgramEnd.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/PlayerFileWrites.h"
#include "world/Automap.h"
#include "world/GameDataLoading.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
// The longest the end waits for one piece of work that does not answer: a write of the player's
// files that the disk does not finish (a sync or a rename on a hung network folder or a dying disk
// may never return), or the data files' reading thread stuck in the system. Nothing reaches a stuck
// disk, and a closed window must not leave its process behind for good: past this the program ends
// without it, the log naming what was not written. A disk that still moves finishes each write well
// within it (its sync, naming, rename and the folder's sync at two seconds each on a very slow one),
// and the pictures at the end come first.
constexpr std::chrono::seconds LONGEST_WAIT_FOR_ONE(10);
static_assert(LONGEST_WAIT_FOR_ONE > PlayerFileWrites::PICTURES_AT_THE_END);
// The longest the end waits in all: a disk that moves, but each write at nearly the time above, would
// otherwise be waited for as long as there are writes (a changed area of the explored map is one).
// Enough for the settings and four areas at two seconds a call (40 s).
constexpr std::chrono::seconds LONGEST_WAIT_AT_THE_END(60);
static_assert(LONGEST_WAIT_AT_THE_END > LONGEST_WAIT_FOR_ONE);
// A shutdown gives a program 90 seconds and then kills it: past that the log line naming what was
// not written would never be written. The end's steps before the wait (the last frame, the server
// told of the logout, the window closed) take a second or two.
static_assert(LONGEST_WAIT_AT_THE_END < std::chrono::seconds(90));

// The end's work is done once: an end that comes after it (the display lost as SDL quits, its X
// server gone with the session meanwhile) would write the settings again and wait anew for a disk
// already given up on. Main thread only.
bool g_endWorkDone = false;

// What a signal handler may touch: a lock-free atomic, read once a frame.
std::atomic<int> g_endingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The program's own process. SDL shows an error box on X from a copy of the process that it forks,
// and the copy keeps the handlers below. The copy is no program to end (the settings may not even
// have been read): what would end the program ends the copy at once instead, which closes the box,
// and the program goes on from the box to its own end. Set before the handlers, read only after.
pid_t g_programProcess = 0;

void endCopyOfTheProgram()
{
	if(getpid() != g_programProcess)
		_exit(1);
}

void noteEndingSignal(int signal)
{
	endCopyOfTheProgram();
	g_endingSignal.store(signal, std::memory_order_relaxed);
}

// Xlib's handler of a broken display connection, which must not return to the call that found it
// broken.
int endWithLostDisplay(void*)
{
	endCopyOfTheProgram();
	DebugLog::addLogLineAndPrint(DEBUG_LOG_WARNING, "[ProgramEnd] The connection to the display is lost: the program ends");
	endProgramNow(1);
}
}

void catchEndingSignals()
{
	g_programProcess = getpid();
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
	g_programProcess = getpid();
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

void finishHandedOverWork()
{
	if(g_endWorkDone)
		return;
	g_endWorkDone = true;
	const auto began = std::chrono::steady_clock::now();
	g_automap.clear();
	PlayerFileWrites::finish(LONGEST_WAIT_FOR_ONE, LONGEST_WAIT_AT_THE_END);
	// The reading was stopped before the window went: it had the writes' time to end already, and
	// its own limit runs from the end's start, within the end's.
	GameDataLoading::finish(began + LONGEST_WAIT_FOR_ONE);
}

void endProgramNow(int status)
{
	g_running = false;
	if(!g_endWorkDone)
	{
		// The sidebars stay up (nothing on the display is touched), so their windows are noted as
		// closing them would.
		g_engine.noteOpenWindows();
		g_engine.saveConfig();
		finishHandedOverWork();
	}
	std::exit(status);
}
