#pragma once

#include "gui/GUI_Icon.h"
#include "gui/RadioLook.h"

// A picture button that looks pressed while its option is on.
class GUI_RadioIcon : public RadioLook<GUI_Icon>
{
public:
	using RadioLook<GUI_Icon>::RadioLook;
};
