#pragma once

#include "render/TexturedQuads.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>

// Ends the program with the box of a picture table that found no memory.
[[noreturn]] void failPictureTableMemory();

// Hands the engine's pixels of the sheet (4 bytes each, blue-green-red-alpha when bgra is set) to
// make(width, height, pixels) and frees them; false when they cannot be had or make fails.
bool makeFromPicture(std::uint16_t sheet, bool bgra,
	const std::function<bool(std::int32_t width, std::int32_t height, const std::uint8_t* pixels)>& make);

// A GPU back end's textures of the picture file, one slot per sheet, each made when first drawn.
template<class Texture>
class PictureTable
{
public:
	// A slot for every sheet, none made yet; running out of memory ends the program.
	void allocate(std::uint16_t count)
	{
		m_slots.reset(new(std::nothrow) Slot[count]);
		if(!m_slots)
			failPictureTableMemory();
		m_count = count;
	}

	// The sheet's texture as the batch draws it; false when there is no such sheet or it cannot be
	// had. make(texture, width, height, pixels) makes the slot's texture from the engine's pixels in
	// the given byte order and gives it as the batch draws it, with handle 0 when it fails.
	template<class Make>
	bool find(std::uint16_t sheet, bool bgra, BatchTexture& found, Make make)
	{
		if(sheet >= m_count)
			return false;
		Slot& slot = m_slots[sheet];
		if(!slot.drawn.handle)
			makeFromPicture(sheet, bgra,
				[&](std::int32_t width, std::int32_t height, const std::uint8_t* pixels)
				{
					slot.drawn = make(slot.texture, width, height, pixels);
					return slot.drawn.handle != 0;
				});
		found = slot.drawn;
		return slot.drawn.handle != 0;
	}

	// Calls release(texture) for every slot; each is made again when next drawn.
	template<class Release>
	void releaseAll(Release release)
	{
		for(std::uint16_t sheet = 0; sheet < m_count; ++sheet)
		{
			release(m_slots[sheet].texture);
			m_slots[sheet].drawn = {};
		}
	}

private:
	struct Slot
	{
		Texture texture;
		BatchTexture drawn = {};
	};
	std::unique_ptr<Slot[]> m_slots;
	std::uint16_t m_count = 0;
};
