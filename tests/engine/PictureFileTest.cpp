/*
 * Tests reading picture files from both ends: files made by the writer must decode to the same
 * pixels, and files built byte by byte pin down the layout and the handling of damage. The helpers
 * nest: run() makes pixel data, cell() puts a length before it, and handMadeFile() puts the header
 * and cell offsets before that. decodeBytes() then decodes straight from memory, while other tests
 * go through a temporary folder. Decoding tolerates damaged cells and still returns a picture,
 * whereas openPictureFile() refuses such a file as a whole.
 */
#include "engine/PictureFile.h"

#include "engine/Globals.h"
#include "support/TempFolder.h"
#include "tools/make_assets/PictureWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Pixel buffers from the decoder are released with SDL_free, so the unique_ptr must not fall back
// to its default delete.
struct FreePixels
{
	void operator()(std::uint8_t* pixels) const { SDL_free(pixels); }
};
using Pixels = std::unique_ptr<std::uint8_t, FreePixels>;

// Null pixels mean that decoding failed; at() and transparent() don't check for that, so tests
// assert on pixels first.
struct Decoded
{
	Pixels pixels;
	std::uint32_t width = 0;
	std::uint32_t height = 0;

	// Rows follow each other without padding, four bytes per pixel: in a picture 128 wide, (5, 7)
	// starts at byte (7 * 128 + 5) * 4 = 3604.
	const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const { return pixels.get() + (size_t(y) * width + x) * 4; }
	bool transparent(std::uint32_t x, std::uint32_t y) const
	{
		const std::uint8_t* p = at(x, y);
		return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0;
	}
};

Decoded decodeBytes(const std::string& bytes, std::uint16_t index, bool bgra)
{
	Decoded result;
	// SDL reads from the string's own memory without copying it, so the bytes have to outlive the
	// stream, which is closed here before returning.
	SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
	result.pixels.reset(decodePicture(file, index, bgra, result.width, result.height));
	SDL_RWclose(file);
	return result;
}

// Low byte first: 0x1234 becomes 34 12. Bits above the lowest 16 are lost.
void appendU16(std::string& out, std::uint32_t value)
{
	out.push_back(static_cast<char>(value & 0xFF));
	out.push_back(static_cast<char>(value >> 8));
}

void appendU32(std::string& out, std::uint32_t value)
{
	appendU16(out, value & 0xFFFF);
	appendU16(out, value >> 16);
}

// A hand-made file with one picture of `columns` x `rows` cells, each cell offset given, followed
// by `cellData` (offsets count from the start of the file, so the first byte of `cellData` lies at
// 6 + 5 + 4 x cells).
std::string handMadeFile(int columns, int rows, const std::vector<std::uint32_t>& offsets, const std::string& cellData)
{
	std::string bytes;
	appendU32(bytes, 0x12345678);
	appendU16(bytes, 1);
	// A picture record is five bytes, columns, rows and three more, followed by one four-byte
	// offset per cell in row order.
	bytes.push_back(static_cast<char>(columns));
	bytes.push_back(static_cast<char>(rows));
	bytes.append(3, '\0');
	for(std::uint32_t offset : offsets)
		appendU32(bytes, offset);
	return bytes + cellData;
}

// Skips `transparent` pixels, then stores `colored` pixels as red, green, blue and alpha. Shade 9
// gives 9, 10, 11, 255; the full alpha guarantees that transparent() is false for them.
std::string run(std::uint32_t transparent, std::uint32_t colored, std::uint8_t shade)
{
	std::string bytes;
	appendU16(bytes, transparent);
	appendU16(bytes, colored);
	for(std::uint32_t i = 0; i < colored; ++i)
		bytes.append({static_cast<char>(shade), static_cast<char>(shade + 1), static_cast<char>(shade + 2), '\xFF'});
	return bytes;
}

// The declared length counts the run bytes without its own two bytes. It is passed separately so
// that a test can make it disagree with the data.
std::string cell(const std::string& runs, size_t declaredLength)
{
	std::string bytes;
	appendU16(bytes, static_cast<std::uint32_t>(declaredLength));
	return bytes + runs;
}

std::string cell(const std::string& runs)
{
	return cell(runs, runs.size());
}

// Where cell data starts in a file with one picture of one cell (15) or of two cells (19).
const std::uint32_t SINGLE_CELL_DATA = 6 + 5 + 4;
const std::uint32_t TWO_CELL_DATA = 6 + 5 + 8;

// Blocks of 3 x 5 pixels alternate between untouched and coloured. The colour depends on the
// position, so a shifted or swapped pixel shows up, and alpha varies from 128 to 227.
Canvas checkerPicture(int width, int height)
{
	Canvas picture(width, height);
	for(int y = 0; y < height; ++y)
		for(int x = 0; x < width; ++x)
			if((x / 3 + y / 5) % 2)
				picture.set(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(128 + x % 100)});
	return picture;
}
}

TEST(PictureFile, WrittenPicturesDecodeExactlyInBothByteOrders)
{
	Canvas first(32, 32);
	first.set(5, 7, {10, 20, 30, 40});
	// Neither side is a multiple of 32, so the file holds 4 x 3 cells and the picture decodes as
	// 128 x 96.
	Canvas second = checkerPicture(100, 70);
	TempFolder folder;
	writeWholeFile(folder.file("Data2.bin"), writePictureFile(1, {first, second, first}));

	for(bool bgra : {false, true})
	{
		SCOPED_TRACE(bgra ? "BGRA" : "RGBA");
		Decoded one;
		one.pixels.reset(loadPictureFromFile(folder.file("Data2.bin"), 3, 0, bgra, one.width, one.height));
		ASSERT_TRUE(one.pixels);
		EXPECT_EQ(one.width, 32u);
		EXPECT_EQ(one.height, 32u);
		const std::uint8_t* pixel = one.at(5, 7);
		EXPECT_EQ(pixel[0], bgra ? 30 : 10);
		EXPECT_EQ(pixel[1], 20);
		EXPECT_EQ(pixel[2], bgra ? 10 : 30);
		EXPECT_EQ(pixel[3], 40);
		EXPECT_TRUE(one.transparent(6, 7));

		Decoded two;
		two.pixels.reset(loadPictureFromFile(folder.file("Data2.bin"), 3, 1, bgra, two.width, two.height));
		ASSERT_TRUE(two.pixels);
		ASSERT_EQ(two.width, 128u);
		ASSERT_EQ(two.height, 96u);
		for(std::uint32_t y = 0; y < two.height; ++y)
			for(std::uint32_t x = 0; x < two.width; ++x)
			{
				// The loop runs over the decoded size, so it also compares the padding right of x
				// = 99 and below y = 69 with what the canvas returns there.
				Rgba expected = second.get(int(x), int(y));
				const std::uint8_t* got = two.at(x, y);
				ASSERT_EQ(got[bgra ? 2 : 0], expected.r) << x << "," << y;
				ASSERT_EQ(got[1], expected.g);
				ASSERT_EQ(got[bgra ? 0 : 2], expected.b);
				ASSERT_EQ(got[3], expected.a);
			}
	}
}

TEST(PictureFile, IndexAtTheCountOrAMissingFileGivesNothing)
{
	TempFolder folder;
	writeWholeFile(folder.file("Data2.bin"), writePictureFile(1, {Canvas(32, 32), Canvas(32, 32)}));
	std::uint32_t width = 0, height = 0;
	// Indices start at 0, so with a count of 2 the index 2 is the first one refused and 1 is the
	// last that loads.
	EXPECT_EQ(loadPictureFromFile(folder.file("Data2.bin"), 2, 2, true, width, height), nullptr);
	EXPECT_EQ(loadPictureFromFile(folder.file("missing.bin"), 2, 0, true, width, height), nullptr);
	Pixels last(loadPictureFromFile(folder.file("Data2.bin"), 2, 1, true, width, height));
	EXPECT_TRUE(last);
}

TEST(PictureFile, WriterSharesRepeatedCellsAndLeavesEmptyCellsWithoutRuns)
{
	Canvas repeated(96, 32);
	// The line crosses all three cells at the same height, which makes the cells identical and
	// lets them share one offset.
	for(int x = 0; x < 96; ++x)
		repeated.set(x, 3, {200, 100, 50, 255});
	Canvas empty(64, 32);
	std::string bytes = writePictureFile(7, {repeated, empty});
	// Each byte goes through uint8_t first; a negative char would otherwise spread its sign into
	// the higher bits.
	auto offsetAt = [&](size_t position)
	{
		return std::uint32_t(std::uint8_t(bytes[position])) | std::uint32_t(std::uint8_t(bytes[position + 1])) << 8 |
			std::uint32_t(std::uint8_t(bytes[position + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[position + 3])) << 24;
	};
	const size_t firstOffsets = 6 + 5;
	// Past the first record's three offsets (12 bytes) and the second record's five-byte start: 6
	// + 5 + 12 + 5 = 28.
	const size_t secondOffsets = firstOffsets + 12 + 5;
	EXPECT_EQ(offsetAt(firstOffsets), offsetAt(firstOffsets + 4));
	EXPECT_EQ(offsetAt(firstOffsets), offsetAt(firstOffsets + 8));
	EXPECT_EQ(offsetAt(secondOffsets), offsetAt(secondOffsets + 4));
	std::uint32_t emptyCell = offsetAt(secondOffsets);
	EXPECT_EQ(bytes[emptyCell], 0);
	EXPECT_EQ(bytes[emptyCell + 1], 0);
	// 96 x 32 pixels are 3 columns and 1 row. The explicit length keeps the zero bytes, at which a
	// plain literal would end.
	EXPECT_EQ(bytes.substr(6, 5), std::string("\3\1\0\0\0", 5));
}

TEST(PictureFile, HandMadeCellsDecodeAsWritten)
{
	struct Case
	{
		const char* name;
		std::string cellData;
		std::vector<std::pair<int, int>> colored;  // pixels expected coloured; all others transparent
	};
	// Pixels are numbered row by row. In the third case 33 skipped pixels lead to number 33, which
	// is (1, 1); after two coloured ones, 35 + 988 = 1023 is (31, 31).
	const Case cases[] = {
		{"empty cell", cell(""), {}},
		{"transparent run of 1024", cell(run(1024, 0, 9)), {}},
		{"runs after skips, up to the last pixel", cell(run(33, 2, 9) + run(988, 1, 9)), {{1, 1}, {2, 1}, {31, 31}}},
		{"coloured run without a skip", cell(run(0, 1, 9)), {{0, 0}}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Decoded picture = decodeBytes(handMadeFile(1, 1, {SINGLE_CELL_DATA}, c.cellData), 0, false);
		ASSERT_TRUE(picture.pixels);
		int coloredCount = 0;
		for(std::uint32_t y = 0; y < 32; ++y)
			for(std::uint32_t x = 0; x < 32; ++x)
				coloredCount += !picture.transparent(x, y);
		// Together with the count, checking the listed positions also proves that no other pixel
		// is coloured.
		EXPECT_EQ(coloredCount, int(c.colored.size()));
		for(auto [x, y] : c.colored)
			EXPECT_EQ(picture.at(x, y)[3], 255) << x << "," << y;
	}
}

// Damaged files never lead outside the picture (AddressSanitizer watches every write); what was
// intact still decodes.
TEST(PictureFile, DamagedCellsStayInsideTheirCell)
{
	struct Case
	{
		const char* name;
		std::string cellData;
		int expectedColored;
	};
	// A coloured run that doesn't fit in the declared length is dropped whole: in the first case
	// three of its 50 pixels would fit, yet only the earlier run's pixel remains. A run that
	// passes the cell's last pixel is cut instead, so 1000 skipped leaves 1024 - 1000 = 24.
	const Case cases[] = {
		{"coloured run longer than the cell's length", cell(run(0, 1, 9) + run(0, 50, 9), 4 + 4 + 4 + 4 * 3), 1},
		{"length past the end of the file", cell(run(0, 2, 9), 4000), 2},
		{"pixel numbers past 1024", cell(run(1000, 100, 9)), 24},
		{"skips past 1024", cell(run(60000, 5, 9) + run(60000, 5, 9)), 0},
		{"run header cut by the length", cell(run(0, 1, 9) + std::string("\1\0", 2), 10), 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The damaged cell lies above an empty one and ends the file; nothing may spill into the
		// lower cell.
		std::string bytes = handMadeFile(1, 2, {TWO_CELL_DATA + 2, TWO_CELL_DATA}, cell("") + c.cellData);
		Decoded picture = decodeBytes(bytes, 0, true);
		ASSERT_TRUE(picture.pixels);
		int upperColored = 0;
		for(std::uint32_t y = 0; y < 32; ++y)
			for(std::uint32_t x = 0; x < 32; ++x)
				upperColored += !picture.transparent(x, y);
		EXPECT_EQ(upperColored, c.expectedColored);
		for(std::uint32_t y = 32; y < 64; ++y)
			for(std::uint32_t x = 0; x < 32; ++x)
				ASSERT_TRUE(picture.transparent(x, y)) << x << "," << y;
	}
}

TEST(PictureFile, OffsetsPastTheEndLeaveTheirCellTransparent)
{
	std::string data = cell(run(0, 3, 9));
	// With three offsets the data starts at 6 + 5 + 12 = 23, which is TWO_CELL_DATA + 4. Only the
	// middle cell points there; bad offsets on both sides must not stop it from decoding.
	std::string bytes = handMadeFile(3, 1, {0xFFFFFFF0u, TWO_CELL_DATA + 4, 1u << 31}, data);
	Decoded picture = decodeBytes(bytes, 0, false);
	ASSERT_TRUE(picture.pixels);
	EXPECT_TRUE(picture.transparent(0, 0));
	EXPECT_FALSE(picture.transparent(32, 0));
	EXPECT_TRUE(picture.transparent(64, 0));
}

TEST(PictureFile, TruncatedRecordsGiveNothing)
{
	std::string whole = writePictureFile(1, {checkerPicture(64, 64), checkerPicture(32, 32)});
	// The 64 x 64 picture has four cells, so 16 bytes of offsets precede the second record.
	const size_t secondRecord = 6 + 5 + 16;
	// The cuts fall in the count, right after it, in the first record's start, in its offsets, in
	// the second record's start and in its single offset.
	for(size_t length : {size_t(5), size_t(6), size_t(8), size_t(6 + 5 + 3), secondRecord + 2, secondRecord + 6})
	{
		SCOPED_TRACE(length);
		Decoded picture = decodeBytes(whole.substr(0, length), 1, false);
		EXPECT_FALSE(picture.pixels);
	}
	EXPECT_TRUE(decodeBytes(whole, 1, false).pixels);
}

TEST(PictureFile, OpeningRefusesAFileWhoseCellsLieOutsideIt)
{
	const std::string whole = writePictureFile(1, {checkerPicture(64, 64), checkerPicture(32, 32)});
	const std::string data = cell(run(0, 3, 9));
	std::string noPictures;
	appendU32(noPictures, 0x12345678);
	appendU16(noPictures, 0);
	struct Case
	{
		const char* what;
		std::string bytes;
		bool opens;
	};
	// Opening checks every case without decoding a pixel. A cell is refused if its offset, its
	// two-byte length or the runs that length promises reach past the end; "length cut off" points
	// at the last byte, leaving one byte of the two. A count of zero is valid.
	const Case cases[] = {
		{"whole", whole, true},
		{"cut in half", whole.substr(0, whole.size() / 2), false},
		{"last byte missing", whole.substr(0, whole.size() - 1), false},
		{"records only", whole.substr(0, 6 + 5 + 16 + 5 + 4), false},
		{"second record missing", whole.substr(0, 6 + 5 + 16), false},
		{"no pictures", noPictures, true},
		{"one cell", handMadeFile(1, 1, {SINGLE_CELL_DATA}, data), true},
		{"offset past the end", handMadeFile(1, 1, {0xFFFFFFF0u}, data), false},
		{"length past the end", handMadeFile(1, 1, {SINGLE_CELL_DATA}, cell(run(0, 3, 9), data.size() + 1)), false},
		{"length cut off", handMadeFile(1, 1, {SINGLE_CELL_DATA + std::uint32_t(data.size()) - 1}, data), false},
	};
	TempFolder folder;
	// These globals are shared by the whole test program, so they are put back at the end. The
	// loop uses EXPECT, which carries on after a mismatch and so still reaches the restoring
	// lines.
	const std::string savedPath = g_pictureFile;
	const std::uint16_t savedCount = g_pictureCount;
	g_pictureFile = folder.file("Data2.bin");
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		writeWholeFile(g_pictureFile, c.bytes);
		EXPECT_EQ(openPictureFile(), c.opens);
	}
	g_pictureFile = savedPath;
	g_pictureCount = savedCount;
}
