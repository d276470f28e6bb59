/*
 * Serves sprite tiles from the asset catalog's compressed sheets. useCatalog installs a catalog
 * that was read and publishes its globals. After that getCatalogSprite finds the sheet of a tile,
 * takes it from the decoded sheets or has decodeSheet make it, and copies one tile out.
 * decodeSheet unpacks the file, loads it as a bitmap, converts the channel order and rearranges
 * the cells so that the tiles lie one after another by index.
 */
#include "world/SpriteCatalog.h"

#include "foundation/DebugLog.h"
#include "foundation/WholeFile.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteSheetFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

std::string g_appearancesFile;

namespace
{
// The four characters "KMZs" read as a little-endian word: the sprite signature of the catalog.
const std::uint32_t CATALOG_SPRITE_SIGNATURE = 0x735A4D4B;
const std::size_t SHEET_SIZE_LIMIT = 64 * 1024 * 1024;
const std::size_t TILE_ROW_BYTES = 32 * 4;
const char SHEET_SUFFIX[] = ".lzma";

struct SurfaceDeleter
{
	// Lets decodeSheet return early at any step without leaking a surface.
	void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool endsWith(const std::string& text, const std::string& suffix)
{
	// The size test comes first because the subtraction would wrap for a text shorter than the
	// suffix.
	return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}

bool SpriteCatalog::loadCatalog(const std::string& path)
{
	return useCatalog(readCatalogFile(path));
}

bool SpriteCatalog::useCatalog(CatalogFile&& file)
{
	unload();
	if(!file.m_textRead)
		return false;
	// Reading may run off the main thread, so what it skipped is logged only when the result
	// arrives here.
	for(const std::string& line : file.m_catalog.m_skipped)
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	file.m_catalog.m_skipped.clear();
	m_catalog = std::move(file.m_catalog);
	g_appearancesFile = m_catalog.m_appearancesFile;
	g_datSignature = m_catalog.m_datSignature;
	// The text was there but gave no usable catalog: the catalog is emptied again, and m_loaded is
	// still false from unload.
	if(!file.m_read)
	{
		m_catalog = AssetCatalog();
		return false;
	}
	m_catalogFolder = file.m_folder;
	g_sprSignature = CATALOG_SPRITE_SIGNATURE;
	g_spriteCount = m_catalog.m_spriteCount;
	m_loaded = true;
	return true;
}

void SpriteCatalog::expandSpriteIds(const std::vector<std::uint32_t>& ids, std::vector<std::uint32_t>& tiles,
	std::uint8_t& width, std::uint8_t& height) const
{
	m_catalog.expandSpriteIds(ids, tiles, width, height);
}

bool SpriteCatalog::getCatalogSprite(std::uint32_t tile, bool bgra, std::uint8_t* pixels)
{
	const std::size_t sheet = sheetOf(tile);
	if(sheet == m_catalog.m_sheets.size())
		return false;
	const DecodedSheets::Sheet* decoded = m_decodedSheets.find(std::uint32_t(sheet));
	if(!decoded && !(decoded = decodeSheet(sheet, bgra)))
		return false;
	// Tiles beyond the sheet's 144 cells have no pixels.
	const std::size_t offset = std::size_t(tile - m_catalog.m_sheets[sheet].m_firstIndex) * SPRITE_BYTES;
	// Tile 150 in a sheet that starts at 101 is number 49 and begins at byte 49 * 4096 = 200704.
	if(offset >= decoded->m_pixels.size())
		return false;
	const std::uint8_t* source = decoded->m_pixels.data() + offset;
	std::memcpy(pixels, source, SPRITE_BYTES);
	// A sheet keeps the channel order of the request that decoded it. For the other order red and
	// blue are swapped in the caller's copy, and the kept sheet stays as it is.
	if(decoded->m_bgra != bgra)
		for(std::size_t pixel = 0; pixel < SPRITE_BYTES; pixel += 4)
			std::swap(pixels[pixel], pixels[pixel + 2]);
	return true;
}

std::size_t SpriteCatalog::sheetOf(std::uint32_t tile) const
{
	// The catalog hands out tile indices in the order of its sheets, so both ends of their ranges
	// ascend.
	const std::vector<SpriteSheet>& sheets = m_catalog.m_sheets;
	// Finds the first sheet that ends at or after the tile: with sheets 1 to 144 and 145 to 200,
	// tile 150 passes over the first and stops at the second.
	auto found = std::partition_point(sheets.begin(), sheets.end(),
		[tile](const SpriteSheet& sheet) { return sheet.m_lastIndex < tile; });
	// Tile 201 runs off the end in that example, and tile 0 stops at the first sheet but lies
	// before its start.
	if(found == sheets.end() || found->m_firstIndex > tile)
		return sheets.size();
	return std::size_t(found - sheets.begin());
}

const DecodedSheets::Sheet* SpriteCatalog::decodeSheet(std::size_t sheet, bool bgra)
{
	const SpriteSheet& entry = m_catalog.m_sheets[sheet];
	std::vector<std::uint8_t> bitmap = readSheetFile(entry);
	if(bitmap.empty() || bitmap.size() > SPRITE_SHEET_BITMAP_LIMIT)
		return nullptr;
	// The stream reads straight from bitmap, which must outlive this call; the final 1 makes SDL
	// close the stream even on failure. The size limit above keeps the cast to int in range.
	SurfacePointer loaded(SDL_LoadBMP_RW(SDL_RWFromConstMem(bitmap.data(), int(bitmap.size())), 1));
	if(!loaded)
		return nullptr;
	// These formats name the channels from the highest bit down, so on a little-endian machine
	// ARGB8888 lies in memory as blue, green, red, alpha.
	Uint32 wanted = bgra ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
	// A bitmap already in the wanted format is handed over as it is; otherwise loaded still frees
	// the original after the conversion.
	SurfacePointer surface(loaded->format->format == wanted ? loaded.release()
		: SDL_ConvertSurfaceFormat(loaded.get(), wanted, 0));
	// A bitmap smaller than the sheet's 12 x 12 cells is not a sheet: nothing is cut from it.
	if(!surface || surface->w < int(SPRITE_SHEET_PIXELS) || surface->h < int(SPRITE_SHEET_PIXELS)
		|| SDL_LockSurface(surface.get()) != 0)
		return nullptr;
	const std::vector<SheetCell> cells = sheetCells(entry.m_spriteType, entry.m_firstIndex, entry.m_lastIndex);
	DecodedSheets::Sheet decoded;
	decoded.m_bgra = bgra;
	// A sprite type without cells gives an empty sheet, which is kept too; getCatalogSprite then
	// refuses its tiles by their offset.
	decoded.m_pixels.resize(cells.size() * SPRITE_BYTES);
	const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
	for(const SheetCell& cell : cells)
	{
		std::uint8_t* tile = &decoded.m_pixels[std::size_t(cell.tile - entry.m_firstIndex) * SPRITE_BYTES];
		for(std::size_t row = 0; row < 32; ++row)
		{
			std::size_t y = std::size_t(cell.row) * 32 + row;
			std::memcpy(tile + row * TILE_ROW_BYTES,
				pixels + y * std::size_t(surface->pitch) + std::size_t(cell.column) * TILE_ROW_BYTES, TILE_ROW_BYTES);
		}
	}
	SDL_UnlockSurface(surface.get());
	// The kept sheets own the result; the caller gets only a pointer into them.
	return &m_decodedSheets.keep(std::uint32_t(sheet), std::move(decoded));
}

std::vector<std::uint8_t> SpriteCatalog::readSheetFile(const SpriteSheet& sheet) const
{
	// Joined without a separator, so a folder that is not empty has to end in one.
	std::string path = m_catalogFolder + sheet.m_file;
	if(!endsWith(path, SHEET_SUFFIX))
		path += SHEET_SUFFIX;
	std::vector<std::uint8_t> file;
	// An empty result stands for failure here, and decodeSheet treats it so.
	if(!readWholeFile(path, SHEET_SIZE_LIMIT, file))
		return {};
	return decodeSpriteSheet(file.data(), file.size());
}
