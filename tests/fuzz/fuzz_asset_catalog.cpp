// The asset catalog reader over arbitrary text: it reads what it can, keeps every sheet within the
// tile numbering, keeps its ranges of sprite ids apart and expands sprite ids without leaving its
// tables.

#include "world/AssetCatalog.h"
#include "world/SpriteSheetFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	if(size > (1 << 16))
		return 0;
	std::string text(reinterpret_cast<const char*>(data), size);
	AssetCatalog catalog;
	readAssetCatalog(text.c_str(), catalog);
	for(const SpriteSheet& sheet : catalog.m_sheets)
	{
		if(sheet.m_firstIndex == 0 || sheet.m_lastIndex > catalog.m_spriteCount || !isPlainFileName(sheet.m_file))
			__builtin_trap();
		for(const SheetCell& cell : sheetCells(sheet.m_spriteType, sheet.m_firstIndex, sheet.m_lastIndex))
			if(cell.column >= SPRITE_SHEET_CELLS || cell.row >= SPRITE_SHEET_CELLS)
				__builtin_trap();
	}
	std::uint32_t nextFree = 0;
	for(const auto& [first, range] : catalog.m_spriteIds)
	{
		if(first < nextFree || range.m_lastId < first || range.m_lastId > catalog.m_highestId)
			__builtin_trap();
		nextFree = range.m_lastId + 1;
	}
	std::vector<std::uint32_t> ids;
	for(std::size_t i = 0; i + 1 < size && ids.size() < 16; i += 2)
		ids.push_back(std::uint32_t(data[i] | data[i + 1] << 8));
	std::vector<std::uint32_t> tiles;
	std::uint8_t width = 0, height = 0;
	catalog.expandSpriteIds(ids, tiles, width, height);
	for(std::uint32_t tile : tiles)
		if(tile > catalog.m_spriteCount)
			__builtin_trap();
	return 0;
}
