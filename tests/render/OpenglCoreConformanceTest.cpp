#include "engine/Engine.h"
#include "engine/SdlHints.h"
#include "support/ConformanceComparison.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

// Both back ends draw the conformance frame into an 800 x 600 window; the OpenGL core one must
// pass the same probes and match the software one pixel by pixel.
TEST(OpenglCoreConformance, DrawsTheFrameAsTheSoftwareBackEndDoes)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display with OpenGL";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// The program's hints: the software back end then draws straight into the X server's image.
	setSdlHints();
	// Video stays up for the whole test program, as in the other OpenGL core tests.
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	ConformanceScene scene;

	ConformanceImage software = drawSoftwareReference();
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	expectFrameLikeReference(software, RENDERER_OPENGL_CORE);
}
