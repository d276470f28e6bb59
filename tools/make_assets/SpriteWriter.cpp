/*
 * Encodes 32 x 32 pictures into run records and sends a sprite file to a sink: first the header
 * with the address table, then the records. The table needs the size of every record, so all
 * pictures are encoded before the first byte goes out. The overload that returns a string passes
 * an identity list and a sink that appends to its result.
 */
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
		// Five transparent pixels, three opaque ones and then only transparent ones give the words
		// 5 and 3 and nine colour bytes, 13 bytes in all.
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

void writeSpriteFile(std::uint32_t signature, const std::vector<Canvas>& pictures,
	const std::vector<std::uint32_t>& sprites, bool u32Count, const ByteSink& write)
{
	std::vector<std::string> records;
	for(const Canvas& picture : pictures)
	{
		std::string runs = encodeRuns(picture);
		// The three bytes before the size are not read; files carry the transparent colour there.
		std::string record = {static_cast<char>(0xFF), 0, static_cast<char>(0xFF)};
		// The size fits 16 bits: the longest run data is 3587 bytes, from 512 stretches over 513
		// opaque pixels.
		appendU16(record, std::uint32_t(runs.size()));
		records.push_back(record + runs);
	}
	std::string header;
	appendU32(header, signature);
	if(u32Count)
		appendU32(header, std::uint32_t(sprites.size()));
	else
		appendU16(header, std::uint32_t(sprites.size()));
	// Addresses count from the start of the file: two sprites with a u16 count put the first
	// record at 6 + 8 = 14.
	std::size_t address = header.size() + 4 * sprites.size();
	std::string table = header;
	for(std::uint32_t picture : sprites)
	{
		appendU32(table, std::uint32_t(address));
		// A picture shown by several sprites is written again for each, so its size counts every
		// time.
		address += records[picture].size();
	}
	write(table);
	for(std::uint32_t picture : sprites)
		write(records[picture]);
}

std::string writeSpriteFile(std::uint32_t signature, const std::vector<Canvas>& sprites, bool u32Count)
{
	std::vector<std::uint32_t> own(sprites.size());
	for(std::size_t sprite = 0; sprite < own.size(); ++sprite)
		own[sprite] = std::uint32_t(sprite);
	std::string file;
	writeSpriteFile(signature, sprites, own, u32Count, [&file](const std::string& bytes) { file += bytes; });
	return file;
}
