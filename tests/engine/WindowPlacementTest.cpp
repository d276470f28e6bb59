#include "TestPictureFile.h"

#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/FullscreenModeChoice.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "engine/WindowPlacement.h"
#include "foundation/CpuDispatch.h"
#include "foundation/PlayerFileWrites.h"
#include "support/DisplayInUse.h"
#include "support/Patience.h"
#include "support/PreferenceFolder.h"
#include "support/PrivateXServer.h"
#include "support/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>
// Last: Xlib defines macros with common names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
std::string shown(const Rect& rect)
{
	return "(" + std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.w) + "x" +
		std::to_string(rect.h) + ")";
}

// openbox's frame as it is drawn here: a pixel on each side, a title bar of 20 pixels above and a
// handle of 5 below the client area.
const FrameExtents OPENBOX_FRAME = {1, 20, 1, 5};
// SDL's default place, the settings' default.
const std::int32_t CENTRED = SDL_WINDOWPOS_CENTERED;
}

// The window as the settings keep it (where its outer corner goes, its client size), fitted into the
// displays there are now: the issue's screens and places.
TEST(WindowPlacement, TheWholeWindowGoesOnADisplayMovedAndShrunkOnlyWhereItMust)
{
	const Rect laptop(0, 0, 1280, 800);
	const Rect wide(0, 0, 1920, 1080);
	const Rect besideWide(1920, 0, 1280, 800);
	const Rect leftOfWide(-1280, 0, 1280, 800);
	const struct
	{
		const char* m_what;
		Rect m_window;
		FrameExtents m_frame;
		std::vector<Rect> m_areas;
		Rect m_placed;
	} cases[] = {
		{"a window that fits stays", Rect(100, 40, 800, 600), {}, {laptop}, Rect(100, 40, 800, 600)},
		{"framed, it still fits", Rect(100, 40, 800, 600), OPENBOX_FRAME, {laptop}, Rect(100, 40, 800, 600)},
		{"saved on a 3840x2160 monitor, on 1280x800 it moves whole onto it", Rect(1100, 650, 800, 600), {}, {laptop},
			Rect(480, 200, 800, 600)},
		{"the same with a frame: the frame's bottom too", Rect(1100, 650, 800, 600), OPENBOX_FRAME, {laptop},
			Rect(478, 175, 800, 600)},
		{"larger than the screen: shrunk to it and moved onto it", Rect(200, 100, 3000, 1900), {}, {laptop},
			Rect(0, 0, 1280, 800)},
		{"larger, framed: the frame fills the screen", Rect(200, 100, 3000, 1900), OPENBOX_FRAME, {laptop},
			Rect(0, 0, 1278, 775)},
		{"wider only: shrunk across, kept down", Rect(0, 100, 1500, 600), {}, {laptop}, Rect(0, 100, 1280, 600)},
		{"the default place on 1024x600: placed at the minimum size, centred across, at the top",
			Rect(CENTRED, CENTRED, 640, 480), {}, {Rect(0, 0, 1024, 600)}, Rect(112, 0, 800, 600)},
		{"the default place on 1024x600, framed: the title bar at the top", Rect(CENTRED, CENTRED, 640, 480),
			OPENBOX_FRAME, {Rect(0, 0, 1024, 600)}, Rect(111, 0, 800, 600)},
		{"the default place on 800x600", Rect(CENTRED, CENTRED, 640, 480), {}, {Rect(0, 0, 800, 600)},
			Rect(0, 0, 800, 600)},
		{"800x600 and the frame do not fit 800x600: the top-left corner at the area's", Rect(CENTRED, CENTRED, 640, 480),
			OPENBOX_FRAME, {Rect(0, 0, 800, 600)}, Rect(0, 0, 800, 600)},
		{"a panel at the top: the usable area begins below it", Rect(100, 0, 800, 600), {}, {Rect(0, 30, 1280, 770)},
			Rect(100, 30, 800, 600)},
		{"the minimum does not fit below a panel: it starts at the area's top", Rect(CENTRED, CENTRED, 640, 480), {},
			{Rect(0, 30, 800, 570)}, Rect(0, 30, 800, 600)},
		{"a small window is grown to the minimum where it is", Rect(100, 40, 300, 200), {}, {laptop},
			Rect(100, 40, 800, 600)},
		{"the default place on a wide screen: centred", Rect(CENTRED, CENTRED, 640, 480), {}, {wide},
			Rect(560, 240, 800, 600)},
		{"whole on the second display: stays", Rect(2000, 100, 800, 600), {}, {wide, besideWide},
			Rect(2000, 100, 800, 600)},
		{"partly off the second display: onto it", Rect(2400, 500, 800, 600), {}, {wide, besideWide},
			Rect(2400, 200, 800, 600)},
		{"across two displays: onto the one it covers more", Rect(1500, 100, 800, 600), {}, {wide, besideWide},
			Rect(1120, 100, 800, 600)},
		{"across two displays, more on the second", Rect(1700, 100, 800, 600), {}, {wide, besideWide},
			Rect(1920, 100, 800, 600)},
		{"whole on a display left of the first: stays", Rect(-1000, 100, 800, 600), {}, {wide, leftOfWide},
			Rect(-1000, 100, 800, 600)},
		{"on a display that is gone: centred on the first", Rect(2400, 100, 800, 600), {}, {wide},
			Rect(560, 240, 800, 600)},
		{"the file's extremes", Rect(-2147483647 - 1, 2147483647, 2147483647, -5), {}, {laptop},
			Rect(0, 100, 1280, 600)},
		{"no display known: only grown", Rect(5, 6, 7, 8), {}, {}, Rect(5, 6, 800, 600)},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		EXPECT_EQ(shown(fitWindowIntoDisplays(c.m_window, c.m_frame, 800, 600, c.m_areas)), shown(c.m_placed));
	}
}

// A full-screen mode saved on another screen is not one this display has.
TEST(FullscreenModeChoice, TheStoredModeWhereTheDisplayHasItElseTheDesktopMode)
{
	const SDL_DisplayMode laptop = {SDL_PIXELFORMAT_RGB888, 1280, 800, 60, nullptr};
	const SDL_DisplayMode smaller = {SDL_PIXELFORMAT_RGB888, 1024, 768, 60, nullptr};
	const SDL_DisplayMode smallerFaster = {SDL_PIXELFORMAT_RGB888, 1024, 768, 75, nullptr};
	const SDL_DisplayMode smallerDeep = {SDL_PIXELFORMAT_RGB565, 1024, 768, 60, nullptr};
	const std::vector<SDL_DisplayMode> modes = {laptop, smallerFaster, smallerDeep, smaller};
	const struct
	{
		const char* m_what;
		std::int32_t m_width, m_height, m_bits, m_rate;
		SDL_DisplayMode m_chosen;
	} cases[] = {
		{"a 3840x2160 mode from another screen", 3840, 2160, 32, 0, laptop},
		{"a mode the display has", 1024, 768, 32, 75, smallerFaster},
		{"its 16-bit twin", 1024, 768, 16, 60, smallerDeep},
		{"the size at a rate the display lacks", 1024, 768, 32, 144, laptop},
		{"the size in a depth the display lacks", 1024, 768, 24, 60, laptop},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		const SDL_DisplayMode chosen = chooseFullscreenMode(modes, laptop, c.m_width, c.m_height, c.m_bits, c.m_rate);
		EXPECT_EQ(std::to_string(chosen.w) + "x" + std::to_string(chosen.h) + "@" + std::to_string(chosen.refresh_rate) +
					  " " + SDL_GetPixelFormatName(chosen.format),
			std::to_string(c.m_chosen.w) + "x" + std::to_string(c.m_chosen.h) + "@" +
				std::to_string(c.m_chosen.refresh_rate) + " " + SDL_GetPixelFormatName(c.m_chosen.format));
	}
}

namespace
{
// Where the X server shows the engine's window, in the screen's coordinates: its client area, and
// what lies around it on the root window (the window manager's frame, or the client area itself).
struct OnScreen
{
	bool m_viewable = false;
	bool m_framed = false;
	Rect m_client;
	Rect m_frame;
};

// The client area as the engine lays its screen out and draws for it: SDL's place, the engine's size.
std::string drawnFor()
{
	Rect client(0, 0, g_engine.getWindowWidth(), g_engine.getWindowHeight());
	SDL_GetWindowPosition(g_engine.getWindow(), &client.x, &client.y);
	return shown(client);
}

// A screen of its own size on an X server of the test's own, managed by openbox where asked, on which
// the engine starts as the program does (the settings read, the window made, then made anew by the
// software back end) and ends as it does, writing its settings. Each start is the program started
// anew: a fresh engine and SDL.
class PrivateScreen
{
public:
	PrivateScreen(int width, int height, bool managed) : m_server(width, height), m_width(width), m_height(height)
	{
		if(m_server.display().empty())
			return;
		if(managed)
			m_manager = std::make_unique<WindowManager>(m_server.display());
		m_connection = XOpenDisplay(m_server.display().c_str());
	}
	~PrivateScreen()
	{
		if(m_connection)
			XCloseDisplay(m_connection);
	}

	// Why the screen cannot be used, or empty.
	std::string failure() const
	{
		if(m_server.display().empty())
			return "Xvfb did not start";
		if(m_manager && !m_manager->failure().empty())
			return m_manager->failure();
		return m_connection ? "" : "the test cannot open its display";
	}
	Rect area() const { return Rect(0, 0, m_width, m_height); }

	// The program's start, up to its window shown (framed, under a window manager) and the engine
	// having seen it where it is.
	void start()
	{
		g_engine.~Engine();
		new(&g_engine) Engine();
		m_displayInUse.emplace(m_server.display());
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
		g_running = true;
		g_engine.setRendererId(RENDERER_SOFTWARE);
		g_engine.createWindow();
		ASSERT_NE(g_engine.getWindow(), nullptr);
		ASSERT_TRUE(g_engine.createSurface());
		ASSERT_TRUE(waitUntil([this] { return isSeenWhereItIs(); })) << described();
	}
	// The program's end: the settings written.
	void end()
	{
		g_engine.shutdown();
		PlayerFileWrites::writeAll();
		SDL_Quit();
		m_displayInUse.reset();
	}

	// Runs the main loop's event dispatch until the condition holds; false when it never did. The
	// pause between two runs is a frame's time or, as a frame without a limit has it, none.
	static bool waitUntil(const std::function<bool()>& holds, Uint32 pause = 10)
	{
		for(const Uint64 until = SDL_GetTicks64() + PATIENCE_MS; SDL_GetTicks64() < until; SDL_Delay(pause))
		{
			drainEvents();
			if(holds())
				return true;
		}
		return false;
	}

	OnScreen where() const
	{
		OnScreen seen;
		const Window client = clientWindow();
		XWindowAttributes attributes;
		if(!client || !XGetWindowAttributes(m_connection, client, &attributes))
			return seen;
		seen.m_viewable = attributes.map_state == IsViewable;
		Window root = DefaultRootWindow(m_connection);
		Window child = 0;
		XTranslateCoordinates(m_connection, client, root, 0, 0, &seen.m_client.x, &seen.m_client.y, &child);
		seen.m_client.w = attributes.width;
		seen.m_client.h = attributes.height;
		// The window on the root that holds the client area: the frame under a window manager.
		Window topLevel = client;
		for(Window parent = 0;; topLevel = parent)
		{
			Window* children = nullptr;
			unsigned int count = 0;
			if(!XQueryTree(m_connection, topLevel, &root, &parent, &children, &count))
				return seen;
			if(children)
				XFree(children);
			if(parent == root)
				break;
		}
		seen.m_framed = topLevel != client;
		if(!XGetWindowAttributes(m_connection, topLevel, &attributes))
			return seen;
		seen.m_frame = Rect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
			attributes.height + 2 * attributes.border_width);
		return seen;
	}

	// The share of the screen that is black, every fourth pixel of every fourth row looked at.
	double blackShare() const
	{
		XImage* image = XGetImage(m_connection, DefaultRootWindow(m_connection), 0, 0, unsigned(m_width),
			unsigned(m_height), AllPlanes, ZPixmap);
		if(!image)
			return 1.0;
		int black = 0;
		int looked = 0;
		for(int y = 0; y < m_height; y += 4)
		{
			for(int x = 0; x < m_width; x += 4, ++looked)
				black += XGetPixel(image, x, y) == 0 ? 1 : 0;
		}
		XDestroyImage(image);
		return double(black) / looked;
	}

	static bool isMaximised() { return (SDL_GetWindowFlags(g_engine.getWindow()) & SDL_WINDOW_MAXIMIZED) != 0; }

	// Has the window manager maximise the window or restore it, as its title bar's button does, and
	// runs the dispatch until SDL, the X server and the engine have it so; false when they never do.
	bool maximiseAndSee(bool on)
	{
		maximise(on);
		return waitUntil([this, on] {
			return isMaximised() == on && isSeenWhereItIs() && drawnFor() == shown(where().m_client);
		});
	}

	// Asks the window manager to maximise the window or to restore it, as its title bar's button does.
	void maximise(bool on)
	{
		XEvent message = {};
		message.xclient.type = ClientMessage;
		message.xclient.window = clientWindow();
		message.xclient.message_type = XInternAtom(m_connection, "_NET_WM_STATE", False);
		message.xclient.format = 32;
		message.xclient.data.l[0] = on ? 1 : 0;
		message.xclient.data.l[1] = long(XInternAtom(m_connection, "_NET_WM_STATE_MAXIMIZED_VERT", False));
		message.xclient.data.l[2] = long(XInternAtom(m_connection, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
		// From the user, through the window manager's own controls.
		message.xclient.data.l[3] = 2;
		XSendEvent(m_connection, DefaultRootWindow(m_connection), False,
			SubstructureRedirectMask | SubstructureNotifyMask, &message);
		XFlush(m_connection);
	}

	// Runs the dispatch until the window manager has done what it was asked, the engine has seen
	// that and the window manager has done what the engine asked of the window in turn, and SDL has
	// seen the window where it is then; false when that never comes about.
	bool settle()
	{
		if(m_manager && !m_manager->hasHandledEarlierRequests())
			return false;
		drainEvents();
		if(m_manager && !m_manager->hasHandledEarlierRequests())
			return false;
		return waitUntil([this] { return isSeenWhereItIs(); });
	}

	// What SDL and the X server say of the window, for a failure's message.
	std::string described() const
	{
		const OnScreen seen = where();
		const Rect told = toldBySdl();
		return std::string("SDL tells the client area at ") + shown(told) + (isMaximised() ? ", maximised" : "") +
			"; the X server shows it at " + shown(seen.m_client) + (seen.m_viewable ? "" : ", not shown") +
			", in the frame at " + shown(seen.m_frame);
	}

	// Shown, framed where a window manager runs, and SDL (and so the engine) has been told where.
	bool isSeenWhereItIs() const
	{
		const OnScreen seen = where();
		if(!seen.m_viewable || (m_manager && !seen.m_framed))
			return false;
		return toldBySdl() == seen.m_client;
	}

private:
	// The client area where SDL has it.
	static Rect toldBySdl()
	{
		Rect told;
		SDL_GetWindowPosition(g_engine.getWindow(), &told.x, &told.y);
		SDL_GetWindowSize(g_engine.getWindow(), &told.w, &told.h);
		return told;
	}

	Window clientWindow() const
	{
		SDL_SysWMinfo info;
		SDL_VERSION(&info.version);
		if(!g_engine.getWindow() || !SDL_GetWindowWMInfo(g_engine.getWindow(), &info) ||
			info.subsystem != SDL_SYSWM_X11)
			return 0;
		return info.info.x11.window;
	}

	PrivateXServer m_server;
	int m_width;
	int m_height;
	std::unique_ptr<WindowManager> m_manager;
	Display* m_connection = nullptr;
	std::optional<DisplayInUse> m_displayInUse;
};

// The saved window geometry: x, y, width, height and the maximised flag, as the file has it.
std::string savedWindow(const PreferenceFolder& preferences)
{
	const std::string file = readWholeFile(preferences.file("config.cfg"));
	const std::string key = "WindowedMode = ";
	const size_t start = file.find(key);
	if(start == std::string::npos)
		return "no WindowedMode";
	return file.substr(start + key.size(), file.find('\r', start) - start - key.size());
}

// Whether the saved geometry is the expected one, the position within 2 pixels.
::testing::AssertionResult savedNear(const std::string& saved, const Rect& expected, bool maximised)
{
	Rect read;
	char flag[4] = {};
	if(std::sscanf(saved.c_str(), "(%d,%d,%d,%d,%3[a-z])", &read.x, &read.y, &read.w, &read.h, flag) != 5 ||
		std::abs(read.x - expected.x) > 2 || std::abs(read.y - expected.y) > 2 || read.w != expected.w ||
		read.h != expected.h || std::string(flag) != (maximised ? "yes" : "no"))
		return ::testing::AssertionFailure() << "saved " << saved << ", expected " << shown(expected)
											 << (maximised ? " maximised" : "");
	return ::testing::AssertionSuccess();
}

// Whether one side of the window lies within the area's: whole within it, or, where the window at
// its minimum size and its frame are longer than the area, from the area's edge.
bool liesWithin(std::int32_t start, std::int32_t length, std::int32_t client, std::int32_t minimum,
	std::int32_t areaStart, std::int32_t areaLength)
{
	if(client < minimum)
		return false;
	if(length > areaLength)
		return client == minimum && start == areaStart;
	return start >= areaStart && start + length <= areaStart + areaLength;
}

// The whole window, frame and all, within the area, at least at the minimum size.
::testing::AssertionResult isWholeOn(const OnScreen& seen, const Rect& area)
{
	const Rect& frame = seen.m_frame;
	if(liesWithin(frame.x, frame.w, seen.m_client.w, MINIMUM_WINDOW_WIDTH, area.x, area.w) &&
		liesWithin(frame.y, frame.h, seen.m_client.h, MINIMUM_WINDOW_HEIGHT, area.y, area.h))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "the frame at " << shown(frame) << " around the client area at "
										 << shown(seen.m_client) << ", on " << shown(area);
}

class WindowOnTheScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display";
		// The software back end copies through the dispatched primitives, which start-up chooses.
		initCpuDispatch();
	}
	void TearDown() override
	{
		// A test stopped by a failed assertion leaves its window and back end.
		if(g_engine.getWindow())
			m_screen->end();
		g_running = true;
	}
	void use(int width, int height, bool managed)
	{
		m_screen.reset();
		m_screen = std::make_unique<PrivateScreen>(width, height, managed);
		ASSERT_EQ(m_screen->failure(), "");
	}

	TestPictureFile m_pictures;
	PreferenceFolder m_preferences;
	std::unique_ptr<PrivateScreen> m_screen;
};
}

// A window saved on another screen, or fresh settings on a small one, opens whole on the screen
// there is now, frame and all: an X server of that size, with and without a window manager.
TEST_F(WindowOnTheScreen, OpensWholeOnTheScreenThereIsNow)
{
	const std::string fromLargerScreen = "WindowedMode = (1100,650,800,600,no)\r\n";
	const std::string largerThanTheScreen = "WindowedMode = (200,100,3000,1900,no)\r\n";
	const struct
	{
		const char* m_what;
		int m_width, m_height;
		bool m_managed;
		// The settings file, or none: fresh settings, which open maximised; the window manager
		// then restores the window, as the player does.
		const std::string* m_settings;
		// Where the frame must be, beyond lying whole on the screen: kept or filling the screen.
		Rect m_frame;
	} cases[] = {
		{"saved on a 3840x2160 monitor, on 1280x800", 1280, 800, false, &fromLargerScreen, Rect(480, 200, 800, 600)},
		{"the same under a window manager", 1280, 800, true, &fromLargerScreen, Rect(478, 175, 802, 625)},
		{"larger than the screen", 1280, 800, false, &largerThanTheScreen, Rect(0, 0, 1280, 800)},
		{"larger than the screen, under a window manager", 1280, 800, true, &largerThanTheScreen, Rect(0, 0, 1280, 800)},
		{"fresh settings on 1024x600", 1024, 600, false, nullptr, Rect(112, 0, 800, 600)},
		{"fresh settings on 800x600", 800, 600, false, nullptr, Rect(0, 0, 800, 600)},
		{"fresh settings on 1024x600, restored under a window manager", 1024, 600, true, nullptr, Rect(112, 0, 802, 625)},
		{"fresh settings on 800x600, restored under a window manager", 800, 600, true, nullptr, Rect(0, 0, 802, 625)},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_what);
		ASSERT_NO_FATAL_FAILURE(use(c.m_width, c.m_height, c.m_managed));
		std::remove(m_preferences.file("config.cfg").c_str());
		if(c.m_settings)
			writeWholeFile(m_preferences.file("config.cfg"), *c.m_settings);
		ASSERT_NO_FATAL_FAILURE(m_screen->start());
		if(!c.m_settings && c.m_managed)
		{
			ASSERT_TRUE(m_screen->maximiseAndSee(false)) << m_screen->described();
		}
		// The window manager takes the place the client asks for once it has framed the window; the
		// engine then draws for the size the window has.
		PrivateScreen::waitUntil([this, &c] {
			const OnScreen seen = m_screen->where();
			return seen.m_frame == c.m_frame && drawnFor() == shown(seen.m_client);
		});
		const OnScreen seen = m_screen->where();
		EXPECT_TRUE(isWholeOn(seen, m_screen->area()));
		EXPECT_EQ(shown(seen.m_frame), shown(c.m_frame));
		EXPECT_EQ(drawnFor(), shown(seen.m_client));
		m_screen->end();
	}
}

// Under a window manager the client area lies inside the frame, and SDL tells the client area's
// place: saved as such and handed back as the frame's, the window crept at every start.
TEST_F(WindowOnTheScreen, FiveStartsAndEndsKeepTheSavedPlace)
{
	for(const bool managed : {false, true})
	{
		SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
		ASSERT_NO_FATAL_FAILURE(use(1920, 1080, managed));
		writeWholeFile(m_preferences.file("config.cfg"), "WindowedMode = (100,40,800,600,no)\r\n");
		for(int run = 1; run <= 5; ++run)
		{
			SCOPED_TRACE("start " + std::to_string(run));
			ASSERT_NO_FATAL_FAILURE(m_screen->start());
			EXPECT_EQ(shown(m_screen->where().m_frame), shown(managed ? Rect(100, 40, 802, 625) : Rect(100, 40, 800, 600)));
			m_screen->end();
			EXPECT_TRUE(savedNear(savedWindow(m_preferences), Rect(100, 40, 800, 600), false));
		}
	}
}

// Maximised by the window manager, as its title bar's button does, and quit: the place and size
// saved are the restored ones, which the window manager restores the window to at the next start.
TEST_F(WindowOnTheScreen, QuittingMaximisedSavesTheRestoredPlaceAndSize)
{
	ASSERT_NO_FATAL_FAILURE(use(1920, 1080, true));
	writeWholeFile(m_preferences.file("config.cfg"), "WindowedMode = (300,300,800,600,no)\r\n");
	ASSERT_NO_FATAL_FAILURE(m_screen->start());
	ASSERT_TRUE(m_screen->maximiseAndSee(true)) << m_screen->described();
	m_screen->end();
	EXPECT_TRUE(savedNear(savedWindow(m_preferences), Rect(300, 300, 800, 600), true));

	ASSERT_NO_FATAL_FAILURE(m_screen->start());
	EXPECT_TRUE(PrivateScreen::isMaximised());
	ASSERT_TRUE(m_screen->maximiseAndSee(false)) << m_screen->described();
	EXPECT_EQ(shown(m_screen->where().m_frame), shown(Rect(300, 300, 802, 625)));
	m_screen->end();
	EXPECT_TRUE(savedNear(savedWindow(m_preferences), Rect(300, 300, 800, 600), false));
}

// The window manager restores a maximised window in steps: it tells that the window is no longer
// maximised, then gives the frame its extents again, then the window its place and size. Events
// taken in between show the maximised size in the restored frame; put on the display from there,
// the window stayed nearly as large as the screen and the size to return to was lost.
TEST_F(WindowOnTheScreen, RestoringAMaximisedWindowGivesBackItsPlaceAndSize)
{
	ASSERT_NO_FATAL_FAILURE(use(1920, 1080, true));
	writeWholeFile(m_preferences.file("config.cfg"), "WindowedMode = (300,300,800,600,no)\r\n");
	ASSERT_NO_FATAL_FAILURE(m_screen->start());
	for(int round = 1; round <= 40; ++round)
	{
		SCOPED_TRACE("round " + std::to_string(round));
		ASSERT_TRUE(m_screen->maximiseAndSee(true)) << m_screen->described();
		m_screen->maximise(false);
		// Pumped without a pause and asking the X server nothing, to take the events of each step of
		// the restore apart.
		ASSERT_TRUE(PrivateScreen::waitUntil(
			[] { return !PrivateScreen::isMaximised() && g_engine.getWindowWidth() != 1920; }, 0))
			<< m_screen->described();
		ASSERT_TRUE(m_screen->settle()) << m_screen->described();
		ASSERT_EQ(shown(m_screen->where().m_frame), shown(Rect(300, 300, 802, 625))) << m_screen->described();
	}
	m_screen->end();
	EXPECT_TRUE(savedNear(savedWindow(m_preferences), Rect(300, 300, 800, 600), false));
}

// A full-screen mode saved on a 3840x2160 monitor, on a 1280x800 display that has no such mode:
// Ctrl+F gives a full screen the display's size, the game on it, and the mode stays saved.
TEST_F(WindowOnTheScreen, FullScreenInAModeTheDisplayLacksTakesTheDesktopMode)
{
	for(const bool managed : {false, true})
	{
		SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
		ASSERT_NO_FATAL_FAILURE(use(1280, 800, managed));
		writeWholeFile(m_preferences.file("config.cfg"),
			"WindowedMode = (100,40,800,600,no)\r\nFullscreenMode = (3840,2160,32,0)\r\n");
		ASSERT_NO_FATAL_FAILURE(m_screen->start());
		SDL_KeyboardEvent ctrlF = {SDL_KEYDOWN, 0, g_engine.getWindowId(), SDL_PRESSED, 0, 0, 0,
			{SDL_SCANCODE_F, SDLK_f, KMOD_CTRL, 0}};
		g_surfaceLoopActive = true;
		g_engine.onKeyDown(ctrlF);
		ASSERT_FALSE(g_surfaceLoopActive);
		ASSERT_TRUE(g_engine.createSurface());
		g_surfaceLoopActive = true;
		PrivateScreen::waitUntil([this] { return m_screen->isSeenWhereItIs() && m_screen->where().m_client == m_screen->area(); });
		EXPECT_EQ(shown(m_screen->where().m_client), shown(m_screen->area()));
		EXPECT_EQ(g_engine.getWindowWidth(), 1280);
		EXPECT_EQ(g_engine.getWindowHeight(), 800);
		// The main screen's night sky, drawn on the screen: not black.
		g_engine.renderFrame();
		EXPECT_LT(m_screen->blackShare(), 0.1);
		m_screen->end();
		const std::string file = readWholeFile(m_preferences.file("config.cfg"));
		EXPECT_NE(file.find("FullscreenMode = (3840,2160,32,0)\r\n"), std::string::npos);
		EXPECT_TRUE(savedNear(savedWindow(m_preferences), Rect(100, 40, 800, 600), false));
	}
}
