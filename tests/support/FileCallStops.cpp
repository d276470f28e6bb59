#include "support/FileCallStops.h"

#include "foundation/PlayerFileWrites.h"
#include "support/CallListener.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/seccomp.h>
#include <mutex>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The child's thread runs under a seccomp filter that hands the listed calls to a listener; the
// child's main thread answers each after `onCall`. The calls' arguments are read straight from
// memory, since the listener is in the same process, and the calling thread waits meanwhile.
namespace
{
// Only a child that waits for ever reaches it: a child that starts clients of its own at its calls
// took more than 10 s on a busy machine (load 16 on 8 cores) and passed when alone.
const std::chrono::milliseconds PATIENCE(PATIENCE_MS);

// Messages from the child, each a kind letter, a text and a zero byte.
const char CALL = 'c';
const char RESULT = 'r';
const char UNAVAILABLE = 'u';

const std::vector<long> STOPPED_CALLS = {
#ifdef __NR_open
	__NR_open,
#endif
#ifdef __NR_rename
	__NR_rename,
#endif
#ifdef __NR_renameat
	__NR_renameat,
#endif
#ifdef __NR_link
	__NR_link,
#endif
#ifdef __NR_unlink
	__NR_unlink,
#endif
	__NR_openat, __NR_renameat2, __NR_linkat, __NR_unlinkat, __NR_fsync, __NR_fdatasync, __NR_flock, __NR_write,
	__NR_fchmod};

std::string text(std::uint64_t address)
{
	return reinterpret_cast<const char*>(address);
}

std::string descriptorPath(std::uint64_t descriptor)
{
	char path[PATH_MAX];
	const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
	const ssize_t length = readlink(link.c_str(), path, sizeof(path));
	return length > 0 ? std::string(path, size_t(length)) : "descriptor " + std::to_string(descriptor);
}

std::string octal(std::uint64_t number)
{
	char text[24];
	std::snprintf(text, sizeof(text), "%llo", static_cast<unsigned long long>(number));
	return text;
}

// An opening by its flags: a new file made at the path, one without a name made in the folder, or
// what is there opened.
std::string describeOpen(std::uint64_t path, std::uint64_t flags)
{
	if((flags & O_TMPFILE) == O_TMPFILE)
		return "tmpfile " + text(path);
	return ((flags & O_CREAT) ? "create " : "open ") + text(path);
}

std::string describe(const seccomp_data& call)
{
	const auto* arguments = call.args;
	switch(call.nr)
	{
#ifdef __NR_open
		case __NR_open: return describeOpen(arguments[0], arguments[1]);
#endif
#ifdef __NR_link
		case __NR_link: return "link " + text(arguments[0]) + " " + text(arguments[1]);
#endif
#ifdef __NR_rename
		case __NR_rename: return "rename " + text(arguments[0]) + " " + text(arguments[1]);
#endif
#ifdef __NR_renameat
		case __NR_renameat: return "rename " + text(arguments[1]) + " " + text(arguments[3]);
#endif
		case __NR_renameat2:
			return "rename " + text(arguments[1]) + " " + text(arguments[3]) +
				((arguments[4] & RENAME_NOREPLACE) != 0 ? " replacing nothing" : "");
		case __NR_openat: return describeOpen(arguments[1], arguments[2]);
		case __NR_linkat: return "link " + text(arguments[1]) + " " + text(arguments[3]);
#ifdef __NR_unlink
		case __NR_unlink: return "unlink " + text(arguments[0]);
#endif
		case __NR_unlinkat: return "unlink " + text(arguments[1]);
		case __NR_flock: return "lock " + descriptorPath(arguments[0]);
		case __NR_write: return "write " + descriptorPath(arguments[0]);
		case __NR_fsync: return "fsync " + descriptorPath(arguments[0]);
		case __NR_fchmod: return "chmod " + descriptorPath(arguments[0]) + " " + octal(arguments[1]);
		default: return "fdatasync " + descriptorPath(arguments[0]);
	}
}

void send(int channel, char kind, const std::string& message)
{
	writeAll(channel, kind + message + '\0');
}

void runChild(int channel, const std::function<int(const std::string&)>& onCall,
	const std::function<std::string()>& work)
{
	// The listener is handed over without a system call: a stopped call the worker made before the
	// main thread had the listener (the sanitizers write to pipes of their own) would wait for ever.
	const int WAITING = INT_MIN;
	std::atomic<int> listening{WAITING};
	std::string result;
	std::thread worker([&] {
		const int listener = listenToCalls(STOPPED_CALLS);
		listening = listener < 0 ? -errno : listener;
		if(listener >= 0)
		{
			result = work();
			// The child ends as the client does: what it handed over is written, and the thread that
			// wrote it, stopped at its calls too, ends with it. A stopped call is waited for as long
			// as a test waits for anything.
			PlayerFileWrites::finish(PATIENCE, PATIENCE);
		}
	});
	while(listening == WAITING)
		std::this_thread::sleep_for(std::chrono::microseconds(100));
	const int listener = listening;
	if(listener < 0)
	{
		worker.join();
		send(channel, UNAVAILABLE, std::string("seccomp: ") + std::strerror(-listener));
		return;
	}
	answerCalls(listener, [channel, &onCall](const seccomp_data& call) {
		const std::string line = describe(call);
		send(channel, CALL, line);
		return onCall(line);
	});
	worker.join();
	close(listener);
	send(channel, RESULT, result);
}
}

FileCalls stopAtFileCalls(const std::function<int(const std::string& call)>& onCall,
	const std::function<std::string()>& work)
{
	FileCalls calls;
	// Several threads may run children at once. A fork copies the forking thread alone: one made while
	// another thread held a lock of the allocator would wait for it for ever, and one made before
	// another child's channel is closed here would hold that channel open, so that its end were never
	// seen. So each thread here works under one lock, and lets it go only while it waits.
	static std::mutex forking;
	std::unique_lock<std::mutex> working(forking);
	int channel[2];
	if(pipe(channel) != 0)
	{
		calls.m_unavailable = "no pipe";
		return calls;
	}
	const pid_t child = fork();
	if(child < 0)
	{
		close(channel[0]);
		close(channel[1]);
		calls.m_unavailable = "no child";
		return calls;
	}
	if(child == 0)
	{
		close(channel[0]);
		runChild(channel[1], onCall, work);
		// No destructors, no exit handlers: they belong to the parent.
		_exit(0);
	}
	close(channel[1]);
	std::string bytes;
	const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
	for(;;)
	{
		const auto left =
			std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
		pollfd reading = {channel[0], POLLIN, 0};
		working.unlock();
		const int ready = left.count() <= 0 ? 0 : poll(&reading, 1, int(left.count()));
		working.lock();
		if(ready <= 0)
			break;
		char buffer[4096];
		const ssize_t got = read(channel[0], buffer, sizeof(buffer));
		if(got <= 0)
			break;
		bytes.append(buffer, size_t(got));
	}
	close(channel[0]);
	kill(child, SIGKILL);
	waitpid(child, nullptr, 0);
	for(size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
	{
		const std::string message = bytes.substr(start + 1, end - start - 1);
		if(bytes[start] == CALL)
			calls.m_calls.push_back(message);
		else if(bytes[start] == UNAVAILABLE)
			calls.m_unavailable = message;
		else
		{
			calls.m_result = message;
			calls.m_ended = true;
		}
	}
	return calls;
}
