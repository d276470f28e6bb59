#pragma once

// A sidebar column with its docked panel windows, as far as the engine needs one yet: something it can own and delete.
class GUI_Panel
{
public:
	virtual ~GUI_Panel() = default;
};
