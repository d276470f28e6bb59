/*
 * Switches between the two sources of sprite pixels and answers reads from the current one. While
 * m_loaded is set, a null m_spriteFile means that the asset catalog is served. Installing a source
 * starts with unload, so the two are never held together.
 */
#include "world/SpriteCatalog.h"

#include "game/GameFeature.h"

#include <cstring>

std::uint32_t g_sprSignature = 0x735A4D4B;
std::uint32_t g_spriteCount = 0;
SpriteCatalog g_spriteCatalog;

SpriteCatalog::~SpriteCatalog()
{
	unload();
}

bool SpriteCatalog::loadSpriteFile(const std::string& path)
{
	// Dropped before the new file is opened, so a failed open leaves no source loaded.
	unload();
	auto file = std::make_unique<ClassicSpriteFile>();
	const std::atomic<bool> never(false);
	if(!file->open(path, hasFeature(FeatureSpriteIdsU32), never))
		return false;
	useSpriteFile(std::move(file));
	return true;
}

void SpriteCatalog::useSpriteFile(std::unique_ptr<ClassicSpriteFile> file)
{
	unload();
	// Signature and count are read before the move, which leaves file null.
	g_sprSignature = file->signature();
	g_spriteCount = file->count();
	m_spriteFile = std::move(file);
	m_loaded = true;
}

bool SpriteCatalog::readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels)
{
	if(spriteId == 0 || !m_loaded)
		return false;
	if(!m_spriteFile)
		return getCatalogSprite(spriteId, bgra, pixels);
	m_spriteFile->readSprite(spriteId, bgra, pixels);
	return true;
}

void SpriteCatalog::unload()
{
	m_spriteFile.reset();
	m_decodedSheets.clear();
	m_catalog = AssetCatalog();
	m_catalogFolder.clear();
	m_loaded = false;
	// With the count at zero no tile index is valid; g_sprSignature keeps its last value.
	g_spriteCount = 0;
}
