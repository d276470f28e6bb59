/*
 * Runs the make_assets program and checks the picture file it writes, Data2.bin, through the
 * engine's own picture loading. A test that looks at pictures runs the tool into a TempFolder,
 * points g_pictureFile at the result and calls openPictureFile before its first load, since the
 * loads are given g_pictureFile and g_pictureCount. Loaded pictures are read as rows of four-byte
 * pixels with alpha last. The font error test needs no run of the tool: it hands broken files to
 * the font loaders and reads their messages.
 */
#include "engine/Globals.h"
#include "engine/PictureFile.h"

#include "support/ShellWord.h"
#include "support/TempFolder.h"
#include "tools/make_assets/FontSheets.h"
#include "tools/make_assets/PcfFont.h"
#include "tools/make_assets/Skin.h"
#include "ui/panels/SidebarWindowFrame.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <zlib.h>

namespace
{
// Deleter for the pixel buffers loadPictureFromFile hands over: they are released with SDL_free,
// so a plain unique_ptr, which uses delete, would not do.
struct FreePixels
{
	void operator()(std::uint8_t* pixels) const { SDL_free(pixels); }
};

// Runs the tool through the shell with the folder as its argument and returns the bytes of the
// Data2.bin found there. A failed run is recorded with EXPECT because ASSERT can only be used in
// functions returning void; the caller therefore goes on after a failure.
std::string runMakeAssets(const TempFolder& folder)
{
	// Without the variable the tool is looked for in the current directory.
	const char* binaryDir = std::getenv("QUELLMARK_TEST_BINARY_DIR");
	// Path and folder go through shellWord one by one, so that the space added between them stays
	// a separator.
	const std::string command = shellWord(std::string(binaryDir ? binaryDir : ".") + "/make_assets") + " " + shellWord(folder.path());
	EXPECT_EQ(std::system(command.c_str()), 0) << command;
	return readWholeFile(folder.file("Data2.bin"));
}

// What a glyph sheet must look like: its index in the picture file, its whole size and the size of
// one cell. A sheet is 32 cells wide, so width is 32 * cellWidth, as in 256 = 32 * 8.
struct FontCheck
{
	std::uint16_t picture;
	std::uint32_t width, height, cellWidth, cellHeight;
};
// Characters 32 to 255 are 224 cells and fill 7 rows of 32; the heights leave room for 8 rows, as
// in 128 = 8 * 16 and 64 = 8 * 8.
const FontCheck FONTS[3] = {{2, 256, 128, 8, 16}, {4, 512, 128, 16, 16}, {5, 256, 64, 8, 8}};
}

TEST(MakeAssets, TwoRunsWriteTheSameBytes)
{
	TempFolder first, second;
	std::string one = runMakeAssets(first);
	std::string two = runMakeAssets(second);
	// Two empty results would compare equal too, so the size is checked before the bytes.
	EXPECT_GT(one.size(), 6u);
	// Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both binary files.
	EXPECT_TRUE(one == two);
}

TEST(MakeAssets, DemoPicturesHaveTheSizesAndGlyphsTheClientExpects)
{
	TempFolder folder;
	runMakeAssets(folder);
	// The path has to be set before openPictureFile is called, and the count is looked at only
	// after that call has succeeded.
	g_pictureFile = folder.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	ASSERT_EQ(g_pictureCount, 6);

	// Wraps the raw buffer in an owner, so a failed load shows up as a null pointer that
	// ASSERT_TRUE catches. The size comes back through the two references.
	auto load = [&](std::uint16_t index, std::uint32_t& width, std::uint32_t& height)
	{
		return std::unique_ptr<std::uint8_t, FreePixels>(
			loadPictureFromFile(g_pictureFile, g_pictureCount, index, true, width, height));
	};
	// These two are shared by the loads below and hold the size of the picture loaded last, so
	// they must be checked or used before the next load.
	std::uint32_t width = 0, height = 0;
	// Only the size matters for pictures 0 and 1: the returned owner is a temporary, and its
	// pixels are freed at the end of this statement.
	ASSERT_TRUE(load(0, width, height));
	EXPECT_EQ(width, 640u);
	EXPECT_EQ(height, 480u);
	ASSERT_TRUE(load(1, width, height));
	// Lower bounds, not exact sizes: this picture may grow but must still cover 903 by 975 pixels.
	EXPECT_GE(width, 903u);
	EXPECT_GE(height, 975u);

	// The client measures a glyph from its cell's corner, so every visible character must touch
	// its cell's left edge with a fully opaque pixel.
	for(const FontCheck& font : FONTS)
	{
		SCOPED_TRACE(font.picture);
		auto pixels = load(font.picture, width, height);
		ASSERT_TRUE(pixels);
		// The loops below compute offsets from the cell sizes in the table, so a sheet of another
		// size has to stop the test here instead of leading to reads outside its buffer.
		ASSERT_EQ(width, font.width);
		ASSERT_EQ(height, font.height);
		// Starts at 33 because 32 is the space, which has no ink to find.
		for(int character = 33; character < 256; ++character)
		{
			// In Latin-1 these are the delete character, the control codes 128 to 159 and the
			// no-break space, none of which has a visible glyph.
			if(character >= 127 && character <= 160)
				continue;
			// Cells run from character 32, 32 to a row. Character 161 is cell 129: column 1 and
			// row 4, which in the 8 by 16 font is x = 8, y = 64.
			std::uint32_t cellX = (character - 32) % 32 * font.cellWidth;
			std::uint32_t cellY = (character - 32) / 32 * font.cellHeight;
			bool touchesLeftEdge = false;
			// Walks down the cell's leftmost column only, testing each pixel's alpha byte. One
			// value of 255 is enough; a partly transparent edge pixel does not count.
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
		// Both bounds are asserted before the region is scanned, since a region reaching past 1024
		// would be read from the next row or from beyond the buffer.
		ASSERT_LE(region.x + region.w, 1024) << region.name;
		ASSERT_LE(region.y + region.h, 1024) << region.name;
		// Counts fully opaque pixels. One is enough, so a region may be mostly transparent but not
		// blank.
		int opaque = 0;
		for(int y = region.y; y < region.y + region.h; ++y)
			for(int x = region.x; x < region.x + region.w; ++x)
				opaque += skin.get()[(size_t(y) * width + x) * 4 + 3] == 255;
		EXPECT_GT(opaque, 0) << region.name;
	}
}

// A side-bar window's title is font 0 in its title row; the title band is drawn from the skin's rows
// 178 to 192 at 2 pixels above the window's top, and its last row is the dark edge to the content.
// Every row the titles' letters cover, their descenders and accents too, must be the bar's body,
// lighter than the window's background, not the edge nor the content below.
TEST(MakeAssets, SideBarWindowTitlesLieOnTheBodyOfTheirBar)
{
	TempFolder folder;
	runMakeAssets(folder);
	g_pictureFile = folder.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	std::uint32_t width = 0, height = 0;
	std::unique_ptr<std::uint8_t, FreePixels> font(loadPictureFromFile(g_pictureFile, g_pictureCount, 2, true, width, height));
	ASSERT_TRUE(font);
	// The next load overwrites width with the skin's width, while the offsets into the font sheet
	// still need the font's own row length.
	const std::uint32_t fontWidth = width;
	std::unique_ptr<std::uint8_t, FreePixels> skin(loadPictureFromFile(g_pictureFile, g_pictureCount, 3, true, width, height));
	ASSERT_TRUE(skin);
	// Sum of the three colour bytes, from 0 to 765, with alpha left out. It reads width by
	// reference, so it is valid only once the skin has been loaded.
	auto brightness = [&](std::uint32_t x, std::uint32_t y) {
		const std::uint8_t* pixel = skin.get() + (size_t(y) * width + x) * 4;
		return pixel[0] + pixel[1] + pixel[2];
	};
	// Takes the brightest pixel of the first 96 in the skin's top row, so a title row that passes
	// is lighter than any of them.
	std::uint32_t background = 0;
	for(std::uint32_t x = 0; x < 96; ++x)
		background = std::max<std::uint32_t>(background, brightness(x, 0));

	// The band's top relative to the window, its first row in the skin and its number of rows: 178
	// + 15 - 1 = 192 is the dark edge.
	const std::int32_t BAND_Y = -2;
	const std::uint32_t BAND_ROW = 178;
	const std::int32_t BAND_ROWS = 15;
	// The titles of the frame's windows, a bag's, and names with descenders and accents.
	const std::string titles = "SkillsBattlePartyVIPTradeNPC TradeSpell ListBagBackpackgjpqy\xc4\xd6\xdc\xc9\xe4\xf6";
	for(char letter : titles)
	{
		// The cast to an unsigned byte comes first because char may be signed, which would make
		// the accented letters negative. For \xc4, 196 - 32 = 164 gives column 4 and row 5, so x =
		// 32 and y = 80.
		const std::uint32_t cellX = std::uint32_t(std::uint8_t(letter) - 32) % 32 * 8;
		const std::uint32_t cellY = std::uint32_t(std::uint8_t(letter) - 32) / 32 * 16;
		for(std::uint32_t row = 0; row < 16; ++row)
		{
			// A row counts as inked when one of its 8 pixels is fully opaque. Rows without ink,
			// which includes all of a space, are skipped because nothing of the letter lies on the
			// bar there.
			bool ink = false;
			for(std::uint32_t x = cellX; x < cellX + 8; ++x)
				ink = ink || font.get()[(size_t(cellY + row) * fontWidth + x) * 4 + 3] == 255;
			if(!ink)
				continue;
			// Turns a glyph row into a band row: both are measured from the window's top, and the
			// band starts 2 pixels above it, so 2 is added.
			const std::int32_t bandRow = FRAME_TITLE_Y + std::int32_t(row) - BAND_Y;
			// Band row 14 is the edge itself, so the letters may use rows up to 13, which is skin
			// row 191. This has to stop the test, because rows below the band belong to other
			// pictures of the skin.
			ASSERT_LT(bandRow, BAND_ROWS - 1) << letter << " reaches the band's edge or below the band";
			// Column 50 stands for the whole band row, so only the row's height in the bar is
			// tested.
			EXPECT_GT(brightness(50, BAND_ROW + std::uint32_t(bandRow)), background) << letter << " row " << row;
		}
	}
}

TEST(MakeAssets, UnreadableFontsAreReportedWithTheirPath)
{
	TempFolder folder;
	// A correct gzip file whose content is no font: unpacking succeeds and the loader has to
	// reject what comes out.
	gzFile notAFont = gzopen(folder.file("plain.pcf.gz").c_str(), "wb");
	ASSERT_TRUE(notAFont);
	gzputs(notAFont, "this is text, not a font");
	gzclose(notAFont);
	// Only the first four bytes of a ten-byte gzip header. The explicit length is needed because
	// the last of them is zero, which would otherwise end the string early.
	writeWholeFile(folder.file("torn.pcf.gz"), std::string("\x1f\x8b\x08\x00", 4));

	for(const char* name : {"missing.pcf.gz", "plain.pcf.gz", "torn.pcf.gz"})
	{
		SCOPED_TRACE(name);
		// Font and message are fresh for each file, so a path left over from the previous one
		// cannot satisfy the check.
		BitmapFont font;
		std::string error;
		EXPECT_FALSE(loadPcfFont(folder.file(name), font, error));
		EXPECT_NE(error.find(folder.file(name)), std::string::npos) << error;
	}
	BitmapFont font;
	std::string error;
	// For a font looked up in the system the message must name the package xfonts-base, so that
	// the user knows what to install.
	EXPECT_FALSE(loadSystemFont("no-such-font.pcf.gz", font, error));
	EXPECT_NE(error.find("xfonts-base"), std::string::npos) << error;
}

// Pictures of the side-bar panels and the dialogs that no drawn frame shows by itself (pressed
// looks, the dialogs' own pictures), as their layout tables give them (x, y, width, height): none
// may be blank or flat, or the interface shows an empty place where a button or icon should be.
// What the side bar draws is read from its own drawing in the panels' tests.
TEST(MakeAssets, EverySkinPictureThePanelsAndDialogsNameIsPainted)
{
	// One rectangle of the skin in pixels, with a label that is used only in failure messages.
	struct Source
	{
		const char* what;
		int x, y, w, h;
	};
	// These rectangles are copies of the layout tables' numbers, so a picture moved there has to
	// be moved here too. Where a picture has a pressed look, it is listed as a rectangle of its
	// own.
	const Source sources[] = {
		// The control buttons of every version.
		{"skills", 332, 384, 20, 20}, {"skills pressed", 232, 384, 20, 20},
		{"battle list", 252, 384, 20, 20}, {"battle list pressed", 152, 384, 20, 20},
		{"VIP list", 272, 384, 20, 20}, {"VIP list pressed", 172, 384, 20, 20},
		{"quest log", 292, 384, 20, 20}, {"quest log pressed", 192, 384, 20, 20},
		{"options", 312, 128, 20, 20}, {"options pressed", 332, 128, 20, 20},
		{"options from 1215", 352, 366, 20, 20}, {"options from 1215 pressed", 352, 346, 20, 20},
		{"help", 412, 223, 20, 20}, {"help pressed", 412, 203, 20, 20},
		{"unjustified points", 202, 98, 20, 20}, {"unjustified points pressed", 202, 118, 20, 20},
		{"prey", 352, 246, 20, 20}, {"prey pressed", 352, 226, 20, 20},
		{"spell list", 352, 286, 20, 20}, {"spell list pressed", 352, 266, 20, 20},
		{"compendium", 372, 366, 20, 20}, {"compendium pressed", 372, 346, 20, 20},
		{"reward wall", 352, 406, 20, 20}, {"reward wall pressed", 352, 386, 20, 20},
		{"Lexicarium", 352, 326, 20, 20}, {"Lexicarium pressed", 352, 306, 20, 20},
		{"analytics", 392, 306, 20, 20}, {"analytics pressed", 392, 286, 20, 20},
		{"tournament window", 60, 747, 20, 20}, {"tournament window pressed", 392, 366, 20, 20},
		{"tournament leaderboard", 392, 346, 20, 20}, {"tournament leaderboard pressed", 392, 326, 20, 20},
		{"friends", 392, 266, 20, 20}, {"friends pressed", 392, 246, 20, 20},
		{"party list", 412, 263, 20, 20}, {"party list pressed", 412, 243, 20, 20},
		{"tournament notice", 532, 432, 20, 20},
		// The inventory: fight and PvP modes, window buttons, boxes and empty equipment slots.
		{"offensive", 82, 98, 20, 20}, {"offensive pressed", 82, 118, 20, 20},
		{"balanced", 102, 98, 20, 20}, {"balanced pressed", 102, 118, 20, 20},
		{"defensive", 122, 98, 20, 20}, {"defensive pressed", 122, 118, 20, 20},
		{"stand", 142, 98, 20, 20}, {"stand pressed", 142, 118, 20, 20},
		{"chase", 162, 98, 20, 20}, {"chase pressed", 162, 118, 20, 20},
		{"secure mode", 289, 456, 20, 20}, {"secure mode pressed", 289, 476, 20, 20},
		{"dove", 272, 344, 20, 20}, {"dove pressed", 272, 364, 20, 20}, {"dove fixed", 309, 456, 20, 20},
		{"white hand", 332, 344, 20, 20}, {"white hand pressed", 332, 364, 20, 20},
		{"white hand fixed", 329, 476, 20, 20},
		{"yellow hand", 312, 344, 20, 20}, {"yellow hand pressed", 312, 364, 20, 20},
		{"yellow hand fixed", 309, 476, 20, 20},
		{"red fist", 292, 344, 20, 20}, {"red fist pressed", 292, 364, 20, 20}, {"red fist fixed", 329, 456, 20, 20},
		{"full light", 24, 1005, 12, 12}, {"full light pressed", 36, 1005, 12, 12},
		{"soul box", 320, 158, 32, 21}, {"capacity box small", 320, 179, 32, 21}, {"capacity box", 315, 32, 34, 21},
		{"empty slot 0", 128, 0, 32, 32}, {"empty slot 1", 96, 0, 32, 32}, {"empty slot 2", 160, 0, 32, 32},
		{"empty slot 3", 96, 32, 32, 32}, {"empty slot 4", 224, 0, 32, 32}, {"empty slot 5", 192, 0, 32, 32},
		{"empty slot 6", 128, 32, 32, 32}, {"empty slot 7", 224, 32, 32, 32}, {"empty slot 8", 160, 32, 32, 32},
		{"empty slot 9", 192, 32, 32, 32},
		// The status bars.
		{"health symbol", 220, 76, 12, 11}, {"mana symbol", 220, 87, 12, 11},
		{"empty bar", 96, 64, 90, 11}, {"health fill", 96, 75, 90, 11}, {"mana fill", 96, 86, 90, 11},
		// The side-bar window frame and its window icons.
		{"minimise", 234, 98, 12, 12}, {"minimise pressed", 234, 110, 12, 12},
		{"maximise", 308, 158, 12, 12}, {"maximise pressed", 308, 170, 12, 12},
		{"close", 222, 98, 12, 12}, {"close pressed", 222, 110, 12, 12},
		{"configure", 208, 260, 12, 12}, {"configure pressed", 220, 260, 12, 12},
		{"battle list icon", 289, 60, 12, 12}, {"skills icon", 301, 60, 12, 12}, {"VIP icon", 313, 60, 12, 12},
		{"statistics icon", 422, 386, 12, 12}, {"trade icon", 325, 60, 12, 12}, {"spell list icon", 458, 386, 12, 12},
		// Container windows.
		{"slot frame", 186, 64, 34, 34},
		{"up container", 246, 98, 12, 12}, {"up container pressed", 246, 110, 12, 12},
		{"search", 260, 340, 12, 12}, {"search pressed", 260, 352, 12, 12},
		{"previous page", 306, 200, 18, 18}, {"previous page pressed", 458, 398, 18, 18},
		{"next page", 324, 200, 18, 18}, {"next page pressed", 404, 398, 18, 18},
		// The minimap panel.
		{"compass rose", 131, 138, 43, 43},
		{"north", 146, 138, 13, 7}, {"north pressed", 486, 96, 13, 7},
		{"south", 146, 174, 13, 7}, {"south pressed", 499, 96, 13, 7},
		{"west", 131, 153, 7, 13}, {"west pressed", 504, 78, 7, 13},
		{"east", 167, 153, 7, 13}, {"east pressed", 504, 65, 7, 13},
		{"north-west", 133, 140, 12, 12}, {"north-west pressed", 450, 96, 12, 12},
		{"north-east", 160, 140, 12, 12}, {"north-east pressed", 438, 96, 12, 12},
		{"south-west", 133, 167, 12, 12}, {"south-west pressed", 474, 96, 12, 12},
		{"south-east", 160, 167, 12, 12}, {"south-east pressed", 462, 96, 12, 12},
		{"zoom in", 2, 98, 20, 20}, {"zoom in pressed", 2, 118, 20, 20},
		{"zoom out", 22, 98, 20, 20}, {"zoom out pressed", 22, 118, 20, 20},
		{"floor up", 42, 98, 20, 20}, {"floor up pressed", 42, 118, 20, 20},
		{"floor down", 62, 98, 20, 20}, {"floor down pressed", 62, 118, 20, 20},
		{"day strip", 380, 65, 124, 31},
		// The VIP list's icons and the icon picker's frames.
		{"VIP icon 1", 289, 72, 12, 12}, {"VIP icon 2", 301, 72, 12, 12}, {"VIP icon 3", 313, 72, 12, 12},
		{"VIP icon 4", 325, 72, 12, 12}, {"VIP icon 5", 337, 72, 12, 12}, {"VIP icon 6", 289, 84, 12, 12},
		{"VIP icon 7", 301, 84, 12, 12}, {"VIP icon 8", 313, 84, 12, 12}, {"VIP icon 9", 325, 84, 12, 12},
		{"VIP icon 10", 337, 84, 12, 12},
		{"icon frame", 272, 146, 16, 16}, {"icon frame pressed", 272, 162, 16, 16},
		// The outfit dialog's arrows, the list editor's picture and the list column divider.
		{"previous outfit", 240, 232, 20, 20}, {"previous outfit pressed", 280, 232, 20, 20},
		{"next outfit", 260, 232, 20, 20}, {"next outfit pressed", 300, 232, 20, 20},
		{"turn clockwise", 352, 438, 20, 20}, {"turn clockwise pressed", 392, 438, 20, 20},
		{"turn counter-clockwise", 372, 438, 20, 20}, {"turn counter-clockwise pressed", 329, 12, 20, 20},
		{"edit list picture", 256, 452, 32, 32},
		{"column divider", 258, 0, 2, 96},
		{"separator", 2, 192, 96, 2},
	};
	TempFolder folder;
	runMakeAssets(folder);
	g_pictureFile = folder.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	std::uint32_t width = 0, height = 0;
	std::unique_ptr<std::uint8_t, FreePixels> skin(
		loadPictureFromFile(g_pictureFile, g_pictureCount, 3, true, width, height));
	ASSERT_TRUE(skin);
	for(const Source& source : sources)
	{
		// These bounds keep the scan below inside the buffer. The sums are cast because width and
		// height are unsigned.
		ASSERT_LE(std::uint32_t(source.x + source.w), width) << source.what;
		ASSERT_LE(std::uint32_t(source.y + source.h), height) << source.what;
		// A fully opaque picture of one colour is as empty as a transparent one.
		std::set<std::uint32_t> colours;
		// Collects the different pixel values of the rectangle; two are enough to pass.
		for(int y = source.y; y < source.y + source.h; ++y)
			for(int x = source.x; x < source.x + source.w; ++x)
			{
				const std::uint8_t* pixel = skin.get() + (size_t(y) * width + x) * 4;
				// Packs the four bytes into one number, so 11 22 33 FF in hex becomes 0xFF332211.
				// Alpha is part of it, so black and transparent black count as two colours.
				colours.insert(std::uint32_t(pixel[0]) | std::uint32_t(pixel[1]) << 8 | std::uint32_t(pixel[2]) << 16 |
					std::uint32_t(pixel[3]) << 24);
			}
		EXPECT_GT(colours.size(), 1u) << source.what;
	}
}
