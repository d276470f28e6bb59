#pragma once

#include "world/AssetCatalog.h"
#include "world/ClassicSpriteFile.h"
#include "world/DecodedSheets.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The bytes of one sprite's pixels: 32 x 32 pixels of 4 bytes.
constexpr std::size_t SPRITE_BYTES = 32 * 32 * 4;

// The sprite file's signature, also sent by the login packets; "KMZs" until a file is read.
extern std::uint32_t g_sprSignature;
// The number of 32 x 32 sprite tiles of the loaded source; tile indices 1 to the count are valid.
extern std::uint32_t g_spriteCount;
// The appearances file the asset catalog names, to be read from the catalog's folder.
extern std::string g_appearancesFile;

// The one global source of sprite pixels, which the rendering back ends fetch through the engine.
class SpriteCatalog
{
public:
	SpriteCatalog() = default;
	~SpriteCatalog();
	SpriteCatalog(const SpriteCatalog&) = delete;
	SpriteCatalog& operator=(const SpriteCatalog&) = delete;

	// Opens the classic sprite file of the sprite-id width the protocol features give
	// (ClassicSpriteFile::open); false when it cannot be opened or does not pass the check.
	bool loadSpriteFile(const std::string& path);
	// Reads the asset catalog "catalog-content.json"; its sheets lie in the same folder and are
	// decoded when one of their tiles is first asked for. False when the file is missing, empty or
	// no catalog.
	bool loadCatalog(const std::string& path);
	// The same two as a source read elsewhere (off the main thread) becomes the one served: a sprite
	// file opened and checked, or what reading the catalog gave (as loadCatalog, true when it was
	// read).
	void useSpriteFile(std::unique_ptr<ClassicSpriteFile> file);
	bool useCatalog(CatalogFile&& file);
	// The catalog served, for reading the appearances file off the main thread; empty without one.
	const AssetCatalog& catalog() const { return m_catalog; }
	// Appends the tile indices of the catalog's sprite ids to `tiles`; the first sprite's size
	// class gives the width and height in squares.
	void expandSpriteIds(const std::vector<std::uint32_t>& ids, std::vector<std::uint32_t>& tiles,
		std::uint8_t& width, std::uint8_t& height) const;
	// Writes the sprite's 32 x 32 pixels, SPRITE_BYTES in blue-green-red-alpha or red-green-blue-alpha
	// order, over pixels; false, leaving them undefined, when no source is loaded or the catalog's
	// sheet cannot be had. The engine checks the index against g_spriteCount first. Reading into
	// memory the caller keeps spares a sprite cache an allocation and a free for every sprite it
	// makes.
	bool readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels);
	bool isLoaded() const { return m_loaded; }
	void unload();

	// Lets every decoded sheet go; the catalog stays loaded and decodes them again as they are
	// asked for. A session's sheets go with it.
	void releaseDecodedSheets() { m_decodedSheets.clear(); }
	const DecodedSheets& getDecodedSheets() const { return m_decodedSheets; }

private:
	bool getCatalogSprite(std::uint32_t tile, bool bgra, std::uint8_t* pixels);
	// The number of the sheet holding the tile, or the sheet count when none does.
	std::size_t sheetOf(std::uint32_t tile) const;
	// Decodes the whole sheet into the kept sheets, its tiles in the channel order asked for; null
	// when it cannot be read, decoded or cut.
	const DecodedSheets::Sheet* decodeSheet(std::size_t sheet, bool bgra);
	std::vector<std::uint8_t> readSheetFile(const SpriteSheet& sheet) const;

	DecodedSheets m_decodedSheets;
	AssetCatalog m_catalog;
	std::string m_catalogFolder;

	std::unique_ptr<ClassicSpriteFile> m_spriteFile;
	bool m_loaded = false;
};

extern SpriteCatalog g_spriteCatalog;
