#pragma once

#include <cstdint>

// The engine's pending pointer action.
enum MouseMode : std::uint8_t
{
	MOUSE_MODE_NONE = 0,
	// Left button held over the game view or a panel item.
	MOUSE_MODE_LEFT_HELD = 1,
	// Right button held over the game view.
	MOUSE_MODE_RIGHT_HELD = 2,
	// Both buttons held; classic control only.
	MOUSE_MODE_BOTH_HELD = 3,
	MOUSE_MODE_DRAG = 4,
	// Waiting for the target of a use with or a trade request.
	MOUSE_MODE_USE_WITH = 5,
	MOUSE_MODE_TRADE_WITH = 6,
	// Only the cursor changes; the next release ends it.
	MOUSE_MODE_HELP = 7
};
