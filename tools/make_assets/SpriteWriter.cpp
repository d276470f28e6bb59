#include "SpriteWriter.h"

#include "Bytes.h"

namespace
{
const int SPRITE_SIZE = 32;
const int PIXELS = SPRITE_SIZE * SPRITE_SIZE;

// The runs of one sprite: transparent pixels skipped before each stretch of opaque ones; the
// transparent pixels after the last stretch are left out.
std::string encodeRuns(const Canvas& sprite)
{
	auto opaque = [&](int pixel) { return sprite.get(pixel % SPRITE_SIZE, pixel / SPRITE_SIZE).a >= 128; };
	std::string runs;
	int pixel = 0;
	while(true)
	{
		int first = pixel;
		while(pixel < PIXELS && !opaque(pixel))
			++pixel;
		if(pixel == PIXELS)
			break;
		int skipped = pixel - first;
		first = pixel;
		while(pixel < PIXELS && opaque(pixel))
			++pixel;
		appendU16(runs, std::uint32_t(skipped));
		appendU16(runs, std::uint32_t(pixel - first));
		for(int number = first; number < pixel; ++number)
		{
			Rgba color = sprite.get(number % SPRITE_SIZE, number / SPRITE_SIZE);
			runs.append({static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b)});
		}
	}
	return runs;
}
}

std::string writeSpriteFile(std::uint32_t signature, const std::vector<Canvas>& sprites, bool u32Count)
{
	std::string header;
	appendU32(header, signature);
	if(u32Count)
		appendU32(header, std::uint32_t(sprites.size()));
	else
		appendU16(header, std::uint32_t(sprites.size()));
	std::size_t recordBase = header.size() + 4 * sprites.size();
	std::string table;
	std::string records;
	for(const Canvas& sprite : sprites)
	{
		appendU32(table, std::uint32_t(recordBase + records.size()));
		std::string runs = encodeRuns(sprite);
		// The three bytes before the size are not read; files carry the transparent colour there.
		records.append({static_cast<char>(0xFF), 0, static_cast<char>(0xFF)});
		appendU16(records, std::uint32_t(runs.size()));
		records += runs;
	}
	return header + table + records;
}
