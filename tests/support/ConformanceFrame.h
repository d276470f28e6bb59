#pragma once

#include "render/Surface.h"
#include "support/TestSpriteFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The conformance frame: one scripted frame that uses every drawing operation of a Surface, and
// the probe pixels it must show. Every back end draws the same frame into its own window and must
// pass the same probes, so a new back end is checked against what the others draw.
//
// The frame needs a window of at least 800 x 600 pixels and the assets below in place. A folder
// named by the environment variable QUELLMARK_CONFORMANCE_IMAGES receives each checked frame as
// "conformance-<engine name>.bmp".

// The pictures and sprites the frame draws: a picture file written into a folder (sheet 0 the
// background, 1 a sheet of pictures, 2 a font, 3 a skin) and a sprite file with the frame's
// sprites. Construction points g_pictureFile and g_pictureCount at the pictures and loads the
// sprites as the sprite catalog; destruction restores the pictures and unloads the sprites.
class ConformanceAssets
{
public:
	explicit ConformanceAssets(const std::string& folder);
	~ConformanceAssets();
	ConformanceAssets(const ConformanceAssets&) = delete;
	ConformanceAssets& operator=(const ConformanceAssets&) = delete;

private:
	std::string m_savedPictureFile;
	std::uint16_t m_savedPictureCount;
	std::unique_ptr<TestSpriteFile> m_sprites;
};

const std::int32_t CONFORMANCE_WIDTH = 800;
const std::int32_t CONFORMANCE_HEIGHT = 600;

// Makes the engine's window 800 x 600, not maximised, and brings up the back end of the renderer
// id through the engine's own selection, keeping each presented frame for reading back, every frame
// making all the sprites and texts it draws (see makeAllEachFrame). Null when the back end cannot
// start. Engine::shutdown takes it down again.
Surface* openConformanceSurface(std::uint8_t rendererId);

// Draws the whole frame, from Surface::beginFrame to Surface::endFrame, into a window of the given
// size. It switches the engine's Antialiasing option to show the game view in all three filter
// modes and leaves it as it found it.
void drawConformanceFrame(Surface& surface, std::int32_t width, std::int32_t height);

struct ConformanceProbe
{
	const char* m_what;
	std::int32_t m_x;
	std::int32_t m_y;
	std::uint8_t m_red;
	std::uint8_t m_green;
	std::uint8_t m_blue;
	// Largest difference allowed per channel: 0 for solid colours, a little for blends and light,
	// whose rounding the back ends may choose.
	std::uint8_t m_tolerance;
};

// The probes for a window of the given size.
std::vector<ConformanceProbe> conformanceProbes(std::int32_t width, std::int32_t height);

// Reads the screen back with Surface::readScreenPixels and checks every probe. Returns one line
// per failed probe (empty when all pass), or the reason the screen could not be read.
std::vector<std::string> checkConformanceFrame(Surface& surface);
