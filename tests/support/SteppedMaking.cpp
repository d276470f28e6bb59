#include "support/SteppedMaking.h"

#include "render/BatchedSurface.h"
#include "render/SurfaceSoftware.h"

bool stepMakingClock(Surface& surface, std::int32_t makesPerFrame)
{
	MakingBudget* budget = nullptr;
	if(auto* software = dynamic_cast<SurfaceSoftware*>(&surface))
		budget = &software->getMakingBudget();
	else if(auto* batched = dynamic_cast<BatchedSurface*>(&surface))
		budget = &batched->getMakingBudget();
	if(!budget)
		return false;
	// A make reads the clock as it starts and as it ends.
	const std::int64_t step = MakingBudget::NANOSECONDS_PER_FRAME / makesPerFrame;
	budget->setClock([now = std::int64_t(0), step]() mutable { return now += step; });
	return true;
}
