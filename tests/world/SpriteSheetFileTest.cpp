#include "tools/make_assets/SpriteSheetWriter.h"
#include "world/SpriteSheetFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Bytes that compress but not to nothing, like the pixels of a sheet.
std::string patterned(std::size_t size)
{
	std::string bytes(size, '\0');
	for(std::size_t i = 0; i < size; ++i)
		bytes[i] = char((i * 7 + i / 384) & 0xFF);
	return bytes;
}

std::vector<std::uint8_t> decode(const std::string& file)
{
	return decodeSpriteSheet(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
	return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The written file with its 9-byte header replaced.
std::string withHeader(const std::string& file, const std::string& header)
{
	return header + file.substr(9);
}
}

TEST(SpriteSheetFile, DecodesWhatTheToolWritesWhateverTheHeaderLooksLike)
{
	const std::string bitmap = patterned(384 * 384 * 4 + 138);
	const std::string file = encodeSpriteSheet(bitmap);
	ASSERT_FALSE(file.empty());
	EXPECT_EQ(decode(file), bytesOf(bitmap));

	const std::string headers[] = {
		std::string("\x01\0\0\0\0\0", 6),                 // no padding, a one-byte varint
		std::string(100, '\0') + "\xFF\x01\x02\x03\x04\x80\x80\x80\x01", // long padding, a four-byte varint
	};
	for(const std::string& header : headers)
		EXPECT_EQ(decode(withHeader(file, header)), bytesOf(bitmap));

	// A dictionary of 4 GiB in the properties is not taken at its word.
	std::string hugeDictionary = file;
	hugeDictionary.replace(10, 4, "\xFF\xFF\xFF\xFF");
	EXPECT_EQ(decode(hugeDictionary), bytesOf(bitmap));
}

TEST(SpriteSheetFile, ABitmapLongerThanTheLimitIsCutThere)
{
	const std::string bitmap = patterned(SPRITE_SHEET_BITMAP_LIMIT + 5000);
	std::vector<std::uint8_t> decoded = decode(encodeSpriteSheet(bitmap));
	EXPECT_EQ(decoded, bytesOf(bitmap.substr(0, SPRITE_SHEET_BITMAP_LIMIT)));
}

TEST(SpriteSheetFile, DamagedFilesGiveNothingOrAShortBitmap)
{
	const std::string bitmap = patterned(20000);
	const std::string file = encodeSpriteSheet(bitmap);
	// Cut anywhere: the header alone gives nothing; a cut stream gives at most the bytes written
	// (all of them when only the end marker is lost), never bytes that differ from them.
	for(std::size_t cut = 0; cut < file.size(); ++cut)
	{
		std::vector<std::uint8_t> decoded = decode(file.substr(0, cut));
		if(cut < 44)
		{
			EXPECT_TRUE(decoded.empty()) << cut;
		}
		ASSERT_LE(decoded.size(), bitmap.size()) << cut;
		EXPECT_EQ(decoded, bytesOf(bitmap.substr(0, decoded.size()))) << cut;
	}

	struct Case
	{
		const char* name;
		std::string file;
	};
	std::string badProperties = file;
	badProperties[9] = char(0xFF);
	std::string corrupt = file;
	for(std::size_t i = 40; i < 60; ++i)
		corrupt[i] = char(0xFF);
	const Case damaged[] = {
		{"zeros", std::string(4096, '\0')},
		{"only padding and marker", std::string(43, '\0') + "\x01"},
		{"varint to the end", std::string("\x01\0\0\0\0", 5) + std::string(100, '\x80')},
		{"invalid properties", badProperties},
		{"corrupt stream", corrupt},
	};
	for(const Case& c : damaged)
		EXPECT_LT(decode(c.file).size(), bitmap.size()) << c.name;
	EXPECT_TRUE(decodeSpriteSheet(nullptr, 0).empty());
}
