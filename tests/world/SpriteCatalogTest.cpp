#include "game/Game.h"
#include "support/HeapBytes.h"
#include "support/SpritePixels.h"
#include "support/TempFolder.h"
#include "support/TestSpriteFile.h"
#include "tools/make_assets/SpriteWriter.h"
#include "world/SpriteCatalog.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class SpriteCatalogTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		g_game.disableFeature(FeatureSpriteIdsU32);
		g_spriteCatalog.unload();
	}

	// A hand-made file: the signature, a u16 count of 1, the address of the one record, then the
	// record bytes.
	void loadRecord(const std::string& record)
	{
		std::string file = std::string("SPR1") + std::string("\x01\x00\x0a\x00\x00\x00", 6) + std::string(3, '\0') + record;
		writeWholeFile(m_folder.file("Data.bin"), file);
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")));
	}

	TempFolder m_folder;
};
}

TEST_F(SpriteCatalogTest, TheAddressTableFollowsACountOfTheFeaturesWidth)
{
	Canvas sprite(32, 32);
	sprite.fill(0, 0, 32, 32, Rgba{10, 20, 30, 255});
	for(bool u32Count : {false, true})
	{
		SCOPED_TRACE(u32Count);
		u32Count ? g_game.enableFeature(FeatureSpriteIdsU32) : g_game.disableFeature(FeatureSpriteIdsU32);
		TestSpriteFile file({Canvas(32, 32), sprite});
		EXPECT_TRUE(g_spriteCatalog.isLoaded());
		EXPECT_EQ(g_spriteCount, 2u);
		EXPECT_EQ(g_sprSignature, 0x53505254u);
		EXPECT_EQ(readSpritePixels(g_spriteCatalog, 1, false), std::vector<std::uint8_t>(4096, 0));
		SpritePixels second = readSpritePixels(g_spriteCatalog, 2, false);
		ASSERT_TRUE(second);
		EXPECT_EQ(std::vector<std::uint8_t>(second->begin(), second->begin() + 4),
			(std::vector<std::uint8_t>{10, 20, 30, 255}));
	}
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	EXPECT_EQ(g_spriteCount, 0u);
}

TEST_F(SpriteCatalogTest, BothByteOrdersDifferOnlyInRedAndBlue)
{
	Canvas sprite(32, 32);
	for(int y = 0; y < 32; ++y)
		for(int x = (y % 3); x < 32; x += 2)
			sprite.set(x, y, Rgba{std::uint8_t(x * 8), std::uint8_t(y * 8), std::uint8_t(200 - x), 255});
	TestSpriteFile file({sprite});
	SpritePixels bgra = readSpritePixels(g_spriteCatalog, 1, true);
	SpritePixels rgba = readSpritePixels(g_spriteCatalog, 1, false);
	ASSERT_TRUE(bgra && rgba);
	std::vector<std::uint8_t> swapped = *bgra;
	for(std::size_t i = 0; i < swapped.size(); i += 4)
		std::swap(swapped[i], swapped[i + 2]);
	EXPECT_EQ(swapped, *rgba);
	EXPECT_EQ((*rgba)[(5 * 32 + 2) * 4], 16);
	EXPECT_EQ((*rgba)[(5 * 32 + 2) * 4 + 3], 255);
	EXPECT_EQ((*rgba)[(5 * 32 + 3) * 4 + 3], 0);
	// The engine passes the pixels on, in the order asked for.
	EXPECT_EQ(readSpritePixels(1, true), bgra);
}

TEST_F(SpriteCatalogTest, RecordsDecodeWithinTheTile)
{
	const struct
	{
		const char* what;
		std::string record;
		std::size_t firstColoured;  // 4096: none
		std::size_t colouredBytes;
	} cases[] = {
		// Size 0: fully transparent.
		{"empty record", std::string("\0\0", 2), 4096, 0},
		// 1023 transparent pixels, then one coloured: only the last pixel.
		{"last pixel", std::string("\x07\0\xff\x03\x01\0\x10\x20\x30", 9), 4092, 4},
		// 2000 coloured pixels announced in a record of one: the rest read as black, and storing
		// stops at the last pixel.
		{"run past the tile", std::string("\x07\0\0\0\xd0\x07", 6) + std::string(3, '\x40'), 0, 4096},
		// Runs that skip far past the tile draw nothing.
		{"skip past the tile", std::string("\x07\0\xff\xff\x01\0\x10\x20\x30", 9), 4096, 0},
		// 1,100 empty runs before the last pixel's: longer than a sprite opaque all over.
		{"long record", std::string("\x37\x11", 2) + std::string(4400, '\0') + std::string("\xff\x03\x01\0\x10\x20\x30", 7),
			4092, 4},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		loadRecord(c.record);
		ASSERT_FALSE(HasFatalFailure());
		SpritePixels pixels = readSpritePixels(g_spriteCatalog, 1, false);
		ASSERT_TRUE(pixels);
		const std::vector<std::uint8_t>& bytes = *pixels;
		for(std::size_t i = 0; i < bytes.size(); i += 4)
		{
			bool coloured = i >= c.firstColoured && i < c.firstColoured + c.colouredBytes;
			ASSERT_EQ(bytes[i + 3], coloured ? 255 : 0) << "pixel " << i / 4;
		}
		// Read over the pixels of an opaque sprite, as a sprite cache reads one sprite after
		// another into the same memory: nothing of them is left.
		std::vector<std::uint8_t> reused(4096, 0xFF);
		ASSERT_TRUE(g_spriteCatalog.readSprite(1, false, reused.data()));
		EXPECT_EQ(reused, bytes);
	}
	const std::vector<std::uint8_t> lastPixel = {0x10, 0x20, 0x30, 255};
	loadRecord(std::string("\x07\0\xff\x03\x01\0\x10\x20\x30", 9));
	SpritePixels pixels = readSpritePixels(g_spriteCatalog, 1, false);
	ASSERT_TRUE(pixels);
	EXPECT_EQ(std::vector<std::uint8_t>(pixels->begin() + 4092, pixels->begin() + 4096), lastPixel);
}

// A large file is read where it lies, a sprite when asked for: loading it takes none of its size in
// memory. The file stays open as it was checked: deleted, it still serves every sprite; cut short,
// the sprites whose records lay past its new end read as transparent, not as a fault.
TEST_F(SpriteCatalogTest, TheFileIsReadWhereItLiesAsItWasChecked)
{
	const std::uint32_t SPRITES = 5000;
	Canvas drawn(32, 32);
	drawn.fill(0, 0, 32, 32, Rgba{10, 20, 30, 255});
	std::string bytes;
	writeSpriteFile(1, {drawn}, std::vector<std::uint32_t>(SPRITES, 0), false,
		[&bytes](const std::string& piece) { bytes += piece; });
	// A record opaque all over: the size, three bytes before it, one run header and the colours.
	const std::size_t lastRecord = bytes.size() - (5 + 4 + 3 * 1024);
	std::vector<std::uint8_t> opaque;
	for(int pixel = 0; pixel < 1024; ++pixel)
		opaque.insert(opaque.end(), {10, 20, 30, 255});
	const std::string path = m_folder.file("Data.bin");
	const std::string deleted = "deleted", cutShort = "cut short";
	for(const std::string& change : {deleted, cutShort})
	{
		SCOPED_TRACE(change);
		writeWholeFile(path, bytes);
		const double before = heapBytes();
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(path));
		EXPECT_LT(heapBytes() - before, bytes.size() / 10.0);
		EXPECT_EQ(readSpritePixels(g_spriteCatalog, SPRITES, false), opaque);
		if(change == deleted)
			ASSERT_EQ(std::remove(path.c_str()), 0);
		else
			ASSERT_EQ(truncate(path.c_str(), off_t(lastRecord)), 0);
		EXPECT_EQ(readSpritePixels(g_spriteCatalog, 1, false), opaque);
		EXPECT_EQ(readSpritePixels(g_spriteCatalog, SPRITES, false),
			change == deleted ? opaque : std::vector<std::uint8_t>(4096, 0));
	}
}

TEST_F(SpriteCatalogTest, AFileWhoseRecordsLieOutsideItIsRefused)
{
	const std::string two = writeSpriteFile(1, {Canvas(32, 32), Canvas(32, 32)}, false);
	Canvas drawn(32, 32);
	drawn.fill(4, 4, 20, 20, Rgba{10, 20, 30, 255});
	const std::string many = writeSpriteFile(1, std::vector<Canvas>(40, drawn), false);
	// Sprite 2's address, at 6 + 4, replaced.
	auto withSecondAddress = [&two](std::uint32_t address) {
		std::string file = two;
		for(int i = 0; i < 4; ++i)
			file[10 + i] = char(address >> (8 * i));
		return file;
	};
	const std::string noise = noiseBytes(many.size(), 12345);
	struct Case
	{
		const char* what;
		std::string bytes;
		bool loads;
	};
	const Case cases[] = {
		{"whole", many, true},
		{"no sprites", std::string("SPR1\0\0", 6), false},
		{"address 0", withSecondAddress(0), true},
		{"cut in half", many.substr(0, many.size() / 2), false},
		{"last byte missing", many.substr(0, many.size() - 1), false},
		{"random bytes", noise, false},
		{"shorter than the header", "SPR", false},
		{"count beyond the table", std::string("SPR1\xe8\x03", 6) + two.substr(6), false},
		{"address past the end", withSecondAddress(0x7FFFFFFF), false},
		{"record header cut off", withSecondAddress(std::uint32_t(two.size()) - 4), false},
		// A record whose data size reaches one byte past the end of the file.
		{"data cut off", std::string("SPR1\x01\0\x0a\0\0\0", 10) + std::string(3, '\0') +
			std::string("\x07\0\0\0\x01\0\x50\x60", 8), false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		writeWholeFile(m_folder.file("Data.bin"), c.bytes);
		EXPECT_EQ(g_spriteCatalog.loadSpriteFile(m_folder.file("Data.bin")), c.loads);
		EXPECT_EQ(g_spriteCatalog.isLoaded(), c.loads);
		if(!c.loads)
			EXPECT_EQ(g_spriteCount, 0u);
	}
	EXPECT_FALSE(g_spriteCatalog.loadSpriteFile(m_folder.file("Missing.bin")));
	EXPECT_FALSE(g_spriteCatalog.isLoaded());
	EXPECT_FALSE(readSpritePixels(g_spriteCatalog, 1, true));
}
