#pragma once

#include "support/ConformanceFrame.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"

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

// The screen the back end presented last, or an empty image when it cannot be read.
ConformanceImage readConformanceScreen(Surface& surface);

// Brings up the back end of the renderer id through the engine, draws the frame, checks its
// probes (failures gets one line per failed probe, or why the back end did not start), reads the
// screen and takes the back end down again. An empty image when nothing could be read.
ConformanceImage drawConformanceImage(std::uint8_t rendererId, std::vector<std::string>& failures);

// One line per way the candidate differs from the reference beyond what GPU rounding allows:
// the light maps within 1 per channel; where pictures are scaled with linear filtering each
// channel within 2 of the reference pixels at and next to it; everywhere else within 2.
std::vector<std::string> compareWithReference(const ConformanceImage& reference, const ConformanceImage& candidate);

// What a conformance test holds while it draws: the processor's dispatch, the frame's assets and
// the preferences in a scratch folder, and a running engine. Video is the test's own.
class ConformanceScene
{
public:
	ConformanceScene();

private:
	TempFolder m_folder;
	PreferenceFolder m_preferences;
	ConformanceAssets m_assets;
};

// The software back end's frame, the reference of every other; a probe it misses fails the test.
ConformanceImage drawSoftwareReference();

// Draws the frame through the back end of the renderer id; each probe it misses and each way its
// screen differs from the reference fails the test.
void expectFrameLikeReference(const ConformanceImage& reference, std::uint8_t rendererId);
