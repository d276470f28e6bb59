/*
 * Turns a count, a fluid number or the clock into the pattern or phase to show, for items on the
 * map and in the interface alike.
 */
#include "world/ItemPatterns.h"

#include "engine/Globals.h"
#include "game/GameFeature.h"
#include "world/SpriteCells.h"

namespace
{
const std::uint8_t FLUID_COLORS[18] = {0, 1, 7, 3, 3, 2, 4, 3, 5, 6, 7, 2, 5, 3, 5, 6, 3, 3};
}

void stackPattern(const ThingType& type, std::uint16_t count, std::uint8_t& x, std::uint8_t& y)
{
	x = 0;
	y = 0;
	const FrameGroup& frames = type.m_frameGroups[0];
	if(frames.m_patternX != 4 || frames.m_patternY != 2)
		return;
	// A count of 3 gives (2, 0); 0 and 1 keep (0, 0).
	if(count >= 2 && count <= 4)
		x = std::uint8_t(count - 1);
	else if(count >= 5)
	{
		y = 1;
		// A count of 30 gives (2, 1).
		x = count < 10 ? 0 : count < 25 ? 1 : count < 50 ? 2 : 3;
	}
}

void fluidPattern(const ThingType& type, std::uint16_t fluid, std::uint8_t& x, std::uint8_t& y)
{
	std::uint32_t value = fluid;
	// A number past the table's end becomes 0. Fluid 6 maps to 4, which asks for column 0 of row
	// 1.
	if(hasFeature(FeatureFluidTable))
		value = fluid < sizeof(FLUID_COLORS) ? FLUID_COLORS[fluid] : 0;
	const FrameGroup& frames = type.m_frameGroups[0];
	x = patternIndex(value % 4, frames.m_patternX);
	y = patternIndex(value / 4, frames.m_patternY);
}

std::uint8_t untimedPhase(std::uint8_t phases, std::uint32_t period)
{
	// Follows the shared clock, so things of equal phase count and period change together: at tick
	// 1700 with period 500, 2 phases give phase 1.
	return phases < 2 ? 0 : std::uint8_t(((g_tickStamp / period) % 256) % phases);
}
