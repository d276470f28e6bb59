/*
 * Builds, finds and works side-bar windows from a FrameLook, whose panel window id finds the open
 * window and whose first event id numbers its events and child elements. toggleFramedWindow
 * creates the window, binds the look's handler and docks the result; onFrameEvent then takes the
 * events back and resizes, minimises or removes the window. Nothing is kept here between calls:
 * windows are looked up in g_engine again each time. The stored height is that of the content, so
 * FRAME_EXTRA_HEIGHT is added when a window is built and taken off when it closes.
 */
#include "ui/panels/SidebarWindowFrame.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Container.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_StaticImage.h"
#include "gui/Skin.h"

namespace
{
// Stored heights below this are no real content height.
const std::int32_t SMALLEST_STORED_HEIGHT = 38;
const std::int32_t DEFAULT_CONTENT_HEIGHT = 119;
// The first number after FRAME_EVENT_CLOSED (5), so the content's element id can't meet the id of
// a numbered button.
const std::int32_t CONTENT_ELEMENT_OFFSET = 6;

struct Point
{
	std::int32_t x;
	std::int32_t y;
};

// Places in the skin sheet. The minimise pair shows while the window has its full height, the
// restore pair while it is minimised.
const Point MINIMISE_NORMAL = {234, 98};
const Point MINIMISE_PRESSED = {234, 110};
const Point RESTORE_NORMAL = {308, 158};
const Point RESTORE_PRESSED = {308, 170};

GUI_Icon* makeButton(const Rect& rect, Point normal, Point pressed, std::int32_t elementId, const char* tooltip,
	GuiEventHandler handler, std::uint32_t eventId)
{
	return dialogIcon(rect, normal.x, normal.y, pressed.x, pressed.y, elementId, tooltip, handler, eventId);
}

GUI_Container* findContent(GUI_PanelWindow& window, const FrameLook& look)
{
	return window.findChildAs<GUI_Container>(std::int32_t(look.firstEvent) + CONTENT_ELEMENT_OFFSET);
}
}

GUI_Container* findFrameContent(const FrameLook& look)
{
	GUI_PanelWindow* window = g_engine.findPanelWindow(look.panelWindowId);
	return window ? findContent(*window, look) : nullptr;
}

// On false the window has been deleted, so the caller must not use its pointer again.
bool dockOrDiscard(GUI_PanelWindow* window, std::int32_t sidebarId)
{
	if(g_engine.dockPanelWindow(window, sidebarId))
		return true;
	// The id is read from the window, so the line has to be logged before the delete.
	DebugLog::addLogLine(DEBUG_LOG_WARNING, "No side panel has room for window " + std::to_string(window->getId()) + ".");
	delete window;
	return false;
}

void addFrameTitleRow(GUI_PanelWindow& window, const FrameLook& look)
{
	const std::uint32_t first = look.firstEvent;
	// The minimise id made here is the one onFrameEvent hands to toggleMinimised to find the
	// button and change its pictures.
	const auto elementId = [&look](std::uint32_t event) {
		return look.numberedButtons ? std::int32_t(look.firstEvent + event) : 0;
	};
	window.addChild(new GUI_StaticImage(Rect(2, 0, 12, 12), SKIN_SHEET, look.iconX, look.iconY, 0, ""));
	window.addChild(makeButton(Rect(147, 0, 12, 12), MINIMISE_NORMAL, MINIMISE_PRESSED,
		elementId(FRAME_EVENT_MINIMISE), "Maximise or minimise window", look.handler, first + FRAME_EVENT_MINIMISE));
	window.addChild(makeButton(Rect(159, 0, 12, 12), {222, 98}, {222, 110}, 0, "Close this window", look.handler,
		first + FRAME_EVENT_CLOSE));
	// The tooltip is read without a null test, so a look without a configure button needs an empty
	// string; only the title may be null.
	if(*look.configureTooltip)
		window.addChild(makeButton(Rect(131, 0, 12, 12), {208, 260}, {220, 260}, elementId(FRAME_EVENT_CONFIGURE),
			look.configureTooltip, look.handler, first + FRAME_EVENT_CONFIGURE));
	if(look.title)
		window.addChild(new GUI_DynamicLabel(Rect(FRAME_TITLE_X, FRAME_TITLE_Y, 100, 14), look.title, look.titleElementId, 144, 144, 144));
}

GUI_PanelWindow* toggleFramedWindow(const FrameLook& look, const FrameParts& parts)
{
	if(GUI_PanelWindow* open = g_engine.findPanelWindow(look.panelWindowId))
	{
		g_engine.closePanelWindow(open);
		return nullptr;
	}
	// A window closed at 138 px is stored as 138 - 19 = 119 and reopens at 138. One closed at its
	// minimised 19 px gives 0, which is under the smallest height and brings the default back.
	std::int32_t contentHeight = g_engine.getSavedWindowHeight(std::uint32_t(look.panelWindowId));
	if(contentHeight < SMALLEST_STORED_HEIGHT)
		contentHeight = DEFAULT_CONTENT_HEIGHT;
	auto* window = new GUI_PanelWindow(
		Rect(0, 0, FRAME_WINDOW_WIDTH, contentHeight + FRAME_EXTRA_HEIGHT), true, look.panelWindowId, true);
	std::uint32_t first = look.firstEvent;
	window->setHandler(look.handler, first + FRAME_EVENT_WIDTH, first + FRAME_EVENT_HEIGHT, first + FRAME_EVENT_CLOSED);
	if(parts.makeChecker)
		window->addChild(parts.makeChecker());
	addFrameTitleRow(*window, look);
	const Rect contentRect(2, 13, 168, contentHeight);
	const std::int32_t contentId = std::int32_t(first) + CONTENT_ELEMENT_OFFSET;
	// A makeContent function has to return an element, as the result is used without a null test.
	GUI_Container* content = parts.makeContent ? parts.makeContent(contentRect, window, contentId)
											   : new GUI_Container(contentRect, window, contentId);
	content->setInteractive();
	window->addChild(content);
	std::int32_t sidebar = g_engine.takeSavedWindowPanel(std::uint32_t(look.panelWindowId));
	// This first try doesn't go through dockOrDiscard, because a full remembered panel must leave
	// the window alive for the second try with -1, which names no particular panel.
	if(sidebar != -1 && g_engine.dockPanelWindow(window, sidebar))
		return window;
	return dockOrDiscard(window, -1) ? window : nullptr;
}

void onFrameEvent(const FrameLook& look, std::uint32_t eventId, std::int32_t value)
{
	// Handled before the lookup, since storing the height needs only the look and the value and
	// must work when the window can no longer be found.
	if(eventId == look.firstEvent + FRAME_EVENT_CLOSED)
	{
		g_engine.setSavedWindowHeight(std::uint32_t(look.panelWindowId), value - FRAME_EXTRA_HEIGHT);
		return;
	}
	GUI_PanelWindow* window = g_engine.findPanelWindow(look.panelWindowId);
	if(!window)
		return;
	// The subtraction is unsigned, so an event id below the first one wraps to a huge number and
	// ends in the default case. The configure and width events also do nothing here.
	switch(eventId - look.firstEvent)
	{
		case FRAME_EVENT_MINIMISE:
			toggleMinimised(*window, findContent(*window, look), nullptr,
				std::int32_t(look.firstEvent + FRAME_EVENT_MINIMISE));
			break;
		case FRAME_EVENT_CLOSE:
			if(GUI_Panel* panel = window->getPanel())
				panel->removeWindow(window, true);
			break;
		case FRAME_EVENT_HEIGHT:
			if(GUI_Container* content = findContent(*window, look))
			{
				Rect rect = content->getRect();
				// Keeps the content 19 px shorter than the window: a new height of 200 gives 181.
				rect.h = value - FRAME_EXTRA_HEIGHT;
				content->setRect(rect);
			}
			break;
		default:
			break;
	}
}

void toggleMinimised(GUI_PanelWindow& window, GUI_Container* content, GUI_Content* extra, std::int32_t buttonId)
{
	GUI_Panel* panel = window.getPanel();
	if(!panel)
		return;
	Rect docked = window.getDockedRect();
	// A minimised window is 19 px high, so the height itself tells the state and no flag is kept.
	bool restoring = docked.h < 20;
	auto* button = window.findChildAs<GUI_Icon>(buttonId);
	if(restoring)
	{
		// Room is made for the growth alone before the window takes its old height: back from 19
		// to 138 px asks for 119.
		panel->makeRoom(window.getSavedHeight() - docked.h);
		window.setSize(docked.w, window.getSavedHeight());
	}
	else
	{
		// Must come before the shrinking, as the next restore reads this height.
		window.setSavedHeight(docked.h);
		window.setSize(docked.w, FRAME_MINIMISED_HEIGHT);
	}
	panel->layoutWindows();
	if(content)
		restoring ? content->show() : content->hide();
	if(extra)
		restoring ? extra->show() : extra->hide();
	// The button shows what the next click will do, so a window just restored gets the minimise
	// pictures.
	Point normal = restoring ? MINIMISE_NORMAL : RESTORE_NORMAL;
	Point pressed = restoring ? MINIMISE_PRESSED : RESTORE_PRESSED;
	if(button)
		button->setPicture(SKIN_SHEET, normal.x, normal.y, pressed.x, pressed.y);
}
