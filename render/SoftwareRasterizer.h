#pragma once

#include <SDL.h>

#include <cstdint>

// The pixel engine of the software back end: light maps, translucent rectangles and the bilinear
// scaled copy, on 32-bit SDL surfaces in any channel order. The light maps and the threaded copy are
// split among a small pool of worker threads that the back end starts and stops; each drawing call
// returns only after all of its parts are done.

enum class TriangleFillForm : std::uint8_t
{
	Plain,
	Sse,
	Fma3,
	Fma4,
	Avx2
};

enum class ScaledCopyForm : std::uint8_t
{
	Plain,
	Sse2,
	Ssse3,
	Sse41
};

struct RasterizerSetup
{
	std::int32_t m_workerCount;
	TriangleFillForm m_triangleFill;
	ScaledCopyForm m_scaledCopy;
};

// 1 worker below 2 processors, 2 below 4, else 4.
std::int32_t workerCountForProcessors(std::int32_t processorCount);

// What this machine gets: the worker count from the processor count and the best routine forms
// the processor runs.
RasterizerSetup chooseRasterizerSetup();
bool isTriangleFillFormSupported(TriangleFillForm form);
bool isScaledCopyFormSupported(ScaledCopyForm form);

// Starts the pool with the choice of chooseRasterizerSetup. A running pool is stopped first.
void startRasterizerThreads();
// The same with a given setup; tests use it to run every form and worker count. A form the
// processor lacks is replaced by the plain one. When a worker thread cannot be created the pool runs
// with one worker, which leaves all drawing to the calling thread.
void startRasterizerThreadsWith(const RasterizerSetup& setup);
// Stops and joins every worker. Does nothing when the pool is not running.
void stopRasterizerThreads();
// The setup in force; the worker count is 1 while the pool is not running.
RasterizerSetup currentRasterizerSetup();

// Multiply the image by the light grid (rows of columns cells of red, green and blue bytes). (x, y)
// is the screen position of the game view's top-left square; the grid starts one square up and left
// of it. Plain: two Gouraud triangles per cell quad; smooth: eight, around the quad's centre.
void drawLightMapThreaded(SDL_Surface* image, const std::uint8_t* light, std::int32_t x, std::int32_t y,
                          std::int32_t cellSize, std::int32_t columns, std::int32_t rows);
void drawLightMapSmoothThreaded(SDL_Surface* image, const std::uint8_t* light, std::int32_t x, std::int32_t y,
                                std::int32_t cellSize, std::int32_t columns, std::int32_t rows);

// Blends colour (a pixel value in the image's format) over the rectangle with alpha 0 to 255. The
// rectangle is clipped to the image's clip rectangle and changed to the clipped one; null means the
// whole image, unclipped. Returns 0.
std::int32_t fillRectBlended(SDL_Surface* image, SDL_Rect* rect, std::uint32_t colour, std::uint8_t alpha);

// Bilinear scaled copy between two images of the same 32-bit format; null rectangles mean the whole
// image. Returns -1 without drawing when a rectangle does not lie inside its image, else 0. The clip
// rectangles are ignored. blitSmooth runs on the calling thread with the chosen form.
std::int32_t blitSmooth(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                        const SDL_Rect* destinationRect);
std::int32_t blitSmoothThreaded(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                                const SDL_Rect* destinationRect);
