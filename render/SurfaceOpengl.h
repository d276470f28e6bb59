#pragma once

#include "render/SurfaceStandIn.h"

// The OpenGL legacy back end (OpenGL 1.2) is not part of this build yet; choosing it falls through to the next back end.
class SurfaceOpengl : public SurfaceStandIn
{
public:
	SurfaceOpengl() : SurfaceStandIn("OpenGL Legacy") {}
};
