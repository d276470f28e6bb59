#include "engine/Engine.h"

#include "engine/Globals.h"
#include "foundation/MessageBox.h"
#include "foundation/TextWrap.h"
#include "foundation/UserEvents.h"
#include "game/Game.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/ProtocolGame.h"
#include "net/ProtocolLogin.h"
#include "ui/dialogs/MainMenu.h"
#include "world/Automap.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdio>

Engine g_engine;

namespace
{
const std::int32_t MAXIMUM_SIDEBARS = 64;
const std::int32_t MAXIMUM_CONSOLE_HEIGHT = 16384;

// The automatic screenshot is taken on the second tick after arming; the sixth tick disarms it.
const std::uint8_t AUTO_SCREENSHOT_TAKE_TICK = 1;
const std::uint8_t AUTO_SCREENSHOT_LAST_TICK = 5;

struct FontLayout
{
	std::int32_t pictureWidth, pictureHeight, cellWidth, cellHeight, lineHeight;
};
const FontLayout FONT_LAYOUTS[FONT_COUNT] = {
	{256, 128, 8, 16, 14},
	{512, 128, 16, 16, 16},
	{256, 64, 8, 8, 8},
};
const std::int32_t FONT_COLUMNS = 32;
const std::int32_t FONT_ROWS = 7;

// Text wrapping measures with the engine's fonts.
std::uint32_t engineGlyphAdvance(std::uint8_t font, std::uint8_t character)
{
	return g_engine.getGlyphAdvance(font, character);
}

std::uint32_t engineFontTrailingWidth(std::uint8_t font)
{
	return g_engine.getFontTrailingWidth(font);
}

// A sidebar id from the settings: none, or one of the first 64 counted from the first id.
std::int32_t keepSidebarId(std::int32_t id, std::int32_t none, std::int32_t first)
{
	if(id < first)
		return none;
	return std::min(id, first + MAXIMUM_SIDEBARS - 1);
}
}

Engine::Engine() : m_rendererId(m_usableRendererIds.back())
{
}

Engine::~Engine()
{
	// What is still up when the engine goes (a box, the side panels, a menu, a tooltip) is its to
	// delete, as what is closed in a frame is.
	closeContextMenu();
	discardToolTip();
	closeDialogs();
	closeSidePanels();
	deleteClosedWindows();
	delete m_mainMenuWindow;
}

void Engine::setMainMenuWindow(GUI_Window* window)
{
	if(window == m_mainMenuWindow)
		return;
	forgetPressWindow(m_mainMenuWindow);
	delete m_mainMenuWindow;
	m_mainMenuWindow = window;
}

void Engine::keepSettingsInBounds()
{
	m_lastLeftSidebarId = keepSidebarId(m_lastLeftSidebarId, NO_LEFT_SIDEBAR_ID, FIRST_LEFT_SIDEBAR_ID);
	m_lastRightSidebarId = keepSidebarId(m_lastRightSidebarId, FIXED_RIGHT_SIDEBAR_ID, FIRST_EXTRA_RIGHT_SIDEBAR_ID);
	m_consoleHeight = std::clamp(m_consoleHeight, 0, MAXIMUM_CONSOLE_HEIGHT);

	// A window saved on another screen opens whole on one of the displays there are now, at its
	// minimum size or larger; the default place, SDL's "centred", lies on no display and is centred.
	// A window manager's frame is not known before it frames the window: keepRestoredGeometry puts
	// the window on a display again, frame and all, once it is told.
	const Rect placed = fitWindowIntoDisplays(Rect(m_windowX, m_windowY, m_windowedWidth, m_windowedHeight),
		FrameExtents(), MINIMUM_WINDOW_WIDTH, MINIMUM_WINDOW_HEIGHT, usableDisplayAreas());
	m_windowX = placed.x;
	m_windowY = placed.y;
	m_windowedWidth = placed.w;
	m_windowedHeight = placed.h;
}

void Engine::createWindow()
{
	SDL_DisplayMode desktop;
	if(SDL_GetDesktopDisplayMode(0, &desktop) == 0)
	{
		setFullscreenMode(desktop.w, desktop.h, displayModeBits(desktop.format), desktop.refresh_rate);
	}
	loadConfig();
	keepSettingsInBounds();
	m_placesWindow = true;

	m_window = openWindow(0);
	if(!m_window)
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Couldn't create SDL Window: %s", SDL_GetError());
		showErrorMessageBox(true, g_formatBuffer);
		g_running = false;
		return;
	}
	adoptNewWindow();
	m_frameLimiterOn = !m_nolimitFramerate && !m_verticalSync;

	for(std::uint8_t font = 0; font < FONT_COUNT; ++font)
	{
		const FontLayout& layout = FONT_LAYOUTS[font];
		buildFont(font, layout.pictureWidth, layout.pictureHeight, FONT_COLUMNS, FONT_ROWS, layout.cellWidth,
			layout.cellHeight, layout.lineHeight);
	}
	setFontMetrics({engineGlyphAdvance, engineFontTrailingWidth});
	openMainMenu();
	showUnsavedSettingsNotice();
	setupKeyBindings(false);
}

void Engine::adoptNewWindow()
{
	if(m_fullscreen)
	{
		SDL_DisplayMode mode;
		if(SDL_GetWindowDisplayMode(m_window, &mode) == 0)
		{
			m_windowWidth = mode.w;
			m_windowHeight = mode.h;
		}
	}
	else
	{
		SDL_SetWindowMinimumSize(m_window, MINIMUM_WINDOW_WIDTH, MINIMUM_WINDOW_HEIGHT);
		// The minimum may have grown the window: keep the size it really has.
		SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
	}
	m_windowId = SDL_GetWindowID(m_window);
	m_placedInFrame = UNPLACED;
	m_maximisedWidth = 0;
	m_maximisedHeight = 0;
	pushWindowResizedEvent(m_windowId, m_windowWidth, m_windowHeight);
}

void Engine::shutdown()
{
	// The restored geometry is saved together with the maximised flag.
	keepRestoredGeometry();
	closeContextMenu();
	discardToolTip();
	closeDialogs();
	closeSidePanels();
	deleteClosedWindows();
	setMainMenuWindow(nullptr);
	// The session's items go while the surface that may hold their pictures still exists.
	g_game.reset();
	m_surface.reset();
	if(m_window)
	{
		SDL_DestroyWindow(m_window);
		m_window = nullptr;
		m_windowId = 0;
	}
	saveConfig();
}

void Engine::update()
{
	if(m_inGame)
		g_map.update();
	g_automap.applyHeldMarks();
}

void Engine::onFiveSecondTick()
{
	g_game.sampleExperience();
	g_game.sendPing();
	if(m_inGame)
		g_game.updateValidationTimer();
	else
		g_game.setValidationTimer(0);
}

void Engine::onSecondTick()
{
	if(!m_autoScreenshotPending)
		return;
	if(m_autoScreenshotCounter == AUTO_SCREENSHOT_TAKE_TICK)
		takeScreenshot();
	if(m_autoScreenshotCounter < AUTO_SCREENSHOT_LAST_TICK)
		++m_autoScreenshotCounter;
	else
	{
		m_autoScreenshotPending = false;
		m_autoScreenshotCounter = 0;
	}
}

void Engine::keepRestoredGeometry()
{
	// SDL's state of the window, not the events' order: a window manager may move and resize a
	// window it maximises before it says so. Restoring at the end instead returned before the
	// window manager had restored the window, and saved the maximised geometry.
	const std::uint32_t states = SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN;
	if(!m_window || m_fullscreen)
		return;
	const std::uint32_t flags = SDL_GetWindowFlags(m_window);
	if((flags & SDL_WINDOW_MAXIMIZED) != 0)
		SDL_GetWindowSize(m_window, &m_maximisedWidth, &m_maximisedHeight);
	if((flags & states) != 0)
		return;
	const FrameExtents frame = windowFrameExtents(m_window);
	Rect window;
	SDL_GetWindowPosition(m_window, &window.x, &window.y);
	SDL_GetWindowSize(m_window, &window.w, &window.h);
	window.x -= frame.left;
	window.y -= frame.top;
	// A window manager restores a maximised window in steps: it tells that the window is no longer
	// maximised, gives the frame its extents again, then the window its place and size. Until the
	// size comes SDL tells the maximised one, in either frame: a window put on a display from there
	// was made nearly as large as the screen, and the size it was restored to was lost.
	const bool restoring = window.w == m_maximisedWidth && window.h == m_maximisedHeight;
	if(!restoring)
	{
		m_maximisedWidth = 0;
		m_maximisedHeight = 0;
	}
	// The window manager tells its frame as it frames a new window, and tells it anew a little after
	// it has restored a maximised one, without an event: the frame it has then is the one the
	// whole of the window is put on a display with.
	if(m_placesWindow && !restoring && frame != m_placedInFrame)
	{
		m_placedInFrame = frame;
		const Rect placed =
			fitWindowIntoDisplays(window, frame, MINIMUM_WINDOW_WIDTH, MINIMUM_WINDOW_HEIGHT, usableDisplayAreas());
		if(placed != window)
		{
			SDL_SetWindowSize(m_window, placed.w, placed.h);
			// SDL places the client area; the frame goes around it.
			SDL_SetWindowPosition(m_window, placed.x + frame.left, placed.y + frame.top);
			window = placed;
			// SDL tells a size the program sets itself by no resize event: the screen is laid out
			// and drawn for the size the window has now as for one the player gives.
			std::int32_t width = 0;
			std::int32_t height = 0;
			SDL_GetWindowSize(m_window, &width, &height);
			pushWindowResizedEvent(m_windowId, width, height);
		}
	}
	m_windowX = window.x;
	m_windowY = window.y;
	m_windowedWidth = window.w;
	m_windowedHeight = window.h;
}

void Engine::onWindowMoved(std::int32_t, std::int32_t)
{
	keepRestoredGeometry();
}

void Engine::onWindowResized(std::int32_t width, std::int32_t height)
{
	m_windowWidth = width;
	m_windowHeight = height;
	// Without a window the size is a caller's, for the window a back end makes next.
	if(!m_window && !m_maximized && !m_fullscreen)
	{
		m_windowedWidth = width;
		m_windowedHeight = height;
	}
	keepRestoredGeometry();
	if(m_surface)
		m_surface->onResize(width, height);
	for(GUI_Window* dialog : m_waitingDialogs)
		dialog->placeOnScreen(width, height);
	if(m_currentDialog)
		m_currentDialog->placeOnScreen(width, height);
	if(m_mainMenuWindow)
		m_mainMenuWindow->placeOnScreen(width, height);
	if(m_inGame)
		updateLayout();
}

Connection* Engine::connect(bool game)
{
	closeConnection();
	if(game)
	{
		if(!hasSelectedCharacter())
			return nullptr;
		const CharacterDetail& character = getSelectedCharacter();
		g_connection = new Connection(character.m_worldAddress, character.m_worldPort, m_proxy, m_proxyAuth,
			new ProtocolGame());
	}
	else
	{
		// A number outside the port range must not wrap into another port: 0 fails the connection
		// as it starts, with the login's "Connection Failed" box.
		const unsigned long number = SDL_strtoul(m_loginPort.c_str(), nullptr, 10);
		const auto port = std::uint16_t(number <= 0xFFFF ? number : 0);
		g_connection = new Connection(m_loginHost, port, m_proxy, m_proxyAuth, new ProtocolLogin());
	}
	return g_connection;
}

void Engine::closeConnection()
{
	// Cleared first: a protocol told of the close must find no live connection to reach.
	Connection* connection = g_connection;
	g_connection = nullptr;
	Connection::destroy(connection);
}

const std::string& Engine::getHotkeyText(std::uint8_t index) const
{
	static const std::string none;
	return index < HOTKEY_COUNT ? m_hotkeyTexts[index].m_text : none;
}

void Engine::setHotkeyText(std::uint8_t index, std::string text)
{
	if(index < HOTKEY_COUNT)
		m_hotkeyTexts[index].m_text = std::move(text);
}

const VipData* Engine::findVipData(std::uint32_t playerId) const
{
	auto found = m_vipData.find(playerId);
	return found == m_vipData.end() ? nullptr : &found->second;
}

void Engine::setVipData(std::uint32_t playerId, std::string description, std::uint32_t icon, bool notify)
{
	m_vipData[playerId] = VipData{std::move(description), icon, notify};
}

const CharacterDetail& Engine::getSelectedCharacter() const
{
	static const CharacterDetail none;
	return hasSelectedCharacter() ? m_characterList[size_t(m_selectedCharacter)] : none;
}
