#pragma once

#include "render/SurfaceStandIn.h"

// The OpenGL core back end (OpenGL 4.0 core profile) is not part of this build yet; choosing it falls through to the next back end.
class SurfaceOpenglCore : public SurfaceStandIn
{
public:
	SurfaceOpenglCore() : SurfaceStandIn("OpenGL Core") {}
};
