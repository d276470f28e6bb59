#pragma once

#include "foundation/Rect.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_TextBox.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class GUI_Content;
class GUI_Window;

// The widgets the dialogs, the panel windows and the game's own small dialogs are made of, in the
// dialogs' common look.

// An interactive button that reports the event to the handler.
GUI_Button* dialogButton(const Rect& rect, const std::string& caption, std::int32_t elementId, GuiEventHandler handler,
	std::uint32_t eventId, const std::string& tooltip = "");
// One 43 x 20 button of a dialog's footer. Slot 0 is the right-most place, each next slot 53 pixels
// to the left; the Enter and the Escape button may share a slot, so that either key presses it.
struct FooterButton
{
	std::int32_t m_slot;
	const char* m_caption;
	std::int32_t m_elementId;
	std::uint32_t m_eventId;
};
// Lays out a dialog's footer from the window's size: a separator across the window 40 pixels above
// its bottom edge, and under it the buttons, 30 pixels above the bottom edge, added in the order
// given (the later one on top where two share a slot), all reporting to the handler.
void addDialogFooter(GUI_Window& window, std::initializer_list<FooterButton> buttons, GuiEventHandler handler);
// The common footer: Cancel, which Escape presses, right-most, and left of it the confirming button,
// which Enter presses.
void addOkCancelFooter(GUI_Window& window, std::uint32_t cancelEvent, std::uint32_t okEvent, GuiEventHandler handler,
	const char* okCaption = "Ok");
// A footer of one Ok button that both Enter and Escape press.
void addOkFooter(GUI_Window& window, std::uint32_t okEvent, GuiEventHandler handler);
// An interactive picture button of the skin sheet that reports the event to the handler.
GUI_Icon* dialogIcon(const Rect& rect, std::int32_t normalX, std::int32_t normalY, std::int32_t pressedX,
	std::int32_t pressedY, std::int32_t elementId, const std::string& tooltip, GuiEventHandler handler,
	std::uint32_t eventId);
// A label drawn from its corner in the dialog text colour.
GUI_Label* dialogLabel(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t elementId = 0);
// An interactive one-line text field in the dialog text colour that takes at most maxLength characters.
GUI_TextBox* dialogTextBox(const Rect& rect, const std::string& text, std::int32_t elementId, std::int32_t maxLength);
// An interactive check box in the dialog text colour; a null handler reports nothing.
GUI_CheckBox* dialogCheckBox(const Rect& rect, const std::string& caption, bool checked, std::int32_t elementId,
	GuiEventHandler handler);
// The widget, made interactive: for building a widget where it is added.
template<typename Widget>
Widget* interactive(Widget* widget)
{
	widget->setInteractive();
	return widget;
}
// Takes the child with the element id out of the section, when it has one.
void removeFrom(GUI_Content& section, std::int32_t elementId);
// The event ids a settings dialog gives its Help, Cancel and Ok buttons.
struct SettingsButtonEvents
{
	std::uint32_t m_help;
	std::uint32_t m_cancel;
	std::uint32_t m_ok;
};
// Help opens the support page, whatever dialog is current; Cancel closes the current dialog of the
// type, and Ok applies it and then closes it. Returns the current dialog of the type for its other
// events, else null (the event was one of the three, or the dialog is not current).
GUI_Window* handleSettingsButtons(std::int32_t dialogType, std::uint32_t eventId, const SettingsButtonEvents& events,
	const std::function<void(GUI_Window&)>& apply);
// A settings dialog's footer: Cancel, Ok and Help from the right.
void addSettingsFooter(GUI_Window& window, const SettingsButtonEvents& events, GuiEventHandler handler);
// The current dialog when it has the type, else null: stale events act on nothing.
GUI_Window* currentDialogOfType(std::int32_t dialogType);
// Closes the current dialog when it has the type; false when it has not.
bool closeCurrentDialog(std::int32_t dialogType);
// The closing event closes the current dialog of the type. Returns that dialog for its other events,
// else null (the event closed it, or the dialog is not current).
GUI_Window* handleCloseEvent(std::int32_t dialogType, std::uint32_t eventId, std::uint32_t closeEvent);
// Closes a dialog of the type that is open, current or waiting.
void closeDialogOfType(std::int32_t dialogType);
// The operator's support page.
void openSupportPage();
