#include "foundation/PlayerFileWrites.h"

#include "foundation/DebugLog.h"
#include "foundation/FreedMemory.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{
struct HandedOver
{
	PlayerFileWrites::Write m_write;
	// What a replacement puts in place of the file, which a read of the path gets meanwhile.
	std::shared_ptr<const std::string> m_contents;
};

struct Writer
{
	std::mutex m_lock;
	std::condition_variable m_changed;
	// Handed over and not yet begun, in order.
	std::deque<HandedOver> m_pending;
	// The one being written, while one is, and since when.
	const HandedOver* m_writing = nullptr;
	std::chrono::steady_clock::time_point m_writeBegan;
	// Held by the writes pending and the one being written.
	std::size_t m_waitingBytes = 0;
	// Held by the writes done since the memory was last given back.
	std::size_t m_doneBytes = 0;
	std::vector<PlayerFileWrites::Tell> m_toTell;
	std::thread m_thread;
	// The program is ending: the pictures go last, and only until m_picturesUntil.
	bool m_stopping = false;
	std::chrono::steady_clock::time_point m_picturesUntil;
	// The program has ended, or no thread could be started: work is done as it is handed over.
	bool m_atOnce = false;
	// The end stopped waiting for a write the disk did not finish: the writing thread is let go, what
	// it was to write is told as not written, and nothing more is written.
	bool m_givenUp = false;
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

// Why the writes left when the end stopped waiting for the disk were not written.
const char* const DISK_GIVEN_UP = "the disk did not answer before the program ended";

// What to tell of a write that could not finish: the log says why, and the write's own words follow.
PlayerFileWrites::Tell tellUnfinished(const PlayerFileWrites::Write& write, const std::string& reason, bool logged)
{
	return [path = write.m_path, unfinished = write.m_unfinished, reason, logged] {
		if(logged)
			DebugLog::addLogLineAndPrint(DEBUG_LOG_ERROR,
				"[PlayerFileWrites] " + (path.empty() ? std::string("A write") : path) + " did not finish: " + reason);
		if(unfinished)
			unfinished(reason);
	};
}

// Runs the work; whatever it throws is told, and the writing goes on.
PlayerFileWrites::Tell run(const PlayerFileWrites::Write& write)
{
	try
	{
		return write.m_work ? write.m_work() : nullptr;
	}
	catch(const std::bad_alloc&)
	{
		return tellUnfinished(write, "there was not enough memory for it", true);
	}
	catch(const std::exception& error)
	{
		return tellUnfinished(write, error.what(), true);
	}
	catch(...)
	{
		return tellUnfinished(write, "it failed with an unknown error", true);
	}
}

// The next write to begin: the first handed over; at the program's end the first that is no
// picture, while there is one.
std::deque<HandedOver>::iterator nextWrite(Writer& writer)
{
	if(!writer.m_stopping)
		return writer.m_pending.begin();
	const auto kept = std::find_if(writer.m_pending.begin(), writer.m_pending.end(),
		[](const HandedOver& handed) { return !handed.m_write.m_picture; });
	return kept != writer.m_pending.end() ? kept : writer.m_pending.begin();
}

// Freed memory the allocator keeps for the process, past which it is given back once nothing waits:
// the copies of the screen that a burst of pictures held stayed with the process otherwise (70 MB
// after 64 MB of pictures were written).
const std::size_t GIVE_BACK_AFTER_BYTES = std::size_t(16) << 20;

void giveBackMemory(Writer& writer, std::unique_lock<std::mutex>& held)
{
	if(!writer.m_pending.empty() || writer.m_doneBytes < GIVE_BACK_AFTER_BYTES)
		return;
	writer.m_doneBytes = 0;
	held.unlock();
	releaseFreedMemory();
	held.lock();
}

void writeHandedOver(Writer& writer)
{
	std::unique_lock<std::mutex> held(writer.m_lock);
	for(;;)
	{
		giveBackMemory(writer, held);
		writer.m_changed.wait(held, [&writer] { return !writer.m_pending.empty() || writer.m_stopping; });
		if(writer.m_pending.empty())
			return;
		const auto next = nextWrite(writer);
		const HandedOver current = std::move(*next);
		writer.m_pending.erase(next);
		PlayerFileWrites::Tell tell;
		if(writer.m_stopping && current.m_write.m_picture && std::chrono::steady_clock::now() >= writer.m_picturesUntil)
			tell = tellUnfinished(current.m_write, "the program ended before it was written", false);
		else
		{
			writer.m_writing = &current;
			writer.m_writeBegan = std::chrono::steady_clock::now();
			held.unlock();
			tell = run(current.m_write);
			held.lock();
			writer.m_writing = nullptr;
			// Told as not written already, as was everything after it.
			if(writer.m_givenUp)
				return;
		}
		if(tell)
			writer.m_toTell.push_back(std::move(tell));
		writer.m_waitingBytes -= current.m_write.m_heldBytes;
		writer.m_doneBytes += current.m_write.m_heldBytes;
		writer.m_changed.notify_all();
	}
}

// Starts the writing thread if it is not running; false when work is to be done at once.
bool startWriting(Writer& writer)
{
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
	return !writer.m_atOnce;
}

bool handOverWrite(HandedOver handed)
{
	Writer& writer = ::writer();
	std::unique_lock<std::mutex> held(writer.m_lock);
	if(!startWriting(writer))
	{
		const bool exiting = writer.m_exiting;
		const bool givenUp = writer.m_givenUp;
		held.unlock();
		// The disk did not answer at the end: work done here would hold the end instead.
		const PlayerFileWrites::Tell tell = givenUp ? tellUnfinished(handed.m_write, DISK_GIVEN_UP, true) : run(handed.m_write);
		if(tell && !exiting)
			tell();
		return true;
	}
	const std::size_t bytes = handed.m_write.m_heldBytes;
	if(handed.m_write.m_picture && writer.m_waitingBytes > 0 &&
		writer.m_waitingBytes + bytes > PlayerFileWrites::MOST_WAITING_BYTES)
		return false;
	writer.m_waitingBytes += bytes;
	writer.m_pending.push_back(std::move(handed));
	writer.m_changed.notify_all();
	return true;
}

// What a write waiting puts in a file's place: the bytes of a replacement, or a file put back from
// another name.
struct Waiting
{
	std::shared_ptr<const std::string> m_contents;
	std::string m_putBackFrom;
};

// What the last write of the file handed over and not done yet puts in its place; neither when none
// waits. What other writes of the file do (an append, a removal to make room) is left to the disk.
Waiting waitingFor(Writer& writer, const std::string& path)
{
	std::lock_guard<std::mutex> held(writer.m_lock);
	const auto last = std::find_if(writer.m_pending.rbegin(), writer.m_pending.rend(),
		[&path](const HandedOver& handed) { return handed.m_write.m_path == path; });
	const HandedOver* waiting = last != writer.m_pending.rend() ? &*last : nullptr;
	if(!waiting && writer.m_writing && writer.m_writing->m_write.m_path == path)
		waiting = writer.m_writing;
	return waiting ? Waiting{waiting->m_contents, waiting->m_write.m_putBackFrom} : Waiting();
}

// How long a wait was, as the log says it.
std::string spoken(std::chrono::milliseconds time)
{
	return time.count() % 1000 == 0 ? std::to_string(time.count() / 1000) + " s" : std::to_string(time.count()) + " ms";
}

// The end waits no longer for the disk: the write under way and those after it are told as not
// written, and named in one line of the log after why.
void giveUp(Writer& writer, const std::string& why)
{
	std::vector<std::string> named;
	std::string names;
	const auto leave = [&](const PlayerFileWrites::Write& write) {
		if(!write.m_path.empty() && std::find(named.begin(), named.end(), write.m_path) == named.end())
		{
			names += (named.empty() ? "" : ", ") + write.m_path;
			named.push_back(write.m_path);
		}
		writer.m_toTell.push_back(tellUnfinished(write, DISK_GIVEN_UP, false));
	};
	if(writer.m_writing)
		leave(writer.m_writing->m_write);
	for(const HandedOver& handed : writer.m_pending)
		leave(handed.m_write);
	DebugLog::addLogLineAndPrint(
		DEBUG_LOG_ERROR, "[PlayerFileWrites] " + why + "; the program ends without writing " + names);
	writer.m_pending.clear();
	writer.m_waitingBytes = 0;
	writer.m_givenUp = true;
}
}

bool PlayerFileWrites::handOver(Write write)
{
	return handOverWrite(HandedOver{std::move(write), nullptr});
}

void PlayerFileWrites::replaceLater(const std::string& path, std::string contents, std::function<void(FileWrite)> told)
{
	auto bytes = std::make_shared<const std::string>(std::move(contents));
	Write write{path,
		[path, bytes, told] {
			const FileWrite result = replaceFile(path, *bytes);
			return Tell([told, result] { told(result); });
		},
		[told](const std::string&) { told(FileWrite::NOT_WRITTEN); }, bytes->size(), false};
	handOverWrite(HandedOver{std::move(write), std::move(bytes)});
}

SDL_RWops* PlayerFileWrites::openForReading(const std::string& path, FileRead& result,
	std::shared_ptr<const std::string>& held, SDL_RWops* (*open)(const char* path, FileRead& result))
{
	const Waiting waiting = waitingFor(writer(), path);
	held = waiting.m_contents;
	if(held)
	{
		SDL_RWops* stream = SDL_RWFromConstMem(held->data(), int(std::min<std::size_t>(held->size(), INT_MAX)));
		result = stream ? FileRead::READ : FileRead::UNREADABLE;
		return stream;
	}
	SDL_RWops* stream = open(path.c_str(), result);
	const std::string& from = waiting.m_putBackFrom;
	if(stream || result != FileRead::MISSING || from.empty())
		return stream;
	// Not back yet; or back, or given up for another file at the path, since the look at the path.
	stream = open(from.c_str(), result);
	return stream ? stream : open(path.c_str(), result);
}

void PlayerFileWrites::tellWritten()
{
	std::vector<Tell> toTell;
	{
		Writer& writer = ::writer();
		std::lock_guard<std::mutex> held(writer.m_lock);
		toTell.swap(writer.m_toTell);
		if(writer.m_exiting)
			return;
	}
	for(const Tell& tell : toTell)
		tell();
}

void PlayerFileWrites::writeAll()
{
	{
		Writer& writer = ::writer();
		std::unique_lock<std::mutex> held(writer.m_lock);
		writer.m_changed.wait(
			held, [&writer] { return (writer.m_pending.empty() && !writer.m_writing) || writer.m_givenUp; });
	}
	tellWritten();
}

void PlayerFileWrites::finish(std::chrono::milliseconds longestWrite, std::chrono::milliseconds longestEnd)
{
	Writer& writer = ::writer();
	{
		std::unique_lock<std::mutex> held(writer.m_lock);
		const auto began = std::chrono::steady_clock::now();
		const auto endBy = began + longestEnd;
		writer.m_stopping = true;
		writer.m_picturesUntil = began + PICTURES_AT_THE_END;
		writer.m_changed.notify_all();
		// An end after one that gave up on the disk finds nothing left to wait for.
		while(!writer.m_givenUp && (!writer.m_pending.empty() || writer.m_writing))
		{
			const auto now = std::chrono::steady_clock::now();
			// Between two writes the next one begins at once.
			const auto answerBy = (writer.m_writing ? std::max(writer.m_writeBegan, began) : now) + longestWrite;
			if(writer.m_writing && now >= answerBy)
				giveUp(writer, "The disk has not finished a write in " + spoken(longestWrite));
			else if(now >= endBy)
				giveUp(writer, "The disk has not finished the writes in the " + spoken(longestEnd) + " the end waits");
			else
				writer.m_changed.wait_until(held, std::min(answerBy, endBy));
		}
		writer.m_atOnce = true;
	}
	if(writer.m_thread.joinable())
	{
		if(writer.m_givenUp)
			writer.m_thread.detach();
		else
			writer.m_thread.join();
	}
	tellWritten();
}
