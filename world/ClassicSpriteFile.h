#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The classic sprite file "Data.bin" read where it lies: the signature, the sprite count (u32 or
// u16), an address table and one record of pixel runs per sprite. Players' files hold a quarter of
// a million sprites in hundreds of megabytes, of which a session draws a few thousand: each sprite
// is read from the file when asked for, nothing of the file is kept in memory, and what is read
// often stays in the system's file cache. The file stays open as it was checked: replacing or
// deleting it leaves this one readable, and one cut short later reads as zeros past its new end,
// the sprites whose records went transparent. It is read, not mapped: a mapped file cut short would
// fault at the next touch of a page past its end, and every page touched would count as the
// program's memory.
class ClassicSpriteFile
{
public:
	ClassicSpriteFile() = default;
	~ClassicSpriteFile();
	ClassicSpriteFile(const ClassicSpriteFile&) = delete;
	ClassicSpriteFile& operator=(const ClassicSpriteFile&) = delete;

	// Opens and checks the file: false when it cannot be opened or is no regular file, is cut inside
	// its header, holds no sprites, or its address table or a record it points to lies outside it
	// (sprites are read only when drawn, and a record past the end would only come out transparent:
	// a file cut short or of another kind would bring up a world of invisible things instead of a
	// word). Address 0 marks a sprite without pixels. The check reads every record's header, so it
	// runs off the main thread for a file of players' size; it ends, as a failure, once `stop` is
	// set.
	bool open(const std::string& path, bool u32Count, const std::atomic<bool>& stop);

	std::uint32_t signature() const { return m_signature; }
	std::uint32_t count() const { return m_count; }

	// Writes sprite `spriteId` (1 to the count) over `pixels`, SPRITE_BYTES in blue-green-red-alpha
	// or red-green-blue-alpha order: transparent where no run paints, and wherever the record's runs
	// or the file end before the pixels do. Runs longer than the tile stop at its last pixel.
	void readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels);

private:
	int m_descriptor = -1;
	std::uint32_t m_signature = 0;
	std::uint32_t m_count = 0;
	// Where the address table starts: after a u32 or a u16 sprite count.
	std::uint32_t m_headerSize = 0;
	// One record read, kept between reads so that making a sprite allocates nothing.
	std::vector<std::uint8_t> m_record;
};
