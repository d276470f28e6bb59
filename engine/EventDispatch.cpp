#include "engine/EventDispatch.h"

#include "engine/BindingKeys.h"
#include "engine/CarriedKeys.h"
#include "engine/Cursors.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/KeyRepeat.h"
#include "engine/KeyboardGroups.h"
#include "engine/MatchedModifiers.h"
#include "engine/TextInputThrottle.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_PanelWindow.h"

#include <algorithm>
#include <optional>
#include <string>

TextInputThrottle g_textInputThrottle;

namespace
{
const std::int64_t MAXIMUM_WHEEL_STEPS = 100;

bool g_windowShown = true;
bool g_windowMinimized = false;
bool g_windowVisible = true;

bool isOwnWindow(std::uint32_t windowId)
{
	return windowId == g_engine.getWindowId();
}

void dispatchWindowEvent(const SDL_WindowEvent& event)
{
	switch(event.event)
	{
		case SDL_WINDOWEVENT_SHOWN:
			g_windowShown = true;
			break;
		case SDL_WINDOWEVENT_HIDDEN:
			g_windowShown = false;
			break;
		case SDL_WINDOWEVENT_MOVED:
			g_engine.onWindowMoved(event.data1, event.data2);
			return;
		case SDL_WINDOWEVENT_RESIZED:
			g_engine.onWindowResized(event.data1, event.data2);
			return;
		case SDL_WINDOWEVENT_MINIMIZED:
			g_windowMinimized = true;
			g_engine.onWindowMinimized();
			break;
		case SDL_WINDOWEVENT_MAXIMIZED:
			g_windowMinimized = false;
			g_engine.onWindowMaximized();
			break;
		case SDL_WINDOWEVENT_RESTORED:
			g_windowMinimized = false;
			g_engine.onWindowRestored();
			break;
		case SDL_WINDOWEVENT_CLOSE:
			g_engine.onQuitRequest();
			return;
		default:
			return;
	}
	g_windowVisible = g_windowShown && !g_windowMinimized;
}

// A real press: the engine may rewrite the key (a held walk key), which the key repeat then takes.
void pressKey(SDL_KeyboardEvent event)
{
	g_engine.onKeyDown(event);
	g_keyRepeat.onKeyPressed(event.keysym.sym, g_tickStamp);
}

void pressHeldBack(std::optional<SDL_KeyboardEvent> press)
{
	if(press)
		pressKey(*press);
}

void dispatchKeyEvent(SDL_KeyboardEvent& event)
{
	// From here on every consumer sees the key the bindings name and the modifiers they compare; the
	// modifiers count the keys held after this event.
	event.keysym.sym = bindingKeyOf(event);
	event.keysym.mod = matchedKeyModifiers(event.keysym.mod);
	const SDL_Keycode key = event.keysym.sym;
	if(event.state == SDL_RELEASED)
	{
		// A release ends the key whichever window it names: when the window is made anew, SDL lets
		// go of the held keys in the old window's name and sends no release for them later.
		if(!isOwnWindow(event.windowID))
			g_carriedKeys.onLetGo(key);
		pressHeldBack(g_carriedKeys.giveUpFor(key));
		g_engine.onKeyUp(event);
		g_keyRepeat.onKeyReleased(key);
		return;
	}
	if(!isOwnWindow(event.windowID))
		return;
	// A release or another key's press read ahead of the repeat has ended it or moved it on.
	if(event.state == SYNTHETIC_KEY_STATE)
	{
		if(g_keyRepeat.repeats(key))
			g_engine.onKeyDown(event);
		return;
	}
	// SDL's own repeats never reach the engine: the key repeat makes its own presses. One right
	// behind a press held back shows a key held throughout a new window: its repeat goes on. One
	// that comes later is the first repeat of a real press, held down.
	if(event.repeat != 0)
	{
		pressHeldBack(g_carriedKeys.giveUpAfterWait(event.timestamp));
		if(g_carriedKeys.continues(key))
			g_keyRepeat.onKeyPressed(key, g_tickStamp);
		return;
	}
	pressHeldBack(g_carriedKeys.giveUpFor(SDLK_UNKNOWN));
	if(!g_carriedKeys.holdBack(event))
		pressKey(event);
}

void dispatchTextEvent(const SDL_TextInputEvent& event)
{
	// The text goes on in UTF-8: what it types is the business of whatever takes it (a box of the
	// game's Latin-1, a box for the web, a field of digits).
	if(g_textInputThrottle.acceptNext() && isOwnWindow(event.windowID))
		g_engine.onTextInput(event.text);
}

void dispatchButtonEvent(const SDL_MouseButtonEvent& event)
{
	if(!isOwnWindow(event.windowID) || (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT))
		return;
	bool left = event.button == SDL_BUTTON_LEFT;
	if(event.state == SDL_PRESSED)
	{
		if(left)
			g_engine.onLButtonDown(event.x, event.y);
		else
			g_engine.onRButtonDown(event.x, event.y);
	}
	else
	{
		if(left)
			g_engine.onLButtonUp(event.x, event.y);
		else
			g_engine.onRButtonUp(event.x, event.y);
	}
}

// The window holds the pointer while a button is down, so that the release still comes when the
// pointer left the window meanwhile. Each change of that hold is a round trip to the desktop: taken
// and given back at every press and release, by SDL as it reads them and again as they were
// dispatched, it made a click dozens of times dearer than a wheel step, and a flood of clicks
// stopped the frames. So SDL holds nothing by itself: the first press takes the hold as SDL reads
// it, before SDL reads on (a press, a move out of the window and the release read in one frame
// would otherwise lose the release, and a drag would go on with no button down), and the frame
// gives the hold back once no button is down when its events are done.
bool isPointerHeld()
{
	SDL_Window* focused = SDL_GetKeyboardFocus();
	return focused && (SDL_GetWindowFlags(focused) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
}

int holdPointerAtPress(void*, SDL_Event* event)
{
	if(event->type == SDL_MOUSEBUTTONDOWN &&
		(event->button.button == SDL_BUTTON_LEFT || event->button.button == SDL_BUTTON_RIGHT) && !isPointerHeld())
		SDL_CaptureMouse(SDL_TRUE);
	return 1;
}

// SDL holds nothing by itself: setSdlHints turns its own hold off. SDL_Quit forgets the watch: each
// pass adds it again, once.
void takeOverThePointerHold()
{
	SDL_DelEventWatch(holdPointerAtPress, nullptr);
	SDL_AddEventWatch(holdPointerAtPress, nullptr);
}

void holdPointerWhileButtonsDown()
{
	const bool down = (SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) != 0;
	if(down != isPointerHeld())
		SDL_CaptureMouse(down ? SDL_TRUE : SDL_FALSE);
}

void dispatchWheelEvent(const SDL_MouseWheelEvent& event)
{
	if(!isOwnWindow(event.windowID))
		return;
	bool up = false;
	std::uint32_t steps = countWheelSteps(event.x, event.y, event.direction, up);
	std::int32_t x = 0;
	std::int32_t y = 0;
	SDL_GetMouseState(&x, &y);
	for(std::uint32_t step = 0; step < steps; ++step)
		g_engine.onMouseWheel(x, y, up);
}

// The program's own deferred events; the window-id field carries a value.
void dispatchUserEvent(const SDL_UserEvent& event)
{
	GUI_PanelWindow* window = GUI_PanelWindow::findLive(std::uint64_t(reinterpret_cast<std::uintptr_t>(event.data1)));
	auto second = std::int32_t(reinterpret_cast<std::intptr_t>(event.data2));
	auto third = std::int32_t(event.windowID);
	switch(event.code)
	{
		case USER_EVENT_FIVE_SECOND_TICK:
			g_engine.onFiveSecondTick();
			break;
		case USER_EVENT_SCREENSHOT:
			g_engine.saveScreenshot(static_cast<char*>(event.data1), std::uint32_t(second));
			break;
		case USER_EVENT_GUI_CALL:
			if(event.data1)
				reinterpret_cast<GuiEventHandler>(event.data1)(std::uint32_t(second), third);
			break;
		case USER_EVENT_PANEL_WINDOW_DROP:
			g_engine.dropPanelWindow(window, third, second);
			break;
		case USER_EVENT_PANEL_WINDOW_RESIZE:
			g_engine.resizePanelWindow(window, third, second);
			break;
		case USER_EVENT_SECOND_TICK:
			g_engine.onSecondTick();
			break;
		default:
			break;
	}
}
}

bool isWindowVisible()
{
	return g_windowVisible;
}

std::uint32_t countWheelSteps(std::int32_t x, std::int32_t y, std::uint32_t direction, bool& up)
{
	std::int64_t stepsX = x;
	std::int64_t stepsY = y;
	if(direction == SDL_MOUSEWHEEL_FLIPPED)
	{
		stepsX = -stepsX;
		stepsY = -stepsY;
	}
	std::int64_t steps = 0;
	up = stepsX > 0 || stepsY > 0;
	if(up)
		steps = stepsX + stepsY;
	else if(stepsX < 0 || stepsY < 0)
		steps = -stepsX - stepsY;
	return std::uint32_t(std::clamp<std::int64_t>(steps, 0, MAXIMUM_WHEEL_STEPS));
}

void dispatchEvent(SDL_Event& event)
{
	switch(event.type)
	{
		case SDL_QUIT:
			g_engine.onQuitRequest();
			break;
		case SDL_WINDOWEVENT:
			if(isOwnWindow(event.window.windowID))
				dispatchWindowEvent(event.window);
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			dispatchKeyEvent(event.key);
			break;
		case SDL_TEXTINPUT:
			dispatchTextEvent(event.text);
			break;
		case SDL_KEYMAPCHANGED:
			forgetKeyboardLayout();
			break;
		case SDL_MOUSEMOTION:
			if(isOwnWindow(event.motion.windowID))
			{
				g_requestedCursor = CURSOR_DEFAULT;
				g_engine.onMouseMove(event.motion.x, event.motion.y);
				setCursor(g_requestedCursor);
			}
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			dispatchButtonEvent(event.button);
			break;
		case SDL_MOUSEWHEEL:
			dispatchWheelEvent(event.wheel);
			break;
		case SDL_USEREVENT:
			dispatchUserEvent(event.user);
			break;
		default:
			break;
	}
}

// A frame takes the events that were there when it began, from one look at the desktop. SDL's poll
// may look again at every call (older SDLs always, newer ones told so with SDL_POLL_SENTINEL=0), and
// a flood of clicks arriving as fast as they are dispatched would hold the frame for as long as it
// lasts. Whatever comes meanwhile, from the desktop or pushed by the dispatch itself, waits for the
// next frame.
void drainEvents()
{
	takeOverThePointerHold();
	SDL_PumpEvents();
	const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
	// The text events are counted before the first is taken: the throttle spreads them over the
	// time since the last pump.
	const int textEvents = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
	g_textInputThrottle.beginPump(g_tickStamp, std::uint32_t(std::max(textEvents, 0)));
	SDL_Event event;
	for(int taken = 0; taken < count && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; ++taken)
		dispatchEvent(event);
	// A window manager tells the window's frame without an event.
	g_engine.keepRestoredGeometry();
	pressHeldBack(g_carriedKeys.giveUpAfterWait(g_tickStamp));
	holdPointerWhileButtonsDown();
}
