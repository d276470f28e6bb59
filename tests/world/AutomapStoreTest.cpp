#include "AutomapFixture.h"
#include "support/BusyDisk.h"
#include "support/CallListener.h"
#include "support/FileCallStops.h"
#include "support/FileSizeLimit.h"
#include "support/FolderLacks.h"
#include "support/GoneProcess.h"
#include "support/Patience.h"
#include "support/Sandbox.h"
#include "support/OtherUser.h"
#include "support/SlowFileCalls.h"
#include "support/TempFolder.h"
#include "support/TestAnew.h"

#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/PlayerFileWrites.h"
#include "world/Automap.h"
#include "world/AutomapAreaFile.h"
#include "world/AutomapFiles.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const std::size_t ARRAYS = 2 * 65536;
// A few bytes of text in a file that reports a whole page.
const char* const KERNEL_FILE = "/sys/devices/system/cpu/online";

std::string unexploredFile()
{
	return std::string(65536, '\0') + std::string(65536, char(250));
}

std::string u32(std::uint32_t value)
{
	return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// An area's marks in their order, by place.
std::vector<MapMark> marksOf(const AutomapArea& area)
{
	return std::vector<MapMark>(area.getMarks().begin(), area.getMarks().end());
}

std::string markRecord(std::uint32_t x, std::uint32_t y, std::uint32_t type, const std::string& text)
{
	return u32(x) + u32(y) + u32(type) + std::string{char(text.size()), char(text.size() >> 8)} + text;
}

// The name of the area file of floor 7 at the area column and row.
std::string areaName(std::size_t column, std::size_t row)
{
	char name[16];
	std::snprintf(name, sizeof(name), "%03zu%03zu07.map", column, row);
	return name;
}

std::vector<std::string> namesIn(const std::string& folder);

// A full folder of earlier runs: as many area files as the folder keeps, of floor 7 numbered column
// by column (the 256th column stands for the areas explored in a test), written a minute apart, the
// first `withMarks` of them with marks. Sparse files: the size tells whether a file holds marks. Only
// what differs from that is written, and any other name goes: a test that changes a few files of the
// folder on each turn has it back at the cost of those files.
void fillWithEarlierFiles(const std::string& folder, std::size_t withMarks)
{
	namespace fs = std::filesystem;
	// The same times on every call.
	static const fs::file_time_type start = fs::file_time_type::clock::now() - std::chrono::hours(1000);
	std::vector<std::string> names;
	for(std::size_t n = 0; n < AutomapFiles::MAX_AREA_FILES; ++n)
	{
		names.push_back(areaName(n % 256, n / 256));
		const std::string path = folder + names.back();
		const std::uintmax_t size = n < withMarks ? ARRAYS + 40 : ARRAYS + 4;
		const fs::file_time_type written = start + std::chrono::minutes(n);
		std::error_code error;
		if(fs::is_regular_file(fs::symlink_status(path, error)) && fs::file_size(path, error) == size &&
			fs::last_write_time(path, error) == written)
			continue;
		fs::remove(path, error);
		writeWholeFile(path, "");
		fs::resize_file(path, size);
		fs::last_write_time(path, written);
	}
	std::sort(names.begin(), names.end());
	for(const std::string& name : namesIn(folder))
		if(!std::binary_search(names.begin(), names.end(), name))
			fs::remove(folder + name);
}

std::vector<std::string> namesIn(const std::string& folder)
{
	std::vector<std::string> names;
	for(const auto& entry : std::filesystem::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	return names;
}

void emptyFolder(const std::string& folder)
{
	for(const std::string& name : namesIn(folder))
		std::filesystem::remove(folder + name);
}

// Whether a file call names the file at the path, or a name made from it (the file taken aside).
bool namesFile(const std::string& call, const std::string& path)
{
	for(std::size_t start = call.find(' '); start != std::string::npos; start = call.find(' ', start + 1))
		if(call.compare(start + 1, path.size(), path) == 0)
			return true;
	return false;
}

bool endsWith(const std::string& text, const std::string& end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// More calls on the oldest file than making way for a new area makes, with room to spare: a test that
// stops the calls one by one fails past it instead of going on for ever.
const std::size_t MOST_CALLS_ON_THE_FILE = 50;

// A client that has read a folder full of files without marks saves a new area, so that the oldest
// file makes way, in a folder that lacks what `lacks` holds (FolderLacks). `onTheOldest` sees each of
// the client's file calls on that file with its number; those calls are the ones returned.
FileCalls makeWayForANewArea(const std::string& folder, unsigned lacks,
	const std::function<void(const std::string& call, std::size_t number)>& onTheOldest)
{
	fillWithEarlierFiles(folder, 0);
	const std::string oldest = folder + areaName(0, 0);
	std::size_t seen = 0;
	FileCalls calls = stopAtFileCalls(
		[&](const std::string& call) {
			if(namesFile(call, oldest))
				onTheOldest(call, seen++);
			return failWhatFolderLacks(lacks, call);
		},
		[] {
			Automap mine;
			mine.setTile(0, 200 * 256, 7, 5, 100);
			return std::string();
		});
	calls.m_calls.erase(std::remove_if(calls.m_calls.begin(), calls.m_calls.end(),
							[&oldest](const std::string& call) { return !namesFile(call, oldest); }),
		calls.m_calls.end());
	return calls;
}

// The marks of the area file of floor 7 at the square, as a client reads them.
std::vector<std::string> markTexts(std::uint16_t x, std::uint16_t y)
{
	const AutomapArea area(x, y, 7, 0);
	std::vector<std::string> texts;
	for(const MapMark& mark : area.getMarks())
		texts.push_back(mark.description);
	return texts;
}

bool isAreaName(const std::string& name)
{
	return name.size() == 12 && name.compare(8, 4, ".map") == 0;
}

// The log lines with their kinds, while it lives.
std::vector<std::pair<std::int32_t, std::string>> g_lines;

class KindLog
{
public:
	KindLog()
	{
		g_lines.clear();
		m_previous = DebugLog::setSink([](std::int32_t kind, const std::string& text) { g_lines.emplace_back(kind, text); });
	}
	~KindLog() { DebugLog::setSink(m_previous); }

	std::size_t failedSaves() const
	{
		std::size_t count = 0;
		for(const auto& line : g_lines)
			count += line.first == DEBUG_LOG_WARNING && line.second.find("Could not save") != std::string::npos;
		return count;
	}
	const std::vector<std::pair<std::int32_t, std::string>>& lines() const { return g_lines; }

private:
	DebugLogSink m_previous;
};
}

TEST_F(AutomapTest, SquaresOfOneAreaShareItsFile)
{
	AutomapArea* first = g_automap.getArea(255, 0, 7);
	AutomapArea* second = g_automap.getArea(256, 0, 7);
	EXPECT_NE(first, second);
	EXPECT_EQ(g_automap.getArea(511, 255, 7), second);
	EXPECT_EQ(first->getPath(), m_folder.file("00000007.map"));
	EXPECT_EQ(second->getPath(), m_folder.file("00100007.map"));
	EXPECT_EQ(g_automap.getArea(0x1234, 0xFEDC, 12)->getPath(), m_folder.file("01825412.map"));
	EXPECT_EQ(second->getBasePosition(), Position(256, 0, 7));
	EXPECT_NE(first->getSerial(), second->getSerial());
}

// An area the minimap only looked at gets no file; once a square is recorded, the whole area is
// written: both arrays and a mark count of 0.
TEST_F(AutomapTest, AnAreaWithoutFileIsUnexploredAndGetsOneOnceExplored)
{
	AutomapArea* area = g_automap.getArea(300, 300, 7);
	EXPECT_EQ(area->getColor(300, 300), 0);
	EXPECT_EQ(area->getSpeed(511, 511), 250);
	EXPECT_TRUE(area->getMarks().empty());
	EXPECT_FALSE(area->isDirty());
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));

	// Square (301, 302) is column 45, row 46 of area (1, 1).
	g_automap.setTile(301, 302, 7, 0, 0);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	std::string expected = unexploredFile() + u32(0);
	expected[65536 + 45 * 256 + 46] = '\0';
	EXPECT_EQ(readWholeFile(m_folder.file("00100107.map")), expected);
}

TEST_F(AutomapTest, SquaresAndMarksSurviveASave)
{
	KindLog log;
	g_automap.setTile(255, 0, 7, 17, 90);
	g_automap.setTile(256, 0, 7, 18, 110);
	g_automap.setTile(300, 7, 7, 19, 0);
	g_automap.setMark(300, 7, 7, 3, "Bank", false);
	g_automap.setMark(258, 1, 7, 20, "", false);
	g_automap.setMark(257, 2, 7, 0, std::string(300, 'x'), false);
	std::int32_t oldSerial = g_automap.getArea(256, 0, 7)->getSerial();
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(std::filesystem::file_size(m_folder.file("00000007.map")), ARRAYS + 4);

	EXPECT_EQ(g_automap.getSpeed(Position(255, 0, 7)), 90);
	EXPECT_EQ(g_automap.getColor(Position(255, 0, 7)), 17);
	AutomapArea* area = g_automap.getArea(256, 0, 7);
	EXPECT_GT(area->getSerial(), oldSerial);
	EXPECT_TRUE(area->isDirty());
	EXPECT_EQ(area->getColor(256, 0), 18);
	EXPECT_EQ(area->getSpeed(256, 0), 110);
	EXPECT_EQ(area->getColor(300, 7), 19);
	EXPECT_EQ(area->getSpeed(300, 7), 0);
	EXPECT_EQ(area->getSpeed(301, 7), 250);
	const std::vector<MapMark> marks = marksOf(*area);
	ASSERT_EQ(marks.size(), 3u);
	EXPECT_EQ(marks[0].description, "Bank");
	EXPECT_EQ(marks[0].x, 300);
	EXPECT_EQ(marks[0].y, 7);
	EXPECT_EQ(marks[0].type, 3);
	EXPECT_EQ(marks[1].type, 20);
	EXPECT_EQ(marks[1].description, "");
	// A description from outside is kept short.
	EXPECT_EQ(marks[2].description, std::string(Automap::MAX_MARK_DESCRIPTION, 'x'));
	EXPECT_EQ(log.failedSaves(), 0u);
}

TEST_F(AutomapTest, ExploredSquaresSurviveARestart)
{
	{
		Automap automap;
		automap.setTile(70, 80, 7, 33, 120);
		automap.setMark(71, 80, 7, 2, "Temple", false);
	}
	EXPECT_TRUE(std::filesystem::exists(m_folder.file("00000007.map")));
	Automap automap;
	EXPECT_EQ(automap.getColor(Position(70, 80, 7)), 33);
	EXPECT_EQ(automap.getSpeed(Position(70, 80, 7)), 120);
	ASSERT_EQ(automap.getArea(71, 80, 7)->getMarks().size(), 1u);
	EXPECT_EQ(marksOf(*automap.getArea(71, 80, 7))[0].description, "Temple");
}

TEST_F(AutomapTest, OnlyANewColourRedrawsTheImage)
{
	AutomapArea* area = g_automap.getArea(0, 0, 7);
	area->setTile(5, 5, 0, 120);
	EXPECT_FALSE(area->isDirty());
	EXPECT_EQ(area->getSpeed(5, 5), 120);
	area->setTile(5, 5, 44, 120);
	EXPECT_TRUE(area->isDirty());
}

TEST_F(AutomapTest, MarksAreChangedInPlaceAndRemovedBySquare)
{
	AutomapArea* area = g_automap.getArea(0, 0, 7);
	area->setMark(1, 1, 0, "a", false);
	area->setMark(2, 2, 1, "b", false);
	area->setMark(3, 3, 2, "c", false);
	area->setMark(2, 2, 9, "changed", false);
	area->setMark(4, 4, 0, "", true);
	ASSERT_EQ(area->getMarks().size(), 3u);
	EXPECT_EQ(marksOf(*area)[1].description, "changed");
	EXPECT_EQ(marksOf(*area)[1].type, 9);
	area->setMark(1, 1, 0, "", true);
	ASSERT_EQ(area->getMarks().size(), 2u);
	EXPECT_EQ(marksOf(*area)[0].description, "changed");
	EXPECT_EQ(marksOf(*area)[1].description, "c");
	// The marks behind a removed one are still found on their squares.
	area->setMark(3, 3, 4, "c again", false);
	area->setMark(5, 5, 0, "e", false);
	area->setMark(2, 2, 0, "", true);
	area->setMark(5, 5, 1, "e again", false);
	ASSERT_EQ(area->getMarks().size(), 2u);
	EXPECT_EQ(marksOf(*area)[0].description, "c again");
	EXPECT_EQ(marksOf(*area)[1].description, "e again");

	// A file may hold two marks on one square: the first is the one changed and removed.
	g_automap.clear();
	PlayerFileWrites::writeAll();
	writeWholeFile(m_folder.file("00000007.map"),
		unexploredFile() + u32(3) + markRecord(6, 6, 0, "first") + markRecord(7, 7, 0, "other") + markRecord(6, 6, 0, "second"));
	area = g_automap.getArea(0, 0, 7);
	area->setMark(6, 6, 2, "changed", false);
	area->setMark(6, 6, 0, "", true);
	ASSERT_EQ(area->getMarks().size(), 2u);
	EXPECT_EQ(marksOf(*area)[0].description, "other");
	EXPECT_EQ(marksOf(*area)[1].description, "second");
	EXPECT_EQ(marksOf(*area)[1].type, 0);
	// Then the second is the square's mark; once it is gone, a new one goes to the end.
	area->setMark(6, 6, 5, "second changed", false);
	EXPECT_EQ(marksOf(*area)[1].description, "second changed");
	area->setMark(6, 6, 0, "", true);
	area->setMark(6, 6, 1, "new", false);
	area->setMark(7, 7, 0, "", true);
	area->setMark(7, 7, 0, "", true);
	ASSERT_EQ(area->getMarks().size(), 1u);
	EXPECT_EQ(marksOf(*area)[0].description, "new");
}

// A server that marks square after square of an area: past the marks an area holds, the oldest it
// put there in this run make way; the marks read from the file and those the player made never do,
// and with none of the server's left its new mark is kept out. The file holds what the area kept.
// The first time, one line tells it.
TEST_F(AutomapTest, AnAreaHoldsAtMostItsMarksAndNeverLosesTheFilesOrThePlayersForThem)
{
	KindLog log;
	g_automap.setMark(1, 1, 7, 1, "from an earlier run", false);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automap.setMark(2, 2, 7, 1, "mine", false, MarkAuthor::PLAYER);
	const std::size_t most = AutomapArea::MAX_MARKS;
	auto square = [](std::size_t n) { return std::pair<std::uint16_t, std::uint16_t>(10 + n % 200, 10 + n / 200); };
	auto serverMark = [&square](std::size_t n) {
		g_automap.setMark(square(n).first, square(n).second, 7, 2, "server " + std::to_string(n), false);
	};
	for(std::size_t n = 0; n < most + 10; ++n)
		serverMark(n);
	std::vector<MapMark> marks = marksOf(*g_automap.getArea(0, 0, 7));
	ASSERT_EQ(marks.size(), most);
	EXPECT_EQ(marks[0].description, "from an earlier run");
	EXPECT_EQ(marks[1].description, "mine");
	EXPECT_EQ(marks[2].description, "server 12");
	EXPECT_EQ(marks.back().description, "server " + std::to_string(most + 9));

	// The player changes every mark of the server: none is the server's any more.
	for(std::size_t n = 12; n < most + 10; ++n)
		g_automap.setMark(square(n).first, square(n).second, 7, 3, "renamed", false, MarkAuthor::PLAYER);
	serverMark(1000);
	g_automap.setMark(3, 3, 7, 4, "mine too", false, MarkAuthor::PLAYER);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	marks = marksOf(*g_automap.getArea(0, 0, 7));
	ASSERT_EQ(marks.size(), most + 1);
	EXPECT_EQ(marks.back().description, "mine too");
	std::size_t told = 0;
	for(const auto& line : log.lines())
		told += line.second.find("marks") != std::string::npos;
	EXPECT_EQ(told, 1u);
}

// Moved through ever new areas, the client keeps no more area files than its most: a new file takes
// the place of the file written longest ago that holds no marks and whose area is not in use; with
// none left, a new area is written only when it holds marks the player made. Told once.
TEST_F(AutomapTest, TheFolderKeepsAtMostItsAreaFiles)
{
	namespace fs = std::filesystem;
	KindLog log;
	const std::size_t most = AutomapFiles::MAX_AREA_FILES;
	auto exists = [this](const std::string& file) { return fs::exists(m_folder.file(file)); };
	auto files = [this] { return namesIn(m_folder.path()).size(); };
	fillWithEarlierFiles(m_folder.path(), 1);
	// The area of the third file is in use while two new areas are saved: the second and the fourth
	// file make way.
	g_automap.getArea(2 * 256, 0, 7);
	g_automap.setTile(0, 200 * 256, 7, 5, 100);
	g_automap.setTile(256, 200 * 256, 7, 5, 100);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(exists(areaName(0, 0)));
	EXPECT_FALSE(exists(areaName(1, 0)));
	EXPECT_TRUE(exists(areaName(2, 0)));
	EXPECT_FALSE(exists(areaName(3, 0)));
	EXPECT_TRUE(exists(areaName(4, 0)));
	EXPECT_TRUE(exists(areaName(0, 200)));
	EXPECT_TRUE(exists(areaName(1, 200)));
	EXPECT_EQ(files(), most);

	// Every file with marks: a new area of the server's is not written, one the player marked is.
	for(const fs::directory_entry& file : fs::directory_iterator(m_folder.path()))
		fs::resize_file(file.path(), ARRAYS + 40);
	{
		Automap automap;
		automap.setTile(2 * 256, 200 * 256, 7, 5, 100);
		automap.setMark(3 * 256, 200 * 256, 7, 1, "mine", false, MarkAuthor::PLAYER);
	}
	EXPECT_FALSE(exists(areaName(2, 200)));
	EXPECT_TRUE(exists(areaName(3, 200)));
	EXPECT_EQ(files(), most + 1);
	std::size_t told = 0;
	for(const auto& line : log.lines())
		told += line.second.find("area files") != std::string::npos;
	// Once by each automap.
	EXPECT_EQ(told, 2u);
}

// A file that a gone client left aside at an area whose name holds a newer file shows in the folder
// as a second entry of that area, and goes. The area counts once: the folder keeps its most files as
// new areas are saved, the oldest without marks making way one by one.
TEST_F(AutomapTest, AnAreaThatAFileAsideNamesTooCountsOnce)
{
	std::vector<std::string> names;
	for(int take = 1;; ++take)
	{
		fillWithEarlierFiles(m_folder.path(), 0);
		const pid_t gone = goneProcessId();
		const std::string aside = m_folder.file(areaName(0, 0)) + ".removing-" + std::to_string(gone);
		writeWholeFile(aside, "");
		std::filesystem::resize_file(aside, ARRAYS + 40);
		{
			Automap automap;
			automap.setTile(0, 200 * 256, 7, 5, 100);
			automap.setTile(256, 200 * 256, 7, 5, 100);
		}
		names = namesIn(m_folder.path());
		emptyFolder(m_folder.path());
		if(noProcessHas(gone) || take == MOST_TAKES)
			break;
	}
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names.size(), AutomapFiles::MAX_AREA_FILES);
	EXPECT_TRUE(std::all_of(names.begin(), names.end(), isAreaName));
	for(const auto& [name, kept] : {std::pair{areaName(0, 0), false}, {areaName(1, 0), false},
			{areaName(2, 0), true}, {areaName(0, 200), true}, {areaName(1, 200), true}})
		EXPECT_EQ(std::binary_search(names.begin(), names.end(), name), kept) << name;
}

namespace
{
// The calls by which a thread looks at what a name holds.
const std::vector<long> LOOKS_AT_NAMES = {
#ifdef __NR_stat
	__NR_stat,
#endif
#ifdef __NR_lstat
	__NR_lstat,
#endif
	__NR_newfstatat, __NR_statx};

// The name a look at a name looks at; empty for a look at an open file.
std::string lookedAt(const seccomp_data& call)
{
#ifdef __NR_stat
	if(call.nr == __NR_stat || call.nr == __NR_lstat)
		return call.args[0] ? reinterpret_cast<const char*>(call.args[0]) : "";
#endif
	return call.args[1] ? reinterpret_cast<const char*>(call.args[1]) : "";
}
}

// Two clients of the player start at once after one was killed while the file of an area with marks
// was aside: the other puts it back just before any of this client's looks at it as this client reads
// the folder. The area counts once all the same, wherever the file lies: the folder keeps its most
// files as a new area is saved, the oldest without marks making way.
TEST_F(AutomapTest, AFileAsideCountsForItsAreaWhereverAnotherClientPutsItBackMeanwhile)
{
	// The writing thread is started here, where no look is held: one that a held thread started would
	// be held for good.
	PlayerFileWrites::handOver({std::string(), [] { return PlayerFileWrites::Tell(); }});
	PlayerFileWrites::writeAll();
	const std::string path = m_folder.file(areaName(0, 0));
	for(std::size_t look = 0;; ++look)
	{
		SCOPED_TRACE("put back before look " + std::to_string(look) + " at the file aside");
		std::size_t looks = 0;
		std::vector<std::string> names;
		for(int take = 1;; ++take)
		{
			fillWithEarlierFiles(m_folder.path(), 0);
			const pid_t gone = goneProcessId();
			const std::string aside = path + ".removing-" + std::to_string(gone);
			std::filesystem::rename(path, aside);
			std::filesystem::resize_file(aside, ARRAYS + 40);
			std::atomic<int> listener{-2};
			std::thread client([&listener] {
				listener = listenToCalls(LOOKS_AT_NAMES);
				if(listener < 0)
					return;
				Automap mine;
				mine.setTile(0, 200 * 256, 7, 5, 100);
			});
			while(listener == -2)
				std::this_thread::yield();
			if(listener < 0)
			{
				client.join();
				GTEST_SKIP() << "the system cannot hold the file calls";
			}
			looks = 0;
			answerCalls(listener, [&](const seccomp_data& call) {
				if(lookedAt(call) == aside && looks++ == look)
				{
					EXPECT_EQ(link(aside.c_str(), path.c_str()), 0);
					EXPECT_EQ(unlink(aside.c_str()), 0);
				}
				return 0;
			});
			close(listener);
			client.join();
			names = namesIn(m_folder.path());
			if(noProcessHas(gone) || take == MOST_TAKES)
				break;
		}
		if(looks <= look)
			break;
		std::sort(names.begin(), names.end());
		EXPECT_EQ(names.size(), AutomapFiles::MAX_AREA_FILES);
		EXPECT_TRUE(std::all_of(names.begin(), names.end(), isAreaName));
		std::error_code missing;
		EXPECT_EQ(std::filesystem::file_size(path, missing), ARRAYS + 40) << "the marks are lost";
		EXPECT_FALSE(std::binary_search(names.begin(), names.end(), areaName(1, 0)));
		EXPECT_TRUE(std::binary_search(names.begin(), names.end(), areaName(0, 200)));
	}
}

// Every client of the player saves into the one automap folder. A client that has read a full
// folder makes room for a new area; the file it took for the oldest without marks is the one
// another client then saves the player's marks into, just before one of the calls by which the
// first looks at the file, takes it away or puts it back; and maybe again, newer marks, before each
// later call. The newest marks stay, wherever the saves land, in a folder without hard links (as on
// FAT) or without locks too. Where there is not even a rename that replaces nothing, a newer save
// landing just before the file goes back is lost to it (a window of one call): one save is had there.
TEST_F(AutomapTest, AFileAnotherClientSavedMarksIntoSinceTheFolderWasReadStays)
{
	const struct
	{
		const char* m_what;
		bool m_newer;
		unsigned m_lacks;
	} cases[] = {
		{"one save", false, LACKS_NOTHING},
		{"newer saves before each later call", true, LACKS_NOTHING},
		{"newer saves before each later call, without hard links", true, LACKS_HARD_LINKS},
		{"newer saves before each later call, without locks", true, LACKS_LOCKS},
		{"one save, without hard links or a rename that replaces nothing", false,
			LACKS_HARD_LINKS | LACKS_RENAME_NOREPLACE},
	};
	for(const auto& c : cases)
	{
		std::size_t stop = 0;
		for(; stop < MOST_CALLS_ON_THE_FILE; ++stop)
		{
			SCOPED_TRACE(std::string(c.m_what) + ", the other client saves before call " + std::to_string(stop) +
				" on the file");
			const FileCalls calls =
				makeWayForANewArea(m_folder.path(), c.m_lacks, [&](const std::string&, std::size_t number) {
					if(number == stop || (c.m_newer && number > stop))
						saveMarkInAnotherClient(10, 10, "theirs " + std::to_string(number));
				});
			if(!calls.m_unavailable.empty())
				GTEST_SKIP() << calls.m_unavailable;
			ASSERT_TRUE(calls.m_ended);
			const std::vector<std::string>& onTheFile = calls.m_calls;
			ASSERT_FALSE(onTheFile.empty()) << "the file without marks made way without a look";
			if(onTheFile.size() <= stop)
				break;
			const std::size_t newest = c.m_newer ? onTheFile.size() - 1 : stop;
			EXPECT_EQ(markTexts(10, 10), std::vector<std::string>{"theirs " + std::to_string(newest)});
			// The file stays, or a save that came once it was taken aside without marks lands beside
			// the new area, as any file with the player's marks is written: either way one file more,
			// for which the next new area makes room too.
			std::vector<std::string> names = namesIn(m_folder.path());
			EXPECT_EQ(names.size(), AutomapFiles::MAX_AREA_FILES + 1);
			EXPECT_TRUE(std::all_of(names.begin(), names.end(), isAreaName));
			EXPECT_TRUE(std::filesystem::exists(m_folder.file(areaName(0, 200))));
		}
		if(stop == MOST_CALLS_ON_THE_FILE)
			ADD_FAILURE() << c.m_what << ": making way never ran to its end";
	}
}

// Where the file system has no rename that replaces nothing (some FUSE file systems, a virtual
// machine's shared folders), a file taken aside that marks were saved into goes back by a hard link,
// only where no file is: newer marks that another client saves at the name just before the file
// would go back stay, and the file aside goes.
TEST_F(AutomapTest, AFileAsideGoesBackOnlyWhereNoFileIsWithoutARenameThatReplacesNothing)
{
	const std::string oldest = m_folder.file(areaName(0, 0));
	const std::string takeAside = "rename " + oldest + " ";
	const std::string aside = oldest + ".removing-";
	bool newerSaved = false;
	const FileCalls calls = makeWayForANewArea(m_folder.path(), LACKS_RENAME_NOREPLACE, [&](const std::string& call, std::size_t) {
		if(call.rfind(takeAside, 0) == 0)
			saveMarkInAnotherClient(10, 10, "theirs");
		// A link or a plain rename: the rename that replaces nothing ends otherwise, and is refused here.
		const bool puttingBack =
			(call.rfind("link " + aside, 0) == 0 || call.rfind("rename " + aside, 0) == 0) && endsWith(call, " " + oldest);
		if(puttingBack && !newerSaved)
		{
			saveMarkInAnotherClient(10, 10, "newer");
			newerSaved = true;
		}
	});
	if(!calls.m_unavailable.empty())
		GTEST_SKIP() << calls.m_unavailable;
	ASSERT_TRUE(calls.m_ended);
	EXPECT_EQ(markTexts(10, 10), std::vector<std::string>{"newer"});
	const std::vector<std::string> names = namesIn(m_folder.path());
	EXPECT_TRUE(std::all_of(names.begin(), names.end(), isAreaName));
}

// A client killed while a file makes way, at any of its calls on the file, left it aside: when the
// next client reads the folder, the file goes back where marks were saved into it just before it
// was taken aside, and is removed where it holds none. The folder then holds its most area files
// and nothing else.
TEST_F(AutomapTest, AFileAClientKilledWhileItMadeWayLeftAsideIsPutBackOrRemoved)
{
	const std::string takeAside = "rename " + m_folder.file(areaName(0, 0)) + " ";
	for(bool marks : {false, true})
	{
		std::size_t stop = 0;
		for(; stop < MOST_CALLS_ON_THE_FILE; ++stop)
		{
			SCOPED_TRACE(std::string(marks ? "marks saved into the file" : "no marks") + ", killed before call " +
				std::to_string(stop) + " on the file");
			const FileCalls calls =
				makeWayForANewArea(m_folder.path(), LACKS_NOTHING, [&](const std::string& call, std::size_t number) {
					if(marks && call.rfind(takeAside, 0) == 0)
						saveMarkInAnotherClient(10, 10, "theirs");
					if(number == stop)
						::kill(getpid(), SIGKILL);
				});
			if(!calls.m_unavailable.empty())
				GTEST_SKIP() << calls.m_unavailable;
			if(calls.m_ended)
				break;
			{
				Automap next;
				next.setTile(256, 200 * 256, 7, 5, 100);
			}
			const bool saved = marks && std::any_of(calls.m_calls.begin(), calls.m_calls.end(),
				[&takeAside](const std::string& call) { return call.rfind(takeAside, 0) == 0; });
			if(saved)
				EXPECT_EQ(markTexts(10, 10), std::vector<std::string>{"theirs"});
			std::vector<std::string> names = namesIn(m_folder.path());
			EXPECT_EQ(names.size(), AutomapFiles::MAX_AREA_FILES);
			EXPECT_TRUE(std::all_of(names.begin(), names.end(), isAreaName));
		}
		if(stop == MOST_CALLS_ON_THE_FILE)
			ADD_FAILURE() << (marks ? "marks saved into the file" : "no marks") << ": making way never ran to its end";
	}
}

// What a client left aside is touched only once its process is gone: a file named with a live
// process's id stays, and so does one that a live client holds locked, whatever its name says (a
// process id is used again: a new client may have taken a file aside under the id of a gone one),
// and anything else with such a name. A file named with this process's own id was left by an earlier
// process.
TEST_F(AutomapTest, OnlyWhatAGoneClientLeftAsideIsTouched)
{
	enum Owner
	{
		GONE,
		OWN,
		LIVE,
	};
	const std::uintmax_t NOTHING = 0;
	const std::uintmax_t WITHOUT_MARKS = ARRAYS + 4;
	const std::uintmax_t WITH_MARKS = ARRAYS + 40;
	const std::uintmax_t NEWER = ARRAYS + 400;
	const struct
	{
		const char* m_what;
		// The name, with "%" for the process id.
		const char* m_name;
		Owner m_owner;
		std::uintmax_t m_aside;
		bool m_newerAtTheName;
		bool m_lockedByALiveClient;
		// The size of the area's file afterwards, and whether the file aside stays.
		std::uintmax_t m_atTheName;
		bool m_stays;
	} cases[] = {
		{"a gone client's file without marks", "00000007.map.removing-%", GONE, WITHOUT_MARKS, false, false, NOTHING, false},
		{"a gone client's file with marks", "00000007.map.removing-%", GONE, WITH_MARKS, false, false, WITH_MARKS, false},
		{"a gone client's file with marks, a newer file at the name", "00000007.map.removing-%", GONE, WITH_MARKS, true,
			false, NEWER, false},
		{"a file named with this process's id", "00000007.map.removing-%", OWN, WITH_MARKS, false, false, WITH_MARKS,
			false},
		{"a live client's file", "00000007.map.removing-%", LIVE, WITHOUT_MARKS, false, false, NOTHING, true},
		{"a file a live client holds locked", "00000007.map.removing-%", GONE, WITHOUT_MARKS, false, true, NOTHING, true},
		{"not an area's file", "00000007.txt.removing-%", GONE, WITHOUT_MARKS, false, false, NOTHING, true},
		{"no process id", "00000007.map.removing-", GONE, WITHOUT_MARKS, false, false, NOTHING, true},
		{"a process id and more", "00000007.map.removing-%x", GONE, WITH_MARKS, false, false, NOTHING, true},
	};
	const std::string path = m_folder.file(areaName(0, 0));
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		std::uintmax_t atTheName = NOTHING;
		bool stays = false;
		for(int take = 1;; ++take)
		{
			const pid_t live = fork();
			if(live == 0)
			{
				pause();
				_exit(0);
			}
			const pid_t gone = goneProcessId();
			const pid_t owner = c.m_owner == GONE ? gone : c.m_owner == OWN ? getpid() : live;
			std::string name = c.m_name;
			if(name.find('%') != std::string::npos)
				name.replace(name.find('%'), 1, std::to_string(owner));
			const std::string aside = m_folder.file(name);
			writeWholeFile(aside, "");
			std::filesystem::resize_file(aside, c.m_aside);
			if(c.m_newerAtTheName)
			{
				writeWholeFile(path, "");
				std::filesystem::resize_file(path, NEWER);
			}
			const int holder = open(aside.c_str(), O_RDONLY | O_CLOEXEC);
			if(c.m_lockedByALiveClient)
				EXPECT_EQ(flock(holder, LOCK_EX), 0);
			AutomapFiles files;
			files.noteWritten(m_folder.file(areaName(9, 9)), false);
			PlayerFileWrites::writeAll();
			close(holder);
			kill(live, SIGKILL);
			waitpid(live, nullptr, 0);
			std::error_code missing;
			const std::uintmax_t size = std::filesystem::file_size(path, missing);
			atTheName = missing ? NOTHING : size;
			stays = std::filesystem::exists(aside);
			emptyFolder(m_folder.path());
			if(noProcessHas(gone) || take == MOST_TAKES)
				break;
		}
		EXPECT_EQ(atTheName, c.m_atTheName);
		EXPECT_EQ(stays, c.m_stays);
	}
}

// A client in a sandbox of process ids of its own (a packaged client beside one that is not) sees no
// other client's process: a file another client has aside this moment stays for it all the same.
TEST_F(AutomapTest, AFileAClientHasAsideStaysForAClientThatCannotSeeItsProcess)
{
	fillWithEarlierFiles(m_folder.path(), 0);
	const std::string unlinkAside = "unlink " + m_folder.file(areaName(0, 0)) + ".removing-";
	// Told by the first client once it has gone on: what the other client left of its file aside.
	std::string outcome;
	const FileCalls calls = stopAtFileCalls(
		[&](const std::string& call) {
			if(call.rfind(unlinkAside, 0) != 0)
				return 0;
			const std::string aside = call.substr(7);
			const pid_t mine = getpid();
			std::string unavailable;
			const std::string seen = runInSandbox(Sandbox::OWN_PROCESS_IDS,
				[this, mine] {
					if(kill(mine, 0) == 0 || errno != ESRCH)
						return std::string("the first client's process shows");
					AutomapFiles files;
					files.noteWritten(m_folder.file(areaName(9, 9)), false);
					PlayerFileWrites::writeAll();
					return std::string();
				},
				unavailable);
			if(!unavailable.empty())
				outcome = "skipped: " + unavailable;
			else if(!seen.empty())
				outcome = seen;
			else
				outcome = std::filesystem::exists(aside) ? "stays" : "taken";
			return 0;
		},
		[&outcome] {
			{
				Automap mine;
				mine.setTile(0, 200 * 256, 7, 5, 100);
			}
			return outcome;
		});
	if(!calls.m_unavailable.empty())
		GTEST_SKIP() << calls.m_unavailable;
	ASSERT_TRUE(calls.m_ended);
	if(calls.m_result.rfind("skipped: ", 0) == 0)
		GTEST_SKIP() << calls.m_result.substr(9);
	EXPECT_EQ(calls.m_result, "stays");
	const std::vector<std::string> names = namesIn(m_folder.path());
	EXPECT_EQ(names.size(), AutomapFiles::MAX_AREA_FILES);
	EXPECT_TRUE(std::all_of(names.begin(), names.end(), isAreaName));
}

// Files that another client saved marks into since this client read the folder stay when their turn
// to make way comes, and still count: the next new area makes room for them too, and the folder
// holds its most files again.
TEST_F(AutomapTest, FilesThatGainedMarksSinceTheFolderWasReadStillCount)
{
	fillWithEarlierFiles(m_folder.path(), 0);
	Automap mine;
	mine.setTile(0, 200 * 256, 7, 5, 100);
	mine.clear();
	PlayerFileWrites::writeAll();
	for(std::uint16_t column = 1; column <= 5; ++column)
		saveMarkInAnotherClient(std::uint16_t(column * 256 + 10), 10, "theirs");
	for(std::uint16_t column = 1; column <= 10; ++column)
		mine.setTile(std::uint16_t(column * 256), 200 * 256, 7, 5, 100);
	mine.clear();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(namesIn(m_folder.path()).size(), AutomapFiles::MAX_AREA_FILES + 5);
	mine.setTile(11 * 256, 200 * 256, 7, 5, 100);
	mine.clear();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(namesIn(m_folder.path()).size(), AutomapFiles::MAX_AREA_FILES);
	for(std::uint16_t column = 1; column <= 5; ++column)
		EXPECT_EQ(markTexts(std::uint16_t(column * 256 + 10), 10), std::vector<std::string>{"theirs"}) << column;
	EXPECT_TRUE(std::filesystem::exists(m_folder.file(areaName(10, 200))));
	EXPECT_TRUE(std::filesystem::exists(m_folder.file(areaName(11, 200))));
}

// A file makes way for a new area off the frame, in order with the saves handed over before it: a
// frame that needs room waits for no disk and touches no file, and the file judged is the one its
// last save left. Here the only file without marks is one this run saves again just before the new
// area needs room.
TEST_F(AutomapTest, AFileMakesWayOffTheFrameAfterTheSavesOfItHandedOverBefore)
{
	fillWithEarlierFiles(m_folder.path(), AutomapFiles::MAX_AREA_FILES);
	const std::string oldest = m_folder.file(areaName(0, 0));
	std::filesystem::resize_file(oldest, ARRAYS + 4);
	const std::string before = lookAt(oldest);
	{
		BusyDisk disk;
		disk.freeAfter(std::chrono::milliseconds(PATIENCE_MS));
		g_automap.setTile(10, 10, 7, 5, 100);
		g_automap.clear();
		g_automap.setTile(0, 200 * 256, 7, 5, 100);
		g_automap.clear();
		EXPECT_FALSE(disk.isFree()) << "a frame waited for the disk";
		EXPECT_EQ(lookAt(oldest), before) << "written or removed in the frame";
	}
	EXPECT_FALSE(std::filesystem::exists(oldest));
	EXPECT_TRUE(std::filesystem::exists(m_folder.file(areaName(0, 200))));
	EXPECT_EQ(namesIn(m_folder.path()).size(), AutomapFiles::MAX_AREA_FILES);
}

// Without a preference folder the area files go to the working folder, which may hold anything of
// the player's: the ceiling neither reads it nor removes anything there. It counts the files of
// this run, past which a new area is written only with the player's marks.
TEST_F(AutomapTest, InTheWorkingFolderTheCeilingRemovesNothing)
{
	namespace fs = std::filesystem;
	const std::size_t most = AutomapFiles::MAX_AREA_FILES;
	fillWithEarlierFiles(m_folder.path(), 0);
	const fs::path workingFolder = fs::current_path();
	fs::current_path(m_folder.path());
	g_automapFolder.clear();
	{
		Automap automap;
		automap.setTile(0, 200 * 256, 7, 5, 100);
	}
	EXPECT_EQ(namesIn(m_folder.path()).size(), most + 1);
	EXPECT_TRUE(fs::exists(m_folder.file(areaName(0, 0))));
	EXPECT_TRUE(fs::exists(m_folder.file(areaName(0, 200))));

	// Had this run written every one of those files, they would stay all the same.
	AutomapFiles files;
	for(std::size_t n = 0; n < most; ++n)
		files.noteWritten(areaName(n % 256, n / 256), false);
	const auto noneInUse = [](std::uint32_t) { return false; };
	EXPECT_FALSE(files.mayWrite(areaName(1, 200), false, noneInUse));
	EXPECT_TRUE(files.mayWrite(areaName(2, 200), true, noneInUse));
	EXPECT_EQ(namesIn(m_folder.path()).size(), most + 1);
	fs::current_path(workingFolder);
	g_automapFolder = m_folder.path();
}

TEST_F(AutomapTest, ShortFilesAreReadAsFarAsTheyGo)
{
	const std::string arrays = std::string(65536, char(7)) + std::string(65536, char(100));
	const struct
	{
		const char* what;
		std::string bytes;
		std::uint8_t lastColor, firstSpeed, lastSpeed;
		std::vector<std::string> marks;
	} cases[] = {
		{"empty", "", 0, 250, 250, {}},
		{"half the colours", arrays.substr(0, 32768), 0, 250, 250, {}},
		{"colours and a few speeds", arrays.substr(0, 65536 + 3), 7, 100, 250, {}},
		{"both arrays, no count", arrays, 7, 100, 100, {}},
		{"no marks", arrays + u32(0), 7, 100, 100, {}},
		{"bytes after the counted marks", arrays + u32(1) + markRecord(1, 2, 3, "kept") + "xyz", 7, 100, 100, {"kept"}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		g_automap.clear();
		PlayerFileWrites::writeAll();
		writeWholeFile(m_folder.file("00000007.map"), c.bytes);
		AutomapArea* area = g_automap.getArea(0, 0, 7);
		EXPECT_EQ(area->getColor(0, 0), c.bytes.empty() ? 0 : 7);
		EXPECT_EQ(area->getColor(255, 255), c.lastColor);
		EXPECT_EQ(area->getSpeed(0, 0), c.firstSpeed);
		EXPECT_EQ(area->getSpeed(255, 255), c.lastSpeed);
		std::vector<std::string> marks;
		for(const MapMark& mark : area->getMarks())
			marks.push_back(mark.description);
		EXPECT_EQ(marks, c.marks);
	}
}

TEST_F(AutomapTest, MarkFieldsKeepTheirLowBits)
{
	writeWholeFile(m_folder.file("00000007.map"), unexploredFile() + u32(1) + markRecord(0x12345, 0xABCDE, 0x1FF, "x"));
	const MapMark& mark = g_automap.getArea(0, 0, 7)->getMarks().front();
	EXPECT_EQ(mark.x, 0x2345);
	EXPECT_EQ(mark.y, 0xBCDE);
	EXPECT_EQ(mark.type, 0xFF);
}

// A file that is there but cannot be read whole holds explored squares and marks this run does
// not know: it is left as it is, whatever changes, and the log says so once. A file read to its
// end, however short, is written over by a change.
TEST_F(AutomapTest, AFileThatCannotBeReadIsLeftAsItIs)
{
	const std::string path = m_folder.file("00000007.map");
	const std::string kept = unexploredFile() + u32(1) + markRecord(1, 1, 3, "Depot");
	// Open to everyone, so that the user a file is refused to could write over the file there.
	std::filesystem::permissions(m_folder.path(), std::filesystem::perms::all);
	const struct
	{
		const char* m_what;
		void (*m_make)(const std::string& path, const std::string& bytes);
		bool m_boundByPermissions;
		const char* m_needs; // a file the case needs, or null
	} cases[] = {
		{"a folder in its place",
			[](const std::string& at, const std::string&) { std::filesystem::create_directory(at); }, false, nullptr},
		{"a link to itself, which will not open",
			[](const std::string& at, const std::string&) { std::filesystem::create_symlink(at, at); }, false, nullptr},
		{"a file the user may not read",
			[](const std::string& at, const std::string& bytes) {
				writeWholeFile(at, bytes);
				std::filesystem::permissions(at, std::filesystem::perms::none);
			},
			true, nullptr},
		// The kernel's files report a size their reading never reaches: the read fails part-way.
		{"a file whose reading fails part-way",
			[](const std::string& at, const std::string&) { std::filesystem::create_symlink(KERNEL_FILE, at); }, false,
			KERNEL_FILE},
		// A file that ends inside its marks lost the marks past its end: a save would drop them for good.
		{"a file cut inside its mark count",
			[](const std::string& at, const std::string& bytes) { writeWholeFile(at, bytes.substr(0, ARRAYS + 3)); },
			false, nullptr},
		{"a file cut inside a mark's header",
			[](const std::string& at, const std::string& bytes) { writeWholeFile(at, bytes.substr(0, ARRAYS + 4 + 9)); },
			false, nullptr},
		{"a file cut inside a mark's text",
			[](const std::string& at, const std::string& bytes) { writeWholeFile(at, bytes.substr(0, bytes.size() - 2)); },
			false, nullptr},
		{"a count larger than the marks",
			[](const std::string& at, const std::string& bytes) {
				writeWholeFile(at, bytes.substr(0, ARRAYS) + u32(1000) + bytes.substr(ARRAYS + 4));
			},
			false, nullptr},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		if(c.m_needs && !std::filesystem::exists(c.m_needs))
			continue;
		c.m_make(path, kept);
		const std::string before = lookAtFolder(m_folder.path());
		const auto explore = [this, &path] {
			// Else the save would fail for want of the folder, not thanks to the client.
			if(access(m_folder.path().c_str(), W_OK | X_OK) != 0)
				return std::string("the folder cannot be written");
			KindLog log;
			g_automap.setTile(1, 1, 7, 5, 100);
			g_automap.setMark(2, 2, 7, 1, "New", false);
			g_automap.clear();
			PlayerFileWrites::writeAll();
			std::string seen = std::to_string(log.failedSaves()) + " failed saves";
			for(const auto& line : log.lines())
				seen += std::string(line.first == DEBUG_LOG_WARNING ? ", a warning" : ", a line") +
					(line.second.find(path) != std::string::npos ? " naming the file" : "");
			return seen;
		};
		EXPECT_EQ(c.m_boundByPermissions ? runBoundByPermissions(explore) : explore(),
			"0 failed saves, a warning naming the file");
		EXPECT_EQ(lookAtFolder(m_folder.path()), before);
		std::filesystem::remove(path);
	}

	writeWholeFile(path, kept.substr(0, 1000));
	g_automap.setTile(1, 1, 7, 5, 100);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(std::filesystem::file_size(path), ARRAYS + 4);
}

TEST_F(AutomapTest, AFailedSaveKeepsTheOldFile)
{
	g_automap.setTile(1, 1, 7, 5, 100);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	const std::string saved = readWholeFile(m_folder.file("00000007.map"));
	ASSERT_EQ(saved.size(), ARRAYS + 4);

	// The disk fills up half-way through the new file.
	KindLog log;
	g_automap.setTile(2, 2, 7, 6, 100);
	testing::internal::CaptureStderr();
	{
		FileSizeLimit full(ARRAYS / 2);
		g_automap.clear();
		PlayerFileWrites::writeAll();
	}
	const std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(lookAtFolder(m_folder.path()), "00000007.map: " + lookAt(m_folder.file("00000007.map")) + "\n");
	EXPECT_EQ(readWholeFile(m_folder.file("00000007.map")), saved);
	ASSERT_EQ(log.failedSaves(), 1u);
	EXPECT_EQ(log.lines()[0].second, "[Automap] Could not save: " + m_folder.file("00000007.map") +
		" could not be written whole; the previous file is kept");
	// Also where it is seen without the console.
	EXPECT_EQ(errors, "Warning: " + log.lines()[0].second + "\n");
}

TEST_F(AutomapTest, MarksBeyondTheLastFloorAreDropped)
{
	KindLog log;
	g_automap.setMark(10, 10, 16, 1, "deep", false);
	g_automap.setMark(10, 10, 255, 1, "deep", false);
	ASSERT_EQ(log.lines().size(), 2u);
	EXPECT_EQ(log.lines()[0].first, DEBUG_LOG_ERROR);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));
	// The minimap may still look at such a floor; nothing is written for it.
	g_automap.setTile(10, 10, 16, 5, 100);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));
}

TEST_F(AutomapTest, ZoomStepsStayWithinTheirLimits)
{
	const struct
	{
		std::int32_t set;
		void (Automap::*step)();
		std::int32_t zoom;
	} cases[] = {
		{0, nullptr, 1},
		{-3, nullptr, 1},
		{9, nullptr, 8},
		{3, nullptr, 3},
		{8, &Automap::zoomIn, 8},
		{7, &Automap::zoomIn, 8},
		{5, &Automap::zoomIn, 8},
		{4, &Automap::zoomIn, 8},
		{3, &Automap::zoomIn, 6},
		{1, &Automap::zoomIn, 2},
		{1, &Automap::zoomOut, 1},
		{8, &Automap::zoomOut, 4},
		{3, &Automap::zoomOut, 1},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.set);
		g_automap.setZoom(c.set);
		if(c.step)
			(g_automap.*c.step)();
		EXPECT_EQ(g_automap.getZoom(), c.zoom);
	}
}

// A full cache lets go of every area with nothing to save at once, and saves only the oldest few of
// the explored ones, keeping the rest: it never writes a thousand files in one go.
TEST_F(AutomapTest, AFullCacheSavesOnlyItsOldestFewExploredAreas)
{
	const std::uint32_t explored = Automap::SAVES_WHEN_FULL + 8;
	auto origin = [](std::uint32_t i) { return Position(std::uint16_t((i % 256) << 8), std::uint16_t((i / 256) << 8), 7); };
	std::vector<std::string> paths;
	std::int32_t lastSerial = 0;
	for(std::uint32_t i = 0; i < Automap::MAX_AREAS; ++i)
	{
		const Position at = origin(i);
		AutomapArea* area = g_automap.getArea(at.x, at.y, at.z);
		paths.push_back(area->getPath());
		lastSerial = area->getSerial();
		if(i < explored)
			g_automap.setTile(at.x, at.y, at.z, 40, 100);
	}
	// The area looked up last leaves the cache like the others.
	const Position last = origin(Automap::MAX_AREAS - 1);
	g_automap.getArea(last.x, last.y, last.z);
	EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));

	EXPECT_EQ(g_automap.getArea(0, 0, 8)->getSerial(), lastSerial + 1);
	EXPECT_EQ(g_automap.getAreaCount(), explored - Automap::SAVES_WHEN_FULL + 1);
	EXPECT_EQ(g_automap.getArea(last.x, last.y, last.z)->getSerial(), lastSerial + 2);
	PlayerFileWrites::writeAll();
	std::size_t files = 0;
	for(const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
		files += entry.path().extension() == ".map";
	EXPECT_EQ(files, Automap::SAVES_WHEN_FULL);
	for(std::uint32_t i = 0; i <= explored; ++i)
	{
		SCOPED_TRACE(i);
		const bool saved = i < Automap::SAVES_WHEN_FULL;
		EXPECT_EQ(std::filesystem::exists(paths[i]), saved);
		// Areas that left the cache come back as new ones, the saved ones from their files.
		const Position at = origin(i);
		AutomapArea* again = g_automap.getArea(at.x, at.y, at.z);
		EXPECT_EQ(again->getSerial() > lastSerial + 1, saved || i == explored);
		EXPECT_EQ(again->getColor(at.x, at.y), i < explored ? 40 : 0);
	}
}

TEST_F(AutomapTest, APassKeepsItsAreasPastTheLimit)
{
	// Nothing is written: the saves of the full cache fail quickly.
	const std::string savedFolder = g_automapFolder;
	g_automapFolder = m_folder.file("missing/");
	KindLog log;
	auto fillCache = [] {
		g_automap.clear();
		PlayerFileWrites::writeAll();
		for(std::uint32_t i = 0; i + 1 < Automap::MAX_AREAS; ++i)
			g_automap.getArea(std::uint16_t((i % 256) << 8), std::uint16_t((i / 256) << 8), 6);
	};
	fillCache();
	// The four areas around the start are new; the search reads them to its end (ASan would see
	// one released under it).
	auto found = g_map.findPathKvt(Position(2000, 2000, 7), Position(2003, 2000, 7));
	EXPECT_EQ(found.second, Kvt::PATH_FOUND);
	EXPECT_EQ(found.first.size(), 3u);

	// A minimap over four new areas reads their marks after all of them were fetched.
	fillCache();
	g_automap.setCenterPosition(Position(5120, 5120, 7));
	g_automap.setZoom(1);
	m_surface->m_calls.clear();
	g_automap.draw(0, 0, 400, 400);
	EXPECT_EQ(m_surface->callsTo("drawAutomapArea").size(), 4u);
	fillCache();
	const MapMark* mark = nullptr;
	EXPECT_EQ(g_automap.getPositionAtPoint(280, 280, 400, 400, mark), Position(5200, 5200, 7));
	EXPECT_EQ(mark, nullptr);
	g_automap.clear();
	PlayerFileWrites::writeAll();
	g_automapFolder = savedFolder;
}

TEST_F(AutomapTest, TheMapRecordsSquaresOfItsCentreFloor)
{
	ThingType ground = makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 10);
	ground.m_groundSpeed = 300;
	ground.m_minimapColor = 129;
	registerType(0, 100, ground);
	g_map.shiftTiles(8);
	g_map.setCenterPosition(Position(100, 100, 7));
	Tile* tile = g_map.getOrCreateTile(Position(101, 100, 7));
	tile->addThing(createItem(tile->getPosition(), 100, 1, -1), false, false);
	Tile* upper = g_map.getOrCreateTile(Position(101, 100, 6));
	upper->addThing(createItem(upper->getPosition(), 100, 1, -1), false, false);
	g_automap.setTile(102, 100, 7, 50, 100);

	g_map.recordInAutomap(tile->getPosition(), tile);
	g_map.recordInAutomap(upper->getPosition(), upper);
	g_map.recordInAutomap(Position(102, 100, 7), nullptr);
	EXPECT_EQ(g_automap.getColor(Position(101, 100, 7)), 129);
	// Slower grounds than a byte holds stay the slowest cost, not a cheap or unwalkable one.
	EXPECT_EQ(g_automap.getSpeed(Position(101, 100, 7)), 255);
	EXPECT_EQ(g_automap.getSpeed(Position(101, 100, 6)), 250);
	EXPECT_EQ(g_automap.getColor(Position(102, 100, 7)), 0);
	EXPECT_EQ(g_automap.getSpeed(Position(102, 100, 7)), 0);
	g_map.shiftTiles(8);
	g_map.setCenterPosition(Position());
}

// Marks arrive once, at login, one message each: those a packet may not bring an area in for wait,
// and each frame brings in as many areas for them as a packet may, in the order the marks came.
TEST_F(AutomapTest, MarksBeyondAPacketsAreasWaitForLaterFramesInTheirOrder)
{
	auto origin = [](std::uint32_t i) { return std::uint16_t(i << 8); };
	const std::uint32_t limit = Automap::NEW_AREAS_PER_PACKET;
	const std::uint32_t areas = 2 * limit + 8;
	KindLog log;
	{
		AutomapPacketLimit packet(g_automap);
		for(std::uint32_t i = 0; i < areas; ++i)
			g_automap.setMark(origin(i), 5, 7, 1, "area " + std::to_string(i), false);
		// A later removal of a waiting mark, and a mark in a cached area, come after them.
		g_automap.setMark(origin(limit + 1), 5, 7, 0, "", true);
		g_automap.setMark(origin(0), 6, 7, 2, "second", false);
	}
	EXPECT_EQ(g_automap.getAreaCount(), limit);
	g_automap.applyHeldMarks();
	EXPECT_EQ(g_automap.getAreaCount(), 2 * limit);
	g_automap.applyHeldMarks();
	EXPECT_EQ(g_automap.getAreaCount(), areas);
	EXPECT_EQ(g_automap.getHeldMarkCount(), 0u);
	EXPECT_TRUE(log.lines().empty());
	for(std::uint32_t i = 0; i < areas; ++i)
	{
		SCOPED_TRACE(i);
		const std::vector<MapMark> marks = marksOf(*g_automap.getArea(origin(i), 5, 7));
		ASSERT_EQ(marks.size(), i == limit + 1 ? 0u : i == 0 ? 2u : 1u);
		if(!marks.empty())
			EXPECT_EQ(marks[0].description, "area " + std::to_string(i));
	}

	// Writing the explored map out writes the waiting marks too.
	{
		AutomapPacketLimit packet(g_automap);
		for(std::uint32_t i = 0; i <= limit; ++i)
			g_automap.setMark(origin(100 + i), 5, 7, 1, "late", false);
	}
	g_automap.clear();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(g_automap.getArea(origin(100 + limit), 5, 7)->getMarks().size(), 1u);
}

// A server flooding marks into ever new areas fills the waiting line only so far.
TEST_F(AutomapTest, AFloodOfWaitingMarksIsCutWithOneWarning)
{
	const std::size_t limit = Automap::NEW_AREAS_PER_PACKET;
	KindLog log;
	{
		AutomapPacketLimit packet(g_automap);
		for(std::size_t i = 0; i < limit; ++i)
			g_automap.setTile(std::uint16_t(i << 8), 0, 7, 1, 1);
		for(std::size_t i = 0; i < Automap::MAX_HELD_MARKS + 10; ++i)
			g_automap.setMark(std::uint16_t(0x8000 + i % 256), std::uint16_t(i / 256), 7, 1, "", false);
	}
	EXPECT_EQ(g_automap.getHeldMarkCount(), Automap::MAX_HELD_MARKS);
	ASSERT_EQ(log.lines().size(), 1u);
	EXPECT_EQ(log.lines()[0].first, DEBUG_LOG_WARNING);
	// The area then keeps as many of them as an area keeps of the server's marks.
	g_automap.applyHeldMarks();
	EXPECT_EQ(g_automap.getArea(0x8000, 0, 7)->getMarks().size(), AutomapArea::MAX_MARKS);
}

// While a server packet is handled it may bring only so many areas into the cache: squares of
// further areas are dropped with one warning and their marks wait, while areas already cached still
// take both.
TEST_F(AutomapTest, APacketBringsOnlySoManyAreasIn)
{
	auto origin = [](std::uint32_t i) { return Position(std::uint16_t(i << 8), 0, 7); };
	const std::uint32_t limit = Automap::NEW_AREAS_PER_PACKET;
	g_automap.getArea(origin(limit + 2).x, 0, 7);
	KindLog log;
	{
		AutomapPacketLimit packet(g_automap);
		for(std::uint32_t i = 0; i < limit + 2; ++i)
			g_automap.setTile(origin(i).x, 0, 7, 40, 100);
		g_automap.setMark(origin(limit + 1).x, 1, 7, 3, "waits", false);
		g_automap.setTile(origin(0).x, 1, 7, 41, 100);
		g_automap.setTile(origin(limit + 2).x, 0, 7, 42, 100);
	}
	ASSERT_EQ(log.lines().size(), 1u);
	EXPECT_EQ(log.lines()[0].first, DEBUG_LOG_WARNING);
	for(std::uint32_t i = 0; i < limit + 2; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(g_automap.getColor(origin(i)), i < limit ? 40 : 0);
		EXPECT_EQ(g_automap.getSpeed(origin(i)), i < limit ? 100 : 250);
	}
	EXPECT_TRUE(g_automap.getArea(origin(limit + 1).x, 0, 7)->getMarks().empty());
	EXPECT_EQ(g_automap.getColor(Position(origin(0).x, 1, 7)), 41);
	EXPECT_EQ(g_automap.getColor(origin(limit + 2)), 42);
	g_automap.applyHeldMarks();
	EXPECT_EQ(g_automap.getArea(origin(limit + 1).x, 0, 7)->getMarks().size(), 1u);

	// The next packet brings areas in again, and outside packets there is no limit.
	{
		AutomapPacketLimit packet(g_automap);
		g_automap.setTile(origin(limit + 3).x, 0, 7, 43, 100);
	}
	g_automap.setMark(origin(limit + 4).x, 0, 7, 3, "kept", false);
	EXPECT_EQ(g_automap.getColor(origin(limit + 3)), 43);
	EXPECT_EQ(g_automap.getArea(origin(limit + 4).x, 0, 7)->getMarks().size(), 1u);
}

// A client killed while the file of an area with marks was aside: the next client enters that very
// area before it writes any file (the player logs in where they were). The marks are back for it.
TEST_F(AutomapTest, MarksAsideAreBackForAClientThatEntersTheirAreaFirst)
{
	std::vector<std::string> marks;
	for(int take = 1;; ++take)
	{
		saveMarkInAnotherClient(10, 10, "theirs");
		ASSERT_EQ(markTexts(10, 10), std::vector<std::string>{"theirs"});
		const pid_t gone = goneProcessId();
		const std::string path = m_folder.file(areaName(0, 0));
		ASSERT_EQ(std::rename(path.c_str(), (path + ".removing-" + std::to_string(gone)).c_str()), 0);
		{
			Automap next;
			next.setTile(20, 20, 7, 5, 100);
		}
		marks = markTexts(10, 10);
		if(noProcessHas(gone) || take == MOST_TAKES)
			break;
		emptyFolder(m_folder.path());
	}
	EXPECT_EQ(marks, std::vector<std::string>{"theirs"});
}

// A client killed while the file of an area with marks was aside, and a disk that holds the call
// that puts it back for as long as the tests wait (a hung network folder, a dying disk): the next
// client enters that very area, and no frame waits for the disk. The area is read with its marks all
// the same; once the disk answers the file is back at its name, and the area saved over it keeps
// them. Nothing is left aside.
TEST_F(AutomapTest, AFileLeftAsideGoesBackOffTheFrameAndItsAreaIsReadWithItsMarksMeanwhile)
{
	// The slow disk serves the process that makes it for good: a process of its own, which names the
	// file aside with its own id, an earlier process's.
	if(isTestAnew())
	{
		const std::string path = givenByParent() + areaName(0, 0);
		g_automapFolder = givenByParent();
		ASSERT_EQ(std::rename(path.c_str(), (path + ".removing-" + std::to_string(getpid())).c_str()), 0);
		std::string told;
		{
			SlowFileCalls held{std::chrono::milliseconds(PATIENCE_MS)};
			if(!held.isReady())
			{
				tellParent("no slow disk");
				return;
			}
			// As on entering the game: the server describes squares of the area.
			g_automap.setTile(20, 20, 7, 5, 100);
			told = "read";
			for(const MapMark& mark : g_automap.getArea(10, 10, 7)->getMarks())
				told += " " + mark.description;
			if(!held.waitForCall())
				told += ", never put back";
			if(held.hasAnswered())
				told += ", a frame waited for the disk";
		}
		g_automap.clear();
		PlayerFileWrites::writeAll();
		tellParent(told);
		return;
	}
	saveMarkInAnotherClient(10, 10, "theirs");
	const TestAnewEnd end = runTestAnew(m_folder.path());
	if(end.m_told == "no slow disk")
		GTEST_SKIP() << "the system cannot slow the file calls";
	EXPECT_EQ(end.m_status, 0) << end.m_printed;
	EXPECT_EQ(end.m_told, "read theirs") << end.m_printed;
	EXPECT_EQ(markTexts(10, 10), std::vector<std::string>{"theirs"});
	EXPECT_EQ(namesIn(m_folder.path()), std::vector<std::string>{areaName(0, 0)});
}

// What a gone client left aside is settled for the next client that enters its area in a folder
// that lacks hard links (FAT), a rename that replaces nothing too (some FUSE file systems, a virtual
// machine's shared folders), or locks (NFS without its lock service), as where it lacks nothing: a
// file with marks is back and read, unless a newer file has the name, which stays; one without marks
// goes. Nothing is left aside.
TEST_F(AutomapTest, WhatAGoneClientLeftAsideIsSettledInAFolderLackingLinksRenamesOrLocks)
{
	const struct
	{
		const char* m_what;
		unsigned m_lacks;
	} folders[] = {
		{"lacking nothing", LACKS_NOTHING},
		{"without hard links", LACKS_HARD_LINKS},
		{"without hard links or a rename that replaces nothing", LACKS_HARD_LINKS | LACKS_RENAME_NOREPLACE},
		{"without locks", LACKS_LOCKS},
	};
	const struct
	{
		const char* m_what;
		// The mark saved in the file taken aside, and the one saved at the name once it is aside.
		const char* m_aside;
		const char* m_newer;
		// The marks the next client reads in the area.
		std::vector<std::string> m_read;
	} files[] = {
		{"a file with marks", "theirs", nullptr, {"theirs"}},
		{"a file with marks, a newer file at the name", "theirs", "newer", {"newer"}},
		{"a file without marks", nullptr, nullptr, {}},
	};
	const std::string path = m_folder.file(areaName(0, 0));
	for(const auto& folder : folders)
		for(const auto& file : files)
		{
			SCOPED_TRACE(std::string(file.m_what) + ", " + folder.m_what);
			std::string read;
			bool asideStays = false, atTheName = false;
			for(int take = 1;; ++take)
			{
				// The newer file is saved first and held elsewhere: a client saving it once the file
				// is aside would settle that file itself.
				const std::string newer = path + ".newer";
				if(file.m_newer)
				{
					saveMarkInAnotherClient(10, 10, file.m_newer);
					ASSERT_EQ(std::rename(path.c_str(), newer.c_str()), 0);
				}
				if(file.m_aside)
					saveMarkInAnotherClient(10, 10, file.m_aside);
				else
				{
					writeWholeFile(path, "");
					std::filesystem::resize_file(path, ARRAYS + 4);
				}
				const pid_t gone = goneProcessId();
				const std::string aside = path + ".removing-" + std::to_string(gone);
				ASSERT_EQ(std::rename(path.c_str(), aside.c_str()), 0);
				if(file.m_newer)
					ASSERT_EQ(std::rename(newer.c_str(), path.c_str()), 0);
				const FileCalls next = stopAtFileCalls(
					[&folder](const std::string& call) { return failWhatFolderLacks(folder.m_lacks, call); },
					[] {
						Automap automap;
						std::string marks;
						for(const MapMark& mark : automap.getArea(10, 10, 7)->getMarks())
							marks += mark.description + "\n";
						return marks;
					});
				if(!next.m_unavailable.empty())
					GTEST_SKIP() << next.m_unavailable;
				ASSERT_TRUE(next.m_ended);
				read = next.m_result;
				asideStays = std::filesystem::exists(aside);
				atTheName = std::filesystem::exists(path);
				emptyFolder(m_folder.path());
				if(noProcessHas(gone) || take == MOST_TAKES)
					break;
			}
			std::string expected;
			for(const std::string& text : file.m_read)
				expected += text + "\n";
			EXPECT_EQ(read, expected);
			EXPECT_FALSE(asideStays);
			EXPECT_EQ(atTheName, !file.m_read.empty());
		}
}
