/*
 * Shows a trade between two players in one sidebar window, filled one offer at a time.
 * showTradeOffer finds the open window or builds one, and fillTradeOffer then replaces the items,
 * name and footer for the side that made the offer. The window's parts are looked up by element
 * number on each call, so no pointers to them are kept. Button events return through
 * onTradeWindow, which tells the server first and then changes or removes the window.
 */
#include "ui/dialogs/PlayerTrade.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Panel.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Separator.h"
#include "ui/dialogs/GUI_TradeContainer.h"
#include "ui/dialogs/GUI_TradeItem.h"
#include "ui/dialogs/TradeWindowLayout.h"
#include "ui/panels/SidebarWindowFrame.h"
#include "ui/panels/SidebarWindows.h"
#include "world/ItemUI.h"

#include <algorithm>

namespace
{
enum TradeElement : std::int32_t
{
	MINIMISE_ICON = 1000,
	HEADER = 1005,
	FOOTER = 1006,
	ITEM_LIST = 1007,
	OWN_NAME = 1008,
	PARTNER_NAME = 1009,
	STATUS_TEXT = 1010,
	REJECT_BUTTON = 1011,
	ACCEPT_BUTTON = 1012
};

enum TradeEvent : std::uint32_t
{
	EVENT_MINIMISE = 1000,
	EVENT_CLOSE = 1001,
	EVENT_WIDTH = 1002,
	EVENT_HEIGHT = 1003,
	EVENT_CLOSED = 1004,
	EVENT_REJECT = 1011,
	EVENT_ACCEPT = 1012
};

// A slot is 32 pixels wide and high, which leaves a gap of 5.
const std::int32_t SLOT_SPACING = 37;
// The list shows its content 10 pixels below its top: the first row starts 4 pixels below it.
const std::int32_t FIRST_ROW_Y = -6;
// Each side has two slots per row: the own ones start at 3 and 40 and end at 72, the partner's
// start at 82 and 119.
const std::int32_t OWN_COLUMN_X = 3;
const std::int32_t PARTNER_COLUMN_X = 82;
const std::int32_t ROW_HEIGHT = 40;
// The list starts 25 pixels below the window's top and the footer takes 25 below the list, which
// leaves 7 at the bottom.
const std::int32_t WINDOW_HEIGHT_LESS_LIST = 57;
const std::int32_t MIN_HEIGHT = 98;
// The list's own allowance over its content is raised by the header and footer.
const std::int32_t MAX_HEIGHT_EXTRA = 38;
const std::int32_t LIST_HEIGHT_LESS = 56;
const std::int32_t FOOTER_FROM_BOTTOM = 31;
const TradeWindowFrame FRAME = {PANEL_WINDOW_PLAYER_TRADE, {ITEM_LIST, HEADER, FOOTER, MINIMISE_ICON}, EVENT_MINIMISE,
	EVENT_HEIGHT, FOOTER_FROM_BOTTOM};
const char* const WAITING_FOR_COUNTEROFFER = "Please wait for a\ncounteroffer.";
const char* const WAITING_FOR_PARTNER = "Please wait for\nyour partner to accept.";

GUI_PanelWindow* tradeWindow()
{
	return g_engine.findPanelWindow(PANEL_WINDOW_PLAYER_TRADE);
}

// Reuses the status label when there is one, so the footer does not collect several texts on top
// of each other.
void showStatus(GUI_Content& footer, const char* text)
{
	if(auto* status = footer.findChildAs<GUI_Label>(STATUS_TEXT))
	{
		status->setText(text);
		return;
	}
	auto* status = new GUI_Label(Rect(60, 6, 0, 0), text, STATUS_TEXT, 255, 255, 255);
	status->setFont(2);
	status->setAlignment(2);
	footer.addChild(status);
}

// The height comes from the offer that opens the window, two items to a row, rounded up: 5 items
// give (5 + 1) / 2 = 3 rows, a list of 120 and a window of 177 pixels. An offer without items
// still gets one row.
GUI_PanelWindow* buildWindow(std::size_t itemCount)
{
	const std::int32_t rows = std::max<std::int32_t>(1, std::int32_t((itemCount + 1) / 2));
	const std::int32_t listHeight = ROW_HEIGHT * rows;
	auto* window = new GUI_PanelWindow(
		Rect(0, 0, FRAME_WINDOW_WIDTH, listHeight + WINDOW_HEIGHT_LESS_LIST), true, PANEL_WINDOW_PLAYER_TRADE, true);
	window->setHandler(onTradeWindow, EVENT_WIDTH, EVENT_HEIGHT, EVENT_CLOSED);
	addFrameTitleRow(*window, FrameLook{PANEL_WINDOW_PLAYER_TRADE, "Trade", 325, 60, "", EVENT_MINIMISE,
		onTradeWindow});
	auto* header = interactive(new GUI_Content(Rect(2, 13, 168, 12), HEADER));
	window->addChild(header);
	header->addChild(new GUI_Separator(Rect(0, 10, 168, 2), 0));
	auto* footer = interactive(new GUI_Content(Rect(2, listHeight + 25, 168, 25), FOOTER));
	window->addChild(footer);
	footer->addChild(new GUI_Separator(Rect(0, 0, 168, 2), 0));
	window->addChild(interactive(new GUI_TradeContainer(Rect(2, 25, 168, listHeight), window, ITEM_LIST)));
	return window;
}

void fillItems(GUI_PanelWindow& window, bool counterOffer, std::vector<std::unique_ptr<ItemUI>>& items)
{
	auto* list = window.findChildAs<GUI_TradeContainer>(ITEM_LIST);
	if(!list)
		return;
	// A newer offer of the same side replaces the older one's slots rather than covering them.
	list->removeOffer(counterOffer);
	const std::int32_t column = counterOffer ? PARTNER_COLUMN_X : OWN_COLUMN_X;
	// Items fill the column left to right, then down. Item 3 of a counteroffer stands at x = 82 +
	// 37 * 1 = 119 and y = 37 * 1 - 6 = 31.
	for(std::size_t i = 0; i < items.size(); ++i)
	{
		const Rect slot(column + SLOT_SPACING * std::int32_t(i % 2), SLOT_SPACING * std::int32_t(i / 2) + FIRST_ROW_Y,
			32, 32);
		// release() ends the vector's ownership, so from here on the item belongs to the slot
		// widget and its entry in `items` is null. The index is kept with the slot, together with
		// the side it belongs to.
		list->addChild(interactive(new GUI_TradeItem(slot, items[i].release(), std::uint8_t(i), counterOffer, 0)), true);
	}
	window.setMinHeight(MIN_HEIGHT);
	// The list must set the maximum afresh before the extra is added. Without this call, every
	// further offer would raise the limit by another 38 pixels.
	list->updatePanelMaxHeight();
	window.setMaxHeight(window.getMaxHeight() + MAX_HEIGHT_EXTRA);
}

// Each side has its own label, made on its first offer and only given a new text after that.
void showName(GUI_PanelWindow& window, bool counterOffer, const std::string& name)
{
	auto* header = window.findChildAs<GUI_Content>(HEADER);
	if(!header)
		return;
	const std::int32_t element = counterOffer ? PARTNER_NAME : OWN_NAME;
	if(auto* label = header->findChildAs<GUI_DynamicLabel>(element))
	{
		label->setText(name);
		return;
	}
	auto* label = new GUI_DynamicLabel(Rect(counterOffer ? PARTNER_COLUMN_X : OWN_COLUMN_X, 2, 74, 8), name, element,
		255, 255, 255);
	label->setFont(2);
	header->addChild(label);
}

// The footer follows the last event: an own offer waits for the partner's, a counteroffer may
// be accepted or rejected.
void showFooter(GUI_PanelWindow& window, bool counterOffer)
{
	auto* footer = window.findChildAs<GUI_Content>(FOOTER);
	if(!footer)
		return;
	if(counterOffer)
	{
		// The old status and buttons go first, so that a second counteroffer does not lay new
		// buttons over the earlier ones.
		removeFrom(*footer, STATUS_TEXT);
		removeFrom(*footer, REJECT_BUTTON);
		removeFrom(*footer, ACCEPT_BUTTON);
		footer->addChild(dialogButton(Rect(121, 3, 43, 20), "Reject", REJECT_BUTTON, onTradeWindow, EVENT_REJECT));
		footer->addChild(dialogButton(Rect(74, 3, 43, 20), "Accept", ACCEPT_BUTTON, onTradeWindow, EVENT_ACCEPT));
		return;
	}
	showStatus(*footer, WAITING_FOR_COUNTEROFFER);
	removeFrom(*footer, REJECT_BUTTON);
	removeFrom(*footer, ACCEPT_BUTTON);
	// Cancel takes Reject's element and event numbers. The next change of the footer therefore
	// removes it like a Reject button, and pressing it sends the same rejection.
	footer->addChild(dialogButton(Rect(121, 3, 43, 20), "Cancel", REJECT_BUTTON, onTradeWindow, EVENT_REJECT));
}

// Removing the Accept button keeps the same counteroffer from being accepted twice; a new
// counteroffer brings the button back. Reject stays, so the player can still leave the trade while
// waiting.
void accept(GUI_PanelWindow& window)
{
	g_game.sendAcceptTrade();
	auto* footer = window.findChildAs<GUI_Content>(FOOTER);
	if(!footer)
		return;
	showStatus(*footer, WAITING_FOR_PARTNER);
	removeFrom(*footer, ACCEPT_BUTTON);
}

// The panel that holds the window does the removing; a window without a panel is left as it is.
void removeWindow(GUI_PanelWindow& window)
{
	if(GUI_Panel* panel = window.getPanel())
		panel->removeWindow(&window, true);
}
}

// The items are taken by value, so whatever no slot has taken over is freed when this function
// returns.
void showTradeOffer(bool counterOffer, const std::string& name, std::vector<std::unique_ptr<ItemUI>> items)
{
	if(GUI_PanelWindow* window = tradeWindow())
	{
		fillTradeOffer(counterOffer, name, items, *window);
		return;
	}
	GUI_PanelWindow* window = buildWindow(items.size());
	fillTradeOffer(counterOffer, name, items, *window);
	// The window is filled before it is docked and must not be touched afterwards, since the call
	// may discard it.
	dockOrDiscard(window, -1);
}

void fillTradeOffer(bool counterOffer, const std::string& name, std::vector<std::unique_ptr<ItemUI>>& items,
	GUI_PanelWindow& window)
{
	fillItems(window, counterOffer, items);
	showName(window, counterOffer, name);
	showFooter(window, counterOffer);
}

void closeTradeWindow()
{
	if(GUI_PanelWindow* window = tradeWindow())
		removeWindow(*window);
}

void onTradeWindow(std::uint32_t eventId, std::int32_t value)
{
	// The shared frame code sees each event first; a null result means there is no window left to
	// act on.
	GUI_PanelWindow* window = handleTradeWindowFrame(FRAME, eventId, value, LIST_HEIGHT_LESS);
	if(!window)
		return;
	switch(eventId)
	{
		// Closing the window counts as rejecting the trade. closeTradeWindow is the way to remove
		// it without this message.
		case EVENT_CLOSE:
		case EVENT_REJECT:
			g_game.sendRejectTrade();
			removeWindow(*window);
			break;
		case EVENT_ACCEPT:
			accept(*window);
			break;
		default:
			break;
	}
}
