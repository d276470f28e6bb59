/*
 * Feeds small JSON catalogs to readAssetCatalog and checks the AssetCatalog it fills: the sheets
 * kept, the sprite ids mapped to tiles, and the appearances file with its signature. Tile indexes
 * start at 1 and run on from sheet to sheet, so a sheet's first index depends on the sheets
 * accepted before it. indexesOf turns that mapping into a list which the tests compare whole. The
 * last test needs no catalog: it checks where sheetCells places a sheet's tiles.
 */
#include "world/AssetCatalog.h"
#include "world/SpriteSheetFile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
const std::uint32_t KMZD = 0x645A4D4B;

// Only the file name is put in quotes; the other arguments go in as raw JSON, so a test can pass
// null, 1e300 or a quoted number. Escapes in the name reach the JSON reader undecoded.
std::string sheetEntry(const std::string& file, const std::string& type, const std::string& first,
	const std::string& last)
{
	return "{\"type\":\"sprite\",\"file\":\"" + file + "\",\"spritetype\":" + type + ",\"firstspriteid\":" + first
		+ ",\"lastspriteid\":" + last + "}";
}

// Where the tiles of the ids from 0 to the highest begin.
std::vector<std::uint32_t> indexesOf(const AssetCatalog& catalog)
{
	std::vector<std::uint32_t> indexes;
	// The highest id is included, so a catalog whose highest id is 5 gives six indexes, the first
	// for id 0.
	for(std::uint32_t id = 0; id <= catalog.m_highestId; ++id)
		indexes.push_back(catalog.offsetOf(id).m_index);
	return indexes;
}
}

TEST(AssetCatalog, SheetsNumberTheirTilesInOrder)
{
	AssetCatalog catalog;
	std::string text = "[{\"type\":\"appearances\",\"file\":\"appearances.dat\",\"version\":1281},"
		"{\"type\":\"staticdata\",\"file\":\"x\"},{\"type\":\"map\",\"file\":\"y\"}," + sheetEntry("a", "0", "1", "3")
		+ "," + sheetEntry("b.lzma", "3", "4", "5") + "]";
	ASSERT_TRUE(readAssetCatalog(text.c_str(), catalog));
	EXPECT_EQ(catalog.m_appearancesFile, "appearances.dat");
	EXPECT_EQ(catalog.m_datSignature, 1281u);
	// Type 0 takes one tile an id and type 3 takes four: 3 * 1 + 2 * 4 = 11.
	EXPECT_EQ(catalog.m_spriteCount, 11u);
	// Id 4 begins at 4 and fills 4 to 7, so id 5 begins at 8. Id 0 is in no sheet and gives 0.
	EXPECT_EQ(indexesOf(catalog), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 8}));
	ASSERT_EQ(catalog.m_sheets.size(), 2u);
	EXPECT_EQ(catalog.m_sheets[0].m_file, "a");
	EXPECT_EQ(catalog.m_sheets[0].m_firstIndex, 1u);
	EXPECT_EQ(catalog.m_sheets[0].m_lastIndex, 3u);
	EXPECT_EQ(catalog.m_sheets[1].m_firstIndex, 4u);
	EXPECT_EQ(catalog.m_sheets[1].m_lastIndex, 11u);
	EXPECT_EQ(catalog.m_sheets[1].m_spriteType, 3);

	std::vector<std::uint32_t> tiles;
	std::uint8_t width = 0, height = 0;
	catalog.expandSpriteIds({4, 5}, tiles, width, height);
	EXPECT_EQ(tiles, (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 9, 10, 11}));
	EXPECT_EQ(width, 2);
	EXPECT_EQ(height, 2);

	// Ids beyond the table add nothing; the first id's type gives the size.
	tiles.clear();
	catalog.expandSpriteIds({2, 99, 3}, tiles, width, height);
	EXPECT_EQ(tiles, (std::vector<std::uint32_t>{2, 3}));
	EXPECT_EQ(width, 1);
	EXPECT_EQ(height, 1);
	tiles.clear();
	catalog.expandSpriteIds({}, tiles, width, height);
	EXPECT_TRUE(tiles.empty());
}

// Ids named again by a later sheet are that sheet's; the earlier one keeps the rest of its ids.
TEST(AssetCatalog, ALaterSheetTakesTheIdsItNamesAgain)
{
	AssetCatalog catalog;
	// Numbering never goes back for ids taken over: a gets tiles 1 to 6, b 7 and 8, c the four
	// from 9 to 12, d 13 and 14. Of a's ids only 1 and 5 keep their tiles.
	const std::string text = "[" + sheetEntry("a", "0", "1", "6") + "," + sheetEntry("b", "0", "3", "4") + ","
		+ sheetEntry("c", "3", "2", "2") + "," + sheetEntry("d", "0", "6", "7") + "]";
	ASSERT_TRUE(readAssetCatalog(text.c_str(), catalog));
	EXPECT_EQ(indexesOf(catalog), (std::vector<std::uint32_t>{0, 1, 9, 7, 8, 5, 13, 14}));
	EXPECT_EQ(catalog.offsetOf(2).m_spriteType, 3u);
	// Id 8 is one past the highest, and the lookup answers 0 instead of failing.
	EXPECT_EQ(catalog.offsetOf(8).m_index, 0u);
}

TEST(AssetCatalog, AppearancesWithoutANumericVersionGetTheDefaultSignature)
{
	// In turn: no version, a string, a negative number, a fraction, and a number too large for 32
	// bits. None of them makes the read fail.
	for(const char* version : {"", ",\"version\":\"12\"", ",\"version\":-1", ",\"version\":12.5", ",\"version\":1e300"})
	{
		AssetCatalog catalog;
		std::string text = std::string("[{\"type\":\"appearances\",\"file\":\"app.dat\"") + version + "}]";
		ASSERT_TRUE(readAssetCatalog(text.c_str(), catalog)) << version;
		EXPECT_EQ(catalog.m_datSignature, KMZD) << version;
		EXPECT_EQ(catalog.m_spriteCount, 0u);
		EXPECT_EQ(catalog.m_appearancesFile, "app.dat");
	}
}

TEST(AssetCatalog, EntriesThatReachOutsideTheFolderOrOutOfRangeAreSkipped)
{
	// Names are judged after JSON decoding, so an escaped slash or escaped dots count like plain
	// ones. The rest have a sprite type outside 0 to 3 or not whole, ids that are reversed,
	// negative, too large or no numbers, or fields left out.
	const std::string skipped[] = {
		sheetEntry("../x", "0", "1", "1"), sheetEntry("/etc/passwd", "0", "1", "1"), sheetEntry("a/b", "0", "1", "1"),
		sheetEntry("a\\\\b", "0", "1", "1"), sheetEntry("", "0", "1", "1"), sheetEntry("..", "0", "1", "1"),
		sheetEntry("C:x", "0", "1", "1"), sheetEntry("a\\u002fb", "0", "1", "1"), sheetEntry("\\u002e\\u002e", "0", "1", "1"),
		sheetEntry("a", "4", "1", "1"), sheetEntry("a", "-1", "1", "1"), sheetEntry("a", "0.5", "1", "1"),
		sheetEntry("a", "0", "5", "4"), sheetEntry("a", "0", "1", "16777216"), sheetEntry("a", "0", "-3", "1"),
		sheetEntry("a", "0", "1", "1e300"), sheetEntry("a", "0", "1", "\"2\""), sheetEntry("a", "0", "1", "null"),
		"{\"type\":\"sprite\",\"file\":\"a\"}",
		"{\"type\":\"appearances\",\"file\":\"../appearances.dat\"}",
	};
	for(const std::string& entry : skipped)
	{
		AssetCatalog catalog;
		std::string text = "[" + entry + "," + sheetEntry("good", "1", "2", "3") + "]";
		ASSERT_TRUE(readAssetCatalog(text.c_str(), catalog)) << entry;
		ASSERT_EQ(catalog.m_sheets.size(), 1u) << entry;
		EXPECT_EQ(catalog.m_sheets[0].m_file, "good");
		// The skipped entry used up no tiles: the good sheet still starts at 1, and with two tiles
		// an id its ids 2 and 3 begin at 1 and 3.
		EXPECT_EQ(catalog.m_sheets[0].m_firstIndex, 1u) << entry;
		EXPECT_EQ(catalog.m_spriteCount, 4u);
		EXPECT_EQ(indexesOf(catalog), (std::vector<std::uint32_t>{0, 0, 1, 3})) << entry;
		EXPECT_EQ(catalog.m_appearancesFile, "");
	}
}

// JSON's text is UTF-8 (RFC 8259), and so are the system's file names: a name the catalog writes in
// UTF-8 or as \u escapes names the file of those bytes (é C3 A9, U+1D11E F0 9D 84 9E); a catalog in
// another encoding is no JSON.
TEST(AssetCatalog, FileNamesAreTheCatalogsUtf8)
{
	for(const char* name : {"sprites-\xc3\xa9-\xf0\x9d\x84\x9e.bmp.lzma", "sprites-\\u00e9-\\ud834\\udd1e.bmp.lzma"})
	{
		AssetCatalog catalog;
		const std::string text = "[" + sheetEntry(name, "0", "1", "2") + "]";
		ASSERT_TRUE(readAssetCatalog(text.c_str(), catalog)) << name;
		ASSERT_EQ(catalog.m_sheets.size(), 1u);
		EXPECT_EQ(catalog.m_sheets[0].m_file, "sprites-\xc3\xa9-\xf0\x9d\x84\x9e.bmp.lzma");
	}
	AssetCatalog catalog;
	// E9 opens a three-byte UTF-8 sequence, but a plain letter's byte range follows with the dot,
	// so the text is malformed.
	EXPECT_FALSE(readAssetCatalog(("[" + sheetEntry("sprites-\xe9.bmp.lzma", "0", "1", "2") + "]").c_str(), catalog));
}

TEST(AssetCatalog, TextThatIsNoCatalogFailsAndEveryReadStartsEmpty)
{
	AssetCatalog catalog;
	std::string good = "[" + sheetEntry("a", "0", "1", "2") + "]";
	ASSERT_TRUE(readAssetCatalog(good.c_str(), catalog));
	// The second read into the same catalog must replace the first; were it added, there would be
	// two sheets.
	ASSERT_TRUE(readAssetCatalog(good.c_str(), catalog));
	EXPECT_EQ(catalog.m_sheets.size(), 1u);
	EXPECT_EQ(catalog.m_spriteCount, 2u);

	// An element that is no object, or lacks a text type or file, fails the whole read, unlike a
	// sprite entry with unusable values, which is only skipped.
	for(const char* text : {"", "{}", "[1]", "[{\"type\":\"sprite\"}]", "[{\"file\":\"a\"}]", "[{\"type\":1,\"file\":\"a\"}]",
			"[{\"type\":\"sprite\",\"file\":", "null"})
		EXPECT_FALSE(readAssetCatalog(text, catalog)) << text;

	// The elements before the bad one stay read.
	std::string partly = "[" + sheetEntry("a", "0", "1", "2") + ",7]";
	EXPECT_FALSE(readAssetCatalog(partly.c_str(), catalog));
	EXPECT_EQ(catalog.m_sheets.size(), 1u);
}

TEST(SpriteSheetCells, SpritesFillTheSheetRowByRowFromTheirLowerRightCell)
{
	using Cells = std::vector<std::tuple<std::uint32_t, int, int>>;
	// Flattens each cell to tile, column and row, so that a whole layout is compared at once.
	auto cellsOf = [](std::int32_t type, std::uint32_t first, std::uint32_t last) {
		Cells cells;
		for(const SheetCell& cell : sheetCells(type, first, last))
			cells.emplace_back(cell.tile, cell.column, cell.row);
		return cells;
	};
	EXPECT_EQ(cellsOf(0, 5, 7), (Cells{{5, 0, 0}, {6, 1, 0}, {7, 2, 0}}));
	EXPECT_EQ(cellsOf(1, 1, 6), (Cells{{1, 0, 1}, {2, 0, 0}, {3, 1, 1}, {4, 1, 0}, {5, 2, 1}, {6, 2, 0}}));
	EXPECT_EQ(cellsOf(2, 1, 4), (Cells{{1, 1, 0}, {2, 0, 0}, {3, 3, 0}, {4, 2, 0}}));
	// Within a sprite the tiles go leftwards, then up, with row 0 at the top: 4 is lower right, 5
	// lower left, 6 upper right, 7 upper left. The next sprite starts two columns on.
	EXPECT_EQ(cellsOf(3, 4, 11), (Cells{{4, 1, 1}, {5, 0, 1}, {6, 1, 0}, {7, 0, 0}, {8, 3, 1}, {9, 2, 1}, {10, 3, 0},
		{11, 2, 0}}));

	// A range longer than the sheet stops at its 144 cells, the last one the upper left cell of
	// the last sprite.
	const std::pair<int, int> lastCells[] = {{11, 11}, {11, 10}, {10, 11}, {10, 10}};
	for(std::int32_t type : {0, 1, 2, 3})
	{
		// The sheet is 12 by 12 cells, so of the 100000 tiles asked for only 1 to 144 get one.
		std::vector<SheetCell> cells = sheetCells(type, 1, 100000);
		ASSERT_EQ(cells.size(), 144u) << type;
		EXPECT_EQ(cells.back().tile, 144u);
		EXPECT_EQ(std::make_pair(int(cells.back().column), int(cells.back().row)), lastCells[type]) << type;
	}
	// An unknown type or a reversed range gives no cells.
	EXPECT_TRUE(sheetCells(4, 1, 10).empty());
	EXPECT_TRUE(sheetCells(-1, 1, 10).empty());
	EXPECT_TRUE(sheetCells(0, 10, 9).empty());
}
