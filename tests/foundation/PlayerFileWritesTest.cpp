#include "foundation/FileWriting.h"
#include "foundation/PlayerFileWrites.h"
#include "support/BusyDisk.h"
#include "support/LogCapture.h"
#include "support/Patience.h"
#include "support/SlowFileCalls.h"
#include "support/TempFolder.h"
#include "support/TestAnew.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The player's files are written off the main loop: the frame hands the bytes over and is told of
// the write once it is made, in a later frame.
namespace
{
// Puts `bytes` in place of the file, telling what came of it.
void replacing(const std::string& path, const std::string& bytes, std::vector<std::string>& told)
{
	PlayerFileWrites::replaceLater(path, bytes,
		[bytes, &told](FileWrite result) { told.push_back(bytes + (result == FileWrite::WRITTEN ? "" : " failed")); });
}

// Appends `bytes` to the file, telling what came of it.
PlayerFileWrites::Write appending(const std::string& path, const std::string& bytes, std::vector<std::string>& told)
{
	return {path, [path, bytes, &told] {
		const FileWrite result = appendToFile(path, bytes);
		return PlayerFileWrites::Tell(
			[bytes, result, &told] { told.push_back(bytes + (result == FileWrite::WRITTEN ? "" : " failed")); });
	}};
}

// The file as a read of it finds it, from the disk or from the bytes handed over.
std::string readNow(const std::string& path, SDL_RWops* (*open)(const char* path, FileRead& result) = openRegularFile)
{
	FileRead result = FileRead::MISSING;
	std::shared_ptr<const std::string> held;
	SDL_RWops* stream = PlayerFileWrites::openForReading(path, result, held, open);
	if(!stream)
		return "nothing";
	std::string bytes;
	readWholeStream(stream, 1 << 20, bytes);
	return bytes;
}
}

// On a slow disk the frame goes on at once: the file is not written by the call that hands it over,
// and what came of it is told only when the main thread looks, after the write.
TEST(PlayerFileWrites, AFrameHandsTheBytesOverAndIsToldWhenTheyAreWritten)
{
	TempFolder folder;
	const std::string path = folder.file("settings file");
	std::vector<std::string> told;
	{
		BusyDisk disk;
		replacing(path, "saved", told);
		EXPECT_FALSE(std::filesystem::exists(path));
		PlayerFileWrites::tellWritten();
		EXPECT_TRUE(told.empty());
		disk.free();
		while(!std::filesystem::exists(path))
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		EXPECT_TRUE(told.empty()) << "told off the main thread";
	}
	EXPECT_EQ(readWholeFile(path), "saved");
	EXPECT_EQ(told, (std::vector<std::string>{"saved"}));
}

// Writes of one file land in the order they were handed over, replacements and appends alike, and
// are told in that order.
TEST(PlayerFileWrites, WritesOfOneFileLandAndAreToldInTheirOrder)
{
	TempFolder folder;
	const std::string path = folder.file("tab.txt");
	const std::string other = folder.file("other.txt");
	std::vector<std::string> told;
	{
		BusyDisk disk;
		replacing(path, "a", told);
		PlayerFileWrites::handOver(appending(path, "b", told));
		replacing(other, "x", told);
		replacing(path, "c", told);
		PlayerFileWrites::handOver(appending(path, "d", told));
		PlayerFileWrites::handOver(appending(path, "e", told));
	}
	EXPECT_EQ(readWholeFile(path), "cde");
	EXPECT_EQ(readWholeFile(other), "x");
	EXPECT_EQ(told, (std::vector<std::string>{"a", "b", "x", "c", "d", "e"}));
}

// A read of a file whose new bytes wait behind a busy disk gets them at once, the last handed over,
// and the disk's file once nothing waits for it; a file nothing waits for is read from the disk.
TEST(PlayerFileWrites, AReadGetsTheBytesWaitingForItsFileWithoutWaitingForTheDisk)
{
	TempFolder folder;
	const std::string path = folder.file("00000007.map");
	const std::string other = folder.file("00100007.map");
	writeWholeFile(path, "old");
	writeWholeFile(other, "other");
	std::vector<std::string> told;
	{
		BusyDisk disk;
		disk.freeAfter(std::chrono::milliseconds(PATIENCE_MS));
		EXPECT_EQ(readNow(path), "old");
		replacing(path, "new", told);
		EXPECT_EQ(readNow(path), "new");
		replacing(path, "newer", told);
		EXPECT_EQ(readNow(path), "newer");
		EXPECT_EQ(readNow(other), "other");
		EXPECT_EQ(readNow(folder.file("nothing.map")), "nothing");
		EXPECT_FALSE(disk.isFree()) << "a read waited for the disk";
	}
	EXPECT_EQ(readWholeFile(path), "newer");
	EXPECT_EQ(readNow(path), "newer");
}

// A read of a file whose replacement is being written (its sync still waiting for the disk, the old
// file still in place) gets the new bytes too.
TEST(PlayerFileWrites, AReadWhileTheReplacementIsBeingWrittenGetsTheNewBytes)
{
	if(isTestAnew())
	{
		const std::string path = givenByParent();
		std::vector<std::string> told;
		std::string read;
		{
			// A disk that holds the sync until the read is done.
			SlowFileCalls slow{std::chrono::milliseconds(PATIENCE_MS)};
			if(!slow.isReady())
			{
				tellParent("no slow disk");
				return;
			}
			replacing(path, "new", told);
			if(!slow.waitForCall())
			{
				tellParent("the write never came to the disk");
				return;
			}
			read = readNow(path);
		}
		PlayerFileWrites::writeAll();
		tellParent("read " + read + ", then " + readWholeFile(path));
		return;
	}
	TempFolder folder;
	writeWholeFile(folder.file("config.cfg"), "old");
	const TestAnewEnd end = runTestAnew(folder.file("config.cfg"));
	if(end.m_told == "no slow disk")
		GTEST_SKIP() << "the system cannot slow the file calls";
	EXPECT_EQ(end.m_status, 0) << end.m_printed;
	EXPECT_EQ(end.m_told, "read new, then new") << end.m_printed;
}

namespace
{
// A put-back that lands while a read looks for its file: the read's first look, at the file's name,
// finds nothing, and the file is back at that name before the read looks any further.
std::mutex g_landing;
std::condition_variable g_landingChanged;
bool g_nameLookedAt = false;
bool g_putBackLanded = false;

SDL_RWops* openAsThePutBackLands(const char* path, FileRead& result)
{
	SDL_RWops* stream = openRegularFile(path, result);
	std::unique_lock<std::mutex> held(g_landing);
	if(!g_nameLookedAt)
	{
		g_nameLookedAt = true;
		g_landingChanged.notify_all();
		g_landingChanged.wait_for(held, std::chrono::milliseconds(PATIENCE_MS), [] { return g_putBackLanded; });
	}
	return stream;
}

// Hands over putting the file aside back at its name, once `mayLand` lets it.
void puttingBack(const std::string& aside, const std::string& path, const std::function<void()>& mayLand)
{
	PlayerFileWrites::Write write{path, [aside, path, mayLand] {
		mayLand();
		std::rename(aside.c_str(), path.c_str());
		{
			std::lock_guard<std::mutex> held(g_landing);
			g_putBackLanded = true;
		}
		g_landingChanged.notify_all();
		return PlayerFileWrites::Tell();
	},
		nullptr};
	write.m_putBackFrom = aside;
	PlayerFileWrites::handOver(std::move(write));
}
}

// A file that a write handed over puts back at its name from aside (what a client killed while it
// had an area's file aside left) is read wherever it lies until that write is done: aside while the
// write waits behind a busy disk, at its name when it lands between the read's look at the name and
// its look aside, and at its name once it is back. Bytes handed over for the name after it are read
// before either.
TEST(PlayerFileWrites, AFileBeingPutBackIsReadWhereverItLies)
{
	TempFolder folder;
	const std::string path = folder.file("00000007.map");
	const std::string aside = path + ".removing-1";
	writeWholeFile(aside, "marks");
	{
		BusyDisk disk;
		puttingBack(aside, path, [] {});
		EXPECT_EQ(readNow(path), "marks");
	}
	EXPECT_EQ(readNow(path), "marks");
	EXPECT_FALSE(std::filesystem::exists(aside));

	std::filesystem::rename(path, aside);
	g_nameLookedAt = g_putBackLanded = false;
	puttingBack(aside, path, [] {
		std::unique_lock<std::mutex> held(g_landing);
		g_landingChanged.wait_for(held, std::chrono::milliseconds(PATIENCE_MS), [] { return g_nameLookedAt; });
	});
	EXPECT_EQ(readNow(path, openAsThePutBackLands), "marks");
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(g_putBackLanded);

	std::filesystem::rename(path, aside);
	std::vector<std::string> told;
	{
		BusyDisk disk;
		puttingBack(aside, path, [] {});
		replacing(path, "saved", told);
		EXPECT_EQ(readNow(path), "saved");
	}
	EXPECT_EQ(readWholeFile(path), "saved");
	EXPECT_FALSE(std::filesystem::exists(aside));
}

// Pictures wait until the writes waiting hold MOST_WAITING_BYTES; past it a picture is refused, one
// larger than that alone is taken when nothing waits, and the player's other files are never
// refused. Once written, pictures are taken again.
TEST(PlayerFileWrites, PicturesAreRefusedPastTheCeilingAndThePlayersOtherFilesNever)
{
	TempFolder folder;
	const std::size_t picture = PlayerFileWrites::MOST_WAITING_BYTES / 4;
	auto pictureWrite = [](std::size_t bytes) {
		return PlayerFileWrites::Write{std::string(), nullptr, nullptr, bytes, true};
	};
	std::vector<std::string> told;
	{
		BusyDisk disk;
		for(int taken = 0; taken < 4; ++taken)
			EXPECT_TRUE(PlayerFileWrites::handOver(pictureWrite(picture))) << taken;
		EXPECT_FALSE(PlayerFileWrites::handOver(pictureWrite(1)));
		EXPECT_FALSE(PlayerFileWrites::handOver(pictureWrite(picture)));
		replacing(folder.file("config.cfg"), std::string(picture, 's'), told);
		EXPECT_TRUE(PlayerFileWrites::handOver({folder.file("Local Chat.txt"), nullptr, nullptr, picture}));
		EXPECT_FALSE(PlayerFileWrites::handOver(pictureWrite(1)));
	}
	EXPECT_EQ(told, (std::vector<std::string>{std::string(picture, 's')}));
	{
		BusyDisk disk;
		EXPECT_TRUE(PlayerFileWrites::handOver(pictureWrite(PlayerFileWrites::MOST_WAITING_BYTES * 2)));
	}
	{
		BusyDisk disk;
		EXPECT_TRUE(PlayerFileWrites::handOver(pictureWrite(picture)));
	}
}

// Whatever a write throws is told in its own words and in the log, and the writes after it land.
TEST(PlayerFileWrites, AWriteThatThrowsIsToldAndTheNextLands)
{
	TempFolder folder;
	const struct
	{
		const char* m_what;
		std::function<void()> m_throw;
		const char* m_reason;
	} cases[] = {
		{"no memory", [] { throw std::bad_alloc(); }, "there was not enough memory for it"},
		{"an error of the library", [] { throw std::runtime_error("the encoder broke"); }, "the encoder broke"},
		{"anything else", [] { throw 7; }, "it failed with an unknown error"},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		const std::string path = folder.file("shot.bmp");
		const std::string after = folder.file("after.txt");
		std::vector<std::string> told;
		LogCapture log;
		PlayerFileWrites::handOver({path,
			[&c] {
				c.m_throw();
				return PlayerFileWrites::Tell();
			},
			[&told](const std::string& reason) { told.push_back(reason); }, 100, true});
		replacing(after, "next", told);
		PlayerFileWrites::writeAll();
		EXPECT_EQ(told, (std::vector<std::string>{c.m_reason, "next"}));
		ASSERT_EQ(log.getLines().size(), 1u);
		EXPECT_EQ(log.getLines()[0], "[PlayerFileWrites] " + path + " did not finish: " + c.m_reason);
		EXPECT_EQ(readWholeFile(after), "next");
		std::filesystem::remove(after);
	}
}

// At the program's end, on a slow disk, the player's settings and explored map are written before the
// pictures still waiting, which follow only for PICTURES_AT_THE_END; those left are told as not
// written. What is handed over afterwards (what globals save as they go) is written at once.
TEST(PlayerFileWrites, TheProgramsEndWritesThePlayersFilesFirstAndThePicturesForAWhile)
{
	if(isTestAnew())
	{
		SlowFileCalls slow(std::chrono::milliseconds(300));
		if(!slow.isReady())
		{
			tellParent("no slow disk");
			return;
		}
		TempFolder folder;
		std::mutex lock;
		std::vector<std::string> landed;
		std::vector<std::string> told;
		auto note = [&lock, &landed](const std::string& name) {
			std::lock_guard<std::mutex> held(lock);
			landed.push_back(name);
		};
		const int pictures = 40;
		// The disk is busy with an earlier write when the end begins.
		BusyDisk disk;
		for(int picture = 0; picture < pictures; ++picture)
		{
			const std::string name = "shot" + std::to_string(picture);
			PlayerFileWrites::handOver({folder.file(name),
				[&folder, &note, name] {
					createNewFile(folder.file(name), "picture");
					note(name);
					return PlayerFileWrites::Tell();
				},
				[&told, name](const std::string& reason) { told.push_back(name + ": " + reason); }, 1000, true});
		}
		for(const char* name : {"config.cfg", "00000007.map"})
			PlayerFileWrites::handOver({folder.file(name), [&folder, &note, name] {
				note(std::string(name) + (replaceFile(folder.file(name), name) == FileWrite::WRITTEN ? "" : " failed"));
				return PlayerFileWrites::Tell();
			}});
		disk.freeAfter(std::chrono::milliseconds(500));
		PlayerFileWrites::finish(std::chrono::milliseconds(PATIENCE_MS), std::chrono::milliseconds(PATIENCE_MS));
		PlayerFileWrites::replaceLater(folder.file("later.map"), "later", [&note](FileWrite) { note("later"); });
		// What landed, in order, each run of pictures as their count.
		std::string order;
		int written = 0;
		int run = 0;
		for(const std::string& name : landed)
		{
			const bool picture = name.rfind("shot", 0) == 0;
			written += picture ? 1 : 0;
			run += picture ? 1 : 0;
			if(picture)
				continue;
			order += (run > 0 ? std::to_string(run) + " pictures," : "") + name + ",";
			run = 0;
		}
		const std::string reason = ": the program ended before it was written";
		int unfinished = 0;
		for(const std::string& line : told)
			unfinished += line.size() > reason.size() && line.compare(line.size() - reason.size(), reason.size(), reason) == 0;
		tellParent(order + " " + std::to_string(written) + " written, the others told as not written: " +
			(written < pictures && unfinished == pictures - written ? "yes" : "no"));
		return;
	}
	const TestAnewEnd end = runTestAnew();
	if(end.m_told == "no slow disk")
		GTEST_SKIP() << "the system cannot slow the file calls";
	EXPECT_EQ(end.m_status, 0) << end.m_printed;
	// A disk slower still leaves no time for pictures after the player's files.
	EXPECT_TRUE(std::regex_match(end.m_told,
		std::regex("config\\.cfg,00000007\\.map,([0-9]+ pictures,)?later, [0-9]+ written, "
				   "the others told as not written: yes")))
		<< end.m_told << end.m_printed;
}

// At the program's end each write is waited for only so long, and all of them only so long: one the
// disk does not finish (a hung network folder, a dying disk) is given up with those after it, and so
// are the writes left when the end's time is out on a disk that moves but too slowly. Those are told
// as not written and named in the log, and the program goes on to its end: the files after the one
// under way stay as they were, and that one is the old file or the new one, whole, as a disk that
// moves, or answers again once the end gave up on it, may still finish it while the process goes.
// Nothing after it is written. A disk that still moves finishes each write within its time, though
// all of them take longer: every file is written whole.
TEST(PlayerFileWrites, AtTheEndEachWriteAndAllOfThemAreWaitedForOnlySoLong)
{
	const std::vector<std::string> names = {"config.cfg", "00000007.map", "00100007.map", "00000107.map", "00100107.map"};
	const std::chrono::milliseconds quarter(250);
	const std::chrono::milliseconds longest(30000);
	// What becomes of the write under way when the end gives up.
	enum class Held
	{
		STAYS,
		MAY_LAND,
		// The disk answers again once the end gave up, and the test waits for the write to land.
		LANDS,
	};
	// A sync, a naming, a rename and the folder's sync a write: at a quarter of a second each a write
	// takes a third of the three seconds it may take, and all five of them more than that.
	const struct
	{
		const char* m_what;
		std::chrono::milliseconds m_call;
		std::chrono::milliseconds m_longestWrite;
		std::chrono::milliseconds m_longestEnd;
		// What the log says of the writes given up; empty where none is.
		const char* m_givenUp;
		Held m_held;
	} cases[] = {
		{"a disk that still moves", quarter, std::chrono::seconds(3), longest, "", Held::STAYS},
		{"a disk that does not answer", std::chrono::hours(1), std::chrono::seconds(3), longest,
			"The disk has not finished a write in 3 s", Held::STAYS},
		{"a disk too slow for the end's time", quarter, longest, std::chrono::milliseconds(2500),
			"The disk has not finished the writes in the 2500 ms the end waits", Held::MAY_LAND},
		{"a disk that answers once the end gave up", std::chrono::hours(1), std::chrono::seconds(3), longest,
			"The disk has not finished a write in 3 s", Held::LANDS},
	};
	if(isTestAnew())
	{
		const std::string given = givenByParent();
		const auto& c = cases[given[0] - '0'];
		const std::string folder = given.substr(1);
		auto slow = std::make_unique<SlowFileCalls>(c.m_call);
		if(!slow->isReady())
		{
			tellParent("no slow disk");
			return;
		}
		std::string told;
		for(const std::string& name : names)
			PlayerFileWrites::replaceLater(folder + name, "new " + name, [&told, name](FileWrite result) {
				told += name + (result == FileWrite::WRITTEN ? " written, " : " not written, ");
			});
		PlayerFileWrites::finish(c.m_longestWrite, c.m_longestEnd);
		if(c.m_held == Held::LANDS)
		{
			// The write the disk held goes on, let go by the end, and lands before the process goes.
			slow.reset();
			const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
			while(readWholeFile(folder + names[0]) != "new " + names[0] && std::chrono::steady_clock::now() < until)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		// What globals save as they go is not written on a disk given up.
		PlayerFileWrites::replaceLater(folder + "later.map", "later", [](FileWrite) {});
		tellParent(told);
		// As the program ends: the disk stays as it is until the process is gone, or answers while
		// the process goes.
		std::exit(0);
	}
	for(std::size_t index = 0; index < std::size(cases); ++index)
	{
		const auto& c = cases[index];
		SCOPED_TRACE(c.m_what);
		TempFolder folder;
		for(const std::string& name : names)
			writeWholeFile(folder.file(name), "old " + name);
		const TestAnewEnd end = runTestAnew(std::to_string(index) + folder.path());
		if(end.m_told == "no slow disk")
			GTEST_SKIP() << "the system cannot slow the file calls";
		EXPECT_EQ(end.m_status, 0) << end.m_printed;
		// The writes given up are the last ones, the one under way first: the writes before it are
		// whole on the disk.
		const bool givenUp = c.m_givenUp[0] != '\0';
		std::size_t written = 0;
		if(!givenUp)
			written = names.size();
		else
			while(written < names.size() && end.m_told.find(names[written] + " written, ") != std::string::npos)
				++written;
		std::string told;
		std::string named;
		for(std::size_t write = 0; write < names.size(); ++write)
		{
			const std::string& name = names[write];
			told += name + (write < written ? " written, " : " not written, ");
			if(write >= written)
				named += (named.empty() ? "" : ", ") + folder.file(name);
			const std::string now = readWholeFile(folder.file(name));
			if(write == written && c.m_held == Held::MAY_LAND)
				EXPECT_TRUE(now == "old " + name || now == "new " + name) << now;
			else
				EXPECT_EQ(now, (write < written || (write == written && c.m_held == Held::LANDS) ? "new " : "old ") + name);
		}
		EXPECT_EQ(end.m_told, told) << end.m_printed;
		if(givenUp)
		{
			EXPECT_LT(written, names.size());
			const std::string line = std::string("[PlayerFileWrites] ") + c.m_givenUp +
				"; the program ends without writing " + named + "\n";
			EXPECT_NE(end.m_printed.find(line), std::string::npos) << end.m_printed;
		}
		else
		{
			EXPECT_EQ(end.m_printed.find("[PlayerFileWrites]"), std::string::npos) << end.m_printed;
			EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}),
				std::ptrdiff_t(names.size()) + 1) << "something else was left in the folder";
		}
		EXPECT_EQ(std::filesystem::exists(folder.file("later.map")), !givenUp);
	}
}

namespace
{
// A global of the program's kind, made before main: it goes after the program's end has begun to go,
// and saves what it holds as it goes.
struct SavedAsItGoes
{
	std::string m_folder;
	~SavedAsItGoes()
	{
		if(!m_folder.empty())
			PlayerFileWrites::replaceLater(m_folder + "00000007.map", "area",
				[folder = m_folder](FileWrite) { writeWholeFile(folder + "told", "told"); });
	}
} g_savedAsItGoes;
}

// Once the program's globals go, nothing more is told: whom it would tell may be gone. A write still
// waiting for the writing thread as they go is written, and one that a global hands over as it goes
// after the end, written at once, too; neither is told.
TEST(PlayerFileWrites, NothingIsToldOnceTheGlobalsGo)
{
	if(isTestAnew())
	{
		const std::string given = givenByParent();
		const std::string folder = given.substr(1);
		if(given[0] == 'w')
		{
			// The explored map, a global, writes everything handed over as it goes.
			PlayerFileWrites::replaceLater(folder + "00000007.map", "area",
				[folder](FileWrite) { writeWholeFile(folder + "told", "told"); });
			std::exit(0);
		}
		PlayerFileWrites::finish(std::chrono::milliseconds(PATIENCE_MS), std::chrono::milliseconds(PATIENCE_MS));
		g_savedAsItGoes.m_folder = folder;
		return;
	}
	const struct
	{
		const char* m_what;
		const char* m_given;
	} cases[] = {{"waiting for the writing thread", "w"}, {"handed over after the end", "a"}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		TempFolder folder;
		const TestAnewEnd end = runTestAnew(c.m_given + folder.path());
		EXPECT_EQ(end.m_status, 0) << end.m_printed;
		EXPECT_EQ(readWholeFile(folder.file("00000007.map")), "area");
		EXPECT_FALSE(std::filesystem::exists(folder.file("told")));
	}
}
