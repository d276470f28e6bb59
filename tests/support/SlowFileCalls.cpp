#include "support/SlowFileCalls.h"

#include "support/CallListener.h"
#include "support/Patience.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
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

// Never destroyed: the listener may still hold a call as the program exits, waiting on it.
struct Disk
{
	std::mutex m_lock;
	std::condition_variable m_changed;
	std::chrono::milliseconds m_extra{0};
	unsigned long m_callsCome = 0;
	unsigned long m_callsAnswered = 0;
};

Disk& disk()
{
	static Disk* const disk = new Disk;
	return *disk;
}

void answerSlowly()
{
	while(g_listener == NOT_YET)
		std::this_thread::sleep_for(std::chrono::microseconds(100));
	const int listener = g_listener;
	if(listener < 0)
		return;
	// One call at a time, as a disk busy with one request answers the next after it.
	answerCalls(listener, [](const seccomp_data&) {
		const auto come = std::chrono::steady_clock::now();
		Disk& slow = disk();
		std::unique_lock<std::mutex> held(slow.m_lock);
		++slow.m_callsCome;
		slow.m_changed.notify_all();
		while(std::chrono::steady_clock::now() < come + slow.m_extra)
			slow.m_changed.wait_until(held, come + slow.m_extra);
		++slow.m_callsAnswered;
		return 0;
	});
}

void setExtra(std::chrono::milliseconds extra)
{
	std::lock_guard<std::mutex> held(disk().m_lock);
	disk().m_extra = extra;
	disk().m_changed.notify_all();
}
}

SlowFileCalls::SlowFileCalls(std::chrono::milliseconds extra)
{
	setExtra(extra);
	{
		std::lock_guard<std::mutex> held(disk().m_lock);
		m_callsBefore = disk().m_callsCome;
		m_answersBefore = disk().m_callsAnswered;
	}
	if(g_listener != NOT_YET)
		return;
	std::thread(answerSlowly).detach();
	g_listener = listenToCalls(SLOW_CALLS);
}

SlowFileCalls::~SlowFileCalls()
{
	setExtra(std::chrono::milliseconds(0));
}

bool SlowFileCalls::isReady() const
{
	return g_listener >= 0;
}

bool SlowFileCalls::waitForCall() const
{
	std::unique_lock<std::mutex> held(disk().m_lock);
	return disk().m_changed.wait_for(
		held, std::chrono::milliseconds(PATIENCE_MS), [this] { return disk().m_callsCome > m_callsBefore; });
}

bool SlowFileCalls::hasAnswered() const
{
	std::lock_guard<std::mutex> held(disk().m_lock);
	return disk().m_callsAnswered > m_answersBefore;
}
