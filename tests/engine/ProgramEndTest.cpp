#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/Program.h"
#include "engine/ProgramEnd.h"
#include "engine/Screenshots.h"
#include "foundation/DebugLog.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/ShownPath.h"
#include "game/Chat.h"
#include "gui/GUI_Console.h"
#include "support/CallListener.h"
#include "support/GameWire.h"
#include "support/InGameFixture.h"
#include "support/Patience.h"
#include "support/SlowFileCalls.h"
#include "support/TempFolder.h"
#include "support/TestAnew.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/FileNotice.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/Automap.h"
#include "world/GameDataLoading.h"
#include "world/Map.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <vector>

namespace
{
class ProgramEnd : public InGameTest
{
protected:
	void TearDown() override
	{
		for(const int signal : {SIGTERM, SIGINT, SIGHUP})
			std::signal(signal, SIG_DFL);
		g_running = true;
		g_surfaceLoopActive = true;
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		InGameTest::TearDown();
	}
};

// A screen of one pixel, for a screenshot to save.
class OnePixelScreen : public RecordingSurface
{
public:
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override
	{
		width = 1;
		height = 1;
		bgra = false;
		return static_cast<std::uint8_t*>(SDL_calloc(4, 1));
	}
};

// Runs frames of the main loop until the condition holds, or for as long as a test waits.
bool runFramesUntil(const std::function<bool()>& condition)
{
	const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
	while(!condition() && std::chrono::steady_clock::now() < until)
		runFrame();
	return condition();
}

bool statusSays(const std::string& text)
{
	return g_map.getScreenText(0).getLastText().find(text) != std::string::npos;
}
}

// SIGTERM (a shutdown), SIGINT (Ctrl+C) and SIGHUP (the terminal the program was started from
// closed) end the program in the game without the exit warning's question: the frame that takes the
// signal ends both loops, and the server hears the logout. The window's close button still asks.
TEST_F(ProgramEnd, ASignalEndsTheGameWithoutTheQuestionAndTheCloseButtonAsks)
{
	catchEndingSignals();
	const struct
	{
		const char* m_what;
		std::function<void()> m_end;
		bool m_ends;
	} cases[] = {
		{"SIGTERM", [] { raise(SIGTERM); }, true},
		{"SIGINT", [] { raise(SIGINT); }, true},
		{"SIGHUP", [] { raise(SIGHUP); }, true},
		{"the close button",
			[] {
				SDL_Event event = {};
				event.type = SDL_WINDOWEVENT;
				event.window.event = SDL_WINDOWEVENT_CLOSE;
				event.window.windowID = g_engine.getWindowId();
				SDL_PushEvent(&event);
			},
			false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		GameWire wire;
		ASSERT_TRUE(wire.isOpen());
		g_engine.enterGame();
		runFrame();
		wire.takeSent();
		c.m_end();
		runFrame();
		EXPECT_EQ(g_running, !c.m_ends);
		EXPECT_EQ(g_surfaceLoopActive, !c.m_ends);
		EXPECT_EQ(g_engine.findDialog(EXIT_WARNING_DIALOG_TYPE) != nullptr, !c.m_ends);
		const std::vector<GameWire::Bytes> sent = wire.takeSent();
		EXPECT_EQ(std::count(sent.begin(), sent.end(), GameWire::Bytes{0x14}), c.m_ends ? 1 : 0);
		g_running = true;
		g_surfaceLoopActive = true;
		g_engine.closeDialogs();
		g_engine.leaveGame();
	}
}

// An end from wherever the program is (the display lost, a fatal error) leaves the sidebars up; the
// settings it writes still name the windows open in them, as the quit that closes them does.
TEST_F(ProgramEnd, AnEndFromAnywhereKeepsTheOpenWindowsInTheSettings)
{
	if(isTestAnew())
	{
		g_preferencePath = givenByParent();
		g_automapFolder = givenByParent();
		g_engine.enterGame();
		endProgramNow(0);
	}
	g_engine.enterGame();
	g_engine.leaveGame();
	std::string quitNames;
	for(std::uint32_t id : g_engine.getReopenWindows())
		quitNames += "OpenDialogs = " + std::to_string(id) + "\n";
	ASSERT_FALSE(quitNames.empty());
	TempFolder folder;
	const TestAnewEnd end = runTestAnew(folder.path());
	EXPECT_EQ(end.m_status, 0) << end.m_printed;
	std::string written;
	std::istringstream settings(readWholeFile(folder.file("config.cfg")));
	for(std::string line; std::getline(settings, line);)
		if(line.rfind("OpenDialogs", 0) == 0)
			written += line.substr(0, line.find('\r')) + "\n";
	EXPECT_EQ(written, quitNames);
}

// What came of a write is told by the frames of the main loop, with nothing else asking: the chat's
// appended tab and a failed screenshot on the status line in the game, the explored map not saved in
// a box once the game is left.
TEST_F(ProgramEnd, TheFramesTellWhatCameOfTheWrites)
{
	TempFolder folder;
	const std::string savedProgramFolder = g_programFolder;
	const std::string savedAutomapFolder = g_automapFolder;
	const std::uint32_t savedVersion = g_clientVersion;
	g_programFolder = folder.path();
	g_automapFolder = folder.path();
	writeWholeFile(folder.file("a file"), "");
	const struct
	{
		const char* m_what;
		std::function<void()> m_write;
		std::function<bool()> m_told;
	} cases[] = {
		{"a chat tab saved",
			[] {
				// The name of the tab that versions from 870 give the default channel.
				g_clientVersion = 1098;
				g_chat.resetChannels();
				g_chat.addMessage(CHANNEL_DEFAULT, MessageMode::Say, 0, "Bob", 0, "a word", 0);
				g_chat.getCurrentChannel()->m_console->refresh();
				g_chat.saveChannel(*g_chat.getCurrentChannel());
			},
			[&folder] { return statusSays("Channel Local Chat appended to '" + shownPath(folder.file("Local Chat.txt")) + "'."); }},
		{"a screenshot that cannot be written",
			[&folder] {
				g_engine.getSurface() = std::make_unique<OnePixelScreen>();
				g_engine.saveScreenshot(SDL_strdup(folder.file("a file/shot.bmp").c_str()), SCREENSHOT_KIND_BITMAP);
			},
			[] { return statusSays("could not be written"); }},
		{"the explored map not saved",
			[&folder] {
				g_automapFolder = folder.file("a file/");
				g_automap.setTile(1, 1, 7, 5, 100);
				g_engine.leaveGame();
			},
			[] { return g_engine.findDialog(FILE_NOTICE_DIALOG_TYPE) != nullptr; }},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		g_engine.enterGame();
		testing::internal::CaptureStderr();
		c.m_write();
		EXPECT_TRUE(runFramesUntil(c.m_told));
		testing::internal::GetCapturedStderr();
		g_engine.closeDialogs();
		g_engine.leaveGame();
	}
	g_chat = Chat();
	g_clientVersion = savedVersion;
	g_programFolder = savedProgramFolder;
	g_automapFolder = savedAutomapFolder;
}

namespace
{
// How long the disk holds the data file's open once the end has begun, or once it has given up on
// the writes: far longer than closing the window takes, and shorter than the ten seconds the end
// waits for what does not answer.
const std::chrono::seconds DISK_HOLDS_THE_READ(5);

// What holds the read's open: the disk answers a while after the end began, or it holds the writes
// too, and answers the read only a while after the end gave up on them.
enum class Hold
{
	A_WHILE_AFTER_THE_END_BEGAN,
	PAST_THE_WRITES_GIVEN_UP,
};

std::mutex g_lock;
std::condition_variable g_changed;
bool g_endHasBegun = false;
bool g_writesGivenUp = false;
bool g_openHeld = false;
bool g_cannotHold = false;
std::atomic<bool> g_readInTheFrame{false};
std::atomic<bool> g_reading{false};
std::atomic<bool> g_readingAsTheWindowWent{false};

// The window's surface, which says whether the read was under way when it went: the window goes
// with it.
class SurfaceThatTellsItGoes : public RecordingSurface
{
public:
	~SurfaceThatTellsItGoes() override { g_readingAsTheWindowWent = g_reading.load(); }
};

void noteGivenUpWrites(std::int32_t, const std::string& text)
{
	if(text.find("[PlayerFileWrites] The disk has not finished") == std::string::npos)
		return;
	std::lock_guard<std::mutex> held(g_lock);
	g_writesGivenUp = true;
	g_changed.notify_all();
}

// Answers the reading thread's opens as the disk does: that of the sprite file once the hold is over,
// or once the tests' patience has run out.
void answerOpens(int listener, Hold hold)
{
	const auto patience = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
	answerCalls(listener, [hold, patience](const seccomp_data& call) {
		const std::string path = reinterpret_cast<const char*>(call.args[1]);
		const std::string sprites = "/Data.bin";
		if(path.size() < sprites.size() || path.compare(path.size() - sprites.size(), sprites.size(), sprites) != 0)
			return 0;
		std::unique_lock<std::mutex> held(g_lock);
		g_openHeld = true;
		g_changed.notify_all();
		const auto holdBegan = [hold] { return hold == Hold::A_WHILE_AFTER_THE_END_BEGAN ? g_endHasBegun : g_writesGivenUp; };
		if(g_changed.wait_until(held, patience, holdBegan))
		{
			held.unlock();
			std::this_thread::sleep_for(DISK_HOLDS_THE_READ);
		}
		return 0;
	});
	close(listener);
}

// An event of SDL's own for the program's window, as the main loop takes it.
void pushText(const char* text)
{
	SDL_Event event = {};
	event.type = SDL_TEXTINPUT;
	event.text.windowID = g_engine.getWindowId();
	SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
	SDL_PushEvent(&event);
}

void pushKey(SDL_Keycode key)
{
	SDL_Event event = {};
	event.type = SDL_KEYDOWN;
	event.key.state = SDL_PRESSED;
	event.key.keysym.sym = key;
	event.key.windowID = g_engine.getWindowId();
	SDL_PushEvent(&event);
}
}

// SIGTERM while the data files are read for a login, the read held by the disk at the sprite file's
// open: the window goes at once, before the disk lets the read go, and the program ends whatever the
// read does. A read the disk lets go while the end waits for the player's files ends then; the read's
// time counts from the end's start, so where the disk holds the writes too and the end gives up on
// them, the read is let go with them and still held as the program ends.
TEST(ProgramEndWhileLoading, TheWindowGoesAtOnceAndTheProgramEndsWhateverTheReadDoes)
{
	const struct
	{
		const char* m_what;
		Hold m_hold;
		const char* m_told;
	} cases[] = {
		{"the read held a while after the end began", Hold::A_WHILE_AFTER_THE_END_BEGAN,
			"window gone while the read was held, read ended"},
		{"the writes held for good, the read until a while after the end gave up on them", Hold::PAST_THE_WRITES_GIVEN_UP,
			"window gone while the read was held, writes given up, read under way"},
	};
	if(isTestAnew())
	{
		const std::string given = givenByParent();
		const Hold hold = cases[given[0] - '0'].m_hold;
		const std::string folder = given.substr(1);
		g_programFolder = folder;
		g_preferencePath = folder;
		g_automapFolder = folder;
		g_pictureFile = folder + "Data2.bin";
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
		ASSERT_EQ(SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO), 0) << SDL_GetError();
		ASSERT_TRUE(openPictureFile());
		g_running = true;
		g_engine.createWindow();
		ASSERT_NE(g_engine.getWindow(), nullptr);
		g_engine.getSurface() = std::make_unique<SurfaceThatTellsItGoes>();
		const std::thread::id framesThread = std::this_thread::get_id();
		GameDataLoading::setReader([framesThread, hold](const GameDataRequest& request, GameDataRead& read,
									   const std::atomic<bool>& stop) {
			if(std::this_thread::get_id() == framesThread)
				g_readInTheFrame = true;
			else
			{
				const int listener = listenToCalls({__NR_openat});
				if(listener >= 0)
					std::thread(answerOpens, listener, hold).detach();
				std::lock_guard<std::mutex> held(g_lock);
				g_cannotHold = listener < 0;
				g_changed.notify_all();
			}
			g_reading = true;
			readGameData(request, read, stop);
			g_reading = false;
		});
		openLoginDialog();
		pushText("1234");
		pushKey(SDLK_RETURN);
		ASSERT_TRUE(runFramesUntil([] {
			return g_readInTheFrame || isMessageShown("Connecting", "The game data is being loaded. Please wait.");
		}));
		ASSERT_FALSE(g_readInTheFrame) << "the data files were read in the frame";
		ASSERT_TRUE(GameDataLoading::isLoading());
		{
			std::unique_lock<std::mutex> held(g_lock);
			g_changed.wait_for(held, std::chrono::milliseconds(PATIENCE_MS), [] { return g_openHeld || g_cannotHold; });
			if(g_cannotHold)
			{
				tellParent("no listener");
				return;
			}
			ASSERT_TRUE(g_openHeld) << "the sprite file was never opened";
		}
		// Made once the reading thread holds a listener of its own, which a thread under this one's
		// could not, and before the writing thread starts, which it then holds too.
		std::unique_ptr<SlowFileCalls> stuck;
		if(hold == Hold::PAST_THE_WRITES_GIVEN_UP)
		{
			stuck = std::make_unique<SlowFileCalls>(std::chrono::hours(1));
			if(!stuck->isReady())
			{
				tellParent("no slow disk");
				return;
			}
			DebugLog::setSink(noteGivenUpWrites);
		}
		{
			std::lock_guard<std::mutex> held(g_lock);
			g_endHasBegun = true;
			g_changed.notify_all();
		}
		catchEndingSignals();
		raise(SIGTERM);
		runFrame();
		ASSERT_FALSE(g_running);
		shutDown();
		std::lock_guard<std::mutex> held(g_lock);
		tellParent(std::string("window ") + (g_engine.getWindow() ? "up" : "gone") +
			(g_readingAsTheWindowWent ? " while the read was held" : " once the read had ended") +
			(g_writesGivenUp ? ", writes given up" : "") + ", read " + (g_reading ? "under way" : "ended"));
		return;
	}
	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	for(std::size_t index = 0; index < std::size(cases); ++index)
	{
		const auto& c = cases[index];
		SCOPED_TRACE(c.m_what);
		const TestAnewEnd end = runTestAnew(std::to_string(index) + folder.path());
		if(end.m_told == "no slow disk" || end.m_told == "no listener")
			GTEST_SKIP() << "the system cannot hold the file calls";
		EXPECT_EQ(end.m_status, 0) << end.m_printed;
		EXPECT_EQ(end.m_told, c.m_told) << end.m_printed;
	}
}
