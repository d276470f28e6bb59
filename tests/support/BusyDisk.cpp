/*
 * Occupies the writer with a job that sleeps on a condition variable until `m_free` is set, by the
 * test, the timer thread or the destructor.
 */
#include "support/BusyDisk.h"

#include "foundation/PlayerFileWrites.h"

#include <functional>
#include <string>

BusyDisk::BusyDisk()
{
	PlayerFileWrites::handOver({std::string(), [this] {
		std::unique_lock<std::mutex> held(m_lock);
		m_freed.wait(held, [this] { return m_free; });
		return PlayerFileWrites::Tell();
	}});
}

BusyDisk::~BusyDisk()
{
	// Wakes the timer thread too, so the join need not sit out the remaining time.
	free();
	if(m_freeing.joinable())
		m_freeing.join();
	PlayerFileWrites::writeAll();
}

void BusyDisk::free()
{
	{
		std::lock_guard<std::mutex> held(m_lock);
		m_free = true;
	}
	m_freed.notify_all();
}

void BusyDisk::freeAfter(std::chrono::milliseconds time)
{
	m_freeing = std::thread([this, time] {
		{
			std::unique_lock<std::mutex> held(m_lock);
			m_freed.wait_for(held, time, [this] { return m_free; });
		}
		// `free` locks the same non-recursive mutex, so the wait's lock must be released first.
		free();
	});
}

bool BusyDisk::isFree()
{
	std::lock_guard<std::mutex> held(m_lock);
	return m_free;
}
