#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// A 32-bit SDL surface as the rasterizer's routines address it: rows by the surface's own pitch,
// channels by the format's shifts, and the clip rectangle as it was when the view was made.
struct RasterImage
{
	explicit RasterImage(SDL_Surface* surface)
	    : m_pixels(static_cast<std::uint8_t*>(surface->pixels)), m_pitch(surface->pitch),
	      m_redShift(surface->format->Rshift), m_greenShift(surface->format->Gshift),
	      m_blueShift(surface->format->Bshift),
	      m_colourMask(surface->format->Rmask | surface->format->Gmask | surface->format->Bmask),
	      m_alphaMask(surface->format->Amask)
	{
		SDL_GetClipRect(surface, &m_clip);
	}

	std::uint32_t* row(std::int32_t y) const
	{
		return reinterpret_cast<std::uint32_t*>(m_pixels + std::ptrdiff_t(y) * m_pitch);
	}

	std::uint8_t* m_pixels;
	std::int32_t m_pitch;
	std::uint8_t m_redShift;
	std::uint8_t m_greenShift;
	std::uint8_t m_blueShift;
	std::uint32_t m_colourMask;
	std::uint32_t m_alphaMask;
	SDL_Rect m_clip;
};
