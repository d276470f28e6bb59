#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/Program.h"
#include "engine/ProgramEnd.h"
#include "engine/Screenshots.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/ShownPath.h"
#include "game/Chat.h"
#include "gui/GUI_Console.h"
#include "support/GameWire.h"
#include "support/InGameFixture.h"
#include "support/Patience.h"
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
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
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
std::atomic<bool> g_surfaceGone{false};
std::atomic<bool> g_reading{false};

// The window's surface, which says when it goes: the window goes with it.
class SurfaceThatTellsItGoes : public RecordingSurface
{
public:
	~SurfaceThatTellsItGoes() override { g_surfaceGone = true; }
};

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

// SIGTERM while the data files are read for a login: the window goes at once, and the program ends
// whatever the reading thread is doing, waiting for it only so long. A read that would end only once
// the window is gone ends then; one stuck for good (a data file on a hung network folder) is left
// reading as the program ends.
TEST(ProgramEndWhileLoading, TheWindowGoesAtOnceAndTheProgramEndsWhateverTheReadDoes)
{
	if(isTestAnew())
	{
		const std::string given = givenByParent();
		const bool stuck = given[0] == 's';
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
		GameDataLoading::setReader([stuck](const GameDataRequest&, GameDataRead&, const std::atomic<bool>&) {
			g_reading = true;
			while(stuck || !g_surfaceGone)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			g_reading = false;
		});
		openLoginDialog();
		pushText("1234");
		pushKey(SDLK_RETURN);
		ASSERT_TRUE(runFramesUntil([] { return isMessageShown("Connecting", "The game data is being loaded. Please wait."); }));
		ASSERT_TRUE(GameDataLoading::isLoading());
		catchEndingSignals();
		raise(SIGTERM);
		runFrame();
		ASSERT_FALSE(g_running);
		shutDown();
		tellParent(std::string("window ") + (g_engine.getWindow() ? "up" : "gone") + ", read " +
			(g_reading ? "under way" : "ended"));
		return;
	}
	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	for(const bool stuck : {false, true})
	{
		SCOPED_TRACE(stuck ? "a read stuck for good" : "a read that ends once the window is gone");
		const TestAnewEnd end = runTestAnew((stuck ? "s" : "e") + folder.path());
		EXPECT_EQ(end.m_status, 0) << end.m_printed;
		EXPECT_EQ(end.m_told, stuck ? "window gone, read under way" : "window gone, read ended") << end.m_printed;
	}
}
