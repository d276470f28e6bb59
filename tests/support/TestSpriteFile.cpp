/*
 * Writes the canvases as a sprite file and keeps it loaded in the one global catalog, which
 * objects alive at the same time would share.
 */
#include "support/TestSpriteFile.h"

#include "game/GameFeature.h"
#include "tools/make_assets/SpriteWriter.h"
#include "world/SpriteCatalog.h"

#include <gtest/gtest.h>

TestSpriteFile::TestSpriteFile(const std::vector<Canvas>& sprites) : m_path(m_folder.file("Data.bin"))
{
	writeWholeFile(m_path, writeSpriteFile(0x53505254, sprites, hasFeature(FeatureSpriteIdsU32)));
	if(!g_spriteCatalog.loadSpriteFile(m_path))
		ADD_FAILURE() << "cannot load " << m_path;
}

TestSpriteFile::~TestSpriteFile()
{
	// The members go after this body, so the catalog is unloaded before the folder is removed.
	g_spriteCatalog.unload();
}

Canvas solidSprite(Rgba color)
{
	Canvas sprite(32, 32);
	sprite.fill(0, 0, 32, 32, color);
	return sprite;
}
