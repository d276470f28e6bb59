/*
 * Turns the JSON catalog text into an AssetCatalog and answers which tile indices belong to a
 * sprite id. Reading goes from readCatalogFile through readAssetCatalog to one reader per entry
 * type; sprite entries take tile indices in the order they stand in the text, so that order
 * decides the numbering. Each sheet's ids are kept as one range rather than one record per id, and
 * nameSpriteIds cuts older ranges so that none overlap. offsetOf relies on that when it looks at a
 * single range, and expandSpriteIds builds on offsetOf.
 */
#include "world/AssetCatalog.h"

#include "foundation/Json.h"
#include "foundation/WholeFile.h"

#include <algorithm>
#include <cmath>

namespace
{
// The four characters "KMZd" read as a little-endian word: the signature without a version.
const std::uint32_t DEFAULT_DAT_SIGNATURE = 0x645A4D4B;
// Ids stay below 16777216, so a sheet's id count times 4 tiles still fits 32 bits.
const double SPRITE_ID_LIMIT = 1 << 24;
const std::size_t CATALOG_SIZE_LIMIT = 64 * 1024 * 1024;

// A number member that is a whole number from 0 to below the limit.
bool readWholeNumber(const JSON_VALUE& entry, const char* name, double limit, std::uint32_t& value)
{
	const JSON_VALUE* member = entry.getMember(name);
	if(!member || !member->isNumber())
		return false;
	double number = member->getNumber();
	// The range is checked before the cast below, because converting a double that does not fit
	// the integer is undefined. 3.5, -1 and the limit itself are all refused.
	if(!std::isfinite(number) || number < 0 || number >= limit || number != std::floor(number))
		return false;
	value = std::uint32_t(number);
	return true;
}

void logSkipped(AssetCatalog& catalog, const std::string& file, const char* reason)
{
	catalog.m_skipped.push_back("[SpriteCatalog::loadCatalog] " + std::string(reason) + " (" + file + ").");
}

void readAppearancesEntry(const JSON_VALUE& entry, const std::string& file, AssetCatalog& catalog)
{
	if(!isPlainFileName(file))
	{
		logSkipped(catalog, file, "Appearances file outside the program folder skipped");
		return;
	}
	// With several such entries the last one wins, its name and signature both.
	catalog.m_appearancesFile = file;
	std::uint32_t version = 0;
	bool versioned = readWholeNumber(entry, "version", 4294967296.0, version);
	catalog.m_datSignature = versioned ? version : DEFAULT_DAT_SIGNATURE;
}

// The range's ids, from `first` on, taken from whatever range held them: a range reaching over its
// ends keeps the ids outside it.
void nameSpriteIds(AssetCatalog& catalog, std::uint32_t first, const SpriteIdRange& range)
{
	std::map<std::uint32_t, SpriteIdRange>& ids = catalog.m_spriteIds;
	// Cuts the range that holds `at` in two, so that one begins exactly there. Ids 10 to 19 of
	// type 1 from index 1, split at 15, become 10 to 14 from index 1 and 15 to 19 from index 1 + 5
	// * 2 = 11. Nothing happens when a range already begins at `at` or none holds it.
	const auto split = [&ids](std::uint32_t at) {
		auto holder = ids.upper_bound(at);
		if(holder == ids.begin() || (--holder)->first == at || holder->second.m_lastId < at)
			return;
		SpriteIdRange& left = holder->second;
		// The right part is made while the left still has its old last id; shortening comes after.
		// Inserting into a std::map leaves the reference `left` valid.
		ids[at] = {left.m_lastId, left.m_firstIndex + (at - holder->first) * tilesPerSprite(left.m_spriteType),
			left.m_spriteType};
		left.m_lastId = at - 1;
	};
	split(first);
	// Adding 1 to the highest 32-bit id would wrap to 0 and split at the wrong end.
	if(range.m_lastId < 0xFFFFFFFFu)
		split(range.m_lastId + 1);
	// After both splits no range crosses the new one's ends, so those beginning inside it lie
	// wholly inside and can go.
	ids.erase(ids.lower_bound(first), ids.upper_bound(range.m_lastId));
	ids[first] = range;
}

void readSpriteEntry(const JSON_VALUE& entry, const std::string& file, AssetCatalog& catalog)
{
	std::uint32_t type = 0, first = 0, last = 0;
	// `last` may equal `first`, a sheet of one sprite; a smaller one is refused, as the count
	// below would wrap.
	if(!readWholeNumber(entry, "spritetype", 4, type) || !readWholeNumber(entry, "firstspriteid", SPRITE_ID_LIMIT, first)
		|| !readWholeNumber(entry, "lastspriteid", SPRITE_ID_LIMIT, last) || last < first)
	{
		logSkipped(catalog, file, "Sprite sheet with missing or invalid numbers skipped");
		return;
	}
	if(!isPlainFileName(file))
	{
		logSkipped(catalog, file, "Sprite sheet outside the program folder skipped");
		return;
	}
	// Counted in 64 bits, so that the sum with the tiles so far cannot wrap before it is compared.
	std::uint64_t tiles = std::uint64_t(last - first + 1) * tilesPerSprite(type);
	if(catalog.m_spriteCount + tiles > 0xFFFFFFFFu)
	{
		logSkipped(catalog, file, "Sprite sheet beyond the last tile index skipped");
		return;
	}
	// Indices begin at 1, which leaves 0 free to mean no tile. A first sheet of 10 sprites of type
	// 3 gets 1 to 40, the next begins at 41.
	std::uint32_t firstIndex = catalog.m_spriteCount + 1;
	nameSpriteIds(catalog, first, {last, firstIndex, type});
	catalog.m_highestId = std::max(catalog.m_highestId, last);
	catalog.m_spriteCount += std::uint32_t(tiles);
	catalog.m_sheets.push_back({file, firstIndex, catalog.m_spriteCount, std::int32_t(type)});
}
}

std::uint32_t tilesPerSprite(std::uint32_t spriteType)
{
	static const std::uint32_t tiles[] = {1, 2, 2, 4};
	return spriteType < 4 ? tiles[spriteType] : 0;
}

bool isPlainFileName(const std::string& name)
{
	// The length 4 is given because the set contains a NUL, at which a plain C string would end.
	return !name.empty() && name != "." && name.find("..") == std::string::npos
		&& name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

bool readAssetCatalog(const char* text, AssetCatalog& catalog)
{
	catalog = AssetCatalog();
	// Set before parsing, so that a catalog without an appearances entry has a signature too.
	catalog.m_datSignature = DEFAULT_DAT_SIGNATURE;
	std::unique_ptr<JSON_VALUE> root = parseJson(text);
	if(!root || !root->isArray())
		return false;
	for(std::size_t i = 0; i < root->childCount(); ++i)
	{
		const JSON_VALUE* entry = root->getElement(i);
		const JSON_VALUE* type = entry->getMember("type");
		const JSON_VALUE* file = entry->getMember("file");
		if(!type || !type->isString() || !file || !file->isString())
			return false;
		// Entries of other types are passed over without a line in m_skipped.
		if(type->getString() == "appearances")
			readAppearancesEntry(*entry, file->getString(), catalog);
		else if(type->getString() == "sprite")
			readSpriteEntry(*entry, file->getString(), catalog);
	}
	return true;
}

CatalogFile readCatalogFile(const std::string& path)
{
	CatalogFile file;
	std::vector<std::uint8_t> text;
	if(!readWholeFile(path, CATALOG_SIZE_LIMIT, text) || text.empty())
		return file;
	// The parser gets only a pointer, so the bytes need a terminating zero.
	text.push_back(0);
	file.m_textRead = true;
	file.m_read = readAssetCatalog(reinterpret_cast<const char*>(text.data()), file.m_catalog);
	const std::size_t separator = path.find_last_of('/');
	file.m_folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
	return file;
}

SpriteOffset AssetCatalog::offsetOf(std::uint32_t id) const
{
	// The only range that can hold the id is the last one beginning at or below it; the id may
	// still lie past that range's end, in a gap.
	auto range = m_spriteIds.upper_bound(id);
	if(range == m_spriteIds.begin() || (--range)->second.m_lastId < id)
		return {};
	return {range->second.m_firstIndex + (id - range->first) * tilesPerSprite(range->second.m_spriteType),
		range->second.m_spriteType};
}

void AssetCatalog::expandSpriteIds(const std::vector<std::uint32_t>& ids, std::vector<std::uint32_t>& tiles,
	std::uint8_t& width, std::uint8_t& height) const
{
	if(ids.empty())
		return;
	// Width and height keep the caller's values when the list is empty or the first id lies beyond
	// every sheet.
	if(!m_spriteIds.empty() && ids.front() <= m_highestId)
	{
		std::uint32_t type = offsetOf(ids.front()).m_spriteType;
		// Type 1 gives 1 x 2 tiles, type 2 gives 2 x 1, type 3 gives 2 x 2. A first id in a gap
		// has type 0 and gives 1 x 1.
		width = type >= 2 ? 2 : 1;
		height = type % 2 == 1 ? 2 : 1;
	}
	for(std::uint32_t id : ids)
	{
		// The check for an empty map matters for id 0: m_highestId is 0 then too, and the id would
		// pass as a gap.
		if(m_spriteIds.empty() || id > m_highestId)
			continue;
		// An id between two sheets keeps its place with tile 0, which draws nothing.
		const SpriteOffset offset = offsetOf(id);
		for(std::uint32_t tile = 0; tile < tilesPerSprite(offset.m_spriteType); ++tile)
			tiles.push_back(offset.m_index + tile);
	}
}
