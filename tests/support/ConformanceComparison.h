#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Draws the conformance frame through one back end and compares the screen with another back
// end's, for the tests that hold a GPU back end against the software one.

// The screen as red, green, blue bytes, whatever order the back end read it in.
struct ConformanceImage
{
	std::int32_t width = 0;
	std::int32_t height = 0;
	std::vector<std::uint8_t> rgb;

	const std::uint8_t* at(std::int32_t x, std::int32_t y) const
	{
		return rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
	}
};

// Brings up the back end of the renderer id through the engine, draws the frame, checks its
// probes (failures gets one line per failed probe, or why the back end did not start), reads the
// screen and takes the back end down again. An empty image when nothing could be read.
ConformanceImage drawConformanceImage(std::uint8_t rendererId, std::vector<std::string>& failures);

// One line per way the candidate differs from the reference beyond what GPU rounding allows:
// the light maps within 1 per channel; where pictures are scaled with linear filtering each
// channel within 2 of the reference pixels at and next to it; everywhere else within 2.
std::vector<std::string> compareWithReference(const ConformanceImage& reference, const ConformanceImage& candidate);
