/*
 * Helpers for the OpenGL back ends that need no entry-point table: the drawable's height, and
 * turning over and copying a read frame.
 */
#include "render/OpenglShared.h"

#include "engine/Engine.h"
#include "foundation/CpuDispatch.h"

#include <SDL.h>

std::int32_t getOpenglDrawableHeight()
{
	std::int32_t width = 0;
	std::int32_t height = 0;
	// On a high-DPI display this can exceed the window's size in screen coordinates.
	SDL_GL_GetDrawableSize(g_engine.getWindow(), &width, &height);
	return height;
}

void flipRows(std::vector<std::uint8_t>& pixels, std::size_t rowBytes, std::int32_t height)
{
	std::vector<std::uint8_t> spare(rowBytes);
	// With height 5, rows 0 and 4 swap, then 1 and 3.
	for(std::int32_t row = 0; row < height / 2; ++row)
	{
		std::uint8_t* top = pixels.data() + std::size_t(row) * rowBytes;
		std::uint8_t* bottom = pixels.data() + std::size_t(height - 1 - row) * rowBytes;
		g_cpuDispatch.copyMemory(spare.data(), top, rowBytes);
		g_cpuDispatch.copyMemory(top, bottom, rowBytes);
		g_cpuDispatch.copyMemory(bottom, spare.data(), rowBytes);
	}
}

// The caller frees the copy with SDL_free; on nullptr, width and height stay untouched.
std::uint8_t* copyKeptFrame(const KeptFrame& frame, std::int32_t& width, std::int32_t& height)
{
	if(frame.pixels.empty())
		return nullptr;
	auto* pixels = static_cast<std::uint8_t*>(SDL_malloc(frame.pixels.size()));
	if(!pixels)
		return nullptr;
	g_cpuDispatch.copyMemory(pixels, frame.pixels.data(), frame.pixels.size());
	width = frame.width;
	height = frame.height;
	return pixels;
}
