#include "engine/Engine.h"
#include "engine/SdlHints.h"
#include "support/ConformanceComparison.h"
#include "support/Direct3DLayer.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

// The software back end and the two Direct3D back ends on the processor layer draw the
// conformance frame into an 800 x 600 window; each Direct3D one must pass the same probes, match
// the software one pixel by pixel, and leave no object of the layer alive.
TEST(Direct3DConformance, DrawsTheFrameAsTheSoftwareBackEndDoes)
{
	LayerFaults layer;
	ASSERT_NE(&*layer, nullptr) << "the Direct3D layer is not beside the test program";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11" : "dummy");
	setSdlHints();
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	ConformanceScene scene;
	const std::int32_t liveBefore = layer->liveObjects;

	ConformanceImage software = drawSoftwareReference();
	for(std::uint8_t rendererId : {RENDERER_DIRECT3D11, RENDERER_DIRECT3D9})
	{
		SCOPED_TRACE(rendererId == RENDERER_DIRECT3D11 ? "Direct3D 11" : "Direct3D 9");
		expectFrameLikeReference(software, rendererId);
		EXPECT_EQ(layer->liveObjects, liveBefore);
	}
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
