#include "support/TempFolder.h"
#include "tools/make_assets/SpriteSheetWriter.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct FreePixels
{
	void operator()(std::uint8_t* pixels) const { SDL_free(pixels); }
};
using Pixels = std::unique_ptr<std::uint8_t, FreePixels>;

// A bitmap file of the size given, cell (0, 0) in one colour and cell (1, 0) in another.
std::string bitmapFile(int width, int height)
{
	SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	SDL_Rect first{0, 0, 32, 32}, second{32, 0, 32, 32};
	SDL_FillRect(surface, &first, 0xFF102030);
	SDL_FillRect(surface, &second, 0x80405060);
	std::string bytes(std::size_t(width) * height * 4 + 1024, '\0');
	SDL_RWops* memory = SDL_RWFromMem(bytes.data(), int(bytes.size()));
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
	void TearDown() override { g_spriteCatalog.unload(); }

	TempFolder m_folder;
};
}

TEST_F(CatalogSprites, SheetsAreFoundByTheirNamesAndFailuresAreTriedAgain)
{
	EXPECT_EQ(g_spriteCount, 4u);
	EXPECT_EQ(Pixels(g_spriteCatalog.readSpriteBGRA(1)), nullptr);

	// Damaged sheets give no pixels and are not remembered.
	const std::string damaged[] = {std::string(4096, '\0'), encodeSpriteSheet(bitmapFile(1, 1)),
		encodeSpriteSheet(bitmapFile(383, 384)), encodeSpriteSheet("BM not a bitmap")};
	for(const std::string& file : damaged)
	{
		writeWholeFile(m_folder.file("plain.lzma"), file);
		EXPECT_EQ(Pixels(g_spriteCatalog.readSpriteRGBA(2)), nullptr);
	}

	writeWholeFile(m_folder.file("plain.lzma"), encodeSpriteSheet(bitmapFile(384, 384)));
	Pixels first(g_spriteCatalog.readSpriteBGRA(1));
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(std::vector<std::uint8_t>(first.get(), first.get() + 4), (std::vector<std::uint8_t>{0x30, 0x20, 0x10, 0xFF}));
	Pixels second(g_spriteCatalog.readSpriteRGBA(2));
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(std::vector<std::uint8_t>(second.get() + 4092, second.get() + 4096),
		(std::vector<std::uint8_t>{0x40, 0x50, 0x60, 0x80}));
	// The first tile stayed in its order; asked for in the other, it swaps.
	Pixels again(g_spriteCatalog.readSpriteRGBA(1));
	EXPECT_EQ(std::vector<std::uint8_t>(again.get(), again.get() + 4), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0xFF}));

	// A name that ends in ".lzma" is opened as it stands.
	writeWholeFile(m_folder.file("named.lzma"), encodeSpriteSheet(bitmapFile(384, 384)));
	EXPECT_NE(Pixels(g_spriteCatalog.readSpriteBGRA(4)), nullptr);
	EXPECT_EQ(Pixels(g_spriteCatalog.readSpriteBGRA(5)), nullptr);
	EXPECT_EQ(Pixels(g_spriteCatalog.readSpriteBGRA(0)), nullptr);

	g_spriteCatalog.unload();
	EXPECT_EQ(Pixels(g_spriteCatalog.readSpriteBGRA(1)), nullptr);
	EXPECT_FALSE(g_spriteCatalog.loadCatalog(m_folder.file("missing.json")));
	writeWholeFile(m_folder.file("empty.json"), "");
	EXPECT_FALSE(g_spriteCatalog.loadCatalog(m_folder.file("empty.json")));
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
}
