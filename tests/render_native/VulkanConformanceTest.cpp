#include "engine/Engine.h"
#include "engine/SdlHints.h"
#include "support/ConformanceComparison.h"
#include "support/VulkanValidation.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// The software back end and the Vulkan one draw the conformance frame into an 800 x 600 window;
// Vulkan must pass the same probes and match the software one pixel by pixel, with the validation
// layer (synchronization validation included) watching and silent.
TEST(VulkanConformance, DrawsTheFrameAsTheSoftwareBackEndDoes)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display with Vulkan";
	VulkanValidation validation;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// The program's hints: the software back end then draws straight into the X server's image.
	setSdlHints();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	ConformanceScene scene;

	ConformanceImage software = drawSoftwareReference();
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	expectFrameLikeReference(software, RENDERER_VULKAN);
	EXPECT_TRUE(validation.layerLoaded()) << "the validation layer did not watch";
	for(const std::string& message : validation.newMessages())
		ADD_FAILURE() << message;
}
