#include "engine/Engine.h"
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "tools/make_assets/SpriteSheetWriter.h"
#include "world/DecodedSheets.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
const std::uint32_t CELLS = 144;
// What one sheet's tiles take decoded: 144 of 32 x 32 pixels of 4 bytes.
const std::size_t SHEET_BYTES = CELLS * 32 * 32 * 4;
// More sheets than the ceiling holds.
const std::uint32_t SHEETS = std::uint32_t(DecodedSheets::MAX_BYTES / SHEET_BYTES) + 8;

// A sheet file of 384 x 384 pixels in which every cell has a colour of its own: blue its column,
// green its row, red the file's generation.
std::string sheetFile(std::uint8_t generation)
{
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 384, 384, 32, SDL_PIXELFORMAT_ARGB8888);
	for(int row = 0; row < 12; ++row)
		for(int column = 0; column < 12; ++column)
		{
			SDL_Rect cell{column * 32, row * 32, 32, 32};
			SDL_FillRect(surface, &cell, 0xFF000000u | std::uint32_t(generation) << 16 | row << 8 | column);
		}
	std::string bytes(std::size_t(384) * 384 * 4 + 1024, '\0');
	SDL_RWops* memory = SDL_RWFromMem(bytes.data(), int(bytes.size()));
	SDL_SaveBMP_RW(surface, memory, 0);
	bytes.resize(std::size_t(SDL_RWtell(memory)));
	SDL_RWclose(memory);
	SDL_FreeSurface(surface);
	return encodeSpriteSheet(bytes);
}

// Sheets of 144 sprites of 32 x 32 each, all read from one file, and one more sheet in a file of
// its own.
class DecodedSheetsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string catalog = "[";
		for(std::uint32_t sheet = 0; sheet <= SHEETS; ++sheet)
			catalog += std::string(sheet ? "," : "") + "{\"type\":\"sprite\",\"file\":\"" +
				(sheet < SHEETS ? "sheet" : "other") + "\",\"spritetype\":0,\"firstspriteid\":" +
				std::to_string(sheet * CELLS + 1) + ",\"lastspriteid\":" + std::to_string((sheet + 1) * CELLS) + "}";
		writeWholeFile(m_folder.file("catalog-content.json"), catalog + "]");
		writeWholeFile(m_folder.file("sheet.lzma"), sheetFile(1));
		ASSERT_TRUE(g_spriteCatalog.loadCatalog(m_folder.file("catalog-content.json")));
	}
	void TearDown() override { g_spriteCatalog.unload(); }

	// The generation of the file the sprite of the cell was decoded from, or -1 when it has no
	// pixels or the pixels are not that cell's.
	static int generationOf(std::uint32_t sheet, std::uint32_t cell, bool bgra = true)
	{
		const SpritePixels pixels = readSpritePixels(g_spriteCatalog, sheet * CELLS + cell + 1, bgra);
		if(!pixels)
			return -1;
		const std::uint8_t* first = pixels->data();
		const std::uint8_t* last = pixels->data() + pixels->size() - 4;
		const std::uint8_t red = bgra ? first[2] : first[0];
		const std::vector<std::uint8_t> expected = bgra
			? std::vector<std::uint8_t>{std::uint8_t(cell % 12), std::uint8_t(cell / 12), red, 0xFF}
			: std::vector<std::uint8_t>{red, std::uint8_t(cell / 12), std::uint8_t(cell % 12), 0xFF};
		const bool whole = std::vector<std::uint8_t>(first, first + 4) == expected &&
			std::vector<std::uint8_t>(last, last + 4) == expected;
		return whole ? red : -1;
	}

	TempFolder m_folder;
};
}

// A view of items from more sheets than the ceiling holds, with one of them drawn in every frame:
// the sheets drawn least recently go, and the one drawn all along stays; a sheet that went and is
// drawn again is decoded again, from the file as it is now.
TEST_F(DecodedSheetsTest, TheSheetsDrawnLeastRecentlyGoAtTheCeiling)
{
	for(std::uint32_t sheet = 0; sheet < SHEETS; ++sheet)
	{
		ASSERT_EQ(generationOf(sheet, sheet % CELLS), 1) << sheet;
		ASSERT_EQ(generationOf(0, 0), 1);
		ASSERT_LE(g_spriteCatalog.getDecodedSheets().bytes(), DecodedSheets::MAX_BYTES) << sheet;
	}
	const std::size_t kept = g_spriteCatalog.getDecodedSheets().size();
	ASSERT_LT(kept, SHEETS);
	EXPECT_GT((kept + 1) * SHEET_BYTES, DecodedSheets::MAX_BYTES) << "the ceiling leaves room for another sheet";

	writeWholeFile(m_folder.file("sheet.lzma"), sheetFile(2));
	// Kept: the sheet drawn in every frame and the newest others, in either channel order.
	for(std::uint32_t sheet : {0u, std::uint32_t(SHEETS - kept + 1), SHEETS - 1})
	{
		EXPECT_EQ(generationOf(sheet, 143), 1) << sheet;
		EXPECT_EQ(generationOf(sheet, 13, false), 1) << sheet;
	}
	EXPECT_EQ(g_spriteCatalog.getDecodedSheets().size(), kept);
	// Gone: the others, decoded again as they are drawn again.
	for(std::uint32_t sheet : {std::uint32_t(SHEETS - kept), 1u})
	{
		EXPECT_EQ(generationOf(sheet, 7), 2) << sheet;
		EXPECT_EQ(generationOf(sheet, 140, false), 2) << sheet;
	}
	EXPECT_EQ(g_spriteCatalog.getDecodedSheets().size(), kept);
	EXPECT_LE(g_spriteCatalog.getDecodedSheets().bytes(), DecodedSheets::MAX_BYTES);
}

// At the ceiling, the sheet that goes is the one asked for least recently, not the one decoded first:
// a sheet decoded early whose sprite was asked for again, from the sheets kept and so not decoded
// again, stays, and the next oldest goes in its place.
TEST_F(DecodedSheetsTest, ASheetAskedForAgainWithoutDecodingStaysAtTheCeiling)
{
	for(std::uint32_t sheet = 0; sheet < SHEETS; ++sheet)
		ASSERT_EQ(generationOf(sheet, 0), 1) << sheet;
	const std::size_t kept = g_spriteCatalog.getDecodedSheets().size();
	ASSERT_LT(kept, SHEETS);
	const std::uint32_t oldest = std::uint32_t(SHEETS - kept), nextOldest = oldest + 1;
	writeWholeFile(m_folder.file("sheet.lzma"), sheetFile(2));
	ASSERT_EQ(generationOf(oldest, 1), 1) << "the oldest sheet is still kept";

	writeWholeFile(m_folder.file("other.lzma"), sheetFile(3));
	ASSERT_EQ(generationOf(SHEETS, 0), 3);
	EXPECT_EQ(generationOf(oldest, 2), 1) << "the sheet asked for again went";
	EXPECT_EQ(generationOf(nextOldest, 2), 2) << "the sheet asked for least recently stayed";
}

// A sheet that turns out bad as it is decoded draws nothing, puts none of the kept sheets out and is
// tried again when drawn again; the other sheets are drawn on.
TEST_F(DecodedSheetsTest, ABadSheetPutsNothingOutAndIsTriedAgain)
{
	const std::uint32_t bad = SHEETS;
	ASSERT_EQ(generationOf(0, 5), 1);
	const std::size_t bytes = g_spriteCatalog.getDecodedSheets().bytes();
	const std::string whole = sheetFile(3);
	const std::string damaged[] = {"", std::string(4096, '\0'), whole.substr(0, whole.size() / 2)};
	for(const std::string& file : damaged)
	{
		writeWholeFile(m_folder.file("other.lzma"), file);
		EXPECT_EQ(generationOf(bad, 0), -1);
		EXPECT_EQ(g_spriteCatalog.getDecodedSheets().bytes(), bytes);
	}
	writeWholeFile(m_folder.file("other.lzma"), whole);
	EXPECT_EQ(generationOf(bad, 0), 3);
	EXPECT_EQ(generationOf(0, 6), 1);
	EXPECT_EQ(g_spriteCatalog.getDecodedSheets().size(), 2u);
}

// The sheets decoded for a session's sprites go when it ends, however it ends; the catalog stays
// loaded for the next login, which decodes them again as it draws them.
TEST_F(DecodedSheetsTest, TheSheetsOfASessionGoWithIt)
{
	ASSERT_EQ(generationOf(0, 0), 1);
	ASSERT_EQ(generationOf(1, 0), 1);
	g_engine.leaveGame();
	EXPECT_EQ(g_spriteCatalog.getDecodedSheets().size(), 0u);
	EXPECT_EQ(g_spriteCatalog.getDecodedSheets().bytes(), 0u);
	EXPECT_TRUE(g_spriteCatalog.isLoaded());
	EXPECT_EQ(generationOf(1, 9), 1);
}
