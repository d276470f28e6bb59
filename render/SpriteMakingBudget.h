#pragma once

#include "render/SpriteRequest.h"

#include <cstdint>

// How much sprite making one frame may do: fetching pixels from the sprite source, colouring an
// outfit sprite and preparing the result for drawing. One message from a server can give thousands
// of creatures in view new colourings; made all at once, they would hold up the next frame for the
// better part of a second. What a frame's allowance leaves is made in the frames after it.
class SpriteMakingBudget
{
public:
	// In units of about a microsecond of making on the software back end: an outfit sprite fetches
	// two sprites and tints one.
	static constexpr std::int32_t plainCost = 2;
	static constexpr std::int32_t coloredCost = 5;
	// A frame's allowance: enough that the demo world or an ordinary crowd comes out whole in its
	// first frame, little enough that spending it all keeps a frame well inside its time.
	static constexpr std::int32_t perFrame = 12000;

	static std::int32_t costOf(const SpriteRequest& request) { return request.colored ? coloredCost : plainCost; }

	void beginFrame() { m_left = perFrame; }
	// Takes the cost from what is left of the frame's allowance; false, taking nothing, when it is
	// more than what is left.
	bool take(std::int32_t cost)
	{
		if(cost > m_left)
			return false;
		m_left -= cost;
		return true;
	}

private:
	std::int32_t m_left = perFrame;
};
