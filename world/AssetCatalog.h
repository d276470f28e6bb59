#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One LZMA-compressed sprite sheet of the asset catalog: the tiles from the first to the last
// index, all of one sprite type (0 32x32, 1 32x64, 2 64x32, 3 64x64).
struct SpriteSheet
{
	std::string m_file;
	std::uint32_t m_firstIndex = 0;
	std::uint32_t m_lastIndex = 0;
	std::int32_t m_spriteType = 0;
};

// Where the tiles of a catalog sprite id begin; index 0 for an id that no sheet lists.
struct SpriteOffset
{
	std::uint32_t m_index = 0;
	std::uint32_t m_spriteType = 0;
};

// Consecutive sprite ids of one sheet: the first id's tiles begin at `m_firstIndex`, each next
// id's that many tiles of its type further.
struct SpriteIdRange
{
	std::uint32_t m_lastId = 0;
	std::uint32_t m_firstIndex = 0;
	std::uint32_t m_spriteType = 0;
};

// What "catalog-content.json" names: the appearances file with its version, and the sheets with
// the tile indices their sprites get.
struct AssetCatalog
{
	std::vector<SpriteSheet> m_sheets;
	// The sheets' ranges of sprite ids by their first id, none overlapping another: a later sheet's
	// ids take them from an earlier one. As many as the sheets, whatever ids they name.
	std::map<std::uint32_t, SpriteIdRange> m_spriteIds;
	// The highest id a sheet names; 0 with none.
	std::uint32_t m_highestId = 0;
	std::string m_appearancesFile;
	std::uint32_t m_datSignature = 0;
	// The tiles of all sheets together.
	std::uint32_t m_spriteCount = 0;
	// The "Error" lines of the entries skipped, for the diagnostics log of the main thread.
	std::vector<std::string> m_skipped;

	// Where the sprite's tiles begin: index 0 and type 0 for an id no sheet names.
	SpriteOffset offsetOf(std::uint32_t id) const;
	// Appends the tile indices of the sprites to `tiles`; the first sprite's type gives the width
	// and height in tiles. Ids beyond every sheet add nothing.
	void expandSpriteIds(const std::vector<std::uint32_t>& ids, std::vector<std::uint32_t>& tiles,
		std::uint8_t& width, std::uint8_t& height) const;
};

// The tiles one sprite of the type occupies: 1, 2, 2 or 4; 0 for a type outside 0 to 3.
std::uint32_t tilesPerSprite(std::uint32_t spriteType);

// Whether a name taken from a data file can only name a file inside the program folder: not
// empty and not ".", without a path separator, a drive colon, a NUL or "..".
bool isPlainFileName(const std::string& name);

// Reads the catalog text into `catalog`, which starts empty. False when the text is not a JSON
// array or an element lacks the string members "type" and "file"; the elements before it stay
// read. Entries that would reach outside the program folder or carry numbers out of range are
// skipped, each with an "Error" line in m_skipped.
bool readAssetCatalog(const char* text, AssetCatalog& catalog);

// What reading a catalog file gave, on any thread.
struct CatalogFile
{
	AssetCatalog m_catalog;
	// The folder of the catalog, ending with a separator, or empty: its sheets lie there.
	std::string m_folder;
	// Whether the file held text (at most 64 MB), and whether that text was a catalog.
	bool m_textRead = false;
	bool m_read = false;
};

// Reads the catalog file at `path` (readAssetCatalog).
CatalogFile readCatalogFile(const std::string& path);
