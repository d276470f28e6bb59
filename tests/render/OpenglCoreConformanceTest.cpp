#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "support/ConformanceComparison.h"
#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Both back ends draw the conformance frame into an 800 x 600 window; the OpenGL core one must
// pass the same probes and match the software one pixel by pixel.
TEST(OpenglCoreConformance, DrawsTheFrameAsTheSoftwareBackEndDoes)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display with OpenGL";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// The software back end then draws straight into the X server's image.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// Video stays up for the whole test program, as in the other OpenGL core tests.
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	TempFolder folder;
	PreferenceFolder preferences;
	ConformanceAssets assets(folder.path());
	g_running = true;

	std::vector<std::string> softwareFailures;
	ConformanceImage software = drawConformanceImage(RENDERER_SOFTWARE, softwareFailures);
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	std::vector<std::string> coreFailures;
	ConformanceImage core = drawConformanceImage(RENDERER_OPENGL_CORE, coreFailures);
	EXPECT_TRUE(softwareFailures.empty()) << "the software reference fails its own probes";
	for(const std::string& failure : coreFailures)
		ADD_FAILURE() << failure;
	for(const std::string& failure : compareWithReference(software, core))
		ADD_FAILURE() << failure;
}
