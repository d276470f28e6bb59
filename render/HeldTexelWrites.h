#pragma once

#include "render/GpuCacheDevice.h"
#include "render/MakingBudget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Writes into the shared caches' textures, held with a copy of their pixels until the back end next
// draws, and then given to the device together and in their order. A driver that is asked to write
// a texture which draws it already has queued still sample (Mesa's do) first draws those and waits
// for them; written as each sprite or text is made, in the frame that also draws what was made
// before it, every write would draw the frame so far, and its making would be charged for that.
//
// Only a texture that may have been drawn needs that: one made since the last draw is written at
// once, so that a new atlas page is cleared without a copy of it held. What is held is bounded: a
// write that would take it past MAX_BYTES or MAX_WRITES first gives what is held to the device,
// and a write larger than MAX_BYTES alone goes at once. The storage, taken at the first write
// held, never grows past the bound, so a frame of thousands of new sprites and texts costs a few
// more waits for the driver's queue, not memory kept for good. Those waits draw what the frame
// draws anyway, so the making budget does not charge them to the make that wrote last.
class HeldTexelWrites
{
	struct Held
	{
		TextureHandle texture;
		std::int32_t x;
		std::int32_t y;
		std::int32_t width;
		std::int32_t height;
		std::size_t offset;
	};

public:
	static constexpr std::size_t MAX_BYTES = std::size_t(4) << 20;
	static constexpr std::size_t MAX_WRITES = 4096;
	// The most the held writes ever take of memory: their pixels and where each goes.
	static constexpr std::size_t STORAGE_BYTES = MAX_BYTES + MAX_WRITES * sizeof(Held);

	// The device's own write of width x height pixels of 4 bytes, rows packed top to bottom, at
	// (x, y) of texture.
	typedef std::function<void(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
		std::int32_t height, const std::uint8_t* pixels)>
		Write;

	HeldTexelWrites(Write write, MakingBudget& budget) : m_write(std::move(write)), m_budget(budget) {}

	// The device has just made the texture: nothing can have drawn it before the next draw.
	void made(TextureHandle texture) { m_made.push_back(texture); }

	// Writes the pixels into the texture, at once or before the next draw.
	void hold(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels)
	{
		const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
		if(std::find(m_made.begin(), m_made.end(), texture) != m_made.end())
		{
			m_write(texture, x, y, width, height, pixels);
			return;
		}
		if(m_pixels.size() + bytes > MAX_BYTES || m_writes.size() == MAX_WRITES)
		{
			MakingBudget::Aside aside(m_budget);
			writeHeld();
		}
		if(bytes > MAX_BYTES)
		{
			m_write(texture, x, y, width, height, pixels);
			return;
		}
		if(m_pixels.capacity() == 0)
		{
			// Taken once and touched at once, not page by page in the makes that first fill it: a
			// fresh page costs a virtual machine tens of microseconds, which is no making either.
			MakingBudget::Aside aside(m_budget);
			m_pixels.resize(MAX_BYTES);
			m_pixels.clear();
			m_writes.reserve(MAX_WRITES);
		}
		m_writes.push_back({texture, x, y, width, height, m_pixels.size()});
		m_pixels.insert(m_pixels.end(), pixels, pixels + bytes);
	}

	// Gives every write held to the device, as the back end is about to draw or to delete a texture;
	// from then on any texture may be drawn.
	void writeAll()
	{
		writeHeld();
		m_made.clear();
	}

	// What the held writes take of memory, in bytes: at most STORAGE_BYTES.
	std::size_t storageBytes() const { return m_pixels.capacity() + m_writes.capacity() * sizeof(Held); }

private:
	void writeHeld()
	{
		for(const Held& held : m_writes)
			m_write(held.texture, held.x, held.y, held.width, held.height, m_pixels.data() + held.offset);
		m_writes.clear();
		m_pixels.clear();
	}

	Write m_write;
	MakingBudget& m_budget;
	std::vector<Held> m_writes;
	std::vector<std::uint8_t> m_pixels;
	// The textures made since the last draw.
	std::vector<TextureHandle> m_made;
};
