#pragma once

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
		m_textures.reset(new(std::nothrow) Texture[count]);
		if(!m_textures)
			failPictureTableMemory();
		m_count = count;
	}

	// The sheet's texture, or null when there is no such sheet or it cannot be had. made(texture)
	// tells a slot whose texture exists; make(texture, width, height, pixels) makes one from the
	// engine's pixels in the given byte order.
	template<class Made, class Make>
	Texture* find(std::uint16_t sheet, bool bgra, Made made, Make make)
	{
		if(sheet >= m_count)
			return nullptr;
		Texture& texture = m_textures[sheet];
		if(made(texture))
			return &texture;
		bool created = makeFromPicture(sheet, bgra,
			[&](std::int32_t width, std::int32_t height, const std::uint8_t* pixels)
			{ return make(texture, width, height, pixels); });
		return created ? &texture : nullptr;
	}

	// Calls release(texture) for every slot.
	template<class Release>
	void releaseAll(Release release)
	{
		for(std::uint16_t sheet = 0; sheet < m_count; ++sheet)
			release(m_textures[sheet]);
	}

private:
	std::unique_ptr<Texture[]> m_textures;
	std::uint16_t m_count = 0;
};
