#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/Screenshots.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/ShownPath.h"
#include "foundation/UserEvents.h"
#include "render/SurfaceStandIn.h"
#include "support/BusyDisk.h"
#include "support/FileCallStops.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/RecordingSurface.h"
#include "support/TempFolder.h"
#include "ui/dialogs/FileNotice.h"

#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Three pixels wide, two high: red, green, blue over white, black, grey, each with its own alpha.
const std::uint8_t PROBE_RGBA[] = {
	255, 0, 0, 10,       0, 255, 0, 128,   0, 0, 255, 255,
	255, 255, 255, 0,    0, 0, 0, 77,      90, 140, 200, 255,
};

// A surface whose screen is the probe picture, handed out in the byte order it is told.
class ProbeSurface : public SurfaceStandIn
{
public:
	explicit ProbeSurface(bool bgra, bool fail = false) : SurfaceStandIn("Probe"), m_bgra(bgra), m_fail(fail) {}
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override
	{
		if(m_fail)
			return nullptr;
		width = 3;
		height = 2;
		bgra = m_bgra;
		auto* pixels = static_cast<std::uint8_t*>(SDL_malloc(sizeof(PROBE_RGBA)));
		std::memcpy(pixels, PROBE_RGBA, sizeof(PROBE_RGBA));
		if(m_bgra)
		{
			for(size_t pixel = 0; pixel < sizeof(PROBE_RGBA); pixel += 4)
				std::swap(pixels[pixel], pixels[pixel + 2]);
		}
		return pixels;
	}

private:
	bool m_bgra;
	bool m_fail;
};

std::tm localTime(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t hour, std::int32_t minute,
	std::int32_t second)
{
	std::tm time = {};
	time.tm_mday = day;
	time.tm_mon = month - 1;
	time.tm_year = year - 1900;
	time.tm_hour = hour;
	time.tm_min = minute;
	time.tm_sec = second;
	return time;
}
}

TEST(Screenshots, GoBesideADataFolderAndIntoAnyOtherProgramFolder)
{
	const std::pair<const char*, const char*> cases[] = {
		{"/opt/quellmark/Data/", "/opt/quellmark/Screenshots/"},
		{"/opt/quellmark/Data//", "/opt/quellmark/Screenshots/"},
		{"/opt/quellmark/Data", "/opt/quellmark/Screenshots/"},
		{"Data/", "Screenshots/"},
		{"/Data/", "/Screenshots/"},
		{"/opt/quellmark/", "/opt/quellmark/"},
		{"/opt/quellmark", "/opt/quellmark/"},
		// Only a last component of exactly "Data" counts, never "Data" inside a name or higher up;
		// any other program folder keeps its screenshots itself.
		{"/opt/MyData/", "/opt/MyData/"},
		{"/opt/Database/", "/opt/Database/"},
		{"/opt/data/", "/opt/data/"},
		{"/Data/quellmark/", "/Data/quellmark/"},
		{"/", "/"},
		{"", ""},
	};
	for(const auto& [programFolder, folder] : cases)
		EXPECT_EQ(screenshotFolder(programFolder), folder) << programFolder;
}

TEST(Screenshots, AreNamedFromTheLocalTimeWithoutLeadingZeros)
{
	const std::pair<std::tm, const char*> cases[] = {
		{localTime(3, 3, 2024, 14, 5, 9), "f/3_Mar_2024__14_5_9.bmp"},
		{localTime(31, 12, 1999, 0, 0, 0), "f/31_Dec_1999__0_0_0.bmp"},
		{localTime(1, 1, 2030, 23, 59, 60), "f/1_Jan_2030__23_59_60.bmp"},
		{localTime(1, 13, 2030, 1, 2, 3), "f/1__2030__1_2_3.bmp"},
		{localTime(1, 0, 2030, 1, 2, 3), "f/1__2030__1_2_3.bmp"},
	};
	for(const auto& [time, name] : cases)
		EXPECT_EQ(screenshotFileName("f/", time), name);
}

TEST(Screenshots, TheBitmapHoldsTheScreenInEitherByteOrderWithoutAlpha)
{
	TempFolder folder;
	for(bool bgra : {false, true})
	{
		Engine engine;
		engine.getSurface() = std::make_unique<ProbeSurface>(bgra);
		std::string path = folder.file(bgra ? "bgra.bmp" : "rgba.bmp");
		engine.saveScreenshot(SDL_strdup(path.c_str()), SCREENSHOT_KIND_BITMAP);
		engine.renderFrame();
		PlayerFileWrites::writeAll();

		SDL_Surface* file = SDL_LoadBMP(path.c_str());
		ASSERT_NE(file, nullptr) << SDL_GetError();
		EXPECT_EQ(file->format->Amask, 0u);
		SDL_Surface* pixels = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0);
		ASSERT_NE(pixels, nullptr);
		ASSERT_EQ(pixels->w, 3);
		ASSERT_EQ(pixels->h, 2);
		for(std::int32_t y = 0; y < 2; ++y)
		{
			for(std::int32_t x = 0; x < 3; ++x)
			{
				const auto* pixel = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
				const std::uint8_t* probe = PROBE_RGBA + (y * 3 + x) * 4;
				EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + 4),
					(std::vector<std::uint8_t>{probe[0], probe[1], probe[2], 255}))
					<< (bgra ? "bgra " : "rgba ") << x << "," << y;
			}
		}
		SDL_FreeSurface(pixels);
		SDL_FreeSurface(file);
	}
}

TEST(Screenshots, WithoutPixelsOrAWritableFileNothingIsWrittenAndTheConsoleSaysSo)
{
	TempFolder folder;
	std::string path = folder.file("shot.bmp");
	Engine engine;
	LogCapture log;
	engine.saveScreenshot(nullptr, SCREENSHOT_KIND_BITMAP);
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	engine.saveScreenshot(SDL_strdup(path.c_str()), 2);
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(log.getLines().empty());
	engine.getSurface() = std::make_unique<ProbeSurface>(false, true);
	engine.saveScreenshot(SDL_strdup(path.c_str()), SCREENSHOT_KIND_BITMAP);
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	EXPECT_FALSE(std::filesystem::exists(path));
	ASSERT_EQ(log.getLines().size(), 1u);
	EXPECT_NE(log.getLines()[0].find(path), std::string::npos) << log.getLines()[0];

	// A folder that is missing, or a file where the folder should be: not even root writes there.
	writeWholeFile(folder.file("file"), "x");
	engine.getSurface() = std::make_unique<ProbeSurface>(false);
	for(const char* name : {"missing/shot.bmp", "file/shot.bmp"})
	{
		SCOPED_TRACE(name);
		log.clear();
		engine.saveScreenshot(SDL_strdup(folder.file(name).c_str()), SCREENSHOT_KIND_BITMAP);
		engine.renderFrame();
		PlayerFileWrites::writeAll();
		EXPECT_FALSE(std::filesystem::exists(folder.file(name)));
		ASSERT_EQ(log.getLines().size(), 1u);
		EXPECT_NE(log.getLines()[0].find(folder.file(name)), std::string::npos) << log.getLines()[0];
	}
	EXPECT_FALSE(std::filesystem::exists(folder.file("missing")));
}

namespace
{
// SDL's event queue, empty, and the program in a folder "Data" of a fresh folder, so that
// screenshots go to the fresh folder's "Screenshots".
class ScreenshotFolder : public ::testing::Test
{
protected:
	void SetUp() override
	{
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		std::filesystem::create_directories(m_folder.file("Data"));
		g_programFolder = m_folder.file("Data/");
	}
	void TearDown() override
	{
		g_programFolder = m_savedProgramFolder;
		SDL_Quit();
	}

	TempFolder m_folder;

private:
	std::string m_savedProgramFolder = g_programFolder;
};
}

TEST_F(ScreenshotFolder, TakingOneMakesTheFolderAndTheEventWritesTheFile)
{
	Engine engine;
	engine.getSurface() = std::make_unique<ProbeSurface>(true);
	engine.takeScreenshot();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(std::filesystem::is_directory(m_folder.file("Screenshots")));
	SDL_Event event;
	ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
	EXPECT_EQ(event.user.code, USER_EVENT_SCREENSHOT);
	std::string name = static_cast<const char*>(event.user.data1);
	EXPECT_EQ(name.rfind(m_folder.file("Screenshots/"), 0), 0u) << name;
	EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
	engine.saveScreenshot(static_cast<char*>(event.user.data1), std::uint32_t(std::uintptr_t(event.user.data2)));
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	EXPECT_TRUE(std::filesystem::is_regular_file(name));
}

// Two screenshots in one second (the key pressed twice, or the key and an automatic one) are both
// kept: the second is numbered. A screenshot never replaces a file: a link or a named pipe at the
// name is left as it is, and the picture takes the next number.
TEST_F(ScreenshotFolder, TwoInOneSecondAreBothKeptAndNoneReplacesAFile)
{
	Engine engine;
	engine.getSurface() = std::make_unique<ProbeSurface>(false);
	// The names of two screenshots taken one after the other; taken again when a second began
	// between them.
	std::string names[2];
	for(std::int32_t attempt = 0; attempt < 5 && (names[0].empty() || names[0] != names[1]); ++attempt)
	{
		for(std::string& name : names)
		{
			engine.takeScreenshot();
			SDL_Event event;
			ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
			name = static_cast<const char*>(event.user.data1);
			engine.saveScreenshot(
				static_cast<char*>(event.user.data1), std::uint32_t(std::uintptr_t(event.user.data2)));
		}
		if(names[0] != names[1])
		{
			engine.renderFrame();
			PlayerFileWrites::writeAll();
		}
	}
	ASSERT_EQ(names[0], names[1]);
	std::filesystem::remove_all(m_folder.file("Screenshots"));
	std::filesystem::create_directory(m_folder.file("Screenshots"));
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	const std::string stem = names[0].substr(0, names[0].size() - 4);
	std::vector<std::string> pictures;
	for(const auto& entry : std::filesystem::directory_iterator(m_folder.file("Screenshots")))
		pictures.push_back(entry.path().string());
	std::sort(pictures.begin(), pictures.end());
	EXPECT_EQ(pictures, (std::vector<std::string>{stem + "-2.bmp", stem + ".bmp"}));
	for(const std::string& picture : pictures)
	{
		SDL_Surface* file = SDL_LoadBMP(picture.c_str());
		EXPECT_NE(file, nullptr) << picture;
		SDL_FreeSurface(file);
	}

	// A link at the third name to a file elsewhere, a pipe at the fourth, with a reader so that
	// opening it would not wait.
	TempFolder elsewhere;
	writeWholeFile(elsewhere.file("kept.bmp"), "kept");
	std::filesystem::create_symlink(elsewhere.file("kept.bmp"), stem + "-3.bmp");
	ASSERT_EQ(mkfifo((stem + "-4.bmp").c_str(), 0644), 0);
	const int reader = open((stem + "-4.bmp").c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(reader, 0);
	const std::string before = lookAtFolder(m_folder.file("Screenshots/"));
	engine.saveScreenshot(SDL_strdup(names[0].c_str()), SCREENSHOT_KIND_BITMAP);
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(readWholeFile(elsewhere.file("kept.bmp")), "kept");
	char byte = 0;
	EXPECT_NE(read(reader, &byte, 1), 1);
	close(reader);
	SDL_Surface* fifth = SDL_LoadBMP((stem + "-5.bmp").c_str());
	EXPECT_NE(fifth, nullptr);
	SDL_FreeSurface(fifth);
	std::filesystem::remove(stem + "-5.bmp");
	EXPECT_EQ(lookAtFolder(m_folder.file("Screenshots/")), before);
	engine.getSurface().reset();
}

// A picture that cannot be written, because the screen cannot be read, because the screenshot
// folder is a file, because the disk is full or because the pictures before it still wait for a slow
// disk, is told to the player: a box outside the game, the status line in it. No picture cut short
// is left: it would look like a picture taken.
TEST_F(ScreenshotFolder, AScreenshotThatCannotBeWrittenIsToldToThePlayerAndLeavesNothing)
{
	writeWholeFile(m_folder.file("Screenshots"), "not a folder");
	const struct
	{
		const char* m_what;
		bool m_unreadable;
		const char* m_name;
		// Bytes a file may grow to, as on a disk that fills up, well short of the picture; 0 for no
		// such bound.
		rlim_t m_room;
		// Null where SDL gives the reason.
		const char* m_reason;
		bool m_inFolder;
		// Pictures holding as much memory as may wait wait for a busy disk.
		bool m_behindOthers = false;
	} cases[] = {
		{"the screen cannot be read", true, "Screenshots/shot.bmp", 0, "the screen could not be read", false},
		{"the folder is a file", false, "Screenshots/shot.bmp", 0,
			"Screenshots/shot.bmp cannot be created or opened for writing", true},
		{"the disk is full", false, "shot.bmp", 40, nullptr, false},
		{"the pictures before it wait", false, "shot.bmp", 0, "the pictures taken before it are still being written",
			false, true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		g_engine.getSurface() = std::make_unique<ProbeSurface>(false, c.m_unreadable);
		const std::string name = m_folder.file(c.m_name);
		LogCapture log;
		testing::internal::CaptureStderr();
		std::unique_ptr<BusyDisk> disk = c.m_behindOthers ? std::make_unique<BusyDisk>() : nullptr;
		if(disk)
			PlayerFileWrites::handOver({std::string(), nullptr, nullptr, PlayerFileWrites::MOST_WAITING_BYTES, true});
		g_engine.saveScreenshot(SDL_strdup(name.c_str()), SCREENSHOT_KIND_BITMAP);
		{
			std::unique_ptr<FileSizeLimit> room = c.m_room ? std::make_unique<FileSizeLimit>(c.m_room) : nullptr;
			g_engine.renderFrame();
			disk.reset();
			PlayerFileWrites::writeAll();
		}
		testing::internal::GetCapturedStderr();
		// SDL's own words for a failed write are taken as they come.
		const std::string told = "The screenshot " + name + " could not be written: ";
		std::string logged;
		for(const std::string& line : log.getLines())
			if(line.rfind("[Engine::presentFrame] " + told, 0) == 0)
				logged = line;
		ASSERT_FALSE(logged.empty());
		const std::string reason = c.m_reason ? (c.m_inFolder ? m_folder.file(c.m_reason) : c.m_reason) :
												logged.substr(logged.find(told) + told.size());
		// The box names the paths in the fonts' characters, the log in the system's bytes.
		EXPECT_TRUE(isFileNoticeShown("Screenshot", shownText(told + reason) + ".")) << logged;
		EXPECT_EQ(readWholeFile(m_folder.file("Screenshots")), "not a folder");
		EXPECT_FALSE(std::filesystem::exists(name));
		g_engine.closeDialogs();
	}
	g_engine.getSurface().reset();
}

// A client killed at any file call while it writes a screenshot (the player ends it, the machine goes
// off) leaves no picture cut short, which would look like a picture taken: at the picture's name is
// nothing, or the whole picture.
TEST(Screenshots, AClientKilledWhileWritingOneLeavesNothingOrTheWholePicture)
{
	TempFolder folder;
	Engine engine;
	engine.getSurface() = std::make_unique<ProbeSurface>(false);
	const std::string wholeName = folder.file("whole.bmp");
	engine.saveScreenshot(SDL_strdup(wholeName.c_str()), SCREENSHOT_KIND_BITMAP);
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	const std::string whole = readWholeFile(wholeName);
	ASSERT_FALSE(whole.empty());
	const std::string path = folder.file("shot.bmp");
	for(size_t stop = 0;; ++stop)
	{
		SCOPED_TRACE("killed before call " + std::to_string(stop));
		size_t seen = 0;
		const FileCalls killed = stopAtFileCalls(
			[&seen, stop](const std::string&) {
				if(seen++ == stop)
					::kill(getpid(), SIGKILL);
				return 0;
			},
			[&engine, &path] {
				engine.saveScreenshot(SDL_strdup(path.c_str()), SCREENSHOT_KIND_BITMAP);
				engine.renderFrame();
				PlayerFileWrites::writeAll();
				return std::string();
			});
		if(!killed.m_unavailable.empty())
			GTEST_SKIP() << killed.m_unavailable;
		const bool there = std::filesystem::exists(std::filesystem::symlink_status(path));
		if(there)
			EXPECT_EQ(readWholeFile(path), whole);
		if(killed.m_ended)
		{
			EXPECT_TRUE(there);
			break;
		}
		std::filesystem::remove(path);
	}
	engine.getSurface().reset();
}

// A message that arms the automatic screenshot leaves one picture in the screenshot folder, taken
// on the second tick after it and written from the frame after that, however often it is armed
// meanwhile.
TEST_F(ScreenshotFolder, AnArmedAutomaticScreenshotIsWrittenOnceIntoTheScreenshotFolder)
{
	g_engine.getSurface() = std::make_unique<ProbeSurface>(false);
	auto pictures = [this] {
		std::vector<std::string> names;
		if(std::filesystem::is_directory(m_folder.file("Screenshots")))
			for(const auto& entry : std::filesystem::directory_iterator(m_folder.file("Screenshots")))
				names.push_back(entry.path().filename().string());
		return names;
	};
	g_engine.setAutoScreenshotPending(true);
	std::vector<size_t> written;
	for(std::int32_t tick = 0; tick < 7; ++tick)
	{
		pushTimerEvent(USER_EVENT_SECOND_TICK);
		drainEvents();
		g_engine.renderFrame();
		PlayerFileWrites::writeAll();
		written.push_back(pictures().size());
		if(tick == 2)
			g_engine.setAutoScreenshotPending(true);
	}
	EXPECT_EQ(written, (std::vector<size_t>{0, 0, 1, 1, 1, 1, 1}));
	ASSERT_EQ(pictures().size(), 1u);
	EXPECT_GT(std::filesystem::file_size(m_folder.file("Screenshots/" + pictures()[0])), 0u);

	g_engine.getSurface().reset();
}

// A back end may be unable to read its screen once presented: the screenshot waits for the next
// frame, which is kept as it is presented and read after; other frames keep nothing.
TEST(Screenshots, AreReadFromTheNextFrameKeptAsItIsPresented)
{
	TempFolder folder;
	Engine engine;
	auto* surface = new RecordingSurface();
	engine.getSurface() = std::unique_ptr<Surface>(surface);
	engine.saveScreenshot(SDL_strdup(folder.file("shot.bmp").c_str()), SCREENSHOT_KIND_BITMAP);
	EXPECT_TRUE(surface->m_calls.empty());
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	std::vector<std::string> operations = surface->operations();
	ASSERT_GE(operations.size(), 4u);
	EXPECT_EQ(std::vector<std::string>(operations.end() - 4, operations.end()),
		(std::vector<std::string>{"keepPresentedFrames", "endFrame", "keepPresentedFrames", "readScreenPixels"}));
	std::vector<SurfaceCall> keeps = surface->callsTo("keepPresentedFrames");
	EXPECT_EQ(keeps[0].arguments, std::vector<std::int64_t>{1});
	EXPECT_EQ(keeps[1].arguments, std::vector<std::int64_t>{0});

	surface->m_calls.clear();
	engine.renderFrame();
	PlayerFileWrites::writeAll();
	EXPECT_EQ(surface->callsTo("keepPresentedFrames").size(), 0u);
	EXPECT_EQ(surface->callsTo("readScreenPixels").size(), 0u);
}
