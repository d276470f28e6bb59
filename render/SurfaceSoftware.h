#pragma once

#include "render/SurfaceStandIn.h"

// The software back end as far as it exists yet: it binds to the window's own surface and shows
// each frame as a black window; every drawing operation still draws nothing.
class SurfaceSoftware : public SurfaceStandIn
{
public:
	SurfaceSoftware();

	bool createDevice() override;
	void endFrame() override;
};
