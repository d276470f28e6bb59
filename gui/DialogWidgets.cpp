/*
 * Builds the widgets that dialogs have in common and settles the events their buttons send. The
 * footer functions all go through addDialogFooter, which places each button by slot and gives it
 * the dialog's handler and an event id. That handler can pass the id to the functions further
 * down, which match it against the current dialog, close it where due, and return the window only
 * while there is still something to do. The ids given to a footer must therefore be the ones
 * tested there.
 */
#include "gui/DialogWidgets.h"

#include "engine/Engine.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Content.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "gui/Skin.h"

// The button is returned unattached; the caller has to add it to a window.
GUI_Button* dialogButton(const Rect& rect, const std::string& caption, std::int32_t elementId, GuiEventHandler handler,
	std::uint32_t eventId, const std::string& tooltip)
{
	auto* button = new GUI_Button(rect, caption, elementId, tooltip);
	button->setHandler(handler, eventId);
	button->setInteractive();
	return button;
}

void addDialogFooter(GUI_Window& window, std::initializer_list<FooterButton> buttons, GuiEventHandler handler)
{
	const std::int32_t width = window.getRect().w;
	const std::int32_t height = window.getRect().h;
	window.addChild(new GUI_Separator(Rect(13, height - 40, width - 26, 2), 0));
	// Slots count from the right edge: in a window 300 wide, slot 0 starts at 244, slot 1 at 191
	// and slot 2 at 138. Buttons are 43 wide, which leaves gaps of 10 and the same margin of 13 as
	// the separator.
	for(const FooterButton& button : buttons)
		window.addChild(dialogButton(Rect(width - 56 - 53 * button.m_slot, height - 30, 43, 20), button.m_caption,
			button.m_elementId, handler, button.m_eventId));
}

// The cancel event comes before the ok event; both are plain numbers, so swapped arguments would
// still compile.
void addOkCancelFooter(GUI_Window& window, std::uint32_t cancelEvent, std::uint32_t okEvent, GuiEventHandler handler,
	const char* okCaption)
{
	addDialogFooter(window,
		{{0, "Cancel", DISMISS_ELEMENT_ID, cancelEvent}, {1, okCaption, CONFIRM_ELEMENT_ID, okEvent}}, handler);
}

void addOkFooter(GUI_Window& window, std::uint32_t okEvent, GuiEventHandler handler)
{
	// Two buttons on the same spot, so that either key presses one.
	addDialogFooter(window, {{0, "Ok", DISMISS_ELEMENT_ID, okEvent}, {0, "Ok", CONFIRM_ELEMENT_ID, okEvent}}, handler);
}

GUI_Icon* dialogIcon(const Rect& rect, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
	std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip, GuiEventHandler handler,
	std::uint32_t eventId)
{
	auto* icon = new GUI_Icon(rect, SKIN_SHEET, normalX, normalY, pressedX, pressedY, elementId, tooltip);
	icon->setHandler(handler, eventId);
	icon->setInteractive();
	return icon;
}

GUI_Label* dialogLabel(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t elementId)
{
	return new GUI_Label(Rect(x, y, 0, 0), text, elementId, 180, 180, 180);
}

GUI_TextBox* dialogTextBox(const Rect& rect, const std::string& text, std::int32_t elementId, std::int32_t maxLength)
{
	auto* box = new GUI_TextBox(rect, text, elementId, 180, 180, 180);
	box->setMaxLength(maxLength);
	box->setInteractive();
	return box;
}

GUI_CheckBox* dialogCheckBox(const Rect& rect, const std::string& caption, bool checked, std::int32_t elementId,
	GuiEventHandler handler)
{
	auto* box = new GUI_CheckBox(rect, caption, checked, elementId, 180, 180, 180);
	// The element id doubles as the event id. Without a handler the box can still be used, but
	// reports to no one.
	if(handler)
		box->setHandler(handler, std::uint32_t(elementId));
	box->setInteractive();
	return box;
}

void removeFrom(GUI_Content& section, std::int32_t elementId)
{
	if(GUI_Element* child = section.findChild(elementId))
		section.removeChild(child);
}

// Looks at the current dialog only, so one of this type that is open but not current gives null.
GUI_Window* currentDialogOfType(std::int32_t dialogType)
{
	GUI_Window* current = g_engine.getCurrentDialog();
	return current && current->getDialogType() == dialogType ? current : nullptr;
}

bool closeCurrentDialog(std::int32_t dialogType)
{
	GUI_Window* current = currentDialogOfType(dialogType);
	if(current)
		g_engine.closeDialog(current);
	return current != nullptr;
}

// Null means there is nothing left to handle: either the event closed the dialog, or the current
// one is of another type.
GUI_Window* handleCloseEvent(std::int32_t dialogType, std::uint32_t eventId, std::uint32_t closeEvent)
{
	if(eventId != closeEvent)
		return currentDialogOfType(dialogType);
	closeCurrentDialog(dialogType);
	return nullptr;
}

GUI_Window* handleSettingsButtons(std::int32_t dialogType, std::uint32_t eventId, const SettingsButtonEvents& events,
	const std::function<void(GUI_Window&)>& apply)
{
	// Help is tested first because it needs no dialog, and it leaves an open one as it is.
	if(eventId == events.m_help)
	{
		openSupportPage();
		return nullptr;
	}
	GUI_Window* current = handleCloseEvent(dialogType, eventId, events.m_cancel);
	// Events other than Ok and Cancel return the open dialog, so that the caller can handle them.
	if(!current || eventId != events.m_ok)
		return current;
	// The settings are applied before closing, while the window's widgets can still be read.
	apply(*current);
	g_engine.closeDialog(current);
	return nullptr;
}

// Help has element id 0, not one of the confirm and dismiss ids that the other two carry.
void addSettingsFooter(GUI_Window& window, const SettingsButtonEvents& events, GuiEventHandler handler)
{
	addDialogFooter(window,
		{{0, "Cancel", DISMISS_ELEMENT_ID, events.m_cancel}, {1, "Ok", CONFIRM_ELEMENT_ID, events.m_ok},
			{2, "Help", 0, events.m_help}},
		handler);
}

// Unlike closeCurrentDialog, this asks the engine for the dialog by type and does not require it
// to be the current one.
void closeDialogOfType(std::int32_t dialogType)
{
	if(GUI_Window* open = g_engine.findDialog(dialogType))
		g_engine.closeDialog(open);
}

void openSupportPage()
{
	openUrl(operatorPage("support.php"));
}
