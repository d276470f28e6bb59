#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "support/ConformanceFrame.h"
#include "support/LoadedLibraries.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "support/VulkanValidation.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The screen as red, green, blue bytes, whatever order the back end read it in.
struct Image
{
	std::int32_t width = 0;
	std::int32_t height = 0;
	std::vector<std::uint8_t> rgb;

	const std::uint8_t* at(std::int32_t x, std::int32_t y) const
	{
		return rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
	}
};

Image readScreen(Surface& surface)
{
	Image image;
	bool bgra = false;
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(
		surface.readScreenPixels(image.width, image.height, bgra), SDL_free);
	if(!pixels)
		return Image();
	image.rgb.resize(std::size_t(image.width) * std::size_t(image.height) * 3);
	for(std::size_t pixel = 0; pixel < std::size_t(image.width) * std::size_t(image.height); ++pixel)
	{
		const std::uint8_t* source = pixels.get() + pixel * 4;
		image.rgb[pixel * 3] = source[bgra ? 2 : 0];
		image.rgb[pixel * 3 + 1] = source[1];
		image.rgb[pixel * 3 + 2] = source[bgra ? 0 : 2];
	}
	return image;
}

// The conformance frame as one back end draws it, with the probes that failed.
Image drawFrame(std::uint8_t rendererId, std::vector<std::string>& failures)
{
	Surface* surface = openConformanceSurface(rendererId);
	if(!surface)
	{
		failures.push_back("the back end did not start");
		return Image();
	}
	keepLoadedLibraries();
	drawConformanceFrame(*surface, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
	failures = checkConformanceFrame(*surface);
	Image image = readScreen(*surface);
	g_engine.shutdown();
	return image;
}

struct Region
{
	const char* what;
	std::int32_t x;
	std::int32_t y;
	std::int32_t w;
	std::int32_t h;
};

// The largest difference of any channel between two images inside the region.
std::int32_t largestDifference(const Image& first, const Image& second, const Region& region)
{
	std::int32_t largest = 0;
	for(std::int32_t y = region.y; y < region.y + region.h; ++y)
		for(std::int32_t x = region.x; x < region.x + region.w; ++x)
			for(std::int32_t channel = 0; channel < 3; ++channel)
				largest = std::max(largest, std::abs(first.at(x, y)[channel] - second.at(x, y)[channel]));
	return largest;
}

struct GpuBackEnd
{
	const char* name;
	std::uint8_t rendererId;
};

class GpuConformance : public ::testing::TestWithParam<GpuBackEnd>
{
};
}

// The software back end and a GPU back end draw the conformance frame into an 800 x 600 window;
// the GPU one must pass the same probes and match the software one pixel by pixel. Vulkan draws
// with the validation layer watching, which must stay silent.
TEST_P(GpuConformance, DrawsTheFrameAsTheSoftwareBackEndDoes)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display with OpenGL and Vulkan";
	const GpuBackEnd backEnd = GetParam();
	VulkanValidation validation;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	// The software back end then draws straight into the X server's image.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// Video stays up for the whole test program, as in the other GPU back-end tests.
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	TempFolder folder;
	PreferenceFolder preferences;
	ConformanceAssets assets(folder.path());
	g_running = true;

	std::vector<std::string> softwareFailures;
	Image software = drawFrame(RENDERER_SOFTWARE, softwareFailures);
	SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
	std::vector<std::string> gpuFailures;
	Image gpu = drawFrame(backEnd.rendererId, gpuFailures);
	EXPECT_TRUE(softwareFailures.empty()) << "the software reference fails its own probes";
	for(const std::string& failure : gpuFailures)
		ADD_FAILURE() << failure;
	if(backEnd.rendererId == RENDERER_VULKAN)
	{
		EXPECT_TRUE(validation.layerLoaded()) << "the validation layer did not watch";
	}
	for(const std::string& message : validation.newMessages())
		ADD_FAILURE() << message;
	ASSERT_EQ(software.width, CONFORMANCE_WIDTH);
	ASSERT_EQ(software.height, CONFORMANCE_HEIGHT);
	ASSERT_EQ(gpu.width, CONFORMANCE_WIDTH);
	ASSERT_EQ(gpu.height, CONFORMANCE_HEIGHT);

	// The light maps are clipped to these two rectangles. Both back ends interpolate the light
	// linearly over the same triangles and multiply it into the same grey, but the GPU rounds its
	// interpolated colours and the blend on its own terms, so a channel may end one level apart.
	const Region lights[] = {{"plain light map", 0, 300, 190, 150}, {"smooth light map", 210, 300, 190, 150}};
	for(const Region& light : lights)
		EXPECT_LE(largestDifference(software, gpu, light), 1) << light.what;

	// Where a picture is scaled with linear filtering the two back ends sample at different
	// points: the software copy maps the corners of the source onto the corners of the
	// destination, the GPU samples at pixel centres. Both interpolate the same source pixels, so at
	// a hard edge a pixel may take another mix of the colours on either side, or the edge may fall
	// one column or row apart. There a pixel matches when each channel lies within the range of the
	// software pixels at it and next to it. That holds for the game view in the linear and the
	// integer mode and for the corner mark of the scaled background.
	const Region scaled[] = {{"linear game view", 250, 100, 240, 176}, {"integer-scaled game view", 500, 100, 240, 176},
		{"background corner", 700, 520, 100, 80}};
	auto inside = [](const Region& region, std::int32_t x, std::int32_t y) {
		return x >= region.x && x < region.x + region.w && y >= region.y && y < region.y + region.h;
	};
	std::int32_t mismatches = 0;
	for(std::int32_t y = 0; y < CONFORMANCE_HEIGHT; ++y)
		for(std::int32_t x = 0; x < CONFORMANCE_WIDTH; ++x)
		{
			if(inside(lights[0], x, y) || inside(lights[1], x, y))
				continue;
			bool nearEdge = std::any_of(std::begin(scaled), std::end(scaled),
				[&](const Region& region) { return inside(region, x, y); });
			std::int32_t reach = nearEdge ? 1 : 0;
			bool matched = true;
			for(std::int32_t channel = 0; channel < 3; ++channel)
			{
				std::int32_t lowest = 255;
				std::int32_t highest = 0;
				for(std::int32_t dy = -reach; dy <= reach; ++dy)
					for(std::int32_t dx = -reach; dx <= reach; ++dx)
					{
						std::int32_t value = software.at(std::clamp(x + dx, 0, CONFORMANCE_WIDTH - 1),
							std::clamp(y + dy, 0, CONFORMANCE_HEIGHT - 1))[channel];
						lowest = std::min(lowest, value);
						highest = std::max(highest, value);
					}
				std::int32_t got = gpu.at(x, y)[channel];
				matched = matched && got >= lowest - 2 && got <= highest + 2;
			}
			if(!matched && mismatches++ < 10)
				ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from the software back end";
		}
	EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, GpuConformance,
	::testing::Values(GpuBackEnd{"OpenglCore", RENDERER_OPENGL_CORE}, GpuBackEnd{"Vulkan", RENDERER_VULKAN}),
	[](const ::testing::TestParamInfo<GpuBackEnd>& info) { return std::string(info.param.name); });
