#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

// The sprite file's signature, also sent by the login packets; "KMZs" until a file is read.
extern std::uint32_t g_sprSignature;
// The number of 32 x 32 sprite tiles of the loaded source; tile indices 1 to the count are valid.
extern std::uint32_t g_spriteCount;

// The one global source of sprite pixels, which the rendering back ends fetch through the engine.
class SpriteCatalog
{
public:
	SpriteCatalog() = default;
	~SpriteCatalog();
	SpriteCatalog(const SpriteCatalog&) = delete;
	SpriteCatalog& operator=(const SpriteCatalog&) = delete;

	// Opens the classic sprite file, held in memory when it fits; false when it cannot be opened.
	bool loadSpriteFile(const std::string& path);
	// A new 4096-byte buffer of 32 x 32 pixels in blue-green-red-alpha or red-green-blue-alpha
	// order, allocated with SDL_calloc for the caller to free with SDL_free; null when it cannot be
	// allocated or no source is loaded. The engine checks the index against g_spriteCount first.
	std::uint8_t* readSpriteBGRA(std::uint32_t spriteId);
	std::uint8_t* readSpriteRGBA(std::uint32_t spriteId);
	bool isLoaded() const { return m_loaded; }
	void unload();

private:
	std::uint8_t* readSprite(std::uint32_t spriteId, bool bgra);

	SDL_RWops* m_spriteFile = nullptr;
	void* m_fileCopy = nullptr;
	// Where the address table starts: after a u32 or a u16 sprite count.
	std::uint32_t m_headerSize = 6;
	// One record's run data, kept between reads.
	std::vector<std::uint8_t> m_record;
	bool m_loaded = false;
	bool m_spriteFileInMemory = false;
};

extern SpriteCatalog g_spriteCatalog;
