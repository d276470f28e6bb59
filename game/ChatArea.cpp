/*
 * Lays out and draws the chat area and answers the mouse in it. Small helpers derive the rectangle
 * of each part from the area's, and drawing and hit tests both use them for the buttons and the
 * tab strip. render draws the frame, then, if a tab is open, bounds the scroll offset through
 * getTabRange, draws arrows, tabs and buttons, and places the input box and the console. A left
 * press only arms a button, a resize or a console selection, which moves update and the release
 * ends; tabs and the WASD box react to the press itself.
 */
#include "engine/Cursors.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_TextBox.h"
#include "gui/Skin.h"
#include "render/Surface.h"
#include "ui/dialogs/IgnoreListDialog.h"

#include <algorithm>
#include <utility>

namespace
{
const std::int32_t TAB_WIDTH = 96;
// The left arrow ends where the strip begins: 25 + 18 = 43.
const std::int32_t TAB_STRIP_LEFT = 43;
const std::uint32_t TOOLTIP_DELAY = 500;
const std::size_t TITLE_LENGTH = 12;

// One piece of the area's frame: the destination is the area's corner plus an offset and a share
// of the area's width or height (0 or 1); a source size of 0 draws the piece 1:1.
struct FramePiece
{
	std::int32_t srcX, srcY, tileW, tileH;
	std::int32_t x, xOfWidth, y, yOfHeight, w, wOfWidth, h, hOfHeight;
};

// Drawn in table order, so the tiled backdrop of the fifth row has to come before the corners and
// edges laid over it. In an area of 600 by 200 that row gives x 2, y 23, width 600 - 4 = 596 and
// height 200 - 25 = 175.
const FramePiece FRAME[] = {
	{210, 198, 96, 2, 0, 0, 0, 0, 0, 1, 1, 0},
	{0, 0, 96, 96, 0, 0, 1, 0, 0, 1, 3, 0},
	{0, 96, 96, 2, 0, 0, 4, 0, 0, 1, 1, 0},
	{210, 182, 96, 16, 0, 0, 5, 0, 0, 1, 16, 0},
	{0, 0, 96, 96, 2, 0, 23, 0, -4, 1, -25, 1},
	{98, 201, 0, 0, 4, 0, 26, 0, 3, 0, 3, 0},
	{98, 204, 0, 0, 4, 0, -25, 1, 3, 0, 3, 0},
	{101, 201, 0, 0, -7, 1, 26, 0, 3, 0, 3, 0},
	{101, 204, 0, 0, -7, 1, -25, 1, 3, 0, 3, 0},
	{2, 211, 96, 3, 7, 0, 26, 0, -14, 1, 3, 0},
	{2, 211, 96, 3, 7, 0, -25, 1, -14, 1, 3, 0},
	{349, 0, 3, 96, 4, 0, 29, 0, 3, 0, -54, 1},
	{349, 0, 3, 96, -7, 1, 29, 0, 3, 0, -54, 1},
	{308, 198, 0, 0, -2, 1, 21, 0, 2, 0, 2, 0},
	{308, 198, 0, 0, 0, 0, -2, 1, 2, 0, 2, 0},
	{210, 198, 96, 2, 0, 0, 21, 0, -2, 1, 2, 0},
	{276, 0, 2, 96, 0, 0, 23, 0, 2, 0, -25, 1},
	{0, 96, 96, 2, 2, 0, -2, 1, -2, 1, 2, 0},
	{0, 98, 2, 96, -2, 1, 23, 0, 2, 0, -25, 1},
};

// The parts of the top row touch without overlapping: the tab strip ends at 43 + w - 125 = w - 82,
// where the right arrow starts, and that arrow ends at w - 64, where the close button starts.
// Moving one of them means moving its neighbours and the strip.
Rect buttonRect(const Rect& area, Chat::Button button)
{
	switch(button)
	{
		case Chat::BUTTON_IGNORE_LIST:
			return Rect(area.x + area.w - 16, area.y + 5, 16, 16);
		case Chat::BUTTON_CHANNEL_LIST:
			return Rect(area.x + area.w - 32, area.y + 5, 16, 16);
		case Chat::BUTTON_SERVER_MESSAGES:
			return Rect(area.x + area.w - 48, area.y + 5, 16, 16);
		case Chat::BUTTON_CLOSE_TAB:
			return Rect(area.x + area.w - 64, area.y + 5, 16, 16);
		case Chat::BUTTON_VOLUME:
			return Rect(area.x + 5, area.y + area.h - 20, 16, 16);
		case Chat::BUTTON_RIGHT_ARROW:
			return Rect(area.x + area.w - 82, area.y + 5, 18, 18);
		// BUTTON_LEFT_ARROW lands here.
		default:
			return Rect(area.x + 25, area.y + 5, 18, 18);
	}
}

// Indexed by Button, so the texts must keep the order of the enum. The right arrow brings later
// tabs into view, which moves the shown ones to the left.
const char* const TOOLTIPS[Chat::BUTTON_COUNT] = {"Ignore/unignore other players", "Open new channel",
	"Show server messages in this channel", "Close this channel", "Adjust volume", "Move channels to the left",
	"Move channels to the right"};

// Four pixels high, while the top row starts at 5, so the border takes no point from the buttons.
Rect resizeStrip(const Rect& area)
{
	return Rect(area.x, area.y, area.w, 4);
}

Rect tabStrip(const Rect& area)
{
	return Rect(area.x + TAB_STRIP_LEFT, area.y + 5, area.w - 125, 18);
}

// Ends 24 pixels above the bottom of the area, four above the input line.
Rect consoleRect(const Rect& area)
{
	return Rect(area.x + 6, area.y + 28, area.w - 12, area.h - 52);
}

Rect inputRect(const Rect& area)
{
	return Rect(area.x + 23, area.y + area.h - 20, area.w - 27, 16);
}

void drawSkin(std::int32_t srcX, std::int32_t srcY, const Rect& destination)
{
	g_engine.getSurface()->drawPicture(SKIN_SHEET, srcX, srcY, destination.x, destination.y, destination.w,
		destination.h);
}
}

// Besides counting, this pulls the scroll offset back into 0 to hidden, so it has to run before
// the offset is used to pick tabs or arrows. With a width of 600 and 8 tabs, (600 - 100) / 96
// gives 5 that fit and 3 hidden, and an offset of 4 becomes 3.
std::pair<std::size_t, std::size_t> Chat::getTabRange(std::int32_t width)
{
	const std::size_t fit = width < 100 ? 0 : std::size_t((width - 100) / TAB_WIDTH);
	const std::size_t hidden = m_tabs.size() > fit ? m_tabs.size() - fit : 0;
	if(hidden == 0)
		m_tabScrollOffset = 0;
	else if(m_tabScrollOffset > hidden)
		m_tabScrollOffset = hidden;
	return {hidden, fit};
}

// Expects the offset to be bounded by getTabRange already: the right arrow disappears only when
// the offset equals hidden exactly. The volume button and the pair for server messages and closing
// exclude each other, depending on whether the tab is closable.
bool Chat::isButtonShown(Button button, const Channel& current, std::size_t hidden) const
{
	switch(button)
	{
		case BUTTON_SERVER_MESSAGES:
		case BUTTON_CLOSE_TAB:
			return current.m_closable;
		case BUTTON_VOLUME:
			return !current.m_closable;
		case BUTTON_RIGHT_ARROW:
			return hidden != 0 && m_tabScrollOffset != hidden;
		case BUTTON_LEFT_ARROW:
			return m_tabScrollOffset != 0;
		default:
			return true;
	}
}

// A result equal to the number of tabs means that no tab was hit, so callers must compare before
// they index. With an offset of 3, a point 200 pixels into the strip gives 3 + 200 / 96 = 5.
std::size_t Chat::tabAt(const Rect& area, std::int32_t x, std::int32_t y)
{
	const Rect strip = tabStrip(area);
	if(!strip.contains(x, y))
		return m_tabs.size();
	const std::size_t fit = getTabRange(area.w).second;
	const std::size_t index = m_tabScrollOffset + std::size_t((x - strip.x) / TAB_WIDTH);
	// One tab more than fit is accepted, as drawTabs also draws one more, cut off by the strip. At
	// a width of 675 five fit, but the strip is 550 wide and shows 70 pixels of a sixth.
	return index < std::min<std::size_t>(m_tabs.size(), m_tabScrollOffset + fit + 1) ? index : m_tabs.size();
}

// With its label the box reaches to 41 and would cover the left arrow, which starts at 25. It
// therefore shrinks to 14 pixels when render has left the label out; a hit test goes by the last
// frame drawn.
Rect Chat::getWasdBox(const Rect& area) const
{
	return m_wasdLabelShown ? Rect(area.x + 2, area.y + 7, 39, 12) : Rect(area.x, area.y + 5, 14, 16);
}

void Chat::drawFrame(const Rect& area) const
{
	Surface& surface = *g_engine.getSurface();
	for(const FramePiece& piece : FRAME)
	{
		const std::int32_t x = area.x + piece.x + piece.xOfWidth * area.w;
		const std::int32_t y = area.y + piece.y + piece.yOfHeight * area.h;
		const std::int32_t w = piece.w + piece.wOfWidth * area.w;
		const std::int32_t h = piece.h + piece.hOfHeight * area.h;
		// Only the tile width decides between a plain and a tiled draw.
		if(piece.tileW == 0)
			surface.drawPicture(SKIN_SHEET, piece.srcX, piece.srcY, x, y, w, h);
		else
			surface.drawPictureTiled(SKIN_SHEET, piece.srcX, piece.srcY, piece.tileW, piece.tileH, x, y, w, h);
	}
}

// The arrow lights up for tabs behind it written to within the last second, or turns red for
// unread ones.
void Chat::drawArrow(const Rect& area, Button arrow, std::size_t first, std::size_t end) const
{
	bool flash = false;
	bool unread = false;
	auto tab = m_tabs.from(first);
	// A flash outranks unread tabs, so the search can stop at the first one, while an unread tab
	// must not end it.
	for(std::size_t index = first; index < end && !flash; ++index)
	{
		flash = g_tickStamp <= tab->m_flashUntil;
		unread = unread || tab->m_unread;
		++tab;
	}
	// Used as the row of both tables below: 0 for the left arrow, 1 for the right. The column is
	// the look: plain, unread or flashing.
	const bool right = arrow == BUTTON_RIGHT_ARROW;
	// State 2, held with the pointer away, is drawn as not pressed, which shows that a release
	// would do nothing.
	const bool pressed = m_buttonStates[arrow] == 1;
	const std::int32_t look = flash ? 2 : unread ? 1 : 0;
	static const std::int32_t sourceX[2][3] = {{306, 132, 96}, {324, 150, 114}};
	static const std::int32_t pressedX[2][3] = {{458, 476, 494}, {404, 422, 440}};
	if(pressed)
		drawSkin(pressedX[right][look], 398, buttonRect(area, arrow));
	else
		drawSkin(sourceX[right][look], look == 0 ? 200 : 254, buttonRect(area, arrow));
}

void Chat::drawTabs(const Rect& area, std::size_t fit)
{
	const Rect strip = tabStrip(area);
	Surface& surface = *g_engine.getSurface();
	surface.setClipRect(strip.x, strip.y, strip.w, strip.h);
	// The extra tab past those that fit is cut off by the clip rectangle set above.
	const std::size_t end = std::min<std::size_t>(m_tabs.size(), m_tabScrollOffset + fit + 1);
	auto walk = m_tabs.from(m_tabScrollOffset);
	for(std::size_t index = m_tabScrollOffset; index < end; ++index)
	{
		const Channel& tab = *walk;
		++walk;
		const std::int32_t tabX = strip.x + TAB_WIDTH * std::int32_t(index - m_tabScrollOffset);
		const bool isCurrent = index == m_currentIndex;
		if(isCurrent)
			surface.drawPicture(SKIN_SHEET, 114, 200, tabX, area.y + 5, TAB_WIDTH, 18);
		else
			surface.drawPicture(SKIN_SHEET, 210, 200, tabX, area.y + 5, TAB_WIDTH, 16);
		// The first match wins: current, then flashing, then unread in red, then plain grey.
		std::uint8_t red = 127, green = 127, blue = 127;
		if(isCurrent)
			red = green = blue = 223;
		else if(g_tickStamp <= tab.m_flashUntil)
			red = green = blue = 250;
		else if(tab.m_unread)
		{
			red = 250;
			green = blue = 96;
		}
		// A longer title keeps 12 characters, so "Private Channel" is shown as "Private Chan...".
		const std::string title =
			tab.m_name.size() <= TITLE_LENGTH ? tab.m_name : tab.m_name.substr(0, TITLE_LENGTH) + "...";
		g_engine.drawText(1, tabX + TAB_WIDTH / 2, area.y + 9, title, red, green, blue, 2);
	}
	// Without this the buttons and the console drawn afterwards would be clipped to the tab strip.
	surface.resetClipRect();
}

void Chat::drawButtons(const Rect& area, const Channel& current) const
{
	const std::uint8_t* state = m_buttonStates;
	if(state[BUTTON_IGNORE_LIST] == 1)
		drawSkin(288, 162, buttonRect(area, BUTTON_IGNORE_LIST));
	else if(g_tickStamp <= m_ignoreFlashUntil)
		drawSkin(290, 98, buttonRect(area, BUTTON_IGNORE_LIST));
	else
		drawSkin(288, 146, buttonRect(area, BUTTON_IGNORE_LIST));
	drawSkin(224, state[BUTTON_CHANNEL_LIST] == 1 ? 162 : 146, buttonRect(area, BUTTON_CHANNEL_LIST));
	if(!current.m_closable)
	{
		// The column follows the volume value. The remainder keeps the index inside the table,
		// since setVolume stores whatever it is given.
		static const std::int32_t volumeX[3] = {274, 258, 290};
		drawSkin(volumeX[m_volume % 3], state[BUTTON_VOLUME] == 1 ? 130 : 114, buttonRect(area, BUTTON_VOLUME));
		return;
	}
	// The button stays down as long as the option is on for this tab, not just while it is held.
	const bool serverShown = showsServerMessages(current.m_id) || state[BUTTON_SERVER_MESSAGES] == 1;
	drawSkin(256, serverShown ? 162 : 146, buttonRect(area, BUTTON_SERVER_MESSAGES));
	drawSkin(208, state[BUTTON_CLOSE_TAB] == 1 ? 162 : 146, buttonRect(area, BUTTON_CLOSE_TAB));
}

// Without an open tab only the frame is drawn. The frame comes first because everything else lies
// on top of it.
void Chat::render(const Rect& area)
{
	drawFrame(area);
	Channel* current = getCurrentChannel();
	if(!current)
		return;
	// The shown tab counts as read.
	current->m_flashUntil = 0;
	current->m_unread = false;
	// Decided anew in each frame: it holds unless the left arrow is shown below.
	m_wasdLabelShown = true;

	// Has to precede the arrow checks and drawTabs, which rely on the bounded offset.
	const auto [hidden, fit] = getTabRange(area.w);
	// The tab only partly visible counts as behind the arrow: with 5 that fit, 8 tabs and an
	// offset of 0, the arrow speaks for tabs 5 to 7.
	if(isButtonShown(BUTTON_RIGHT_ARROW, *current, hidden))
		drawArrow(area, BUTTON_RIGHT_ARROW, m_tabScrollOffset + fit, m_tabs.size());
	if(isButtonShown(BUTTON_LEFT_ARROW, *current, hidden))
	{
		drawArrow(area, BUTTON_LEFT_ARROW, 0, m_tabScrollOffset);
		m_wasdLabelShown = false;
	}
	drawSkin(308, m_wasdMode ? 108 : 96, Rect(area.x + 2, area.y + 7, 12, 12));
	if(m_wasdLabelShown)
	{
		const std::uint8_t grey = m_wasdMode ? 255 : 191;
		g_engine.drawText(2, area.x + 16, area.y + 10, "WASD", grey, grey, grey, 0);
	}
	drawTabs(area, fit);
	drawButtons(area, *current);

	// Tested in every frame, so the box becomes active again by itself once the timer leaves the
	// value checked below.
	if(!m_inputBox->isActive())
		m_inputBox->activate();
	// Typing waits while the away-from-keyboard check stands at its base threshold.
	if(g_game.getValidationTimer() == 360)
		m_inputBox->deactivate();
	m_inputBox->setRect(inputRect(area));
	m_inputBox->render();
	// A console is given its place only when its tab is drawn, so a tab just selected gets the
	// current size here before it renders.
	current->m_console->setRect(consoleRect(area));
	current->m_console->render();
}

// The tests run from the border through buttons and tabs to the input line and the console, and
// the first three end the handling when they hit.
void Chat::onLButtonDown(const Rect& area, std::int32_t x, std::int32_t y)
{
	Channel* current = getCurrentChannel();
	if(!current)
		return;
	if(resizeStrip(area).contains(x, y))
	{
		m_resizing = true;
		// From the height shown, which the layout may have made larger than the one chosen, so
		// the border follows the pointer from the first move.
		m_resizeOffset = -y - area.h;
		return;
	}
	const std::size_t hidden = getTabRange(area.w).first;
	for(std::uint8_t button = 0; button < BUTTON_COUNT; ++button)
	{
		if(isButtonShown(Button(button), *current, hidden) && buttonRect(area, Button(button)).contains(x, y))
		{
			m_buttonStates[button] = 1;
			// The tab is remembered now because another may be selected by the time the button is
			// released.
			if(button == BUTTON_CLOSE_TAB)
				m_closeTabId = current->m_id;
			return;
		}
	}
	const std::size_t tab = tabAt(area, x, y);
	if(tab < m_tabs.size())
	{
		m_currentIndex = tab;
		return;
	}
	// A press in the input line or the console clears the selection of the other, so the two do
	// not both keep one.
	if(m_inputBox->containsPoint(x, y))
	{
		m_inputBox->onLButtonDown(x, y);
		current->m_console->clearSelection();
	}
	else if(current->m_console->containsPoint(x, y))
	{
		m_inputBox->clearSelection();
		current->m_console->onLButtonDown(x, y);
		m_pressedConsoleTabId = current->m_id;
	}
	if(getWasdBox(area).contains(x, y))
	{
		m_wasdMode = !m_wasdMode;
		// The bindings depend on the mode and must be set up again with each switch. Entering the
		// mode also ends active chat typing, so onTextInput drops text until typing is made active
		// again.
		g_engine.setupKeyBindings(m_wasdMode);
		if(m_wasdMode)
			g_engine.setWasdChatActive(false);
	}
}

void Chat::onLButtonUp(const Rect&, std::int32_t x, std::int32_t y)
{
	m_resizing = false;
	Channel* current = getCurrentChannel();
	if(!current)
	{
		std::fill(std::begin(m_buttonStates), std::end(m_buttonStates), 0);
		return;
	}
	// At most one button is handled per release. It goes back to idle before its action runs, and
	// one held with the pointer away (state 2) is dropped without acting.
	for(std::uint8_t button = 0; button < BUTTON_COUNT; ++button)
	{
		if(m_buttonStates[button] == 0)
			continue;
		const bool act = m_buttonStates[button] == 1;
		m_buttonStates[button] = 0;
		if(!act)
			break;
		switch(Button(button))
		{
			case BUTTON_IGNORE_LIST:
				openIgnoreListDialog();
				break;
			case BUTTON_CHANNEL_LIST:
				g_game.sendRequestChannels();
				break;
			case BUTTON_SERVER_MESSAGES:
				toggleServerMessages(current->m_id);
				break;
			case BUTTON_CLOSE_TAB:
				closeChannel(m_closeTabId);
				break;
			case BUTTON_VOLUME:
				m_volume = std::uint8_t((m_volume + 1) % 3);
				break;
			case BUTTON_RIGHT_ARROW:
				// No upper limit is needed here, as the next getTabRange pulls the offset back.
				++m_tabScrollOffset;
				break;
			default:
				if(m_tabScrollOffset > 0)
					--m_tabScrollOffset;
				break;
		}
		break;
	}
	m_inputBox->onLButtonUp(x, y);
	// The release goes to the console that took the press, not to the current one. The id is
	// cleared in the same step, and a tab closed meanwhile is simply not found.
	if(Channel* pressed = findChannel(std::exchange(m_pressedConsoleTabId, CHANNEL_NOWHERE)))
		pressed->m_console->onLButtonUp(x, y);
}

// Nothing armed is carried out. No current tab is needed, so a press can also be ended after the
// last tab is gone.
void Chat::cancelPress()
{
	m_resizing = false;
	std::fill(std::begin(m_buttonStates), std::end(m_buttonStates), 0);
	m_rightPressInside = false;
	m_inputBox->cancelPress();
	if(Channel* pressed = findChannel(std::exchange(m_pressedConsoleTabId, CHANNEL_NOWHERE)))
		pressed->m_console->cancelPress();
}

void Chat::onMouseMove(const Rect& area, std::int32_t x, std::int32_t y)
{
	Channel* current = getCurrentChannel();
	if(!current)
		return;
	if(m_resizing)
	{
		// This is the height at the press plus the distance moved up. Pressed at y 500 with a
		// height of 200, the offset is -700; at y 480 the height becomes -480 + 700 = 220.
		g_engine.setConsoleHeight(-y - m_resizeOffset);
		g_requestedCursor = CURSOR_RESIZE_VERTICAL;
		return;
	}
	if(resizeStrip(area).contains(x, y))
		g_requestedCursor = CURSOR_RESIZE_VERTICAL;
	const std::size_t hidden = getTabRange(area.w).first;
	for(std::uint8_t button = 0; button < BUTTON_COUNT; ++button)
	{
		if(!isButtonShown(Button(button), *current, hidden))
			continue;
		const bool over = buttonRect(area, Button(button)).contains(x, y);
		std::uint8_t& state = m_buttonStates[button];
		// Only a held button changes state, so coming back over it before the release arms it
		// again.
		if(state != 0)
			state = over ? 1 : 2;
		if(over)
			g_engine.showToolTip(x, y, TOOLTIPS[button], TOOLTIP_DELAY);
	}
	if(getWasdBox(area).contains(x, y))
		g_engine.showToolTip(x, y, "Use W,A,S,D buttons for walk", TOOLTIP_DELAY);
	const bool inside = area.contains(x, y);
	// Both get each move along with whether the pointer is inside the area, so a selection drag
	// can go on beyond their own rectangles.
	m_inputBox->onMouseMove(x, y, inside);
	current->m_console->onMouseMove(x, y, inside);
}

void Chat::onMouseWheel(const Rect&, std::int32_t x, std::int32_t y, bool up)
{
	Channel* current = getCurrentChannel();
	if(!current)
		return;
	if(m_inputBox->containsPoint(x, y))
		m_inputBox->onMouseWheel(x, y, up);
	else if(current->m_console->containsPoint(x, y))
		current->m_console->onMouseWheel(x, y, up);
}
