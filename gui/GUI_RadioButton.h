#pragma once

#include "gui/GUI_Button.h"
#include "gui/RadioLook.h"

// A push button that looks pressed while its option is on.
class GUI_RadioButton : public RadioLook<GUI_Button>
{
public:
	using RadioLook<GUI_Button>::RadioLook;
};
