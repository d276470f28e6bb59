#pragma once

// The engine's one tooltip, as far as the engine needs one yet: something it can own and delete.
class GUI_ToolTip
{
public:
	virtual ~GUI_ToolTip() = default;
};
