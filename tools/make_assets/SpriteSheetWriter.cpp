#include "SpriteSheetWriter.h"

#include <lzma.h>
#include <vector>

namespace
{
// The header in front of the LZMA data; its values mean nothing to the reader.
const char SHEET_HEADER[] = {0, 0, 0x70, 0x0A, 0x0B, 0x0C, 0x0D, char(0x95), 0x03};
const std::uint32_t SHEET_PRESET = 6;
// A sheet's bitmap is well below a mebibyte: a larger dictionary finds nothing more, and the
// encoder would make and clear the preset's 8 MiB dictionary and its match tables for every sheet.
const std::uint32_t SHEET_DICTIONARY = 1 << 20;
}

std::string encodeSpriteSheet(const std::string& bitmap)
{
	lzma_options_lzma options;
	if(lzma_lzma_preset(&options, SHEET_PRESET))
		return {};
	options.dict_size = SHEET_DICTIONARY;
	lzma_stream stream = LZMA_STREAM_INIT;
	// The ".lzma" container is exactly the properties, the size and the stream that follow the
	// header; with the size unknown it ends the stream with the end marker.
	if(lzma_alone_encoder(&stream, &options) != LZMA_OK)
		return {};
	std::vector<std::uint8_t> compressed(bitmap.size() + bitmap.size() / 2 + 1024);
	stream.next_in = reinterpret_cast<const std::uint8_t*>(bitmap.data());
	stream.avail_in = bitmap.size();
	stream.next_out = compressed.data();
	stream.avail_out = compressed.size();
	lzma_ret result = lzma_code(&stream, LZMA_FINISH);
	std::size_t written = compressed.size() - stream.avail_out;
	lzma_end(&stream);
	if(result != LZMA_STREAM_END)
		return {};
	std::string file(SHEET_HEADER, sizeof(SHEET_HEADER));
	file.append(reinterpret_cast<const char*>(compressed.data()), written);
	return file;
}
