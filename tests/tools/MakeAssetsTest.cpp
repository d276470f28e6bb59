#include "engine/Globals.h"
#include "engine/PictureFile.h"

#include "support/TempFolder.h"
#include "tools/make_assets/FontSheets.h"
#include "tools/make_assets/PcfFont.h"
#include "tools/make_assets/Skin.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <zlib.h>

namespace
{
struct FreePixels
{
	void operator()(std::uint8_t* pixels) const { SDL_free(pixels); }
};

std::string runMakeAssets(const TempFolder& folder)
{
	const char* binaryDir = std::getenv("QUELLMARK_TEST_BINARY_DIR");
	std::string command = std::string(binaryDir ? binaryDir : ".") + "/make_assets " + folder.path();
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
	return readWholeFile(folder.file("Data2.bin"));
}

struct FontCheck
{
	std::uint16_t picture;
	std::uint32_t width, height, cellWidth, cellHeight;
};
const FontCheck FONTS[3] = {{2, 256, 128, 8, 16}, {4, 512, 128, 16, 16}, {5, 256, 64, 8, 8}};
}

TEST(MakeAssets, TwoRunsWriteTheSameBytes)
{
	TempFolder first, second;
	std::string one = runMakeAssets(first);
	std::string two = runMakeAssets(second);
	EXPECT_GT(one.size(), 6u);
	EXPECT_TRUE(one == two);
}

TEST(MakeAssets, DemoPicturesHaveTheSizesAndGlyphsTheClientExpects)
{
	TempFolder folder;
	runMakeAssets(folder);
	g_pictureFile = folder.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	ASSERT_EQ(g_pictureCount, 6);

	auto load = [&](std::uint16_t index, std::uint32_t& width, std::uint32_t& height)
	{
		return std::unique_ptr<std::uint8_t, FreePixels>(
			loadPictureFromFile(g_pictureFile, g_pictureCount, index, true, width, height));
	};
	std::uint32_t width = 0, height = 0;
	ASSERT_TRUE(load(0, width, height));
	EXPECT_EQ(width, 640u);
	EXPECT_EQ(height, 480u);
	ASSERT_TRUE(load(1, width, height));
	EXPECT_GE(width, 903u);
	EXPECT_GE(height, 975u);

	// The client measures a glyph from its cell's corner, so every visible character must touch
	// its cell's left edge with a fully opaque pixel.
	for(const FontCheck& font : FONTS)
	{
		SCOPED_TRACE(font.picture);
		auto pixels = load(font.picture, width, height);
		ASSERT_TRUE(pixels);
		ASSERT_EQ(width, font.width);
		ASSERT_EQ(height, font.height);
		for(int character = 33; character < 256; ++character)
		{
			if(character >= 127 && character <= 160)
				continue;
			std::uint32_t cellX = (character - 32) % 32 * font.cellWidth;
			std::uint32_t cellY = (character - 32) / 32 * font.cellHeight;
			bool touchesLeftEdge = false;
			for(std::uint32_t y = cellY; y < cellY + font.cellHeight; ++y)
				touchesLeftEdge = touchesLeftEdge || pixels.get()[(size_t(y) * width + cellX) * 4 + 3] == 255;
			EXPECT_TRUE(touchesLeftEdge) << "character " << character;
		}
	}

	auto skin = load(3, width, height);
	ASSERT_TRUE(skin);
	ASSERT_EQ(width, 1024u);
	ASSERT_EQ(height, 1024u);
	for(const SkinRegion& region : skinRegions())
	{
		ASSERT_LE(region.x + region.w, 1024) << region.name;
		ASSERT_LE(region.y + region.h, 1024) << region.name;
		int opaque = 0;
		for(int y = region.y; y < region.y + region.h; ++y)
			for(int x = region.x; x < region.x + region.w; ++x)
				opaque += skin.get()[(size_t(y) * width + x) * 4 + 3] == 255;
		EXPECT_GT(opaque, 0) << region.name;
	}
}

TEST(MakeAssets, UnreadableFontsAreReportedWithTheirPath)
{
	TempFolder folder;
	gzFile notAFont = gzopen(folder.file("plain.pcf.gz").c_str(), "wb");
	ASSERT_TRUE(notAFont);
	gzputs(notAFont, "this is text, not a font");
	gzclose(notAFont);
	writeWholeFile(folder.file("torn.pcf.gz"), std::string("\x1f\x8b\x08\x00", 4));

	for(const char* name : {"missing.pcf.gz", "plain.pcf.gz", "torn.pcf.gz"})
	{
		SCOPED_TRACE(name);
		BitmapFont font;
		std::string error;
		EXPECT_FALSE(loadPcfFont(folder.file(name), font, error));
		EXPECT_NE(error.find(folder.file(name)), std::string::npos) << error;
	}
	BitmapFont font;
	std::string error;
	EXPECT_FALSE(loadSystemFont("no-such-font.pcf.gz", font, error));
	EXPECT_NE(error.find("xfonts-base"), std::string::npos) << error;
}
