#include "world/SpriteCatalog.h"

#include "foundation/BinaryReader.h"
#include "foundation/RegularFile.h"
#include "game/GameFeature.h"

#include <cstring>

std::uint32_t g_sprSignature = 0x735A4D4B;
std::uint32_t g_spriteCount = 0;
SpriteCatalog g_spriteCatalog;

namespace
{
const std::size_t LAST_PIXEL = SPRITE_BYTES - 4;

// Whether the address table and every record it points to lie inside the file. Sprites are read
// only when first drawn, and a record past the end would only come out transparent: a file cut
// short or of another kind would bring up a world of invisible things instead of a word. Address 0
// is left alone, as files mark a sprite without pixels with it.
bool recordsInsideFile(SDL_RWops* file, std::uint32_t headerSize, std::uint32_t count)
{
	const Sint64 size = SDL_RWsize(file);
	if(size < 0 || Sint64(headerSize) + 4 * Sint64(count) > size)
		return false;
	BinaryReader reader(file);
	for(std::uint32_t sprite = 0; sprite < count; ++sprite)
	{
		const Sint64 entry = Sint64(headerSize) + 4 * Sint64(sprite);
		SDL_RWseek(file, entry, RW_SEEK_SET);
		const Sint64 address = reader.readU32();
		if(address == 0)
			continue;
		if(address + 5 > size || SDL_RWseek(file, address + 3, RW_SEEK_SET) < 0)
			return false;
		if(address + 5 + reader.readU16() > size)
			return false;
	}
	return true;
}
}

SpriteCatalog::~SpriteCatalog()
{
	unload();
}

bool SpriteCatalog::loadSpriteFile(const std::string& path)
{
	unload();
	SDL_RWops* file = openRegularFile(path.c_str());
	if(!file)
		return false;
	Sint64 size = SDL_RWsize(file);
	void* copy = size > 0 && size <= 0x7FFFFFFF ? SDL_malloc(std::size_t(size)) : nullptr;
	if(copy && SDL_RWread(file, copy, 1, std::size_t(size)) == std::size_t(size))
	{
		SDL_RWclose(file);
		m_spriteFile = SDL_RWFromConstMem(copy, int(size));
		if(!m_spriteFile)
		{
			SDL_free(copy);
			return false;
		}
		m_fileCopy = copy;
		m_spriteFileInMemory = true;
	}
	else
	{
		// Too large to copy: read the file itself.
		SDL_free(copy);
		SDL_RWseek(file, 0, RW_SEEK_SET);
		m_spriteFile = file;
		m_spriteFileInMemory = false;
	}
	BinaryReader reader(m_spriteFile);
	const std::uint32_t signature = reader.readU32();
	bool u32Count = hasFeature(FeatureSpriteIdsU32);
	const std::uint32_t count = u32Count ? reader.readU32() : reader.readU16();
	m_headerSize = u32Count ? 8 : 6;
	// A file cut inside its header, or one without sprites, would bring up a world of invisible
	// things instead of a word.
	if(reader.overrun() || count == 0 || !recordsInsideFile(m_spriteFile, m_headerSize, count))
	{
		unload();
		return false;
	}
	g_sprSignature = signature;
	g_spriteCount = count;
	m_loaded = true;
	return true;
}

// Addresses and sizes come from the file as they stand: an address past the end, a record cut
// short or runs longer than the tile read zeros and stop at the last pixel, never outside the
// buffer.
bool SpriteCatalog::readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels)
{
	if(spriteId == 0 || !m_loaded)
		return false;
	if(!m_spriteFile)
		return getCatalogSprite(spriteId, bgra, pixels);
	std::memset(pixels, 0, SPRITE_BYTES);
	BinaryReader reader(m_spriteFile);
	SDL_RWseek(m_spriteFile, Sint64(m_headerSize) + 4 * (Sint64(spriteId) - 1), RW_SEEK_SET);
	std::uint32_t address = reader.readU32();
	if(SDL_RWseek(m_spriteFile, Sint64(address) + 3, RW_SEEK_SET) < 0)
		return true;
	std::uint16_t dataSize = reader.readU16();
	m_record.assign(std::size_t(dataSize) + 4, 0);
	if(dataSize > 0)
		SDL_RWread(m_spriteFile, m_record.data(), 1, dataSize);
	const std::uint8_t* data = m_record.data();
	std::size_t consumed = 0;
	std::size_t position = 0;
	while(consumed < dataSize)
	{
		// The four spare zero bytes behind the record let a header that starts in its last bytes
		// read as zeros.
		std::size_t transparent = data[consumed] | (data[consumed + 1] << 8);
		std::size_t colored = data[consumed + 2] | (data[consumed + 3] << 8);
		position += 4 * transparent;
		consumed += 4;
		for(std::size_t i = 0; i < colored && position <= LAST_PIXEL; ++i)
		{
			std::uint8_t rgb[3] = {0, 0, 0};
			for(std::size_t c = 0; c < 3; ++c)
				if(consumed + c < dataSize)
					rgb[c] = data[consumed + c];
			pixels[position] = bgra ? rgb[2] : rgb[0];
			pixels[position + 1] = rgb[1];
			pixels[position + 2] = bgra ? rgb[0] : rgb[2];
			pixels[position + 3] = 255;
			position += 4;
			consumed += 3;
		}
	}
	return true;
}

void SpriteCatalog::unload()
{
	if(m_spriteFile)
	{
		SDL_RWclose(m_spriteFile);
		SDL_free(m_fileCopy);
		m_spriteFile = nullptr;
		m_fileCopy = nullptr;
	}
	m_spriteFileInMemory = false;
	m_decodedSheets.clear();
	m_catalog = AssetCatalog();
	m_catalogFolder.clear();
	m_loaded = false;
	g_spriteCount = 0;
	m_record.clear();
	m_record.shrink_to_fit();
}
