#include "foundation/PlayerFileWrites.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{
struct HandedOver
{
	std::string m_path;
	PlayerFileWrites::Work m_work;
};

struct Writer
{
	std::mutex m_lock;
	std::condition_variable m_changed;
	// Handed over and not yet written, in order; the first is the one being written.
	std::deque<HandedOver> m_pending;
	std::vector<std::function<void()>> m_toTell;
	std::thread m_thread;
	bool m_stopping = false;
	// The program has ended, or no thread could be started: work is done as it is handed over.
	bool m_atOnce = false;
	// The program's globals are going: what a write would tell may speak to one already gone, so
	// nothing more is told.
	bool m_exiting = false;
	// In a forked child, the parent's writer: never used (its lock may be held), only kept, so that
	// the leak check at the child's end sees it still held.
	Writer* m_parents = nullptr;
};

// Never destroyed: globals that go at exit save through it after the program's end. A forked child
// (a client stopped at a file call, in the tests) has no writing thread, and may find the lock held
// by it: it starts with a writer of its own.
Writer* g_writer = nullptr;

Writer& writer()
{
	static const int made = [] {
		g_writer = new Writer;
		// Registered once the globals made before the first write are whole, so it runs before any
		// of them is destroyed.
		std::atexit([] {
			std::lock_guard<std::mutex> held(g_writer->m_lock);
			g_writer->m_exiting = true;
		});
		return pthread_atfork(nullptr, nullptr, [] {
			Writer* parents = g_writer;
			g_writer = new Writer;
			g_writer->m_parents = parents;
		});
	}();
	static_cast<void>(made);
	return *g_writer;
}

void writeHandedOver(Writer& writer)
{
	std::unique_lock<std::mutex> held(writer.m_lock);
	for(;;)
	{
		writer.m_changed.wait(held, [&writer] { return !writer.m_pending.empty() || writer.m_stopping; });
		if(writer.m_pending.empty())
			return;
		PlayerFileWrites::Work work = std::move(writer.m_pending.front().m_work);
		held.unlock();
		std::function<void()> tell = work ? work() : nullptr;
		work = nullptr;
		held.lock();
		if(tell)
			writer.m_toTell.push_back(std::move(tell));
		writer.m_pending.pop_front();
		writer.m_changed.notify_all();
	}
}
}

void PlayerFileWrites::handOver(const std::string& path, Work work)
{
	Writer& writer = ::writer();
	std::unique_lock<std::mutex> held(writer.m_lock);
	if(!writer.m_atOnce && !writer.m_thread.joinable())
	{
		try
		{
			writer.m_thread = std::thread(writeHandedOver, std::ref(writer));
		}
		catch(const std::system_error&)
		{
			writer.m_atOnce = true;
		}
	}
	if(writer.m_atOnce)
	{
		const bool exiting = writer.m_exiting;
		held.unlock();
		std::function<void()> tell = work ? work() : nullptr;
		if(tell && !exiting)
			tell();
		return;
	}
	writer.m_pending.push_back(HandedOver{path, std::move(work)});
	writer.m_changed.notify_all();
}

void PlayerFileWrites::waitFor(const std::string& path)
{
	Writer& writer = ::writer();
	std::unique_lock<std::mutex> held(writer.m_lock);
	writer.m_changed.wait(held, [&writer, &path] {
		return std::none_of(writer.m_pending.begin(), writer.m_pending.end(),
			[&path](const HandedOver& handed) { return handed.m_path == path; });
	});
}

void PlayerFileWrites::tellWritten()
{
	std::vector<std::function<void()>> toTell;
	{
		Writer& writer = ::writer();
		std::lock_guard<std::mutex> held(writer.m_lock);
		toTell.swap(writer.m_toTell);
		if(writer.m_exiting)
			return;
	}
	for(const std::function<void()>& tell : toTell)
		tell();
}

void PlayerFileWrites::writeAll()
{
	{
		Writer& writer = ::writer();
		std::unique_lock<std::mutex> held(writer.m_lock);
		writer.m_changed.wait(held, [&writer] { return writer.m_pending.empty(); });
	}
	tellWritten();
}

void PlayerFileWrites::finish()
{
	Writer& writer = ::writer();
	{
		std::lock_guard<std::mutex> held(writer.m_lock);
		writer.m_stopping = true;
		writer.m_changed.notify_all();
	}
	if(writer.m_thread.joinable())
		writer.m_thread.join();
	{
		std::lock_guard<std::mutex> held(writer.m_lock);
		writer.m_atOnce = true;
	}
	tellWritten();
}
