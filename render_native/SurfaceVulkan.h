#pragma once

#include "render/SurfaceStandIn.h"

// The Vulkan back end is not part of this build yet; choosing it falls through to the next back end.
class SurfaceVulkan : public SurfaceStandIn
{
public:
	SurfaceVulkan() : SurfaceStandIn("Vulkan") {}
};
