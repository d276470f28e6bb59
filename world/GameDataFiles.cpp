/*
 * Reads sprites first and thing types second, because a catalog read in the first step names the
 * appearances file and supplies the index that the second step uses. A failed or stopped first
 * step ends the read there. The outcome lands in the GameDataRead alone, and sameFiles tells
 * whether such a read still fits what is wanted.
 */
#include "world/GameDataFiles.h"

#include "world/AppearancesFile.h"
#include "world/ClassicThingTypeFile.h"

bool GameDataRequest::sameFiles(const GameDataRequest& other) const
{
	return m_folder == other.m_folder && m_catalog == other.m_catalog && m_readSprites == other.m_readSprites
		&& m_readThings == other.m_readThings && m_layout.m_clientVersion == other.m_layout.m_clientVersion
		&& m_layout.m_u32Sprites == other.m_layout.m_u32Sprites
		&& m_layout.m_animationBlocks == other.m_layout.m_animationBlocks
		&& m_layout.m_outfitGroups == other.m_layout.m_outfitGroups && m_appearancesFile == other.m_appearancesFile;
}

void readGameData(const GameDataRequest& request, GameDataRead& read, const std::atomic<bool>& stop)
{
	// Stands in until a catalog is read below; either one lives in the caller's objects, so the
	// pointer stays good for the whole call.
	const AssetCatalog* catalog = &request.m_loadedCatalog;
	std::string appearancesFile = request.m_appearancesFile;
	if(request.m_readSprites)
	{
		const std::string path = request.m_folder + (request.m_catalog ? "catalog-content.json" : "Data.bin");
		if(request.m_catalog)
		{
			read.m_catalog = readCatalogFile(path);
			read.m_spritesRead = read.m_catalog.m_read;
			catalog = &read.m_catalog.m_catalog;
			appearancesFile = catalog->m_appearancesFile;
		}
		else
		{
			read.m_spriteFile = std::make_unique<ClassicSpriteFile>();
			read.m_spritesRead = read.m_spriteFile->open(path, request.m_layout.m_u32Sprites, stop);
		}
		// A stop that comes after a good read ends here too, so m_spritesRead can be true beside a
		// failed path.
		if(!read.m_spritesRead || stop.load())
		{
			read.m_failedPath = path;
			return;
		}
	}
	if(!request.m_readThings)
		return;
	const std::string path = request.m_folder + (request.m_catalog ? appearancesFile : std::string("Data3.bin"));
	// Carried over first because the appearances branch is never handed the signature and must
	// give back the old one.
	read.m_datSignature = request.m_datSignature;
	const bool thingsRead = request.m_catalog
		? readAppearances(read.m_things, path, *catalog, stop)
		: readThingTypes(read.m_things, path, request.m_layout, read.m_datSignature, stop);
	if(!thingsRead)
		read.m_failedPath = path;
}
