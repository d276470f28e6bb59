/*
 * Two dialogs, one for an item's text and one for a list of names, share a dialog type, an editing
 * box id and one handler. Each opener closes the dialog before it, stores the id it was given at
 * file level, and shows its window. When an Ok that sends is pressed, the handler reads the box's
 * current text, pairs it with the stored id and passes both to the game. A text that cannot be
 * written gets a footer whose events only close the window.
 */
#include "ui/dialogs/TextWindow.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_StaticImage.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/GUI_ReadWriteItem.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"

#include <SDL.h>

namespace
{
const std::int32_t TEXT_ELEMENT = 1003;
const std::int32_t EDIT_LIST_MAXIMUM_LENGTH = 8192;

enum TextEvent : std::uint32_t
{
	CLOSE_EVENT = 1000,
	SEND_TEXT_EVENT = 1001,
	SEND_LIST_EVENT = 1002,
};

// What the open window's Ok answers to; kept after the window closes.
std::uint32_t g_pendingWindowId = 0;
// Set by openEditList alone and read only for SEND_LIST_EVENT, so a text window leaves the last
// list's value in place.
std::uint8_t g_pendingListType = 0;

// The old dialog goes first because the pending id and list type exist once, for whichever window
// was opened last.
GUI_Window* newTextDialog(const char* title)
{
	closeDialogOfType(TEXT_DIALOG_TYPE);
	return new GUI_Window(Rect(0, 0, 286, 269), title, TEXT_DIALOG_TYPE, DialogOwner::Game);
}

// Who wrote the text and when, as four lines over the text box. Writer and date come from the
// server; the bounded formatting cuts what does not fit the buffer.
std::string header(const std::string& text, const std::string& writer, const std::string& date, bool writable)
{
	// Each branch ends up with three line feeds, so the label keeps four lines. With only a date,
	// the formatted part has two line feeds; the third comes from the closing sentence when
	// writable, or from a blank line put in front when not.
	if(text.empty())
		return writable ? "\n\nIt is currently empty.\nYou can enter new text." : "\n\n\nIt is empty.";
	if(writer.empty() && date.empty())
		SDL_snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "\n\nYou read the following:");
	else if(writer.empty())
		SDL_snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "\nYou read the following, written on \n%s.", date.c_str());
	else if(date.empty())
		SDL_snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "\nYou read the following, written by \n%s", writer.c_str());
	else
		SDL_snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "You read the following, written by \n%s\non %s.",
			writer.c_str(), date.c_str());
	// Copied out of the shared format buffer before the last line is joined on.
	const std::string formatted = g_formatBuffer;
	return writable ? formatted + "\nYou can enter new text." : "\n" + formatted;
}
}

void openTextWindow(std::uint32_t windowId, ItemUI* item, std::uint16_t maximumLength, const std::string& text,
	const std::string& writer, const std::string& date)
{
	bool writable = false;
	// Without an item the window is read-only and the caller's maximum length stands.
	const ThingType* type = item ? item->getThingType() : nullptr;
	if(type && type->hasFlag(ThingFlag::Writable | ThingFlag::WritableOnce))
	{
		maximumLength = type->m_maxTextLength;
		// A write-once item can be edited only while its text is still empty; once it holds text
		// it opens as "Show Text".
		writable = type->hasFlag(ThingFlag::WritableOnce) ? text.empty() : true;
	}
	GUI_Window* window = newTextDialog(writable ? "Edit Text" : "Show Text");
	g_pendingWindowId = windowId;
	window->addChild(dialogLabel(62, 4, header(text, writer, date, writable)));
	window->addChild(new GUI_ReadWriteItem(Rect(18, 32, 32, 32), item, 0));
	auto* box = new GUI_MultiTextBox(Rect(18, 77, 250, 132), writable, text, TEXT_ELEMENT, 223, 223, 223);
	box->setMaxLength(maximumLength);
	box->setInteractive();
	window->addChild(box);
	if(writable)
	{
		addDialogFooter(*window, {{0, "Cancel", DISMISS_ELEMENT_ID, CLOSE_EVENT}, {1, "Ok", 0, SEND_TEXT_EVENT}},
			onTextWindow);
		window->setFocus(box);
		// The caret starts behind the existing text, so typing adds to it: for "abc" it is placed
		// at 3.
		box->setCaret(std::uint32_t(box->getText().size()));
	}
	else
	{
		// Both keys and a click only close a text that cannot be written.
		addOkFooter(*window, CLOSE_EVENT, onTextWindow);
		// Dimmer than the 223 grey the box was created with, which marks the text as read-only.
		box->setTextColor(175, 175, 175);
	}
	g_engine.showDialog(window, false);
}

void openEditList(std::uint8_t listType, std::uint32_t listId, const std::string& text)
{
	GUI_Window* window = newTextDialog("Edit List");
	g_pendingWindowId = listId;
	g_pendingListType = listType;
	window->addChild(dialogLabel(62, 4, "\n\n\nEnter one name per line."));
	window->addChild(new GUI_StaticImage(Rect(18, 32, 32, 32), 3, 256, 452, 0, ""));
	// Same element id as in the text window, so the shared handler finds either box with one
	// lookup.
	auto* box = new GUI_MultiTextBox(Rect(18, 77, 250, 132), true, text, TEXT_ELEMENT, 223, 223, 223);
	box->setMaxLength(EDIT_LIST_MAXIMUM_LENGTH);
	box->setInteractive();
	window->addChild(box);
	addDialogFooter(*window, {{0, "Cancel", DISMISS_ELEMENT_ID, CLOSE_EVENT}, {1, "Ok", 0, SEND_LIST_EVENT}},
		onTextWindow);
	g_engine.showDialog(window, false);
}

void onTextWindow(std::uint32_t eventId, std::int32_t)
{
	// A null result ends the handling here, before the box is read or anything is sent.
	GUI_Window* current = handleCloseEvent(TEXT_DIALOG_TYPE, eventId, CLOSE_EVENT);
	if(!current)
		return;
	const auto* box = current->findChildAs<GUI_MultiTextBox>(TEXT_ELEMENT);
	switch(eventId)
	{
		case SEND_TEXT_EVENT:
			// Without the box nothing is sent, but the window still closes.
			if(box)
				g_game.sendEditText(g_pendingWindowId, box->getText());
			g_engine.closeDialog(current);
			break;
		case SEND_LIST_EVENT:
			if(box)
				g_game.sendEditList(g_pendingWindowId, g_pendingListType, box->getText());
			g_engine.closeDialog(current);
			break;
		default:
			break;
	}
}
