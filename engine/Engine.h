#pragma once

// The program's central object: the window, the current rendering surface, the dialogs and side
// panels, the player's options and hotkey texts, the key bindings, the login data of the session
// and the screen layout. One global instance, g_engine, used from the main thread only.
//
// [SECTION] Records and tables
// [SECTION] Lifecycle, window and back-end selection
// [SECTION] Input, frame, dialogs and settings
// [SECTION] Pictures, sprites, fonts and text
// [SECTION] Accessors: window, screen and rendering
// [SECTION] Accessors: display of the world
// [SECTION] Accessors: controls, modes and input state
// [SECTION] Accessors: hotkeys
// [SECTION] Accessors: chat, messages, ignore and white lists
// [SECTION] Accessors: automatic screenshots
// [SECTION] Accessors: side panels and NPC trade
// [SECTION] Accessors: login and character list
// [SECTION] Fields

#include "engine/HotkeyUsage.h"
#include "engine/ScreenLayout.h"
#include "engine/ThingLocation.h"
#include "engine/VipData.h"
#include "engine/WindowPlacement.h"
#include "foundation/Rect.h"
#include "foundation/SecretWipe.h"
#include "foundation/SeededHash.h"
#include "foundation/TickStamp.h"
#include "net/CharacterDetail.h"
#include "render/Surface.h"

#include <SDL.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Connection;
class GUI_ContextMenu;
class GUI_Panel;
class GUI_PanelWindow;
class GUI_ToolTip;
class GUI_Window;
class Creature;
class Item;
class ThingType;
class Tile;
struct ItemUI;

// [SECTION] Records and tables

// The chase modes of the fight modes: stand while attacking, or follow the target.
const std::uint8_t CHASE_MODE_STAND = 0;
const std::uint8_t CHASE_MODE_CHASE = 1;

// The rendering back ends by the number the settings file and the switches use.
enum RendererId : std::uint8_t
{
	RENDERER_SOFTWARE = 0,
	RENDERER_OPENGL_LEGACY = 1,
	RENDERER_DIRECT3D9 = 2,
	RENDERER_DIRECT3D7 = 3,
	RENDERER_DIRECT3D11 = 4,
	RENDERER_VULKAN = 5,
	RENDERER_OPENGLES = 6,
	RENDERER_OPENGLES2 = 7,
	RENDERER_OPENGL_CORE = 8
};

// The lighting switch: off, the plain light map, or the smooth one.
enum LightingMode : std::uint8_t
{
	LIGHTING_OFF = 0,
	LIGHTING_PLAIN = 1,
	LIGHTING_SMOOTH = 2
};

// An ignore or white list: name -> permanent flag. Speakers a server names are looked up in it and
// may be added from the chat's menu.
using NameList = std::unordered_map<std::string, bool, SeededHash>;

// One hotkey: the text it puts into the chat line, and whether it is sent at once.
struct Hotkey
{
	std::string m_text;
	bool m_autoSend = false;
};

// The 36 hotkeys in key-action order, each with its name: F1 to F12, then with Shift, then with Ctrl.
const std::uint8_t HOTKEY_COUNT = 36;
#define QUELLMARK_HOTKEY_BANK(X, modifier, base) \
	X(modifier##F1, base + 0) X(modifier##F2, base + 1) X(modifier##F3, base + 2) X(modifier##F4, base + 3) \
	X(modifier##F5, base + 4) X(modifier##F6, base + 5) X(modifier##F7, base + 6) X(modifier##F8, base + 7) \
	X(modifier##F9, base + 8) X(modifier##F10, base + 9) X(modifier##F11, base + 10) X(modifier##F12, base + 11)
#define QUELLMARK_HOTKEYS(X) QUELLMARK_HOTKEY_BANK(X, , 0) QUELLMARK_HOTKEY_BANK(X, Shift, 12) QUELLMARK_HOTKEY_BANK(X, Ctrl, 24)

// What arms a screenshot, in the order of the settings file.
enum ScreenshotTrigger : std::uint8_t
{
	SCREENSHOT_ON_PRTSC,
	SCREENSHOT_ON_LEVEL_ADVANCE,
	SCREENSHOT_ON_MAGIC_LEVEL_ADVANCE,
	SCREENSHOT_ON_FIST_ADVANCE,
	SCREENSHOT_ON_CLUB_ADVANCE,
	SCREENSHOT_ON_SWORD_ADVANCE,
	SCREENSHOT_ON_AXE_ADVANCE,
	SCREENSHOT_ON_DISTANCE_ADVANCE,
	SCREENSHOT_ON_SHIELDING_ADVANCE,
	SCREENSHOT_ON_FISHING_ADVANCE,
	SCREENSHOT_ON_CHARACTER_DEATH,
	SCREENSHOT_TRIGGER_COUNT
};
#define QUELLMARK_SCREENSHOT_TRIGGERS(X) \
	X(Prtsc, SCREENSHOT_ON_PRTSC) X(LevelAdvance, SCREENSHOT_ON_LEVEL_ADVANCE) \
	X(MagicLevelAdvance, SCREENSHOT_ON_MAGIC_LEVEL_ADVANCE) X(FistAdvance, SCREENSHOT_ON_FIST_ADVANCE) \
	X(ClubAdvance, SCREENSHOT_ON_CLUB_ADVANCE) X(SwordAdvance, SCREENSHOT_ON_SWORD_ADVANCE) \
	X(AxeAdvance, SCREENSHOT_ON_AXE_ADVANCE) X(DistanceAdvance, SCREENSHOT_ON_DISTANCE_ADVANCE) \
	X(ShieldingAdvance, SCREENSHOT_ON_SHIELDING_ADVANCE) X(FishingAdvance, SCREENSHOT_ON_FISHING_ADVANCE) \
	X(CharacterDeath, SCREENSHOT_ON_CHARACTER_DEATH)

const std::uint8_t SKILL_BAR_COUNT = 7;
const std::uint8_t FONT_COUNT = 3;
const std::int32_t MINIMUM_WINDOW_WIDTH = 800;
const std::int32_t MINIMUM_WINDOW_HEIGHT = 600;

class Engine
{
public:
	Engine();
	~Engine();
	Engine(const Engine&) = delete;
	Engine& operator=(const Engine&) = delete;

	// [SECTION] Lifecycle, window and back-end selection

	// Start-up: desktop mode, settings, window, fonts, main menu, key bindings. Without a window it
	// clears g_running, so the program goes straight to shut-down.
	void createWindow();
	// Records the window geometry, closes windows and panels, destroys surface and window, saves
	// the settings.
	void shutdown();
	void update();
	void onFiveSecondTick();
	void onSecondTick();
	void onWindowMoved(std::int32_t x, std::int32_t y);
	// Takes the window's place and size, as the last pump of events left them, as the geometry to
	// return to and to save, unless it is maximised, minimised or in full screen; in a frame not
	// seen before, first puts the whole of the program's window on a display. After every pump: a
	// window manager tells a frame without an event.
	void keepRestoredGeometry();
	void onWindowResized(std::int32_t width, std::int32_t height);
	void onWindowMaximized() { m_maximized = true; }
	void onWindowMinimized() { m_maximized = false; }
	void onWindowRestored() { m_maximized = false; }

	// Replaces the live connection (g_connection) with a new one to the login server, or with
	// game set, to the world of the selected character. Null when no character is selected.
	Connection* connect(bool game);
	void closeConnection();

	// Destroys the current surface, then makes and brings up the back end of the renderer id.
	// On failure the next choice is already set (or g_running cleared when none is left).
	bool createSurface();
	// Takes the back ends whose system libraries are missing out of the automatic choice, with a
	// diagnostics line each, so that a first start does not open with their error boxes. Runs
	// before the settings and the switches: a back end chosen there is still tried, and reports.
	void leaveOutAbsentBackEnds();
	// The "-force-" switches; the last one given wins.
	void parseCommandLine(int argc, char** argv);
	// Makes the window anew with the current geometry, for the API a back end needs.
	bool recreateWindow(bool vulkanWindow, bool openglWindow);
	// Bits per pixel as the full-screen mode counts them: a 24-bit format by its storage size, an
	// unknown format as 32.
	static std::int32_t displayModeBits(std::uint32_t format);

	// [SECTION] Input, frame, dialogs and settings

	// May rewrite the event's key to a walk key still held down, so that the main loop's key repeat
	// goes on with that key.
	void onKeyDown(SDL_KeyboardEvent& event);
	void onKeyUp(const SDL_KeyboardEvent& event);
	// Typed text, in UTF-8 as SDL hands it on.
	void onTextInput(const char* text);
	void onLButtonDown(std::int32_t x, std::int32_t y);
	void onLButtonUp(std::int32_t x, std::int32_t y);
	void onRButtonDown(std::int32_t x, std::int32_t y);
	void onRButtonUp(std::int32_t x, std::int32_t y);
	void onMouseMove(std::int32_t x, std::int32_t y);
	// One wheel step; up is away from the user.
	void onMouseWheel(std::int32_t x, std::int32_t y, bool up);
	// Ends the press held now without acting on it: what took the press forgets it.
	void cancelPress();
	// The window's close button or the system's quit: in the game the exit warning asks, out of it
	// the program quits.
	void onQuitRequest();
	// Ends the program after the current frame, without asking; in the game the server hears the
	// logout first.
	void quit();

	void renderFrame();
	void updateLayout();

	// Places the dialog and makes it current; without onTop it waits behind a current one, with
	// onTop the current one waits first in line.
	void showDialog(GUI_Window* window, bool onTop);
	// The current dialog of the type, else the first waiting one; never a closed one.
	GUI_Window* findDialog(std::int32_t dialogType) const;
	// The current and waiting dialogs of the type.
	std::size_t countDialogs(std::int32_t dialogType) const;
	// Queues the dialog for deletion; the first waiting one becomes current in its place. Closing
	// a dialog that is already closed does nothing.
	void closeDialog(GUI_Window* window);
	void closeDialogs();
	// Takes ownership of the menu, replacing one that is open, and places it at the point.
	void openContextMenu(GUI_ContextMenu* menu, std::int32_t x, std::int32_t y);
	void closeContextMenu();
	// Asks for the tooltip box to show once the pointer has rested for the delay; the next input
	// discards it.
	void showToolTip(std::int32_t x, std::int32_t y, const std::string& text, std::uint32_t delay);
	void discardToolTip();
	// Records the open panel windows, and the sidebar each is in, as the ones to reopen.
	void noteOpenWindows();
	// Records the open panel windows as the ones to reopen, then retires every sidebar.
	void closeSidePanels();
	void deleteClosedWindows();
	void dropPanelWindow(GUI_PanelWindow* window, std::int32_t x, std::int32_t y);
	void resizePanelWindow(GUI_PanelWindow* window, std::int32_t width, std::int32_t height);
	// Docks the window in the sidebar with the id, or with -1 in the first one that has or can make
	// room. False when none takes it; the caller then deletes the window.
	bool dockPanelWindow(GUI_PanelWindow* window, std::int32_t sidebarId);
	GUI_PanelWindow* findPanelWindow(std::int32_t panelWindowId) const;
	// Deletes the window at once; its close handler runs.
	void closePanelWindow(GUI_PanelWindow* window);
	// The height the windows of sidebar 1 take, 0 without it.
	std::int32_t getMainPanelHeight() const;
	// The remembered height of a kind of panel window, 0 when none.
	std::int32_t getSavedWindowHeight(std::uint32_t panelWindowId) const;
	void setSavedWindowHeight(std::uint32_t panelWindowId, std::int32_t height)
	{
		m_savedWindowHeights[panelWindowId] = height;
	}
	// The remembered sidebar of a kind of panel window, forgotten by the call; -1 when none.
	std::int32_t takeSavedWindowPanel(std::uint32_t panelWindowId);

	// Builds the sidebars and reopens the remembered panel windows once the game server has
	// accepted the character, for the session's first life and for each one after a death; it ends
	// what a life held: the dialogs, the containers, the trades, the targets and the conditions.
	// leaveGame ends the session however it ends, entered or not, and drops
	// everything it built: the sidebars, and every dialog once the game was entered, else the
	// game's own.
	void enterGame();
	void leaveGame();
	// Ends what the player's hands were doing: the press, the use-with or trade-with waiting for its
	// target and the things it names, the drag start, the context menu and the tooltip. A death ends
	// it, and so does the session's end.
	void endInput();

	void loadConfig();
	void saveConfig();
	// Tells the player in the window, when the settings of this run will not be saved, why not.
	void showUnsavedSettingsNotice();
	// Adds the default bindings of the arrow or the W/A/S/D layout over what is bound already.
	void setupKeyBindings(bool wasd);
	// Binds the key with exactly this modifier mask, replacing its earlier binding.
	void addKeyBinding(std::uint8_t alternate, std::int32_t keyCode, std::uint16_t modifiers, std::int32_t action);
	// The binding of exactly this key and modifier mask, or null.
	const HotkeyUsage* findKeyBinding(std::int32_t keyCode, std::uint16_t modifiers) const;
	// Rewrites the event to the last walk key held down (arrows, then W, A, S, D), modifiers 0;
	// leaves it alone when none is held.
	void getHeldWalkKey(SDL_KeyboardEvent& event) const;

	// Stores the mouse mode and shows its cursor at once.
	void setMouseMode(std::uint8_t mode);
	void setThingLocation(std::uint8_t index, std::uint32_t creatureId, std::uint16_t thingId, std::uint16_t x,
		std::uint16_t y, std::uint8_t z, std::uint8_t stackPos);
	void setDragStart(std::int32_t x, std::int32_t y);
	// No press that could become a drag.
	static const std::int32_t NO_DRAG_START = INT32_MIN;
	// Finishes the drag of thing location 0 onto the place (map, inventory or container).
	void dropThing(std::uint16_t x, std::uint16_t y, std::uint8_t z);
	// Tells the server of a click far from the player, in the game only.
	void notifyMouseClick();
	// Records a button event (1 left press, 2 left release, 3 right press, 4 right release); true
	// when the event repeats a run of twenty seen twice before and is to be dropped.
	bool recordMouseClick(std::int32_t x, std::int32_t y, std::int32_t button);
	// The menu of a creature, a panel item and a map item (each may be null), not yet shown; thing
	// location 0 remembers what it is about.
	GUI_ContextMenu* buildThingContextMenu(const Creature* creature, const ItemUI* panelItem, Item* mapItem);
	void takeScreenshot();
	// Takes ownership of the file name (freed with SDL_free). The file is written from the next
	// frame drawn, read as it is presented.
	void saveScreenshot(char* fileName, std::uint32_t kind);

	// [SECTION] Pictures, sprites, fonts and text

	// Pixels for the back ends: 4 bytes per pixel, rows top to bottom without padding, in
	// blue-green-red-alpha order with the flag, else red-green-blue-alpha.
	// A picture of the picture file, with its size in pixels, in a new buffer the caller frees with
	// SDL_free; null, never a partial buffer, when its pixels cannot be had.
	static std::uint8_t* loadPicture(std::uint16_t index, bool bgra, std::uint32_t& width, std::uint32_t& height);
	// A 32 x 32 sprite written over the SPRITE_BYTES the caller keeps, as the sprite caches make
	// them; false, leaving the bytes undefined, for id 0, ids above the sprite count and sprites
	// whose pixels cannot be had.
	static bool readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels);
	// The base sprite tinted where the mask marks the outfit's parts, by the four outfit colour
	// indices packed feet << 24 | legs << 16 | body << 8 | head; false, leaving the bytes undefined,
	// where either sprite cannot be read.
	static bool readColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::uint32_t outfitColors, bool bgra,
		std::uint8_t* pixels);

	// Measures the glyphs of font 0, 1 or 2 from its picture. A missing or wrongly sized picture
	// ends the program with the re-install message.
	void buildFont(std::uint8_t font, std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t columns,
		std::int32_t rows, std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t lineHeight);
	// The character's width plus the font's spacing, and the width every line gets once: together
	// the text width of the font.
	std::uint32_t getGlyphAdvance(std::uint8_t font, std::uint8_t character) const;
	std::uint32_t getFontTrailingWidth(std::uint8_t font) const;
	// Widths stop at the first line break (10 or 13). Colour escapes take no width; one cut short
	// by the end of the text ends it. Start and end of a substring are clamped to the text.
	std::uint32_t getTextWidth(std::uint8_t font, const std::string& text) const;
	std::uint32_t getSubstringWidth(std::uint8_t font, const std::string& text, size_t start, size_t length) const;
	// The length of the longest prefix of at most maxLength bytes whose width is at most width, 0 when
	// not even the first byte fits; measured in one pass, however long the text.
	size_t getLongestPrefixWithin(std::uint8_t font, const std::string& text, size_t maxLength, std::uint32_t width) const;
	// getSubstringWidth of text from start for every count 0 to length, in one walk over the text.
	std::vector<std::uint32_t> getPrefixWidths(std::uint8_t font, const std::string& text, size_t start,
		size_t length) const;
	// Alignment 0 starts the text at x, 1 ends each line at x, 2 centres each line on x.
	void drawText(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text, std::uint8_t red,
		std::uint8_t green, std::uint8_t blue, std::uint8_t alignment);
	void drawSubstring(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text, std::uint8_t red,
		std::uint8_t green, std::uint8_t blue, std::uint8_t alignment, size_t start, size_t length);
	// drawSubstring from x for a text over the map that stays the same frame after frame, so that
	// the surface may keep its image instead of drawing every glyph each frame.
	void drawKeptText(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text, std::uint8_t red,
		std::uint8_t green, std::uint8_t blue, size_t start = 0, size_t length = std::string::npos);
	// Every layer of the type's idle look scaled into the size x size box at x, y; types larger than
	// a square shrink by their exact size and are cut at the box's left and top edges.
	void drawThingTypeScaled(const ThingType* type, std::int32_t x, std::int32_t y, std::int32_t size,
		std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase);
	// The same box with layer 1 as the colour mask of layer 0.
	void drawOutfitScaled(const ThingType* type, std::int32_t x, std::int32_t y, std::int32_t size,
		std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase,
		std::uint32_t outfitColors);
	// One glyph's place and size in the font picture; entry 0 holds the font's spacing, width
	// margin, cell width and line height. buildFont measures them from the pictures; tests that
	// measure text install fonts of their own.
	void setGlyph(std::uint8_t font, std::uint8_t character, std::int16_t x, std::int16_t y, std::int16_t width,
		std::int16_t height)
	{
		if(font >= FONT_COUNT)
			return;
		m_glyphX[font][character] = x;
		m_glyphY[font][character] = y;
		m_glyphWidth[font][character] = width;
		m_glyphHeight[font][character] = height;
	}

	// [SECTION] Accessors: window, screen and rendering

	SDL_Window* getWindow() const { return m_window; }
	std::uint32_t getWindowId() const { return m_windowId; }
	std::unique_ptr<Surface>& getSurface() { return m_surface; }
	Rect& getGameViewRect() { return m_gameViewRect; }
	const Rect& getGameAreaRect() const { return m_gameAreaRect; }
	const Rect& getConsoleRect() const { return m_consoleRect; }
	std::int32_t getTileSize() const { return m_tileSize; }
	float getGameViewScale() const { return m_gameViewScale; }
	std::int32_t getWindowWidth() const { return m_windowWidth; }
	std::int32_t getWindowHeight() const { return m_windowHeight; }
	std::uint8_t getRendererId() const { return m_rendererId; }
	void setRendererId(std::uint8_t id) { m_rendererId = id; }
	const std::vector<std::uint8_t>& getUsableRendererIds() const { return m_usableRendererIds; }
	std::uint8_t getAntialiasing() const { return m_antialiasing; }
	void setAntialiasing(std::uint8_t mode) { m_antialiasing = mode; }
	bool isAntialiasingOn() const { return m_antialiasing != 0; }
	bool getSharpening() const { return m_sharpening; }
	void setSharpening(bool on) { m_sharpening = on; }
	bool getNolimitFramerate() const { return m_nolimitFramerate; }
	void setNolimitFramerate(bool on)
	{
		m_nolimitFramerate = on;
		m_frameLimiterOn = !m_nolimitFramerate && !m_verticalSync;
	}
	bool getVerticalSync() const { return m_verticalSync; }
	void setVerticalSync(bool on)
	{
		m_verticalSync = on;
		m_frameLimiterOn = !m_nolimitFramerate && !m_verticalSync;
	}
	bool isFrameLimiterOn() const { return m_frameLimiterOn; }
	bool getFullscreen() const { return m_fullscreen; }
	void setFullscreen(bool on) { m_fullscreen = on; }
	std::int32_t getFullscreenWidth() const { return m_fullscreenWidth; }
	std::int32_t getFullscreenHeight() const { return m_fullscreenHeight; }
	std::int32_t getFullscreenBitsPerPixel() const { return m_fullscreenBitsPerPixel; }
	std::int32_t getFullscreenRefreshRate() const { return m_fullscreenRefreshRate; }
	void setFullscreenMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t refreshRate)
	{
		m_fullscreenWidth = width;
		m_fullscreenHeight = height;
		m_fullscreenBitsPerPixel = bitsPerPixel;
		m_fullscreenRefreshRate = refreshRate;
	}
	std::int32_t getConsoleHeight() const { return m_consoleHeight; }
	// A height chosen by dragging the chat's border: a drag past the window's edge stores only what
	// the layout can give at this window height.
	void setConsoleHeight(std::int32_t height)
	{
		m_consoleHeight = allowedConsoleHeight(m_windowHeight, height);
		updateLayout();
	}

	// [SECTION] Accessors: display of the world

	bool getCreatureInfo() const { return m_creatureInfo; }
	void setCreatureInfo(bool on) { m_creatureInfo = on; }
	bool getShowCreatureMarks() const { return m_showCreatureMarks; }
	bool getShowCreatureIcons() const { return m_showCreatureIcons; }
	bool getShowLargeCreatureIcon() const { return m_showLargeCreatureIcon; }
	bool getTextualEffects() const { return m_textualEffects; }
	void setTextualEffects(bool on) { m_textualEffects = on; }
	bool getShowFps() const { return m_showFps; }
	void setShowFps(bool on) { m_showFps = on; }
	bool getShowPing() const { return m_showPing; }
	void setShowPing(bool on) { m_showPing = on; }
	bool getShowRendererInfo() const { return m_showRendererInfo; }
	void setShowRendererInfo(bool on) { m_showRendererInfo = on; }
	bool isLightingEnabled() const { return m_lightingMode != LIGHTING_OFF; }
	void setLightingEnabled(bool on) { m_lightingMode = on ? LIGHTING_PLAIN : LIGHTING_OFF; }
	std::uint8_t getLightingMode() const { return m_lightingMode; }
	void setLightingMode(std::uint8_t mode) { m_lightingMode = mode; }
	std::uint8_t getLightPercent() const { return m_lightPercent; }
	std::uint8_t getAmbientLightLevel() const { return m_ambientLightLevel; }
	void setAmbientLightLevel(std::uint8_t level) { m_ambientLightLevel = level; }

	// [SECTION] Accessors: controls, modes and input state

	bool getClassicControl() const { return m_classicControl; }
	void setClassicControl(bool on) { m_classicControl = on; }
	bool getAutoChaseOff() const { return m_autoChaseOff; }
	void setAutoChaseOff(bool on) { m_autoChaseOff = on; }
	std::uint8_t getAttackMode() const { return m_attackMode; }
	void setAttackMode(std::uint8_t mode) { m_attackMode = mode; }
	std::uint8_t getChaseMode() const { return m_chaseMode; }
	void setChaseMode(std::uint8_t mode) { m_chaseMode = mode; }
	std::uint8_t getSecureMode() const { return m_secureMode; }
	void setSecureMode(std::uint8_t mode) { m_secureMode = mode; }
	std::uint8_t getPvpMode() const { return m_pvpMode; }
	void setPvpMode(std::uint8_t mode) { m_pvpMode = mode; }
	std::uint8_t getMouseMode() const { return m_mouseMode; }
	std::int32_t getMouseX() const { return m_mouseX; }
	std::int32_t getMouseY() const { return m_mouseY; }
	bool isMouseButtonHeld(bool left) const { return (m_heldMouseButtons & (left ? 1 : 2)) != 0; }
	// Location 0 is the thing acted on, 1 the move target and count; a larger index means 1.
	ThingLocation& getThingLocation(std::uint8_t index) { return m_thingLocations[index > 1 ? 1 : index]; }
	TickStamp getWalkRequestTime() const { return m_walkRequestTime; }
	void setWalkRequestTime(TickStamp time) { m_walkRequestTime = time; }
	std::vector<std::uint32_t>& getBattleListClicks() { return m_battleListClicks; }
	void setBattleListClicks(std::vector<std::uint32_t> clicks) { m_battleListClicks = std::move(clicks); }
	// The side panels in creation order; the engine owns them.
	std::vector<GUI_Panel*>& getSidePanels() { return m_sidePanels; }
	GUI_PanelWindow* getDraggedPanelWindow() const { return m_draggedPanelWindow; }
	void setDraggedPanelWindow(GUI_PanelWindow* window) { m_draggedPanelWindow = window; }
	GUI_Window* getCurrentDialog() const { return m_currentDialog; }
	GUI_ContextMenu* getContextMenu() const { return m_contextMenu; }
	GUI_ToolTip* getToolTip() const { return m_toolTip; }
	GUI_Window* getMainMenuWindow() const { return m_mainMenuWindow; }
	// The slot owns the main menu: a new one replaces (and deletes) the old, and shut-down deletes it.
	void setMainMenuWindow(GUI_Window* window);
	bool isInGame() const { return m_inGame; }

	// [SECTION] Accessors: hotkeys

	// By key action 0 to 35; other indices read as an empty hotkey and store nothing.
	const std::string& getHotkeyText(std::uint8_t index) const;
	void setHotkeyText(std::uint8_t index, std::string text);
	bool getHotkeyAutoSend(std::uint8_t index) const { return index < HOTKEY_COUNT && m_hotkeyTexts[index].m_autoSend; }
	void setHotkeyAutoSend(std::uint8_t index, bool autoSend)
	{
		if(index < HOTKEY_COUNT)
			m_hotkeyTexts[index].m_autoSend = autoSend;
	}
#define QUELLMARK_HOTKEY_ACCESSORS(name, index) \
	const std::string& getHotkey##name() const { return m_hotkeyTexts[index].m_text; } \
	void setHotkey##name(std::string text) { m_hotkeyTexts[index].m_text = std::move(text); } \
	bool getAutoSend##name() const { return m_hotkeyTexts[index].m_autoSend; } \
	void setAutoSend##name(bool autoSend) { m_hotkeyTexts[index].m_autoSend = autoSend; }
	QUELLMARK_HOTKEYS(QUELLMARK_HOTKEY_ACCESSORS)
#undef QUELLMARK_HOTKEY_ACCESSORS

	// [SECTION] Accessors: chat, messages, ignore and white lists

	bool getInfoMessages() const { return m_infoMessages; }
	void setInfoMessages(bool on) { m_infoMessages = on; }
	bool getEventMessages() const { return m_eventMessages; }
	void setEventMessages(bool on) { m_eventMessages = on; }
	bool getStatusMessages() const { return m_statusMessages; }
	void setStatusMessages(bool on) { m_statusMessages = on; }
	bool getStatusMsgOfOthers() const { return m_statusMsgOfOthers; }
	bool getTimeStamps() const { return m_timeStamps; }
	void setTimeStamps(bool on) { m_timeStamps = on; }
	bool getPrivateMessages() const { return m_privateMessages; }
	void setPrivateMessages(bool on) { m_privateMessages = on; }
	bool getShowLevels() const { return m_showLevels; }
	bool isWasdChatActive() const { return m_wasdChatActive; }
	void setWasdChatActive(bool on) { m_wasdChatActive = on; }
	bool isIgnoreListActive() const { return m_ignoreListActive; }
	void setIgnoreListActive(bool on) { m_ignoreListActive = on; }
	bool isWhiteListActive() const { return m_whiteListActive; }
	void setWhiteListActive(bool on) { m_whiteListActive = on; }
	bool getIgnoreYelling() const { return m_ignoreYelling; }
	void setIgnoreYelling(bool on) { m_ignoreYelling = on; }
	bool getIgnorePrivateMessages() const { return m_ignorePrivateMessages; }
	void setIgnorePrivateMessages(bool on) { m_ignorePrivateMessages = on; }
	bool isVipMessagesAllowed() const { return m_vipMessagesAllowed; }
	void setVipMessagesAllowed(bool on) { m_vipMessagesAllowed = on; }
	NameList& getIgnoreList() { return m_ignoreList; }
	NameList& getWhiteList() { return m_whiteList; }

	// [SECTION] Accessors: automatic screenshots

	bool getScreenshotTrigger(ScreenshotTrigger trigger) const
	{
		return trigger < SCREENSHOT_TRIGGER_COUNT && m_screenshotTriggers[trigger];
	}
	void setScreenshotTrigger(ScreenshotTrigger trigger, bool on)
	{
		if(trigger < SCREENSHOT_TRIGGER_COUNT)
			m_screenshotTriggers[trigger] = on;
	}
#define QUELLMARK_SCREENSHOT_ACCESSORS(name, trigger) \
	bool getScreenshotOn##name() const { return m_screenshotTriggers[trigger]; } \
	void setScreenshotOn##name(bool on) { m_screenshotTriggers[trigger] = on; }
	QUELLMARK_SCREENSHOT_TRIGGERS(QUELLMARK_SCREENSHOT_ACCESSORS)
#undef QUELLMARK_SCREENSHOT_ACCESSORS
	// Arms the screenshot of the one-second tick; arming an armed one changes nothing.
	void setAutoScreenshotPending(bool pending) { m_autoScreenshotPending = pending; }
	bool isAutoScreenshotPending() const { return m_autoScreenshotPending; }

	// [SECTION] Accessors: side panels and NPC trade

	// The highest left sidebar (-1 none) and extra right sidebar (1 none) to build on entering the
	// game; the layout keeps them up to date.
	std::int32_t getLastLeftSidebarId() const { return m_lastLeftSidebarId; }
	void setLastLeftSidebarId(std::int32_t id) { m_lastLeftSidebarId = id; }
	std::int32_t getLastRightSidebarId() const { return m_lastRightSidebarId; }
	void setLastRightSidebarId(std::int32_t id) { m_lastRightSidebarId = id; }
	// The panel windows to reopen on entering the game, in sidebar order and top to bottom.
	const std::vector<std::uint32_t>& getReopenWindows() const { return m_reopenWindows; }
	void setReopenWindows(std::vector<std::uint32_t> ids) { m_reopenWindows = std::move(ids); }
	// Buttons 0 to 3: open a left sidebar, close the last left one, open a right one, close the last
	// right one; state 0 idle, 1 pressed with the pointer on it, 2 pressed with the pointer off it.
	void setSidebarButtonState(std::uint8_t button, std::uint8_t state)
	{
		if(button < 4)
			m_sidebarButtonStates[button] = state;
	}

	std::uint8_t getBattleSortMethod() const { return m_battleSortMethod; }
	void setBattleSortMethod(std::uint8_t method) { m_battleSortMethod = method; }
	std::uint8_t getBuddySortMethod() const { return m_vipSortMethod; }
	void setVipSortMethod(std::uint8_t method) { m_vipSortMethod = method; }
	bool getBuddyHideOffline() const { return m_vipHideOffline; }
	void setVipHideOffline(bool on) { m_vipHideOffline = on; }
	bool getBuddyHideGroups() const { return m_vipHideGroups; }
	void setVipHideGroups(bool on) { m_vipHideGroups = on; }
	bool getLevelBar() const { return m_levelBar; }
	void setLevelBar(bool on) { m_levelBar = on; }
	bool getStaminaBar() const { return m_staminaBar; }
	void setStaminaBar(bool on) { m_staminaBar = on; }
	bool getMagLevelBar() const { return m_magLevelBar; }
	void setMagLevelBar(bool on) { m_magLevelBar = on; }
	bool getOfflineTrainingBar() const { return m_offlineTrainingBar; }
	void setOfflineTrainingBar(bool on) { m_offlineTrainingBar = on; }
	// Rows 0 to 6; other rows read as off and store nothing.
	bool getSkillBar(std::uint8_t row) const { return row < SKILL_BAR_COUNT && m_skillBars[row]; }
	void setSkillBar(std::uint8_t row, bool on)
	{
		if(row < SKILL_BAR_COUNT)
			m_skillBars[row] = on;
	}
	// Null for an unknown id; nothing is inserted.
	const VipData* findVipData(std::uint32_t playerId) const;
	void setVipData(std::uint32_t playerId, std::string description, std::uint32_t icon, bool notify);

	std::uint8_t getSortOrderBuy() const { return m_sortOrderBuy; }
	void setSortOrderBuy(std::uint8_t order) { m_sortOrderBuy = order; }
	std::uint8_t getSortOrderSell() const { return m_sortOrderSell; }
	void setSortOrderSell(std::uint8_t order) { m_sortOrderSell = order; }
	bool getBuyWithBackpacks() const { return m_buyWithBackpacks; }
	void setBuyWithBackpacks(bool on) { m_buyWithBackpacks = on; }
	bool getIgnoreCapacity() const { return m_ignoreCapacity; }
	void setIgnoreCapacity(bool on) { m_ignoreCapacity = on; }
	bool getKeepEquipped() const { return m_keepEquipped; }
	// Stores the keep-equipped flag itself: the menu passes the toggled value.
	void setSellEquipped(bool keepEquipped) { m_keepEquipped = keepEquipped; }

	// [SECTION] Accessors: login and character list

	// Credentials and the session key live in memory only: no file and no log line gets them.
	const std::string& getLoginHost() const { return m_loginHost; }
	void setLoginHost(std::string host) { m_loginHost = std::move(host); }
	const std::string& getLoginPort() const { return m_loginPort; }
	void setLoginPort(std::string port) { m_loginPort = std::move(port); }
	const std::string& getProxy() const { return m_proxy; }
	void setProxy(std::string proxy) { m_proxy = std::move(proxy); }
	// The proxy's credentials as the player typed them, in UTF-8, as the proxy reads them; a secret
	// like the password.
	const std::string& getProxyAuth() const { return m_proxyAuth; }
	void setProxyAuth(std::string proxyAuth) { replaceSecret(m_proxyAuth, proxyAuth); }
	// The account and the password as the player typed them, in UTF-8: the web login sends them so,
	// the login and game protocols in Latin-1 (net/LoginPacket.h).
	const std::string& getAccountName() const { return m_accountName; }
	void setAccountName(std::string name) { m_accountName = std::move(name); }
	// The password and the session key are wiped where they are replaced, and forgotten once nothing
	// can log in with them any more.
	const std::string& getPassword() const { return m_password; }
	void setPassword(std::string password) { replaceSecret(m_password, password); }
	const std::string& getSessionKey() const { return m_sessionKey; }
	void setSessionKey(std::string key) { replaceSecret(m_sessionKey, key); }
	void forgetPassword() { wipeSecret(m_password); }
	void forgetAccountSecrets()
	{
		wipeSecret(m_password);
		wipeSecret(m_sessionKey);
	}
	const std::string& getAuthToken() const { return m_authToken; }
	void setAuthToken(std::string token) { m_authToken = std::move(token); }
	std::uint32_t getLastMotd() const { return m_lastMotd; }
	void setLastMotd(std::uint32_t number) { m_lastMotd = number; }
	const std::string& getMotd() const { return m_motd; }
	void setMotd(std::string text) { m_motd = std::move(text); }
	std::vector<CharacterDetail>& getCharacterList() { return m_characterList; }
	void setCharacterList(std::vector<CharacterDetail> list) { m_characterList = std::move(list); }
	bool hasCharacterListOutfits() const { return m_characterListOutfits; }
	void setCharacterListOutfits(bool on) { m_characterListOutfits = on; }
	std::int32_t getPremiumDays() const { return m_premiumDays; }
	void setPremiumDays(std::int32_t days) { m_premiumDays = days; }
	std::uint8_t getAccountStatus() const { return m_accountStatus; }
	void setAccountStatus(std::uint8_t status) { m_accountStatus = status; }
	bool isPremium() const { return m_premium; }
	void setPremium(bool premium) { m_premium = premium; }
	std::int32_t getSelectedCharacterIndex() const { return m_selectedCharacter; }
	void setSelectedCharacterIndex(std::int32_t index) { m_selectedCharacter = index; }
	bool hasSelectedCharacter() const
	{
		return m_selectedCharacter >= 0 && size_t(m_selectedCharacter) < m_characterList.size();
	}
	// The selected entry; an index outside the list gives an empty entry.
	const CharacterDetail& getSelectedCharacter() const;
	const std::string& getSelectedWorldName() const { return getSelectedCharacter().m_worldName; }

private:
	// The keys of the settings file with their converters; they read and write the fields.
	struct SettingsFile;
	// Why the settings of this run will not be saved; empty when they will. A settings file that
	// was there at start but was not read, or that cannot be written, is never written over.
	std::string m_unsavedSettingsReason;
	// The same, the file named as the window shows it.
	std::string m_unsavedSettingsShown;
	// The file was read all the same: its settings are this run's, else the defaults are.
	bool m_unsavedSettingsRead = false;

	// What a click on the game view or a panel acts on.
	struct ClickTargets;
	// Tests reach the layout and session state that the layout and entering the game set.
	friend struct EngineTestAccess;

	// The actions that act even over the console and dialogs: the console, the renderer overlay
	// and full screen. False for every other action.
	bool runDisplayKeyAction(std::int32_t action, bool repeat);
	void runKeyAction(std::int32_t action, SDL_KeyboardEvent& event);
	// The chat line's editing keys.
	void pressChatKey(SDL_KeyboardEvent& event);
	void releaseChatKey(const SDL_KeyboardEvent& event);

	// What takes the pointer's presses and releases: the diagnostics console, a dialog or the main
	// menu, or in the game the side panels, the chat area and the sidebar buttons together.
	struct PressReceiver
	{
		std::uint8_t kind = 0;
		GUI_Window* window = nullptr;
		bool operator==(const PressReceiver& other) const { return kind == other.kind && window == other.window; }
	};
	PressReceiver currentReceiver() const;
	// A window about to be deleted no longer holds the press.
	void forgetPressWindow(const GUI_Window* window);

	void onButtonDown(std::int32_t x, std::int32_t y, bool left);
	void onButtonUp(std::int32_t x, std::int32_t y, bool left);
	// The fast-release filter and the recorder; false when the release is dropped.
	bool acceptRelease(std::int32_t x, std::int32_t y, bool left);
	// Ends the pending mouse mode on a release; false when the mode was 0.
	bool endMouseMode(std::int32_t x, std::int32_t y, bool left);
	// The receiver that got the release; none when the context menu took it.
	PressReceiver releaseToWidgets(std::int32_t x, std::int32_t y, bool left);
	void pressGameView(std::int32_t x, std::int32_t y, bool left);
	GUI_Panel* findPanelAt(std::int32_t x, std::int32_t y) const;
	ClickTargets findClickTargets(std::int32_t x, std::int32_t y, bool withLookThing);
	// The click that ends a held button over the game view or a panel item.
	void click(std::int32_t x, std::int32_t y, bool left, bool bothButtons);
	void useWith(std::int32_t x, std::int32_t y);
	void tradeWith(std::int32_t x, std::int32_t y);
	void look(const ClickTargets& targets);
	// False when no creature other than the player was there to attack.
	bool attack(const ClickTargets& targets);
	void use(const ClickTargets& targets, bool classicRightButton);
	void openThingMenu(const ClickTargets& targets, std::int32_t x, std::int32_t y, bool panelItemOnly);
	void walkTo(std::int32_t x, std::int32_t y, bool stopFirst);
	void pressSidebarButtons(std::int32_t x, std::int32_t y);
	void hoverSidebarButtons(std::int32_t x, std::int32_t y);
	void releaseSidebarButtons();

	// Keeps what the settings file may hold within what the program can use.
	void keepSettingsInBounds();
	// Makes the window for the current mode, with the API flag a back end needs (or 0), in full
	// screen in the display mode chosen for it; sets the size the window is made with.
	SDL_Window* openWindow(std::uint32_t apiFlag);
	// Records the size the window really got, and its id, after it was made.
	void adoptNewWindow();
	// The next back end to try, or the end of the program when none is left.
	void fallBackToUsableRenderer();
	// The window that takes pointer and text input: the current dialog, else out of the game the
	// main menu.
	GUI_Window* getInputWindow() const;
	// Hands text[begin, end) to the surface in the font's glyphs, the pen starting at x, y; kept asks
	// the surface to keep the text's image.
	void drawTextRange(std::uint8_t font, std::int32_t x, std::int32_t y, const std::string& text, size_t begin,
		size_t end, std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool kept = false);
	// The in-game part of the frame: game view and its frame, overlays, chat, sidebars and their
	// buttons, and the dragged panel window.
	void drawGameScreen();
	// Ends the frame: presents it, and writes the screenshots waiting for it.
	void presentFrame();
	void drawSidebarButtons();
	// The frames-per-second and ping texts the options ask for, from the left at x.
	void drawFrameStatistics(std::int32_t x);
	// Six lines about the frame and the back end, ending at x.
	void drawRendererInfo(std::int32_t x);

	// [SECTION] Fields

	// Window and pointer.
	SDL_Window* m_window = nullptr;
	std::uint32_t m_windowId = 0;
	std::int32_t m_mouseX = 0;
	std::int32_t m_mouseY = 0;

	Hotkey m_hotkeyTexts[HOTKEY_COUNT];

	// Chat and login.
	bool m_wasdChatActive = false;
	std::string m_loginHost = "localhost";
	std::string m_loginPort = "7171";
	std::string m_proxy;
	std::string m_proxyAuth;
	std::string m_motd = "No current information.";
	std::string m_sessionKey;
	std::string m_accountName;
	std::string m_password;
	std::string m_authToken;
	std::vector<CharacterDetail> m_characterList;

	// Rendering and windows. The usable back ends are tried from the end: the last is preferred.
	std::vector<std::uint8_t> m_usableRendererIds{RENDERER_SOFTWARE, RENDERER_VULKAN, RENDERER_DIRECT3D11,
		RENDERER_OPENGL_CORE, RENDERER_OPENGL_LEGACY, RENDERER_DIRECT3D9};
	// In the order they were closed; each is marked closed too, since a server may close thousands of
	// message boxes in one packet and a search of this list for each would take quadratic time.
	std::vector<GUI_Window*> m_closedDialogs;
	std::vector<GUI_Window*> m_waitingDialogs;
	GUI_Window* m_currentDialog = nullptr;
	GUI_Window* m_mainMenuWindow = nullptr;
	GUI_PanelWindow* m_draggedPanelWindow = nullptr;
	GUI_ToolTip* m_toolTip = nullptr;
	GUI_ContextMenu* m_contextMenu = nullptr;
	std::vector<GUI_Panel*> m_closedPanels;
	std::vector<GUI_Panel*> m_sidePanels;
	std::unique_ptr<Surface> m_surface;
	std::map<std::uint32_t, VipData> m_vipData;
	std::map<std::uint32_t, std::int32_t> m_savedWindowPanels;
	std::map<std::uint32_t, std::int32_t> m_savedWindowHeights;
	std::vector<std::uint32_t> m_reopenWindows;

	// Input state.
	std::vector<std::uint32_t> m_battleListClicks;
	std::uint16_t m_autoClicks = 0;
	TickStamp m_mouseDownTime = 0;
	// The buttons the engine was told are down: bit 0 left, bit 1 right.
	std::uint8_t m_heldMouseButtons = 0;
	// What took the press held now, until both buttons are up.
	PressReceiver m_pressOwner;
	TickStamp m_walkRequestTime = 0;
	std::vector<std::uint16_t> m_mouseClicks;
	std::vector<std::uint16_t> m_mouseClicksLastTwenty;
	bool m_clickPatternDetected = false;
	NameList m_ignoreList;
	NameList m_whiteList;
	// Modifier mask -> key code -> index into m_hotkeyUsages.
	std::map<std::uint16_t, std::map<std::int32_t, std::uint32_t>> m_keyBindings;
	std::vector<HotkeyUsage> m_hotkeyUsages;

	// Screen layout.
	Rect m_gameAreaRect;
	Rect m_gameViewRect;
	Rect m_consoleRect;
	std::int32_t m_tileSize = 32;
	float m_gameViewScale = 1.0f;
	std::uint32_t m_lastMotd = 0;
	std::int32_t m_premiumDays = 0;
	std::int32_t m_dragStartX = NO_DRAG_START;
	std::int32_t m_dragStartY = NO_DRAG_START;
	Rect m_sidebarButtonRects[4];
	std::int32_t m_lastLeftSidebarId = NO_LEFT_SIDEBAR_ID;
	std::int32_t m_lastRightSidebarId = FIXED_RIGHT_SIDEBAR_ID;
	// The console height the player chose, by the option or by dragging the chat border; the
	// layout may give the console more (m_consoleRect).
	std::int32_t m_consoleHeight = 140;
	std::int32_t m_fullscreenWidth = 800;
	std::int32_t m_fullscreenHeight = 600;
	std::int32_t m_fullscreenBitsPerPixel = 32;
	std::int32_t m_fullscreenRefreshRate = 60;
	std::int32_t m_selectedCharacter = 0;

	// Fonts: per font, the source x, y, width and height of each glyph; entry 0 holds the font's
	// spacing, width margin, cell width and line height.
	std::int16_t m_glyphX[FONT_COUNT][256] = {};
	std::int16_t m_glyphY[FONT_COUNT][256] = {};
	std::int16_t m_glyphWidth[FONT_COUNT][256] = {};
	std::int16_t m_glyphHeight[FONT_COUNT][256] = {};

	// Window geometry: the position to return to from full screen or maximised (of the outer
	// corner, as engine/WindowPlacement.h tells), the current client size, and the client size to
	// return to.
	std::int32_t m_windowX = SDL_WINDOWPOS_CENTERED;
	std::int32_t m_windowY = SDL_WINDOWPOS_CENTERED;
	std::int32_t m_windowWidth = 640;
	std::int32_t m_windowHeight = 480;
	std::int32_t m_windowedWidth = 640;
	std::int32_t m_windowedHeight = 480;
	// The window's place comes from the settings (the program's start made it): it is put whole on
	// a display in each frame a window manager tells, m_placedInFrame the last (UNPLACED for a
	// window not yet seen in its restored state). A window a caller sizes itself (a benchmark's
	// screen larger than the display) is left as it is.
	bool m_placesWindow = false;
	FrameExtents m_placedInFrame = UNPLACED;
	// The client size SDL told while the window was last maximised, until it tells another size
	// restored (0 x 0 then): a window still that size is being restored.
	std::int32_t m_maximisedWidth = 0;
	std::int32_t m_maximisedHeight = 0;
	std::uint16_t m_fontPictures[FONT_COUNT] = {};

	ThingLocation m_thingLocations[2];

	// Byte-sized state and options.
	std::uint8_t m_mouseMode = 0;
	std::uint8_t m_accountStatus = 0;
	bool m_premium = false;
	std::uint8_t m_attackMode = 2;
	std::uint8_t m_chaseMode = 0;
	std::uint8_t m_secureMode = 0;
	std::uint8_t m_pvpMode = 3;
	std::uint8_t m_antialiasing = 1;
	std::uint8_t m_ambientLightLevel = 0;
	std::uint8_t m_lightPercent = 80;
	std::uint8_t m_lightingMode = LIGHTING_PLAIN;
	std::uint8_t m_rendererId;
	std::uint8_t m_sidebarButtonStates[4] = {};
	bool m_hasLeftSidebars = false;
	bool m_hasRightSidebars = false;
	bool m_roomForLeftSidebar = false;
	bool m_roomForRightSidebar = false;
	std::uint8_t m_battleSortMethod = 0;
	std::uint8_t m_vipSortMethod = 0;
	bool m_vipHideOffline = false;
	bool m_vipHideGroups = false;
	bool m_maximized = true;
	bool m_fullscreen = false;
	bool m_verticalSync = true;
	bool m_nolimitFramerate = true;
	bool m_frameLimiterOn = false;
	bool m_sharpening = false;
	bool m_classicControl = true;
	bool m_autoChaseOff = true;
	bool m_creatureInfo = true;
	bool m_showCreatureIcons = true;
	bool m_showCreatureMarks = true;
	bool m_showLargeCreatureIcon = true;
	bool m_textualEffects = true;
	bool m_showFps = true;
	bool m_showPing = true;
	bool m_infoMessages = true;
	bool m_eventMessages = true;
	bool m_statusMessages = true;
	bool m_statusMsgOfOthers = true;
	bool m_timeStamps = true;
	bool m_showLevels = true;
	bool m_privateMessages = true;
	std::uint8_t m_autoScreenshotCounter = 0;
	bool m_autoScreenshotPending = false;
	// Screenshot files waiting for the next frame, by name.
	std::vector<std::string> m_pendingScreenshots;
	bool m_screenshotTriggers[SCREENSHOT_TRIGGER_COUNT] = {};
	bool m_levelBar = true;
	bool m_staminaBar = true;
	bool m_magLevelBar = true;
	bool m_offlineTrainingBar = true;
	bool m_skillBars[SKILL_BAR_COUNT] = {true, true, true, true, true, true, true};
	std::uint8_t m_sortOrderBuy = 0;
	std::uint8_t m_sortOrderSell = 0;
	bool m_buyWithBackpacks = false;
	bool m_ignoreCapacity = false;
	bool m_keepEquipped = true;
	bool m_ignoreListActive = true;
	bool m_whiteListActive = true;
	bool m_ignoreYelling = false;
	bool m_ignorePrivateMessages = false;
	bool m_vipMessagesAllowed = false;
	bool m_characterListOutfits = false;
	bool m_inGame = false;
	bool m_showRendererInfo = false;
	bool m_showDebugLog = false;
};

extern Engine g_engine;
