#pragma once

// A window docked in a sidebar, as far as the engine needs one yet: something it can own and delete.
class GUI_PanelWindow
{
public:
	virtual ~GUI_PanelWindow() = default;
};
