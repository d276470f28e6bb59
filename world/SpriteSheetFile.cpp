#include "world/SpriteSheetFile.h"

#include <algorithm>
#include <cstdlib>
#include <lzma.h>

namespace
{
const std::size_t FIXED_HEADER_BYTES = 4;
const std::size_t PROPERTIES_BYTES = 5;
const std::size_t SIZE_BYTES = 8;
// The shortest file the format allows; anything this short or shorter is refused outright.
const std::size_t MINIMUM_FILE_SIZE = 44;

// The offset of the LZMA properties, or `size` when the header runs past the data.
std::size_t findProperties(const std::uint8_t* data, std::size_t size)
{
	std::size_t position = 0;
	while(position < size && data[position] == 0)
		++position;
	position += 1 + FIXED_HEADER_BYTES;
	while(position < size && (data[position] & 0x80) != 0)
		++position;
	position += 1;
	return position < size ? position : size;
}
}

std::vector<std::uint8_t> decodeSpriteSheet(const std::uint8_t* data, std::size_t size)
{
	if(size < MINIMUM_FILE_SIZE)
		return {};
	std::size_t properties = findProperties(data, size);
	if(size - properties < PROPERTIES_BYTES + SIZE_BYTES)
		return {};

	lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
	if(lzma_properties_decode(&filters[0], nullptr, data + properties, PROPERTIES_BYTES) != LZMA_OK)
		return {};
	// The header may name a dictionary of up to 4 GiB. The output never exceeds the bitmap limit, so
	// no match can reach further back than that, and a dictionary of that size decodes the same.
	auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
	options->dict_size = std::min<std::uint32_t>(options->dict_size, SPRITE_SHEET_BITMAP_LIMIT);
	lzma_stream stream = LZMA_STREAM_INIT;
	lzma_ret result = lzma_raw_decoder(&stream, filters);
	std::free(filters[0].options);
	if(result != LZMA_OK)
		return {};

	std::vector<std::uint8_t> bitmap(SPRITE_SHEET_BITMAP_LIMIT);
	std::size_t compressed = properties + PROPERTIES_BYTES + SIZE_BYTES;
	stream.next_in = data + compressed;
	stream.avail_in = size - compressed;
	stream.next_out = bitmap.data();
	stream.avail_out = bitmap.size();
	result = lzma_code(&stream, LZMA_RUN);
	std::size_t decoded = bitmap.size() - stream.avail_out;
	lzma_end(&stream);
	// The stream is whole when it reaches its end marker, fills the bitmap limit, or uses up its
	// input without an error: files written with a known size carry no end marker. A file cut
	// short then decodes to a short bitmap, which the bitmap loader refuses.
	bool whole = result == LZMA_STREAM_END || (result == LZMA_OK && (stream.avail_out == 0 || stream.avail_in == 0));
	if(!whole)
		return {};
	bitmap.resize(decoded);
	return bitmap;
}

std::vector<SheetCell> sheetCells(std::int32_t spriteType, std::uint32_t firstIndex, std::uint32_t lastIndex)
{
	if(spriteType < 0 || spriteType > 3)
		return {};
	const std::uint32_t width = spriteType >= 2 ? 2 : 1;
	const std::uint32_t height = spriteType % 2 == 1 ? 2 : 1;
	std::vector<SheetCell> cells;
	std::uint64_t tile = firstIndex;
	for(std::uint32_t row = 0; row < SPRITE_SHEET_CELLS; row += height)
		for(std::uint32_t column = 0; column < SPRITE_SHEET_CELLS; column += width)
		{
			if(tile > lastIndex)
				return cells;
			for(std::uint32_t dy = height; dy-- > 0;)
				for(std::uint32_t dx = width; dx-- > 0;)
					cells.push_back({std::uint32_t(tile++), std::uint8_t(column + dx), std::uint8_t(row + dy)});
		}
	return cells;
}
