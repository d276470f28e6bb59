/*
 * Asks how many items of a dragged stack to move and sends the move. The scroll bar holds the
 * choice as count minus 1; typed digits and arrow keys change the bar, and the bar's reports
 * update the count on the preview. The handler finds both widgets by id in the open dialog, and Ok
 * reads the bar and takes source and destination from the engine's two thing locations.
 */
#include "ui/dialogs/MoveItemsDialog.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/UserEvents.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_Window.h"
#include "gui/Skin.h"
#include "ui/dialogs/DialogTypes.h"
#include "world/ItemUI.h"

namespace
{
const std::uint32_t CANCEL_EVENT = 1000;
const std::uint32_t OK_EVENT = 1001;
const std::uint32_t FOCUS_PREVIEW_EVENT = 1002;
const std::uint32_t SCROLL_EVENT = 1003;
const std::uint32_t TYPED_EVENT = 1004;
const std::int32_t SCROLL_BAR_ID = 1003;
const std::int32_t PREVIEW_ID = 1005;
const std::uint32_t DIGIT_GAP_MS = 500;
const std::int32_t TYPED_COUNT_LIMIT = 100000;
// A number that reaches the limit is cut to this round figure, not to the largest one below.
const std::int32_t TYPED_COUNT_CUT = 99990;

GUI_ScrollBar* scrollBarOf(const GUI_Window* window)
{
	return window->findChildAs<GUI_ScrollBar>(SCROLL_BAR_ID);
}
}

GUI_ItemMove::GUI_ItemMove(const Rect& rect, std::uint16_t itemId, std::uint16_t count, std::int32_t elementId)
	: m_item(ItemUI::createFromId(itemId, 1, -1)), m_lastDigitTick(g_tickStamp)
{
	m_rect = rect;
	m_id = elementId;
	setCount(count);
}

GUI_ItemMove::~GUI_ItemMove()
{
	delete m_item;
}

void GUI_ItemMove::setCount(std::uint16_t count)
{
	if(m_item)
		m_item->setCount(count, true);
}

// Digits come from what the keys typed, never from their codes: on AZERTY the digits are typed with
// Shift and the unshifted keys type other characters (the key of 2 types an e acute), and a key that
// types a digit sends its key code as well, which must not count twice.
void GUI_ItemMove::onTextInput(const char* text)
{
	for(char digit : digitsOf(text))
	{
		// Typing 2 and then 5 within the gap gives 2, then 20 + 5 = 25, and reports 24. After a
		// longer pause the 5 replaces the 2 and reports 4.
		if(g_tickStamp - m_lastDigitTick < DIGIT_GAP_MS)
			m_typedCount *= 10;
		else
			m_typedCount = 0;
		m_lastDigitTick = g_tickStamp;
		m_typedCount += digit - '0';
		// Keeps the number far from overflow however long the player types: 99999 followed by 1
		// would be 999991 and becomes 99990.
		if(m_typedCount >= TYPED_COUNT_LIMIT)
			m_typedCount = TYPED_COUNT_CUT;
		pushGuiEvent(onMoveItemsDialog, TYPED_EVENT, m_typedCount - 1);
	}
}

void GUI_ItemMove::onKeyDown(const SDL_KeyboardEvent& event)
{
	const SDL_Keycode key = event.keysym.sym;
	if(event.keysym.mod != 0 || (key != SDLK_LEFT && key != SDLK_RIGHT))
		return;
	// The preview keeps no pointer to the bar, so the bar is looked up through the open dialog,
	// and a missing one ends the step.
	GUI_Window* window = currentDialogOfType(MOVE_ITEMS_DIALOG_TYPE);
	GUI_ScrollBar* scrollBar = window ? scrollBarOf(window) : nullptr;
	if(scrollBar)
		scrollBar->setValue(scrollBar->getValue() + (key == SDLK_LEFT ? -1 : 1));
}

void GUI_ItemMove::render()
{
	// Drawing only pushes the request; onMoveItemsDialog moves the focus when it handles the
	// event.
	if(!isActive())
		pushGuiEvent(onMoveItemsDialog, FOCUS_PREVIEW_EVENT, 1);
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	// The frame reaches 1 pixel past the item on each side, 34 by 34 around a 32 by 32 picture.
	surface->drawPicture(SKIN_SHEET, 186, 64, m_rect.x - 1, m_rect.y - 1, m_rect.w + 2, m_rect.h + 2);
	if(m_item)
		m_item->draw(m_rect.x, m_rect.y, m_rect.h);
}

void openMoveItemsDialog()
{
	closeDialogOfType(MOVE_ITEMS_DIALOG_TYPE);
	const ThingLocation& source = g_engine.getThingLocation(0);
	const std::uint16_t count = g_engine.getThingLocation(1).m_thingId;
	auto* window = new GUI_Window(Rect(0, 0, 245, 130), "Move Items", MOVE_ITEMS_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(new GUI_ItemMove(Rect(17, 30, 32, 32), source.m_thingId, count, PREVIEW_ID));
	// Both numbers are the count less 1, as the bar counts from 0: a stack of 100 gives 99, so the
	// dialog starts with the whole stack chosen.
	auto* scrollBar = new GUI_HScrollBar(Rect(60, 60, 169, 12), count - 1, count - 1, SCROLL_BAR_ID);
	scrollBar->setHandler(onMoveItemsDialog, SCROLL_EVENT);
	scrollBar->setInteractive();
	window->addChild(scrollBar);
	window->addChild(dialogLabel(60, 32, "Set or type the number of\nitems you want to move."));
	addOkCancelFooter(*window, CANCEL_EVENT, OK_EVENT, onMoveItemsDialog);
	g_engine.showDialog(window, true);
}

void onMoveItemsDialog(std::uint32_t eventId, std::int32_t value)
{
	GUI_Window* window = handleCloseEvent(MOVE_ITEMS_DIALOG_TYPE, eventId, CANCEL_EVENT);
	if(!window)
		return;
	auto* preview = window->findChildAs<GUI_ItemMove>(PREVIEW_ID);
	GUI_ScrollBar* scrollBar = scrollBarOf(window);
	switch(eventId)
	{
		case OK_EVENT:
		{
			const std::uint16_t count = scrollBar ? std::uint16_t(scrollBar->getValue() + 1) : 1;
			// The locations are read again here and not kept from opening, so they must still
			// describe the same drag when the player presses Ok.
			const ThingLocation& source = g_engine.getThingLocation(0);
			g_game.sendMove(source.m_position, source.m_thingId, source.m_stackPos,
				g_engine.getThingLocation(1).m_position, count);
			g_engine.closeDialog(window);
			break;
		}
		case FOCUS_PREVIEW_EVENT:
			if(preview)
				window->setFocus(preview);
			break;
		case SCROLL_EVENT:
			if(preview)
				preview->setCount(std::uint16_t(value + 1));
			break;
		case TYPED_EVENT:
			if(scrollBar)
				scrollBar->setValue(value);
			break;
		default:
			break;
	}
}
