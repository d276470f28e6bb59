/*
 * Exercises the global sprite catalog from a JSON listing down to the pixels of single tiles. The
 * fixture writes a listing of two sheets to a temporary folder and loads it, but each sheet file
 * is written only when the test reaches it. Bitmaps are built in memory with SDL, encoded as
 * sheets and read back through the catalog. The steps depend on their order, since later reads use
 * what earlier ones left loaded.
 */
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "tools/make_assets/SpriteSheetWriter.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A bitmap file of the size given, cell (0, 0) in one colour and cell (1, 0) in another.
std::string bitmapFile(int width, int height)
{
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	SDL_Rect first{0, 0, 32, 32}, second{32, 0, 32, 32};
	// SDL clips fills to the surface, so the 1 by 1 bitmap is safe to fill too.
	SDL_FillRect(surface, &first, 0xFF102030);
	SDL_FillRect(surface, &second, 0x80405060);
	std::string bytes(std::size_t(width) * height * 4 + 1024, '\0');
	SDL_RWops* memory = SDL_RWFromMem(bytes.data(), int(bytes.size()));
	// The last argument, 0, keeps the stream open so that its position can still give the number
	// of bytes written.
	SDL_SaveBMP_RW(surface, memory, 0);
	bytes.resize(std::size_t(SDL_RWtell(memory)));
	SDL_RWclose(memory);
	SDL_FreeSurface(surface);
	return bytes;
}

class CatalogSprites : public ::testing::Test
{
protected:
	void SetUp() override
	{
		writeWholeFile(m_folder.file("catalog-content.json"),
			"[{\"type\":\"sprite\",\"file\":\"plain\",\"spritetype\":0,\"firstspriteid\":1,\"lastspriteid\":2},"
			"{\"type\":\"sprite\",\"file\":\"named.lzma\",\"spritetype\":0,\"firstspriteid\":3,\"lastspriteid\":4}]");
		ASSERT_TRUE(g_spriteCatalog.loadCatalog(m_folder.file("catalog-content.json")));
	}
	// The catalog is global and outlives the fixture; this also runs after the test has unloaded
	// it itself.
	void TearDown() override { g_spriteCatalog.unload(); }

	TempFolder m_folder;
};
}

TEST_F(CatalogSprites, SheetsAreFoundByTheirNamesAndFailuresAreTriedAgain)
{
	EXPECT_EQ(g_spriteCount, 4u);
	// The listing is loaded but plain.lzma does not exist yet.
	EXPECT_FALSE(readSpritePixels(g_spriteCatalog, 1, true));

	// Damaged sheets give no pixels and are not remembered.
	const std::string damaged[] = {std::string(4096, '\0'), encodeSpriteSheet(bitmapFile(1, 1)),
		encodeSpriteSheet(bitmapFile(383, 384)), encodeSpriteSheet("BM not a bitmap")};
	for(const std::string& file : damaged)
	{
		writeWholeFile(m_folder.file("plain.lzma"), file);
		EXPECT_FALSE(readSpritePixels(g_spriteCatalog, 2, false));
	}

	writeWholeFile(m_folder.file("plain.lzma"), encodeSpriteSheet(bitmapFile(384, 384)));
	SpritePixels first = readSpritePixels(g_spriteCatalog, 1, true);
	ASSERT_TRUE(first);
	EXPECT_EQ(std::vector<std::uint8_t>(first->begin(), first->begin() + 4),
		(std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0xFF}));
	SpritePixels second = readSpritePixels(g_spriteCatalog, 2, false);
	ASSERT_TRUE(second);
	// A tile is 32 * 32 * 4 = 4096 bytes, so these four are its last pixel, with alpha 0x80 left
	// unmultiplied.
	EXPECT_EQ(std::vector<std::uint8_t>(second->begin() + 4092, second->begin() + 4096),
		(std::vector<std::uint8_t>{0x40, 0x50, 0x60, 0x80}));
	// The first tile stayed in its order; asked for in the other, it swaps.
	SpritePixels again = readSpritePixels(g_spriteCatalog, 1, false);
	ASSERT_TRUE(again);
	EXPECT_EQ(std::vector<std::uint8_t>(again->begin(), again->begin() + 4),
		(std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xFF}));

	// A name that ends in ".lzma" is opened as it stands.
	writeWholeFile(m_folder.file("named.lzma"), encodeSpriteSheet(bitmapFile(384, 384)));
	EXPECT_TRUE(readSpritePixels(g_spriteCatalog, 4, true));
	// The listed ids run from 1 to 4, so 5 and 0 fall just outside.
	EXPECT_FALSE(readSpritePixels(g_spriteCatalog, 5, true));
	EXPECT_FALSE(readSpritePixels(g_spriteCatalog, 0, true));

	g_spriteCatalog.unload();
	EXPECT_FALSE(readSpritePixels(g_spriteCatalog, 1, true));
	EXPECT_FALSE(g_spriteCatalog.loadCatalog(m_folder.file("missing.json")));
	writeWholeFile(m_folder.file("empty.json"), "");
	EXPECT_FALSE(g_spriteCatalog.loadCatalog(m_folder.file("empty.json")));
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
}
