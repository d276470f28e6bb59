#include "BenchScreen.h"
#include "HeapBytes.h"
#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "render/SoftwareRasterizer.h"
#include "support/GameInput.h"
#include "ui/panels/SidebarWindows.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

// What one packet of one message costs the client, for every message it reads: the table of packets
// that tests/servers/message_floods.py writes (bench/message_cost.sh writes it and runs this), each a
// full packet of one message over and over, as catalogued and in the forms that cost most, at the
// client versions where the message's form changes. Each version's world is built first through the
// receive path (60,000 known creatures, channel and private tabs, VIP entries, map marks, speech
// bubbles; the battle list and the VIP window open) and drawn once; then every packet of that version
// lands in a copy of it, a child process, which draws a frame of the world as it stands (quiet_ms),
// takes the packet through the receive path and draws the next frame, on the software back end at
// 1280 x 720, drawn by the one thread. The table has the packet's and the next frame's time, the
// processor time of that thread, and what each added to the heap; a packet or frame over the 50 ms
// that any packet may take is marked OVER. A part that takes longer than QUELLMARK_MESSAGE_TIMEOUT
// seconds by the clock (default 120) is stopped and shown as over that. QUELLMARK_MESSAGE_JOBS children
// (default 3) run side by side. QUELLMARK_MESSAGE_FLOODS names the folder; QUELLMARK_MESSAGE_FILTER
// keeps only the rows whose message or form contains it.
namespace
{
const double BOUND_MS = 50.0;
const std::int32_t SCREEN_WIDTH = 1280;
const std::int32_t SCREEN_HEIGHT = 720;
const std::uint32_t FRAME_MILLISECONDS = 16;
const int DEFAULT_TIMEOUT_SECONDS = 120;
const int DEFAULT_JOBS = 3;

// One line of rows.tsv.
struct Row
{
	std::uint32_t version = 0;
	std::string message;
	std::string form;
	std::string file;
	std::string messages;
};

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

std::vector<std::uint8_t> readFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<Row> readRows(const std::string& folder, const std::string& filter)
{
	std::ifstream table(folder + "/rows.tsv");
	std::vector<Row> rows;
	for(std::string line; std::getline(table, line);)
	{
		std::stringstream fields(line);
		Row row;
		std::string version;
		std::getline(fields, version, '\t');
		std::getline(fields, row.message, '\t');
		std::getline(fields, row.form, '\t');
		std::getline(fields, row.file, '\t');
		std::getline(fields, row.messages, '\t');
		row.version = std::uint32_t(std::strtoul(version.c_str(), nullptr, 10));
		if(filter.empty() || row.message.find(filter) != std::string::npos || row.form.find(filter) != std::string::npos)
			rows.push_back(row);
	}
	return rows;
}

// The processor time of this thread, in milliseconds: on a busy machine the time the thread waits
// for a processor is no cost of the client's.
double threadMilliseconds()
{
	timespec now = {};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Part costOf(const std::function<void()>& work)
{
	const double heap = heapBytes();
	const double start = threadMilliseconds();
	work();
	return {threadMilliseconds() - start, heapBytes() - heap};
}

// A frame as the main loop makes it: the clock moves on, the events queued since the last frame are
// handled, the world updates, the screen is drawn and the dialogs closed during the frame go.
Part frame()
{
	return costOf([] {
		g_tickStamp += FRAME_MILLISECONDS;
		drainEvents();
		g_engine.update();
		g_engine.renderFrame();
		g_engine.deleteClosedWindows();
	});
}

// The world's packets, each behind its u32 length, through the receive path; then a frame that lays
// out and builds what the world shows. The frames draw on this thread alone, so that its processor
// time is the whole frame's, and a copy made by fork has no worker threads to wait for.
void buildWorld(const std::string& path)
{
	resetAfterGameInput();
	g_engine.setReopenWindows({PANEL_WINDOW_BATTLE_LIST, PANEL_WINDOW_VIP_LIST});
	g_tickStamp = 1000000;
	const std::vector<std::uint8_t> data = readFile(path);
	for(std::size_t at = 0; at + 4 <= data.size();)
	{
		const std::size_t length =
			std::size_t(data[at]) | std::size_t(data[at + 1]) << 8 | std::size_t(data[at + 2]) << 16 | std::size_t(data[at + 3]) << 24;
		at += 4;
		if(length > data.size() - at)
			break;
		parseGameInput(data.data() + at, length);
		at += length;
	}
	stopRasterizerThreads();
	frame();
}

// Makes the child's own copy of every writable page now, so that the copying that fork puts off until
// a page is first written falls on none of the parts measured. Then reads each of them once: where the
// processor's page tables are kept by a hypervisor, a new process pays for its first touch of each
// page (some ten microseconds here), and a part that walks a list of 60,000 entries would pay for
// the fork rather than for its own work.
void copyAndMapWritablePages()
{
	const unsigned long pageSize = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
	std::ifstream maps("/proc/self/maps");
	for(std::string line; std::getline(maps, line);)
	{
		unsigned long from = 0;
		unsigned long to = 0;
		char access[5] = {};
		if(std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, access) != 3 || access[0] != 'r' ||
			access[1] != 'w' || access[3] != 'p')
			continue;
		madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
		for(unsigned long page = from; page < to; page += pageSize)
			static_cast<void>(*reinterpret_cast<const volatile char*>(page));
	}
}

// In the child: a quiet frame, the packet and the next frame, each written to the pipe as it ends. The
// first frame of a child costs a few hundred milliseconds more, whatever the world holds: it is drawn
// before them and not shown.
[[noreturn]] void measureInChild(int pipe, const std::vector<std::uint8_t>& packet)
{
	copyAndMapWritablePages();
	frame();
	const std::function<Part()> parts[3] = {frame,
		[&packet] { return costOf([&packet] { parseGameInput(packet.data(), packet.size()); }); }, frame};
	for(const auto& part : parts)
	{
		const Part cost = part();
		if(write(pipe, &cost, sizeof(cost)) != ssize_t(sizeof(cost)))
			break;
	}
	// The worker threads and the world die with the process: nothing is torn down.
	_exit(0);
}

// A child at work on one row, and the parts it reported so far.
struct Child
{
	pid_t m_pid = -1;
	int m_pipe = -1;
	std::size_t m_row = 0;
	std::chrono::steady_clock::time_point m_deadline;
	std::size_t m_received = 0;
	Part m_parts[3];
};

// The rows' results, printed in the table's order as they come in.
class Table
{
public:
	Table(const std::vector<Row>& rows, int timeoutSeconds) : m_rows(rows), m_timeoutSeconds(timeoutSeconds) {}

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
	double m_slowestPacket = 0;
	double m_slowestFrame = 0;

private:
	std::string milliseconds(const Child& child, std::size_t part) const
	{
		char text[32];
		if(child.m_received > part)
			std::snprintf(text, sizeof(text), "%.1f", child.m_parts[part].ms);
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

	double partMs(const Child& child, std::size_t part) const
	{
		return child.m_received > part ? child.m_parts[part].ms : m_timeoutSeconds * 1000.0;
	}

	void print(const Child& child)
	{
		const Row& row = m_rows[child.m_row];
		const bool over = partMs(child, 1) > BOUND_MS || partMs(child, 2) > BOUND_MS;
		m_over += over ? 1 : 0;
		m_slowestPacket = std::max(m_slowestPacket, partMs(child, 1));
		m_slowestFrame = std::max(m_slowestFrame, partMs(child, 2));
		std::printf("%-7u %-31s %-42s %8s %9s %10s %10s %9s %9s%s\n", row.version, row.message.c_str(),
			row.form.c_str(), row.messages.c_str(), milliseconds(child, 0).c_str(), milliseconds(child, 1).c_str(),
			megabytes(child, 1).c_str(), milliseconds(child, 2).c_str(), megabytes(child, 2).c_str(),
			over ? "  OVER" : "");
		std::fflush(stdout);
	}

	const std::vector<Row>& m_rows;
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

	void start(std::size_t row, const std::vector<std::uint8_t>& packet)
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
			measureInChild(ends[1], packet);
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
			bool done = now >= child.m_deadline;
			if(ready[index].revents != 0)
			{
				done = read(child.m_pipe, &child.m_parts[child.m_received], sizeof(Part)) != ssize_t(sizeof(Part)) ||
					++child.m_received == 3;
				child.m_deadline = now + m_timeout;
			}
			if(done)
				end(child);
			else
				running.push_back(child);
		}
		m_running = running;
	}

	void end(Child& child)
	{
		close(child.m_pipe);
		if(child.m_pid > 0)
		{
			kill(child.m_pid, SIGKILL);
			waitpid(child.m_pid, nullptr, 0);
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
	const std::vector<Row> rows = readRows(folder, environment("QUELLMARK_MESSAGE_FILTER", ""));
	if(rows.empty())
	{
		state.SkipWithError("no packets: QUELLMARK_MESSAGE_FLOODS names no folder of message_floods.py");
		return;
	}
	prepareGameInputs();
	BenchScreen screen(SCREEN_WIDTH, SCREEN_HEIGHT);
	if(!screen.isReady())
	{
		state.SkipWithError("the software back end did not start");
		return;
	}
	Table table(rows, timeoutSeconds);
	for(auto _ : state)
	{
		std::printf("\n%-7s %-31s %-42s %8s %9s %10s %10s %9s %9s\n", "version", "message", "form", "messages",
			"quiet_ms", "packet_ms", "packet_MB", "frame_ms", "frame_MB");
		Children children(table, std::size_t(positiveSetting("QUELLMARK_MESSAGE_JOBS", DEFAULT_JOBS)), timeoutSeconds);
		std::uint32_t worldVersion = 0;
		for(std::size_t index = 0; index < rows.size(); ++index)
		{
			if(rows[index].version != worldVersion)
			{
				children.finishAll();
				buildWorld(folder + "/world_v" + std::to_string(rows[index].version) + ".bin");
				worldVersion = rows[index].version;
			}
			children.start(index, readFile(folder + "/" + rows[index].file));
		}
		children.finishAll();
		resetAfterGameInput();
	}
	state.counters["rows"] = double(rows.size());
	state.counters["over_bound"] = double(table.m_over);
	state.counters["slowest_packet_per_bound"] = table.m_slowestPacket / BOUND_MS;
	state.counters["slowest_frame_per_bound"] = table.m_slowestFrame / BOUND_MS;
}
BENCHMARK(BM_MessageCost)->Unit(benchmark::kMillisecond)->Iterations(1);
}
