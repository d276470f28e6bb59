#include "support/ConformanceComparison.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "render/Surface.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

ConformanceImage readConformanceScreen(Surface& surface)
{
	ConformanceImage image;
	bool bgra = false;
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(
		surface.readScreenPixels(image.width, image.height, bgra), SDL_free);
	if(!pixels)
		return ConformanceImage();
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

namespace
{
struct Region
{
	const char* what;
	std::int32_t x;
	std::int32_t y;
	std::int32_t w;
	std::int32_t h;

	bool contains(std::int32_t pointX, std::int32_t pointY) const
	{
		return pointX >= x && pointX < x + w && pointY >= y && pointY < y + h;
	}
};

// The largest difference of any channel between two images inside the region.
std::int32_t largestDifference(const ConformanceImage& first, const ConformanceImage& second, const Region& region)
{
	std::int32_t largest = 0;
	for(std::int32_t y = region.y; y < region.y + region.h; ++y)
		for(std::int32_t x = region.x; x < region.x + region.w; ++x)
			for(std::int32_t channel = 0; channel < 3; ++channel)
				largest = std::max(largest, std::abs(first.at(x, y)[channel] - second.at(x, y)[channel]));
	return largest;
}
}

ConformanceImage drawConformanceImage(std::uint8_t rendererId, std::vector<std::string>& failures)
{
	Surface* surface = openConformanceSurface(rendererId);
	if(!surface)
	{
		failures.push_back("the back end did not start");
		return ConformanceImage();
	}
	drawConformanceFrame(*surface, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT);
	failures = checkConformanceFrame(*surface);
	ConformanceImage image = readConformanceScreen(*surface);
	g_engine.shutdown();
	return image;
}

std::vector<std::string> compareWithReference(const ConformanceImage& reference, const ConformanceImage& candidate)
{
	if(reference.width != CONFORMANCE_WIDTH || reference.height != CONFORMANCE_HEIGHT ||
		candidate.width != CONFORMANCE_WIDTH || candidate.height != CONFORMANCE_HEIGHT)
		return {"a screen was not read at the frame's size"};
	std::vector<std::string> failures;
	// The light maps are clipped to these two rectangles. Both back ends interpolate the light
	// linearly over the same triangles and multiply it into the same grey, but a GPU rounds its
	// interpolated colours and the blend on its own terms, so a channel may end one level apart.
	const Region lights[] = {{"plain light map", 0, 300, 190, 150}, {"smooth light map", 210, 300, 190, 150}};
	for(const Region& light : lights)
		if(largestDifference(reference, candidate, light) > 1)
			failures.push_back(std::string(light.what) + " differs by more than 1");

	// Where a picture is scaled with linear filtering the two back ends sample at different
	// points: the software copy maps the corners of the source onto the corners of the
	// destination, a GPU samples at pixel centres. Both interpolate the same source pixels, so at
	// a hard edge a pixel may take another mix of the colours on either side, or the edge may fall
	// one column or row apart. There a pixel matches when each channel lies within the range of the
	// reference pixels at it and next to it. That holds for the game view in the linear and the
	// integer mode and for the corner mark of the scaled background.
	const Region scaled[] = {{"linear game view", 250, 100, 240, 176}, {"integer-scaled game view", 500, 100, 240, 176},
		{"background corner", 700, 520, 100, 80}};
	std::int32_t mismatches = 0;
	for(std::int32_t y = 0; y < CONFORMANCE_HEIGHT; ++y)
		for(std::int32_t x = 0; x < CONFORMANCE_WIDTH; ++x)
		{
			if(lights[0].contains(x, y) || lights[1].contains(x, y))
				continue;
			bool nearEdge = std::any_of(std::begin(scaled), std::end(scaled),
				[&](const Region& region) { return region.contains(x, y); });
			std::int32_t reach = nearEdge ? 1 : 0;
			bool matched = true;
			for(std::int32_t channel = 0; channel < 3; ++channel)
			{
				std::int32_t lowest = 255;
				std::int32_t highest = 0;
				for(std::int32_t dy = -reach; dy <= reach; ++dy)
					for(std::int32_t dx = -reach; dx <= reach; ++dx)
					{
						std::int32_t value = reference.at(std::clamp(x + dx, 0, CONFORMANCE_WIDTH - 1),
							std::clamp(y + dy, 0, CONFORMANCE_HEIGHT - 1))[channel];
						lowest = std::min(lowest, value);
						highest = std::max(highest, value);
					}
				std::int32_t got = candidate.at(x, y)[channel];
				matched = matched && got >= lowest - 2 && got <= highest + 2;
			}
			if(!matched && mismatches++ < 10)
				failures.push_back("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
					") differs from the reference");
		}
	if(mismatches > 10)
		failures.push_back(std::to_string(mismatches - 10) + " more pixels differ");
	return failures;
}

ConformanceScene::ConformanceScene() : m_assets(m_folder.path())
{
	initCpuDispatch();
	g_running = true;
}

ConformanceImage drawSoftwareReference()
{
	std::vector<std::string> failures;
	ConformanceImage software = drawConformanceImage(RENDERER_SOFTWARE, failures);
	EXPECT_TRUE(failures.empty()) << "the software reference fails its own probes";
	return software;
}

void expectFrameLikeReference(const ConformanceImage& reference, std::uint8_t rendererId)
{
	std::vector<std::string> failures;
	ConformanceImage candidate = drawConformanceImage(rendererId, failures);
	for(const std::string& failure : failures)
		ADD_FAILURE() << failure;
	for(const std::string& failure : compareWithReference(reference, candidate))
		ADD_FAILURE() << failure;
}
