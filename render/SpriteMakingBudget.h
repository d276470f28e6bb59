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
	// Relative costs, as measured on the software back end, whose making is the slowest: preparing
	// a sprite's image for drawing (run-length encoding it) costs several times what fetching its
	// pixels does, so an outfit sprite, which fetches two sprites and tints one, costs little more
	// than a plain one.
	static constexpr std::int32_t plainCost = 4;
	static constexpr std::int32_t coloredCost = 5;
	// A frame's allowance: 800 outfit sprites or 1,000 plain ones. The demo world, or a hundred
	// players with both addons on a view of five hundred kinds of ground and thing, comes out whole
	// in its first frame, and a frame that spends it all on the software back end stayed under
	// 30 ms on a loaded machine (BM_SpriteMaking).
	static constexpr std::int32_t perFrame = 4000;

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
