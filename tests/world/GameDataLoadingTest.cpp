#include "engine/Globals.h"
#include "game/Game.h"
#include "support/CallListener.h"
#include "support/GameDataWait.h"
#include "support/Patience.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/SpriteWriter.h"
#include "world/ClassicThingTypeFile.h"
#include "world/GameDataLoading.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <vector>

// The login's data files are read on a thread of their own and become the program's in a frame
// after: a frame never waits for the reading, whatever it takes.
namespace
{
using Outcome = GameDataLoading::Outcome;

// A reading held until the test lets it go, the load is stopped or the patience runs out; then it
// reads the files. A reading on the thread that made it, the frames' own, is not held: it would hold
// the frame, and the test with it, for good.
class HeldReading
{
public:
	HeldReading() : m_framesThread(std::this_thread::get_id())
	{
		m_saved = GameDataLoading::setReader(
			[this](const GameDataRequest& request, GameDataRead& read, const std::atomic<bool>& stop) {
				std::unique_lock<std::mutex> held(m_lock);
				++m_reads;
				if(std::this_thread::get_id() == m_framesThread)
					m_readInTheFrame = true;
				else
				{
					// The stop comes without a call to wake the reading.
					const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
					while(!m_free && !stop.load() && std::chrono::steady_clock::now() < until)
						m_changed.wait_for(held, std::chrono::milliseconds(1));
					++(stop.load() ? m_stopsSeen : m_leftUnstopped);
					m_changed.notify_all();
				}
				held.unlock();
				readGameData(request, read, stop);
			});
	}
	~HeldReading()
	{
		free();
		GameDataLoading::finish();
		GameDataLoading::setReader(m_saved);
	}

	void free()
	{
		std::lock_guard<std::mutex> held(m_lock);
		m_free = true;
		m_changed.notify_all();
	}

	int reads()
	{
		std::lock_guard<std::mutex> held(m_lock);
		return m_reads;
	}

	bool readInTheFrame()
	{
		std::lock_guard<std::mutex> held(m_lock);
		return m_readInTheFrame;
	}

	// Whether the readings held see their stop so many times before one is let go without it.
	bool seesStops(int stops)
	{
		std::unique_lock<std::mutex> held(m_lock);
		m_changed.wait_for(held, std::chrono::milliseconds(PATIENCE_MS),
			[&] { return m_stopsSeen >= stops || m_leftUnstopped > 0; });
		return m_stopsSeen >= stops;
	}

private:
	const std::thread::id m_framesThread;
	std::mutex m_lock;
	std::condition_variable m_changed;
	bool m_free = false;
	int m_reads = 0;
	bool m_readInTheFrame = false;
	int m_stopsSeen = 0;
	// The readings held that went on without a stop: let go, or out of patience.
	int m_leftUnstopped = 0;
	GameDataLoading::Reader m_saved;
};

struct Told
{
	Outcome m_outcome;
	std::string m_path;
};

class GameDataLoadingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		useVersion(772);
		g_programFolder = m_folder.path();
		std::string error;
		ASSERT_TRUE(writeDemoAssets(m_folder.path(), 772, error)) << error;
	}

	void TearDown() override
	{
		GameDataLoading::finish();
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		g_programFolder = m_savedFolder;
		useVersion(772);
	}

	static void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	GameDataLoading::Done telling()
	{
		return [this](Outcome outcome, const std::string& path) { m_told.push_back({outcome, path}); };
	}

	// The frames after the reading was let go, until it is told.
	bool framesUntilTold() { return waitForGameData() && !m_told.empty(); }

	TempFolder m_folder;
	std::string m_savedFolder = g_programFolder;
	std::vector<Told> m_told;
};
}

// However long the reading takes, each frame goes on at once and finds nothing loaded yet; the frame
// after the reading ended makes the files the program's and tells it, once.
TEST_F(GameDataLoadingTest, FramesGoOnWhileTheFilesAreReadAndTheFrameAfterTakesThem)
{
	HeldReading reading;
	GameDataLoading::load(telling());
	EXPECT_FALSE(reading.readInTheFrame());
	for(int frame = 0; frame < 100; ++frame)
		GameDataLoading::tellLoaded();
	EXPECT_TRUE(m_told.empty());
	EXPECT_TRUE(GameDataLoading::isLoading());
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	EXPECT_FALSE(g_thingTypes.isLoaded());

	reading.free();
	ASSERT_TRUE(framesUntilTold());
	ASSERT_EQ(m_told.size(), 1u);
	EXPECT_EQ(m_told[0].m_outcome, Outcome::LOADED);
	EXPECT_TRUE(GameDataLoading::isLoaded());
	EXPECT_FALSE(GameDataLoading::isLoading());
	for(int frame = 0; frame < 10; ++frame)
		GameDataLoading::tellLoaded();
	EXPECT_EQ(m_told.size(), 1u);
	EXPECT_EQ(reading.reads(), 1);
}

// A second login while the same files are read waits for that read; a version chosen in between
// reads other files, and the read for the old one is dropped at once.
TEST_F(GameDataLoadingTest, TheSameFilesAreReadOnceAndOtherFilesDropTheReadUnderWay)
{
	HeldReading reading;
	GameDataLoading::load(telling());
	GameDataLoading::load(telling());
	EXPECT_TRUE(m_told.empty());

	useVersion(1098);
	std::string error;
	ASSERT_TRUE(writeDemoAssets(m_folder.path(), 1098, error)) << error;
	GameDataLoading::load(telling());
	ASSERT_EQ(m_told.size(), 1u);
	EXPECT_EQ(m_told[0].m_outcome, Outcome::DROPPED);
	EXPECT_TRUE(reading.seesStops(1)) << "the dropped read was not stopped";
	reading.free();
	m_told.clear();
	ASSERT_TRUE(framesUntilTold());
	EXPECT_EQ(m_told[0].m_outcome, Outcome::LOADED);
	EXPECT_EQ(reading.reads(), 2);
	EXPECT_TRUE(GameDataLoading::isLoaded());
}

// The version changed while the files were read (the protocol options, after the player gave up
// waiting): what was read is of no use and is dropped, nothing loaded.
TEST_F(GameDataLoadingTest, AReadForAVersionNoLongerChosenLoadsNothing)
{
	HeldReading reading;
	GameDataLoading::load(telling());
	useVersion(860);
	reading.free();
	ASSERT_TRUE(framesUntilTold());
	EXPECT_EQ(m_told[0].m_outcome, Outcome::DROPPED);
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	EXPECT_FALSE(g_thingTypes.isLoaded());
}

// The program ends while the files are read: the read stops, its thread is waited for, and it is
// told dropped, nothing loaded.
TEST_F(GameDataLoadingTest, TheProgramsEndStopsTheRead)
{
	HeldReading reading;
	GameDataLoading::load(telling());
	GameDataLoading::finish();
	EXPECT_TRUE(reading.seesStops(1)) << "the read was not stopped";
	ASSERT_EQ(m_told.size(), 1u);
	EXPECT_EQ(m_told[0].m_outcome, Outcome::DROPPED);
	EXPECT_FALSE(GameDataLoading::isLoading());
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	GameDataLoading::tellLoaded();
	EXPECT_EQ(m_told.size(), 1u);
}

// A read stuck in the system (a data file on a hung network folder) is waited for at the program's
// end only until the end's time is up: it is let go, told dropped, and ends by itself later.
TEST_F(GameDataLoadingTest, TheProgramsEndWaitsForAStuckReadOnlyUntilItsTime)
{
	static std::atomic<bool> s_free{false};
	static std::atomic<bool> s_ended{false};
	s_free = false;
	s_ended = false;
	const GameDataLoading::Reader saved =
		GameDataLoading::setReader([](const GameDataRequest&, GameDataRead&, const std::atomic<bool>&) {
			const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
			while(!s_free && std::chrono::steady_clock::now() < until)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			s_ended = true;
		});
	GameDataLoading::load(telling());
	GameDataLoading::setReader(saved);
	GameDataLoading::finish(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
	EXPECT_FALSE(s_ended) << "the end waited for the read";
	ASSERT_EQ(m_told.size(), 1u);
	EXPECT_EQ(m_told[0].m_outcome, Outcome::DROPPED);
	EXPECT_FALSE(GameDataLoading::isLoading());
	s_free = true;
	GameDataLoading::finish();
	EXPECT_TRUE(s_ended);
	EXPECT_EQ(m_told.size(), 1u);
}

// A file found bad as it is read is named; what was read before it stays loaded, and the next load
// reads only what is missing.
TEST_F(GameDataLoadingTest, AFileFoundBadIsNamedAndWhatCameBeforeItStaysLoaded)
{
	const std::string things = m_folder.file("Data3.bin");
	const std::string whole = readWholeFile(things);
	writeWholeFile(things, whole.substr(0, whole.size() / 2));
	GameDataLoading::load(telling());
	ASSERT_TRUE(framesUntilTold());
	EXPECT_EQ(m_told[0].m_outcome, Outcome::FAILED);
	EXPECT_EQ(m_told[0].m_path, things);
	EXPECT_TRUE(g_spriteCatalog.isLoaded());
	EXPECT_FALSE(g_thingTypes.isLoaded());

	writeWholeFile(things, whole);
	m_told.clear();
	HeldReading reading;
	GameDataLoading::load(telling());
	reading.free();
	ASSERT_TRUE(framesUntilTold());
	EXPECT_EQ(m_told[0].m_outcome, Outcome::LOADED);
	EXPECT_TRUE(GameDataLoading::isLoaded());
}

namespace
{
// A classic sprite file of 65,535 sprites, each a line of 40 pixels of its own: records of 129 bytes,
// 8 MB, in the layout without a u32 count.
std::string spriteFileOfManyRecords()
{
	const std::uint32_t sprites = 65535;
	const std::size_t record = 3 + 2 + 4 + 40 * 3;
	std::string file = std::string("SPR1") + char(sprites & 0xFF) + char(sprites >> 8);
	const std::size_t first = file.size() + 4 * sprites;
	for(std::uint32_t sprite = 0; sprite < sprites; ++sprite)
	{
		const std::uint32_t address = std::uint32_t(first + sprite * record);
		for(int shift = 0; shift < 32; shift += 8)
			file += char(address >> shift);
	}
	for(std::uint32_t sprite = 0; sprite < sprites; ++sprite)
	{
		file += std::string(3, '\0') + char(record - 5) + '\0';
		file += std::string("\0\0\x28\0", 4);
		for(int pixel = 0; pixel < 40; ++pixel)
			file += std::string{char(sprite), char(sprite >> 8), char(pixel)};
	}
	return file;
}
}

// The read of a sprite file of players' size is stopped (another version chosen, the program's end)
// while its records are checked, each window of the file read slowly: the check looks at the stop as
// it goes, and ends within a few windows of it instead of reading the rest of the file.
TEST_F(GameDataLoadingTest, AReadStoppedWhileTheSpriteFileIsCheckedEndsThere)
{
	const std::string file = spriteFileOfManyRecords();
	writeWholeFile(m_folder.file("Data.bin"), file);
	// The check's reads of the file, 64 KB each, and the reading thread's listener for them.
	const std::uint64_t WINDOW = 64 * 1024;
	std::atomic<int> listener{-2};
	std::atomic<bool> firstRead{true};
	// A read in the frame would put the frames' own thread under the listener.
	const std::thread::id framesThread = std::this_thread::get_id();
	std::atomic<bool> readInTheFrame{false};
	std::mutex lock;
	std::condition_variable changed;
	bool checking = false, stopped = false, readEnded = false;
	const GameDataLoading::Reader saved = GameDataLoading::setReader(
		[&](const GameDataRequest& request, GameDataRead& read, const std::atomic<bool>& stop) {
			if(std::this_thread::get_id() == framesThread)
				readInTheFrame = true;
			else if(firstRead.exchange(false))
				listener = listenToCalls({__NR_pread64});
			readGameData(request, read, stop);
			std::lock_guard<std::mutex> held(lock);
			readEnded = true;
			changed.notify_all();
		});
	int windowsAfterStop = 0;
	std::thread answering([&] {
		const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
		while(listener == -2 && std::chrono::steady_clock::now() < until)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		if(listener < 0)
		{
			std::lock_guard<std::mutex> held(lock);
			changed.notify_all();
			return;
		}
		answerCalls(listener, [&](const seccomp_data& call) {
			if(call.args[2] != WINDOW)
				return 0;
			std::unique_lock<std::mutex> held(lock);
			if(!checking)
			{
				checking = true;
				changed.notify_all();
				changed.wait_for(held, std::chrono::milliseconds(PATIENCE_MS), [&] { return stopped; });
			}
			else
				++windowsAfterStop;
			return 0;
		});
		close(listener);
	});
	GameDataLoading::load(telling());
	bool checkHeld = false, ended = false;
	{
		std::unique_lock<std::mutex> held(lock);
		changed.wait_for(held, std::chrono::milliseconds(PATIENCE_MS),
			[&] { return checking || listener == -1 || readInTheFrame || readEnded; });
		checkHeld = checking;
		ended = readEnded;
	}
	if(!checkHeld)
	{
		const bool cannotListen = listener == -1;
		if(listener == -2)
			listener = -1;
		answering.join();
		GameDataLoading::setReader(saved);
		ASSERT_FALSE(readInTheFrame) << "the files were read in the frame";
		if(cannotListen)
			GTEST_SKIP() << "the system cannot listen to the reading thread's calls";
		FAIL() << "the check of the sprite file read no window of " << WINDOW << " bytes, where this test holds it: "
			   << (ended ? "the read ended without one" : "none came within the patience");
	}
	useVersion(860);
	GameDataLoading::load(telling());
	{
		std::lock_guard<std::mutex> held(lock);
		stopped = true;
		changed.notify_all();
	}
	answering.join();
	GameDataLoading::setReader(saved);
	ASSERT_TRUE(checking);
	ASSERT_FALSE(m_told.empty());
	EXPECT_EQ(m_told[0].m_outcome, Outcome::DROPPED);
	const std::uint64_t windows = file.size() / WINDOW;
	EXPECT_LT(std::uint64_t(windowsAfterStop) * 4, windows)
		<< windowsAfterStop << " of the file's " << windows << " windows were read after the stop";
	EXPECT_TRUE(waitForGameData());
}
