#pragma once

// The frame the closable side-bar windows share: a title row with the window's icon, its title,
// an optional configure button, the minimise and close buttons, and one content area below.

#include "foundation/UserEvents.h"

#include <cstdint>

class GUI_Container;
class GUI_Content;
class GUI_Element;
class GUI_PanelWindow;
struct Rect;

// The title row is this high; a window of its own height less 6 px of frame is minimised.
const std::int32_t FRAME_WINDOW_WIDTH = 172;
const std::int32_t FRAME_EXTRA_HEIGHT = 19;
const std::int32_t FRAME_MINIMISED_HEIGHT = 19;
// Where a window's title stands in the title row. The demo fonts put their tallest ink (accented
// capitals) at the cell's top row, so a title at the top leaves its descenders (g, j, p, q, y)
// above the dark bottom edge of the 13-px row instead of across it.
const std::int32_t FRAME_TITLE_X = 19;
const std::int32_t FRAME_TITLE_Y = 0;

// The frame's events, counted from a window's first event id.
enum FrameEvent : std::uint32_t
{
	FRAME_EVENT_MINIMISE = 0,
	FRAME_EVENT_CLOSE = 1,
	FRAME_EVENT_CONFIGURE = 2,
	FRAME_EVENT_WIDTH = 3,
	FRAME_EVENT_HEIGHT = 4,
	FRAME_EVENT_CLOSED = 5
};

struct FrameLook
{
	std::int32_t panelWindowId;
	// Null: the window adds a title of its own.
	const char* title;
	std::int32_t iconX;
	std::int32_t iconY;
	// Empty: no configure button.
	const char* configureTooltip;
	// The minimise button, the configure button and the content have this id plus their event.
	std::uint32_t firstEvent;
	GuiEventHandler handler;
	std::int32_t titleElementId = 0;
	// False: the minimise and configure buttons have no element ids of their own.
	bool numberedButtons = true;
};

// A window's own parts of the frame; a null maker leaves the part out (no refresher, or a plain
// empty content area).
struct FrameParts
{
	// The refresher, added right after the handler is bound, before the window icon.
	GUI_Element* (*makeChecker)() = nullptr;
	// The content area, built and filled for the rect before it is added.
	GUI_Container* (*makeContent)(const Rect& rect, GUI_PanelWindow* window, std::int32_t elementId) = nullptr;
};

// Docks the window; a window no side panel takes is deleted with a warning. True when docked.
bool dockOrDiscard(GUI_PanelWindow* window, std::int32_t sidebarId);

// Adds the title row in its order: the window icon, the minimise and close buttons, the configure
// button when the look has a tooltip for it, and the title when the look has one.
void addFrameTitleRow(GUI_PanelWindow& window, const FrameLook& look);

// Closes the window when it is open; else builds it with the stored content height and docks it
// in its remembered side panel, or the first with room. Returns the new window, or null.
GUI_PanelWindow* toggleFramedWindow(const FrameLook& look, const FrameParts& parts = {});

// The content area of the look's window; null while the window is not open.
GUI_Container* findFrameContent(const FrameLook& look);

// The frame's own handling of an event of the look's window; nothing when the window is gone.
void onFrameEvent(const FrameLook& look, std::uint32_t eventId, std::int32_t value);

// Minimises a window to its title row, or restores its height from before; the content and the
// extra area (either may be null) are hidden and shown with it; the button, when given, switches
// its pictures.
void toggleMinimised(GUI_PanelWindow& window, GUI_Container* content, GUI_Content* extra, std::int32_t buttonId);
