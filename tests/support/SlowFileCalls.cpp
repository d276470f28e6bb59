#include "support/SlowFileCalls.h"

#include "support/CallListener.h"

#include <atomic>
#include <cstdint>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The calling thread goes under a seccomp filter that hands the slow calls to a listener thread,
// started before the filter so that its own calls go straight through. The listener answers each
// call after the extra time, letting it go on as it was made.
namespace
{
const std::vector<long> SLOW_CALLS = {
#ifdef __NR_rename
	__NR_rename,
#endif
#ifdef __NR_renameat
	__NR_renameat,
#endif
#ifdef __NR_link
	__NR_link,
#endif
	__NR_renameat2, __NR_linkat, __NR_fsync, __NR_fdatasync, __NR_syncfs, __NR_sync};

const int NOT_YET = -2;

std::atomic<int> g_listener{NOT_YET};
std::atomic<std::int64_t> g_extraMs{0};

void answerSlowly()
{
	while(g_listener == NOT_YET)
		std::this_thread::sleep_for(std::chrono::microseconds(100));
	const int listener = g_listener;
	if(listener < 0)
		return;
	// One call at a time, as a disk busy with one request answers the next after it.
	answerCalls(listener, [](const seccomp_data&) {
		std::this_thread::sleep_for(std::chrono::milliseconds(g_extraMs.load()));
		return 0;
	});
}
}

SlowFileCalls::SlowFileCalls(std::chrono::milliseconds extra)
{
	g_extraMs = extra.count();
	if(g_listener != NOT_YET)
		return;
	std::thread(answerSlowly).detach();
	g_listener = listenToCalls(SLOW_CALLS);
}

SlowFileCalls::~SlowFileCalls()
{
	g_extraMs = 0;
}

bool SlowFileCalls::isReady() const
{
	return g_listener >= 0;
}
