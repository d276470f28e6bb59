#pragma once

#include "foundation/Rect.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Label.h"

#include <cstdint>
#include <string>

class GUI_Window;

// The widgets the settings dialogs are made of, in the dialogs' common look.

// An interactive button with an empty tooltip that reports the event to the handler.
GUI_Button* dialogButton(const Rect& rect, const std::string& caption, std::int32_t elementId, GuiEventHandler handler,
	std::uint32_t eventId);
// A label drawn from its corner in the dialog text colour.
GUI_Label* dialogLabel(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t elementId = 0);
// An interactive check box in the dialog text colour; a null handler reports nothing.
GUI_CheckBox* dialogCheckBox(const Rect& rect, const std::string& caption, bool checked, std::int32_t elementId,
	GuiEventHandler handler);
// The current dialog when it has the type, else null: stale events act on nothing.
GUI_Window* currentDialogOfType(std::int32_t dialogType);
// Closes a dialog of the type that is open, current or waiting.
void closeDialogOfType(std::int32_t dialogType);
// The operator's support page.
void openSupportPage();
