#pragma once

#include "world/AssetCatalog.h"
#include "world/ClassicSpriteFile.h"
#include "world/ThingType.h"
#include "world/ThingTypeDatabase.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Which of the client version's data files a login reads, and how: decided on the main thread from
// the protocol features, then read on a thread of its own.
struct GameDataRequest
{
	// The program folder, ending with a separator.
	std::string m_folder;
	// The asset catalog and the appearances file it names, else the classic files.
	bool m_catalog = false;
	bool m_readSprites = false;
	bool m_readThings = false;
	// The classic files' layout, with the sprite file's id width.
	ClassicThingTypeLayout m_layout;
	// With the catalog's sprites loaded already: the appearances file it named and its sprite index.
	std::string m_appearancesFile;
	AssetCatalog m_loadedCatalog;
	// The thing-type signature until a classic thing-type file gives one.
	std::uint32_t m_datSignature = 0;

	// Whether the two ask for the same files read the same way (the loaded catalog aside, which
	// follows from the rest).
	bool sameFiles(const GameDataRequest& other) const;
};

// What was read, for the main thread to take.
struct GameDataRead
{
	std::unique_ptr<ClassicSpriteFile> m_spriteFile;
	CatalogFile m_catalog;
	bool m_spritesRead = false;
	ThingTypeDatabase m_things;
	std::uint32_t m_datSignature = 0;
	// The file that could not be read, its full path; empty when everything asked for was read.
	std::string m_failedPath;
};

// Reads what the request asks for, the sprites first: the classic sprite file opened and checked or
// the catalog read, then the thing types (with the catalog, from the appearances file it names,
// their sprite ids made tile indices of it). Stops at the first file that cannot be read. Touches
// nothing but the two objects, so that it runs on any thread; once `stop` is set it ends early, the
// file it was reading counted as unread.
void readGameData(const GameDataRequest& request, GameDataRead& read, const std::atomic<bool>& stop);
