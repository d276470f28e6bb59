/*
 * Replaces the clock of a surface's making budget with one that tests control, finding the budget
 * by casting to the surface classes that have one.
 */
#include "support/SteppedMaking.h"

#include "render/BatchedSurface.h"
#include "render/SurfaceSoftware.h"

#include <utility>

namespace
{
bool setMakingClock(Surface& surface, MakingBudget::Clock clock)
{
	MakingBudget* budget = nullptr;
	if(auto* software = dynamic_cast<SurfaceSoftware*>(&surface))
		budget = &software->getMakingBudget();
	else if(auto* batched = dynamic_cast<BatchedSurface*>(&surface))
		budget = &batched->getMakingBudget();
	if(!budget)
		return false;
	budget->setClock(std::move(clock));
	return true;
}
}

bool stepMakingClock(Surface& surface, std::int32_t makesPerFrame)
{
	// A make reads the clock as it starts and as it ends.
	const std::int64_t step = MakingBudget::NANOSECONDS_PER_FRAME / makesPerFrame;
	// The closure keeps its own time and moves it one step per reading, so a make costs the one
	// step between its two readings: a quarter of the allowance for makesPerFrame 4. makesPerFrame
	// must not be 0.
	return setMakingClock(surface, [now = std::int64_t(0), step]() mutable { return now += step; });
}

bool makeAllEachFrame(Surface& surface)
{
	return setMakingClock(surface, [] { return std::int64_t(0); });
}

const SpriteSlots* spriteSlotsOf(const Surface& surface)
{
	if(const auto* software = dynamic_cast<const SurfaceSoftware*>(&surface))
		return &software->getSpriteSlots();
	if(const auto* batched = dynamic_cast<const BatchedSurface*>(&surface))
		return &batched->getSpriteSlots();
	return nullptr;
}
