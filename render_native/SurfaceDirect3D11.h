#pragma once

#include "render/SurfaceStandIn.h"

// Direct3D 11 does not exist on this platform; choosing it falls through to the next back end.
class SurfaceDirect3D11 : public SurfaceStandIn
{
public:
	SurfaceDirect3D11() : SurfaceStandIn("Direct3D11") {}
};
