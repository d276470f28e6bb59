#pragma once

// A context menu, as far as the engine needs one yet: something it can own and delete.
class GUI_ContextMenu
{
public:
	virtual ~GUI_ContextMenu() = default;
};
