#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A disk busy with an earlier write for as long as a test wants: work handed over to
// PlayerFileWrites that ends only once the disk is freed, so that the writes handed over after it
// wait, as behind a sync or a rename that takes seconds. Freed at the latest when it goes, which
// waits until everything handed over is written and told.
class BusyDisk
{
public:
	BusyDisk();
	~BusyDisk();
	BusyDisk(const BusyDisk&) = delete;
	BusyDisk& operator=(const BusyDisk&) = delete;

	// May be called from any thread.
	void free();
	// Frees the disk from a thread of its own once the time has passed, as a slow call ends, unless
	// it was freed before.
	void freeAfter(std::chrono::milliseconds time);
	// Whether the disk was freed, to tell a call that waited for it from one that did not.
	bool isFree();

private:
	std::mutex m_lock;
	std::condition_variable m_freed;
	bool m_free = false;
	std::thread m_freeing;
};
