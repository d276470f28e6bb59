#pragma once

#include "foundation/UserEvents.h"
#include "gui/DialogOwner.h"

#include <cstdint>
#include <string>

class GUI_Window;

// The layout the message box and the message of the day share: one grey label per line of the
// text, at least minimumWidth wide and 14 pixels taller per line, two "Ok" buttons on top of each
// other (Escape and Enter press one each) calling the handler with event 1000, and a separator.
// A dialog of the same type that is open or waiting is closed first. The owner is the caller's to
// say: a box the game shows from a server's message goes with its session.
GUI_Window* showTextDialog(std::int32_t dialogType, const std::string& title, const std::string& text,
	std::uint32_t minimumWidth, GuiEventHandler handler, bool onTop, DialogOwner owner);

// The event id of the "Ok" buttons.
const std::uint32_t TEXT_DIALOG_OK_EVENT = 1000;
