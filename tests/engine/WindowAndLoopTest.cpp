#include "TestPictureFile.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/Program.h"
#include "engine/SdlHints.h"
#include "engine/SurfaceFactories.h"
#include "foundation/CpuDispatch.h"
#include "foundation/PlayerFileWrites.h"
#include "foundation/TextWrap.h"
#include "foundation/UserEvents.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Element.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "render/SurfaceStandIn.h"
#include "support/DisplayInUse.h"
#include "support/Patience.h"
#include "support/PreferenceFolder.h"
#include "support/PrivateXServer.h"
#include "ui/dialogs/GraphicsOptions.h"
#include "ui/dialogs/MessageWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
// Last: Xlib defines macros with common names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
std::vector<std::pair<std::int32_t, std::int32_t>> g_resizes;

class ResizeRecordingSurface : public SurfaceStandIn
{
public:
	ResizeRecordingSurface() : SurfaceStandIn("Recording") {}
	bool createDevice() override { return true; }
	void onResize(std::int32_t width, std::int32_t height) override { g_resizes.emplace_back(width, height); }
};

std::unique_ptr<Surface> makeResizeRecording()
{
	return std::make_unique<ResizeRecordingSurface>();
}

bool g_dialogDeleted = false;

// A child that tells when its window deletes it.
class DeletionWatch : public GUI_Element
{
public:
	~DeletionWatch() override { g_dialogDeleted = true; }
};

void closeCurrentDialog(std::uint32_t, std::int32_t)
{
	g_engine.closeDialog(g_engine.getCurrentDialog());
}

bool sawResize(std::int32_t width, std::int32_t height)
{
	for(const auto& resize : g_resizes)
	{
		if(resize.first == width && resize.second == height)
			return true;
	}
	return false;
}
}

// A real window on the X display, with the picture file and a preference folder of its own.
class X11Window : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	}
	// A test stopped by a failed assertion leaves its window and back end: they go before SDL does,
	// the software back end's workers with them.
	void TearDown() override
	{
		g_engine.shutdown();
		PlayerFileWrites::writeAll();
		SDL_Quit();
	}

	TestPictureFile m_pictures;
	PreferenceFolder m_preferences;
};

// A window on an X server of the test's own, for tests that press real keys or use the clipboard.
class X11WindowOfItsOwn : public X11Window
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		ASSERT_FALSE(m_server.display().empty()) << "Xvfb did not start";
		m_displayInUse.emplace(m_server.display());
		X11Window::SetUp();
	}
	void TearDown() override
	{
		X11Window::TearDown();
		m_displayInUse.reset();
	}

private:
	PrivateXServer m_server;
	std::optional<DisplayInUse> m_displayInUse;
};

// That window with a connection of the test's own to its X server, to press the server's keys and
// buttons through the XTest extension.
class X11WindowPressedByXTest : public X11WindowOfItsOwn
{
protected:
	void SetUp() override
	{
		X11WindowOfItsOwn::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		m_display = XOpenDisplay(nullptr);
		ASSERT_NE(m_display, nullptr);
		int unused = 0;
		if(!XTestQueryExtension(m_display, &unused, &unused, &unused, &unused))
			GTEST_SKIP() << "the X display has no XTest extension";
	}
	void TearDown() override
	{
		if(m_display)
			XCloseDisplay(m_display);
		X11WindowOfItsOwn::TearDown();
	}

	Display* m_display = nullptr;
};

TEST_F(X11Window, OpensAtLeastAtTheMinimumSizeAndPassesResizesToTheSurface)
{
	SurfaceFactoryTable saved = getSurfaceFactories();
	getSurfaceFactories()[RENDERER_SOFTWARE] = makeResizeRecording;
	g_resizes.clear();
	g_running = true;

	// Without settings the window asks for 640 x 480; the minimum grows it, and the engine keeps
	// the size the window really has.
	g_engine.createWindow();
	SDL_Window* window = g_engine.getWindow();
	ASSERT_NE(window, nullptr);
	std::int32_t width = 0;
	std::int32_t height = 0;
	SDL_GetWindowSize(window, &width, &height);
	EXPECT_GE(width, MINIMUM_WINDOW_WIDTH);
	EXPECT_GE(height, MINIMUM_WINDOW_HEIGHT);
	EXPECT_EQ(g_engine.getWindowWidth(), width);
	EXPECT_EQ(g_engine.getWindowHeight(), height);

	g_engine.setRendererId(RENDERER_SOFTWARE);
	ASSERT_TRUE(g_engine.createSurface());
	EXPECT_TRUE(sawResize(width, height));

	SDL_RestoreWindow(window);
	SDL_SetWindowSize(window, 1000, 700);
	for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; !sawResize(1000, 700) && SDL_GetTicks64() < until;)
	{
		SDL_Delay(10);
		drainEvents();
	}
	EXPECT_TRUE(sawResize(1000, 700));
	EXPECT_EQ(g_engine.getWindowWidth(), 1000);
	EXPECT_EQ(g_engine.getWindowHeight(), 700);

	SDL_SetWindowSize(window, 300, 200);
	SDL_GetWindowSize(window, &width, &height);
	EXPECT_GE(width, MINIMUM_WINDOW_WIDTH);
	EXPECT_GE(height, MINIMUM_WINDOW_HEIGHT);

	g_engine.shutdown();

	PlayerFileWrites::writeAll();
	EXPECT_EQ(g_engine.getWindow(), nullptr);
	EXPECT_EQ(g_engine.getSurface(), nullptr);
	getSurfaceFactories() = saved;
}

TEST(MainLoop, RunsFramesUntilTheQuitRequestAndShutsDownInOrder)
{
	TestPictureFile pictures;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	// The software back end copies through the dispatched primitives, which start-up chooses.
	initCpuDispatch();
	PreferenceFolder preferences;
	g_running = true;
	// The test programs have the Direct3D layer beside them, which would start first.
	g_engine.setRendererId(RENDERER_SOFTWARE);
	g_engine.createWindow();
	ASSERT_NE(g_engine.getWindow(), nullptr);
	SDL_Event quit;
	SDL_zero(quit);
	quit.type = SDL_QUIT;
	SDL_PushEvent(&quit);
	runMainLoop();
	EXPECT_FALSE(g_running);
	ASSERT_NE(g_engine.getSurface(), nullptr);
	EXPECT_STREQ(g_engine.getSurface()->getEngineName(), "Software");
	EXPECT_NE(g_tickStamp, 0u);

	g_engine.shutdown();

	PlayerFileWrites::writeAll();
	EXPECT_EQ(g_engine.getWindow(), nullptr);
	EXPECT_EQ(g_engine.getSurface(), nullptr);
	g_running = true;
	SDL_Quit();
}

TEST(EngineWindow, StartUpBuildsTheFontsAndHandsThemToTheTextWrapping)
{
	TestPictureFile pictures;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	g_running = true;
	g_engine.createWindow();
	ASSERT_NE(g_engine.getWindow(), nullptr);

	const std::string text = "ab ab";
	std::uint32_t width = g_engine.getTextWidth(0, text);
	EXPECT_GT(g_engine.getTextWidth(0, "ab"), 0u);
	std::vector<std::pair<size_t, size_t>> lines;
	wrapText(text, 0, 0, std::int32_t(width) - 1, &lines, [](void* context, bool, size_t start, size_t length)
	{
		static_cast<std::vector<std::pair<size_t, size_t>>*>(context)->emplace_back(start, length);
		return std::uint32_t(0);
	});
	EXPECT_EQ(lines, (std::vector<std::pair<size_t, size_t>>{{0, 3}, {3, 3}}));

	g_engine.shutdown();

	PlayerFileWrites::writeAll();
	SDL_Quit();
}

// A server can open and close dialogs by the thousand within a few frames: what a frame closed is
// freed by the end of that frame, not seconds later.
TEST(MainLoop, ADialogClosedDuringAFrameIsDeletedByItsEnd)
{
	TestPictureFile pictures;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	PreferenceFolder preferences;
	g_running = true;
	g_engine.setRendererId(RENDERER_SOFTWARE);
	g_engine.createWindow();
	ASSERT_TRUE(g_engine.createSurface());
	g_dialogDeleted = false;
	auto* dialog = new GUI_Window(Rect(0, 0, 200, 100), "Watched", 12, DialogOwner::Program);
	dialog->addChild(new DeletionWatch());
	g_engine.showDialog(dialog, false);
	runFrame();
	EXPECT_FALSE(g_dialogDeleted);
	pushGuiEvent(closeCurrentDialog, 0, 0);
	runFrame();
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	EXPECT_TRUE(g_dialogDeleted);

	g_engine.shutdown();

	PlayerFileWrites::writeAll();
	g_running = true;
	SDL_Quit();
}

// Full screen takes the screen's size; back in a window, the window has its own size again, and
// that is the size saved at exit, whether the player left full screen with Ctrl+F or through the
// Graphics Options.
TEST_F(X11Window, LeavingFullScreenEitherWayBringsBackAndSavesTheWindowedSize)
{
	// The software back end makes the window anew in the new mode, as every back end does.
	initCpuDispatch();
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
	ASSERT_GT(desktop.w, 800);
	const struct
	{
		const char* m_what;
		void (*m_switch)(bool fullscreen);
	} ways[] = {
		{"Ctrl+F",
			[](bool) {
				SDL_KeyboardEvent event = {SDL_KEYDOWN, 0, 0, SDL_PRESSED, 0, 0, 0, {SDL_SCANCODE_F, SDLK_f, KMOD_CTRL, 0}};
				g_engine.onKeyDown(event);
			}},
		{"Graphics Options",
			[](bool fullscreen) {
				openGraphicsOptions();
				auto* box = dynamic_cast<GUI_CheckBox*>(g_engine.getCurrentDialog()->findChild(1003));
				ASSERT_NE(box, nullptr);
				box->setChecked(fullscreen);
				onGraphicsOptions(1001, 0);
			}},
	};
	for(const auto& way : ways)
	{
		SCOPED_TRACE(way.m_what);
		writeWholeFile(m_preferences.file("config.cfg"), "WindowedMode = (10,20,800,600,no)\r\n");
		g_running = true;
		g_engine.setRendererId(RENDERER_SOFTWARE);
		g_engine.createWindow();
		ASSERT_TRUE(g_engine.createSurface());
		drainEvents();
		ASSERT_EQ(g_engine.getWindowWidth(), 800);
		for(const bool fullscreen : {true, false})
		{
			g_surfaceLoopActive = true;
			way.m_switch(fullscreen);
			EXPECT_EQ(g_engine.getFullscreen(), fullscreen);
			EXPECT_FALSE(g_surfaceLoopActive);
			ASSERT_TRUE(g_engine.createSurface());
			// The display server tells the new size when it has made the window.
			const std::int32_t width = fullscreen ? desktop.w : 800;
			for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
				g_engine.getWindowWidth() != width && SDL_GetTicks64() < until;)
			{
				SDL_Delay(10);
				drainEvents();
			}
			EXPECT_EQ(g_engine.getWindowWidth(), width);
			EXPECT_EQ(g_engine.getWindowHeight(), fullscreen ? desktop.h : 600);
		}
		g_engine.shutdown();
		PlayerFileWrites::writeAll();
		EXPECT_NE(readWholeFile(m_preferences.file("config.cfg")).find("WindowedMode = (10,20,800,600,no)"), std::string::npos);
	}
	g_running = true;
	g_surfaceLoopActive = true;
}

// Ctrl+F on the X display's keyboard, pressed and let go through its XTest extension so that SDL
// reads the keys as it reads any keyboard. Held, it makes the window anew while the keys stay down
// and the desktop's repeat of F reaches the new window once that has the keyboard: one switch. Let
// go while the next window is made, the release never reaches SDL; pressed again, it switches
// again, also when held across a frame as long as the desktop's repeat delay. Let go, nothing
// repeats.
TEST_F(X11WindowPressedByXTest, CtrlFHeldOrPressedAgainAcrossTheNewWindowSwitchesOncePerPress)
{
	Display* display = m_display;
	// The desktop's first repeat comes after the new window has the keyboard, however slowly it is
	// made here.
	unsigned int repeatDelay = 0;
	unsigned int repeatInterval = 0;
	ASSERT_TRUE(XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &repeatDelay, &repeatInterval));
	const std::uint32_t repeatDelayMs = 2000;
	ASSERT_TRUE(XkbSetAutoRepeatRate(display, XkbUseCoreKbd, repeatDelayMs, 40));
	initCpuDispatch();
	writeWholeFile(m_preferences.file("config.cfg"), "WindowedMode = (10,20,800,600,no)\r\n");
	g_running = true;
	g_engine.setRendererId(RENDERER_SOFTWARE);
	g_engine.createWindow();
	ASSERT_TRUE(g_engine.createSurface());
	g_surfaceLoopActive = true;
	g_keyRepeat = KeyRepeat();
	std::int32_t switches = 0;
	// The main loop's frames for a while of real time, its outer loop making the surface anew.
	auto run = [&switches](std::uint32_t milliseconds, bool untilSwitch = false) {
		const std::int32_t before = switches;
		const Uint64 end = SDL_GetTicks64() + milliseconds;
		while(SDL_GetTicks64() < end && !(untilSwitch && switches > before))
		{
			const bool fullscreen = g_engine.getFullscreen();
			runFrame();
			switches += g_engine.getFullscreen() != fullscreen ? 1 : 0;
			if(!g_surfaceLoopActive)
			{
				ASSERT_TRUE(g_engine.createSurface());
				g_surfaceLoopActive = true;
			}
		}
	};
	// Ctrl goes down first and up last. The keys go down once the window has the keyboard: a window
	// made anew gets it some frames after it shows, later on a busy machine, and a press before that
	// goes to no window of the program.
	auto ctrlF = [display, &run](bool down) {
		for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
			down && SDL_GetKeyboardFocus() != g_engine.getWindow() && SDL_GetTicks64() < until;)
			run(10);
		for(const KeySym symbol : down ? std::vector<KeySym>{XK_Control_L, XK_f} : std::vector<KeySym>{XK_f, XK_Control_L})
			XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
		XFlush(display);
	};
	run(300);
	const struct
	{
		const char* m_what;
		std::uint32_t m_held;
		bool m_untilSwitch;
		std::int32_t m_switches;
	} presses[] = {
		{"held past the desktop's repeat delay and some repeats", repeatDelayMs + 500, false, 1},
		{"let go while the window is made", 1000, true, 2},
		{"pressed again", 100, false, 3},
	};
	for(const auto& press : presses)
	{
		SCOPED_TRACE(press.m_what);
		ctrlF(true);
		run(press.m_held, press.m_untilSwitch);
		ctrlF(false);
		run(500);
		EXPECT_EQ(switches, press.m_switches);
		EXPECT_FALSE(g_keyRepeat.m_held);
	}

	// Let go while the window is made, then pressed again and held across a frame as long as the
	// desktop's repeat delay: the frame after it reads the first repeats together, stamped by SDL
	// that long after the press, and the press is a real one. Where the machine took longer than the
	// delay to bring the press to SDL, its first repeats came with it, as with a key held throughout:
	// that try shows nothing, and the two presses are made again.
	const std::uint8_t* keys = SDL_GetKeyboardState(nullptr);
	bool shown = false;
	for(std::int32_t attempt = 0; attempt < 5 && !shown; ++attempt)
	{
		const std::int32_t first = switches;
		ctrlF(true);
		run(1000, true);
		ctrlF(false);
		run(500);
		ASSERT_EQ(switches, first + 1);
		ctrlF(true);
		const Uint64 pressed = SDL_GetTicks64();
		XSync(display, False);
		for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; !keys[SDL_SCANCODE_F] && SDL_GetTicks64() < until;)
		{
			SDL_Delay(5);
			runFrame();
		}
		ASSERT_TRUE(keys[SDL_SCANCODE_F]);
		shown = SDL_GetTicks64() - pressed < repeatDelayMs / 2;
		SDL_Delay(repeatDelayMs + 300);
		run(300);
		ctrlF(false);
		run(500);
		if(shown)
			EXPECT_EQ(switches, first + 2);
	}
	EXPECT_TRUE(shown) << "the press never reached SDL within half the desktop's repeat delay";
	EXPECT_FALSE(g_keyRepeat.m_held);

	g_engine.shutdown();

	PlayerFileWrites::writeAll();
	XkbSetAutoRepeatRate(display, XkbUseCoreKbd, repeatDelay, repeatInterval);
	g_keyRepeat = KeyRepeat();
	g_running = true;
	g_surfaceLoopActive = true;
}

// The window holds the pointer while a button is down, so that a release outside the window still
// comes, even when the press, a move out of the window and the release come within one frame; and
// no longer: not after a press and its release, nor after clicks made faster than the frames take
// them. The buttons are the X display's, pressed through its XTest extension.
TEST_F(X11WindowPressedByXTest, TheWindowHoldsThePointerWhileAButtonIsDown)
{
	Display* display = m_display;
	g_running = true;
	// A window the pointer can leave.
	g_engine.setFullscreen(false);
	g_engine.createWindow();
	SDL_Window* window = g_engine.getWindow();
	ASSERT_NE(window, nullptr);
	auto frame = [display] {
		XSync(display, False);
		SDL_Delay(20);
		g_tickStamp = SDL_GetTicks64();
		drainEvents();
	};
	for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; SDL_GetKeyboardFocus() != window && SDL_GetTicks64() < until;)
		frame();
	ASSERT_EQ(SDL_GetKeyboardFocus(), window);
	int x = 0;
	int y = 0;
	SDL_GetWindowPosition(window, &x, &y);
	XTestFakeMotionEvent(display, -1, x + 20, y + 20, CurrentTime);
	frame();
	auto held = [window] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_CAPTURE) != 0; };

	XTestFakeButtonEvent(display, 1, True, CurrentTime);
	frame();
	EXPECT_TRUE(held());
	XTestFakeButtonEvent(display, 1, False, CurrentTime);
	frame();
	EXPECT_FALSE(held());
	for(int click = 0; click < 100; ++click)
	{
		XTestFakeButtonEvent(display, 3, True, CurrentTime);
		XTestFakeButtonEvent(display, 3, False, CurrentTime);
	}
	frame();
	EXPECT_FALSE(held());

	// A box dragged by its title out of the window and let go there, faster than a frame: the
	// release still comes, so the box stays where the drag left it and no longer follows the
	// pointer, which comes back with no button down.
	showMessage("Dragged", "A box to drag by its title.", DialogOwner::Program);
	frame();
	GUI_Window* dialog = g_engine.getCurrentDialog();
	ASSERT_NE(dialog, nullptr);
	const Rect shown = dialog->getRect();
	XTestFakeMotionEvent(display, -1, x + shown.x + 20, y + shown.y + 5, CurrentTime);
	frame();
	XTestFakeButtonEvent(display, 1, True, CurrentTime);
	XTestFakeMotionEvent(display, -1, x + shown.x + 60, y + shown.y + 45, CurrentTime);
	XTestFakeMotionEvent(display, -1, x + g_engine.getWindowWidth() + 50, y + g_engine.getWindowHeight() + 50, CurrentTime);
	XTestFakeButtonEvent(display, 1, False, CurrentTime);
	frame();
	EXPECT_FALSE(held());
	const Rect dropped = dialog->getRect();
	EXPECT_FALSE(dropped == shown);
	XTestFakeMotionEvent(display, -1, x + 20, y + 20, CurrentTime);
	frame();
	EXPECT_TRUE(dialog->getRect() == dropped);
	g_engine.closeDialogs();

	g_engine.shutdown();

	PlayerFileWrites::writeAll();
	g_running = true;
}

// The desktop's clipboard ends lines with a line feed, some programs with a carriage return and a
// line feed, old ones with a carriage return alone, and a table copied from a sheet parts its cells
// with tabs: pasted with the paste key, a tab becomes the blank between the words, and a line break
// of any kind a blank in a one-line box and one line break in a multi-line box.
TEST_F(X11WindowOfItsOwn, APastedLineBreakOrTabKeepsTheWordsApartInEitherKindOfBox)
{
	g_running = true;
	g_engine.createWindow();
	ASSERT_NE(g_engine.getWindow(), nullptr);
	const struct
	{
		const char* m_what;
		const char* m_clipboard;
		const char* m_oneLine;
		const char* m_lines;
	} cases[] = {
		{"a line feed", "one\ntwo", "one two", "one\ntwo"},
		{"a carriage return and a line feed", "one\r\ntwo", "one two", "one\ntwo"},
		{"a carriage return", "one\rtwo", "one two", "one\ntwo"},
		{"two line feeds and a last one", "one\n\ntwo\n", "one  two ", "one\n\ntwo\n"},
		{"a tab", "one\ttwo", "one two", "one two"},
	};
	for(const auto& [what, clipboard, oneLine, lines] : cases)
	{
		for(const bool multiLine : {false, true})
		{
			SCOPED_TRACE(std::string(what) + (multiLine ? ", multi-line box" : ", one-line box"));
			auto* dialog = new GUI_Window(Rect(0, 0, 300, 100), "Paste", 5, DialogOwner::Program);
			GUI_EditableText* box = nullptr;
			if(multiLine)
			{
				auto* multi = new GUI_MultiTextBox(Rect(10, 30, 280, 60), true, "", 3000, 255, 255, 255);
				dialog->addChild(multi);
				box = multi;
			}
			else
			{
				GUI_TextBox* single = dialogTextBox(Rect(10, 30, 280, 16), "", 3000, 100);
				dialog->addChild(single);
				box = single;
			}
			g_engine.showDialog(dialog, false);
			ASSERT_EQ(SDL_SetClipboardText(clipboard), 0) << SDL_GetError();
			SDL_Event paste;
			SDL_zero(paste);
			paste.type = SDL_KEYDOWN;
			paste.key.windowID = SDL_GetWindowID(g_engine.getWindow());
			paste.key.state = SDL_PRESSED;
			paste.key.keysym.scancode = SDL_SCANCODE_V;
			paste.key.keysym.sym = SDLK_v;
			paste.key.keysym.mod = KMOD_LCTRL;
			ASSERT_EQ(SDL_PushEvent(&paste), 1);
			drainEvents();
			EXPECT_EQ(box->getText(), multiLine ? lines : oneLine);
			g_engine.closeDialog(dialog);
			g_engine.deleteClosedWindows();
		}
	}
	g_engine.shutdown();
	PlayerFileWrites::writeAll();
	g_running = true;
}
