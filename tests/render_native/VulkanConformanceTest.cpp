#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "support/ConformanceComparison.h"
#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "support/VulkanValidation.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The software back end and the Vulkan one draw the conformance frame into an 800 x 600 window;
// Vulkan must pass the same probes and match the software one pixel by pixel, with the validation
// layer (synchronization validation included) watching and silent.
TEST(VulkanConformance, DrawsTheFrameAsTheSoftwareBackEndDoes)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display with Vulkan";
	VulkanValidation validation;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// The software back end then draws straight into the X server's image.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	TempFolder folder;
	PreferenceFolder preferences;
	ConformanceAssets assets(folder.path());
	g_running = true;

	std::vector<std::string> softwareFailures;
	ConformanceImage software = drawConformanceImage(RENDERER_SOFTWARE, softwareFailures);
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	std::vector<std::string> vulkanFailures;
	ConformanceImage vulkan = drawConformanceImage(RENDERER_VULKAN, vulkanFailures);
	EXPECT_TRUE(softwareFailures.empty()) << "the software reference fails its own probes";
	for(const std::string& failure : vulkanFailures)
		ADD_FAILURE() << failure;
	for(const std::string& failure : compareWithReference(software, vulkan))
		ADD_FAILURE() << failure;
	EXPECT_TRUE(validation.layerLoaded()) << "the validation layer did not watch";
	for(const std::string& message : validation.newMessages())
		ADD_FAILURE() << message;
}
