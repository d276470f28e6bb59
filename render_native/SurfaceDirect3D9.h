#pragma once

#include "render/SurfaceStandIn.h"

// Direct3D 9 does not exist on this platform; choosing it falls through to the next back end.
class SurfaceDirect3D9 : public SurfaceStandIn
{
public:
	SurfaceDirect3D9() : SurfaceStandIn("Direct3D9") {}
};
