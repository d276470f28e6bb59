#pragma once

#include "render/GpuCacheDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes into the shared caches' textures, held with a copy of their pixels until the back end next
// draws, and then given to the device together and in their order. A driver that is asked to write
// a texture which draws it already has queued still sample (Mesa's do) first draws those and waits
// for them; written as each sprite or text is made, in the frame that also draws what was made
// before it, every write would draw the frame so far, and its making would be charged for that.
class HeldTexelWrites
{
public:
	// Holds width x height pixels of 4 bytes, rows packed top to bottom, for (x, y) of texture.
	void hold(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels)
	{
		m_writes.push_back({texture, x, y, width, height, m_pixels.size()});
		m_pixels.insert(m_pixels.end(), pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
	}

	// Gives every write held to write(texture, x, y, width, height, pixels) and holds none after;
	// the storage stays for the next frame's.
	template<class Write>
	void writeAll(Write write)
	{
		for(const Held& held : m_writes)
			write(held.texture, held.x, held.y, held.width, held.height, m_pixels.data() + held.offset);
		m_writes.clear();
		m_pixels.clear();
	}

private:
	struct Held
	{
		TextureHandle texture;
		std::int32_t x;
		std::int32_t y;
		std::int32_t width;
		std::int32_t height;
		std::size_t offset;
	};

	std::vector<Held> m_writes;
	std::vector<std::uint8_t> m_pixels;
};
