#include "BenchClocks.h"
#include "BenchDemoWorld.h"
#include "BenchFloods.h"
#include "BenchScreen.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "support/GameInput.h"
#include "support/HeapBytes.h"
#include "support/LoginInput.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What one packet of one message costs the client, for every message it reads: the table of packets
// that tests/servers/message_floods.py writes (bench/message_cost.sh writes it and runs this), each a
// full packet of one message over and over, as catalogued and in the forms that cost most, at the
// client versions where the message's form changes, and the login server's replies at their largest.
// Each packet names the world it lands in, built first through the receive path with the demo asset
// set of its version loaded and drawn once: the world of what the client keeps out of view (known
// creatures, channel and private tabs, VIP entries, map marks, the fullest console and far speech
// bubbles; the battle list and the VIP window open), worlds of creatures, texts or lit, animated items
// on every square in view, or the start screen for the login server's replies. A world is drawn for
// SETTLING_FRAMES frames once built, so that what it shows is made before any packet comes. Every
// packet of a world lands in a copy of it, a child process, which draws a frame of the world as it
// stands (quiet_ms), takes the packet through the receive path, draws the next frame and then
// FRAMES_AFTER more (a freeze, or making put off to later frames, shows in the frames after), on
// the software back end at 1280 x 720, drawn by the one thread. The table has the processor time of
// that thread for the packet, the next frame and the slowest frame after, each with what it added to
// the heap. A row is OVER when the packet and its next frame together take more than the 50 ms any
// packet may take, or any frame after them does. A part that takes longer than
// QUELLMARK_MESSAGE_TIMEOUT seconds by the clock (default 120) is stopped and shown as over that; a
// child that dies is shown as a crash with its signal or exit status. QUELLMARK_MESSAGE_JOBS children
// (default 3) run side by side. QUELLMARK_MESSAGE_FLOODS names the folder; QUELLMARK_MESSAGE_FILTER
// keeps only the rows whose world, message or form contains it.
namespace
{
const double BOUND_MS = 50.0;
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;
const int DEFAULT_TIMEOUT_SECONDS = 120;
const int DEFAULT_JOBS = 3;
// The frames a world is drawn once built: its sprites are made a budget's worth a frame.
const std::size_t SETTLING_FRAMES = 30;
// The frames drawn after the packet's next frame: what a frame's making allowance leaves is made in
// the frames after it.
const std::size_t FRAMES_AFTER = 8;
// What a child reports, in order: the quiet frame, the packet, the next frame and the frames after.
const std::size_t QUIET = 0;
const std::size_t PACKET = 1;
const std::size_t NEXT_FRAME = 2;
const std::size_t FIRST_AFTER = 3;
const std::size_t PARTS = FIRST_AFTER + FRAMES_AFTER;

// What a child reports of one part (a frame or the packet); a part it never reported has none.
struct Part
{
	double ms = 0;
	double heapBytes = 0;
};

std::string environment(const char* name, const std::string& otherwise)
{
	const char* value = std::getenv(name);
	return value && *value ? value : otherwise;
}

Part costOf(const std::function<void()>& work)
{
	const double heap = heapBytes();
	const double start = threadMilliseconds();
	work();
	return {threadMilliseconds() - start, heapBytes() - heap};
}

Part frame()
{
	return costOf(mainLoopFrame);
}

// Makes the child's own copy of every writable page now, so that the copying that fork puts off until
// a page is first written falls on none of the parts measured. The kernel's copy is not the whole of
// it: on a virtual machine whose hypervisor keeps page tables of its own, the first access to each
// page after fork still costs several microseconds there, unseen by the kernel, until this process
// itself has touched the page; a packet that reaches 20,000 tabs would pay that 20,000 times over, a
// cost of the fork alone, which the client running on does not have. So every page is written once.
void copyWritablePages()
{
	const unsigned long pageBytes = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
	std::ifstream maps("/proc/self/maps");
	for(std::string line; std::getline(maps, line);)
	{
		unsigned long from = 0;
		unsigned long to = 0;
		char access[5] = {};
		if(std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, access) != 3 || access[0] != 'r' ||
			access[1] != 'w' || access[3] != 'p')
			continue;
		if(madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
			continue;
		for(unsigned long page = from; page < to; page += pageBytes)
		{
			volatile char* byte = reinterpret_cast<volatile char*>(page);
			*byte = *byte;
		}
	}
}

// In the child: a quiet frame, the packet, the next frame and the frames after, each written to the
// pipe as it ends. The first frame of a child costs a few hundred milliseconds more, whatever the
// world holds: it is drawn before them and not shown.
[[noreturn]] void measureInChild(int pipe, const std::vector<std::uint8_t>& packet, bool loginReply)
{
	copyWritablePages();
	frame();
	const auto parse = loginReply ? parseLoginInput : parseGameInput;
	for(std::size_t part = 0; part < PARTS; ++part)
	{
		const Part cost = part == PACKET ? costOf([&] { parse(packet.data(), packet.size()); }) : frame();
		if(write(pipe, &cost, sizeof(cost)) != ssize_t(sizeof(cost)))
			break;
	}
	// The worker threads and the world die with the process: nothing is torn down.
	_exit(0);
}

// A child at work on one row, the parts it reported so far and, once it is gone, how it ended: a
// crash (its signal or exit status) or stopped at the timeout; empty when it ended well.
struct Child
{
	pid_t m_pid = -1;
	int m_pipe = -1;
	std::size_t m_row = 0;
	std::chrono::steady_clock::time_point m_deadline;
	std::size_t m_received = 0;
	Part m_parts[PARTS];
	bool m_timedOut = false;
	std::string m_crash;
};

// How a child that did not end well ended, from its wait status; empty for an exit status of 0.
std::string crashOf(int status)
{
	if(WIFSIGNALED(status))
		return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
	if(WIFEXITED(status) && WEXITSTATUS(status) != 0)
		return "exit status " + std::to_string(WEXITSTATUS(status));
	return "";
}

// The rows' results, printed in the table's order as they come in.
class Table
{
public:
	Table(const std::vector<FloodRow>& rows, int timeoutSeconds) : m_rows(rows), m_timeoutSeconds(timeoutSeconds) {}

	void printHeader() const
	{
		std::printf("\n%-7s %-16s %-31s %-50s %8s %9s %10s %10s %9s %9s %9s %9s\n", "version", "world", "message",
			"form", "messages", "quiet_ms", "packet_ms", "packet_MB", "frame_ms", "frame_MB", "after_ms", "after_MB");
	}

	void finish(const Child& child)
	{
		m_done.emplace(child.m_row, child);
		for(auto next = m_done.find(m_printed); next != m_done.end(); next = m_done.find(m_printed))
		{
			print(next->second);
			m_done.erase(next);
			++m_printed;
		}
	}

	std::size_t m_over = 0;
	std::size_t m_crashes = 0;
	double m_slowestPacketAndFrame = 0;
	double m_slowestAfter = 0;

private:
	// A part never reported took at least the timeout; cut short by a crash, it took no time that
	// counts towards the bound or the slowest parts.
	double partMs(const Child& child, std::size_t part) const
	{
		if(child.m_received > part)
			return child.m_parts[part].ms;
		return child.m_crash.empty() ? m_timeoutSeconds * 1000.0 : 0.0;
	}

	std::string milliseconds(const Child& child, std::size_t part) const
	{
		char text[32];
		if(child.m_received > part)
			std::snprintf(text, sizeof(text), "%.1f", child.m_parts[part].ms);
		else if(!child.m_crash.empty())
			std::snprintf(text, sizeof(text), "-");
		else
			std::snprintf(text, sizeof(text), ">%d", m_timeoutSeconds * 1000);
		return text;
	}

	static std::string megabytes(const Child& child, std::size_t part)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%.1f", child.m_parts[part].heapBytes / 1e6);
		return child.m_received > part ? text : "-";
	}

	// The slowest of the frames after the next one: the first never reported stands for them.
	std::size_t slowestAfter(const Child& child) const
	{
		std::size_t slowest = FIRST_AFTER;
		for(std::size_t part = FIRST_AFTER; part < PARTS && part <= child.m_received; ++part)
			if(partMs(child, part) > partMs(child, slowest))
				slowest = part;
		return slowest;
	}

	void print(const Child& child)
	{
		const FloodRow& row = m_rows[child.m_row];
		const double packetAndFrame = partMs(child, PACKET) + partMs(child, NEXT_FRAME);
		const std::size_t after = slowestAfter(child);
		const bool over = packetAndFrame > BOUND_MS || partMs(child, after) > BOUND_MS;
		m_over += over ? 1 : 0;
		m_crashes += child.m_crash.empty() ? 0 : 1;
		m_slowestPacketAndFrame = std::max(m_slowestPacketAndFrame, packetAndFrame);
		m_slowestAfter = std::max(m_slowestAfter, partMs(child, after));
		const std::string verdict =
			!child.m_crash.empty() ? "  CRASH: " + child.m_crash : (over ? "  OVER" : "");
		std::printf("%-7u %-16s %-31s %-50s %8s %9s %10s %10s %9s %9s %9s %9s%s\n", row.version, row.world.c_str(),
			row.message.c_str(), row.form.c_str(), row.messages.c_str(), milliseconds(child, QUIET).c_str(),
			milliseconds(child, PACKET).c_str(), megabytes(child, PACKET).c_str(),
			milliseconds(child, NEXT_FRAME).c_str(), megabytes(child, NEXT_FRAME).c_str(),
			milliseconds(child, after).c_str(), megabytes(child, after).c_str(), verdict.c_str());
		std::fflush(stdout);
	}

	const std::vector<FloodRow>& m_rows;
	const int m_timeoutSeconds;
	std::map<std::size_t, Child> m_done;
	std::size_t m_printed = 0;
};

// Up to the job count of children at once, each on a copy of the world as it stands.
class Children
{
public:
	Children(Table& table, std::size_t jobs, int timeoutSeconds)
		: m_table(table), m_jobs(jobs), m_timeout(std::chrono::seconds(timeoutSeconds))
	{
	}

	void start(std::size_t row, const std::vector<std::uint8_t>& packet, bool loginReply)
	{
		while(m_running.size() >= m_jobs)
			collect();
		Child child;
		child.m_row = row;
		int ends[2];
		if(pipe(ends) != 0)
		{
			m_table.finish(child);
			return;
		}
		std::fflush(stdout);
		child.m_pid = fork();
		if(child.m_pid == 0)
		{
			close(ends[0]);
			measureInChild(ends[1], packet, loginReply);
		}
		close(ends[1]);
		child.m_pipe = ends[0];
		child.m_deadline = std::chrono::steady_clock::now() + m_timeout;
		if(child.m_pid < 0)
			end(child);
		else
			m_running.push_back(child);
	}

	void finishAll()
	{
		while(!m_running.empty())
			collect();
	}

private:
	// Waits for the next part of any child, or the first deadline, and ends the children that are done.
	void collect()
	{
		auto now = std::chrono::steady_clock::now();
		std::vector<pollfd> ready;
		auto first = m_running.front().m_deadline;
		for(const Child& child : m_running)
		{
			ready.push_back({child.m_pipe, POLLIN, 0});
			first = std::min(first, child.m_deadline);
		}
		const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(first - now).count();
		poll(ready.data(), ready.size(), int(std::max<long long>(wait, 0)));
		now = std::chrono::steady_clock::now();
		std::vector<Child> running;
		for(std::size_t index = 0; index < m_running.size(); ++index)
		{
			Child& child = m_running[index];
			child.m_timedOut = now >= child.m_deadline;
			bool done = child.m_timedOut;
			if(ready[index].revents != 0)
			{
				// A read that brings no part is the end of the pipe: the child is gone.
				done = read(child.m_pipe, &child.m_parts[child.m_received], sizeof(Part)) != ssize_t(sizeof(Part)) ||
					++child.m_received == PARTS;
				child.m_timedOut = false;
				child.m_deadline = now + m_timeout;
			}
			if(done)
				end(child);
			else
				running.push_back(child);
		}
		m_running = running;
	}

	// A child stopped at its deadline is killed; any other has ended or is about to, and its status
	// tells whether it crashed.
	void end(Child& child)
	{
		close(child.m_pipe);
		if(child.m_pid > 0)
		{
			if(child.m_timedOut)
				kill(child.m_pid, SIGKILL);
			int status = 0;
			waitpid(child.m_pid, &status, 0);
			if(!child.m_timedOut)
				child.m_crash = crashOf(status);
		}
		m_table.finish(child);
	}

	Table& m_table;
	const std::size_t m_jobs;
	const std::chrono::steady_clock::duration m_timeout;
	std::vector<Child> m_running;
};

int positiveSetting(const char* name, int otherwise)
{
	const int value = std::atoi(environment(name, "").c_str());
	return value > 0 ? value : otherwise;
}

void BM_MessageCost(benchmark::State& state)
{
	const std::string folder = environment("QUELLMARK_MESSAGE_FLOODS", "");
	const int timeoutSeconds = positiveSetting("QUELLMARK_MESSAGE_TIMEOUT", DEFAULT_TIMEOUT_SECONDS);
	const std::vector<FloodRow> rows = readFloodRows(folder, environment("QUELLMARK_MESSAGE_FILTER", ""));
	if(rows.empty())
	{
		state.SkipWithError("no packets: QUELLMARK_MESSAGE_FLOODS names no folder of message_floods.py");
		return;
	}
	prepareGameInputs();
	BenchScreen screen(state, RENDERER_SOFTWARE, SCREEN_WIDTH, SCREEN_HEIGHT, BenchAssets::demo(rows.front().version));
	if(!screen.isReady())
		return;
	Table table(rows, timeoutSeconds);
	bool assetsLoaded = true;
	for(auto _ : state)
	{
		table.printHeader();
		Children children(table, std::size_t(positiveSetting("QUELLMARK_MESSAGE_JOBS", DEFAULT_JOBS)), timeoutSeconds);
		std::uint32_t assetVersion = rows.front().version;
		const FloodRow* world = nullptr;
		for(std::size_t index = 0; index < rows.size() && assetsLoaded; ++index)
		{
			const FloodRow& row = rows[index];
			if(!world || row.version != world->version || row.world != world->world)
			{
				children.finishAll();
				if(row.version != assetVersion)
				{
					unloadDemoWorld();
					assetsLoaded = loadDemoWorld(row.version);
					assetVersion = row.version;
				}
				buildFloodWorld(row.worldFile.empty() ? "" : folder + "/" + row.worldFile, SETTLING_FRAMES);
				world = &row;
			}
			children.start(index, readFloodFile(folder + "/" + row.file), row.worldFile.empty());
		}
		children.finishAll();
		resetAfterGameInput();
	}
	if(!assetsLoaded)
	{
		state.SkipWithError("the demo asset set did not load");
		return;
	}
	state.counters["rows"] = double(rows.size());
	state.counters["over_bound"] = double(table.m_over);
	state.counters["crashes"] = double(table.m_crashes);
	state.counters["slowest_packet_and_frame_per_bound"] = table.m_slowestPacketAndFrame / BOUND_MS;
	state.counters["slowest_frame_after_per_bound"] = table.m_slowestAfter / BOUND_MS;
}
BENCHMARK(BM_MessageCost)->Unit(benchmark::kMillisecond)->Iterations(1);
}
