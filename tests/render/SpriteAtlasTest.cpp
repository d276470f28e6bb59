#include "foundation/MessageBox.h"
#include "render/FakeGpuDevice.h"
#include "render/SpriteAtlas.h"
#include "render/SurfaceFailure.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace
{
std::vector<std::string> g_errors;
std::vector<int> g_exitStatuses;

void recordError(const char* caption, const char* message)
{
	g_errors.push_back(std::string(caption) + " | " + message);
}

void recordExit(int status)
{
	g_exitStatuses.push_back(status);
}

// Pixels whose every texel is the given value, as the engine's readers write them.
void writeSolidSprite(std::uint32_t value, std::uint8_t* pixels)
{
	for(int texel = 0; texel < 32 * 32; ++texel)
		std::memcpy(pixels + texel * 4, &value, 4);
}

const Rect wholeSprite(0, 0, 32, 32);

class SpriteAtlasTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_errors.clear();
		g_exitStatuses.clear();
		m_previousSink = setErrorMessageSink(recordError);
		m_previousExit = setSurfaceFailureExit(recordExit);
		SpritePixelSource source;
		source.spriteCount = [this] { return spriteCount; };
		source.readSprite = [this](std::uint32_t id, std::uint8_t* pixels)
		{
			loads.push_back(id);
			if(id == 0 || unavailable.count(id))
				return false;
			writeSolidSprite(id + generation, pixels);
			return true;
		};
		source.readColoredSprite = [this](std::uint32_t base, std::uint32_t mask, std::uint32_t colors,
									   std::uint8_t* pixels)
		{
			coloredLoads.push_back({base, mask, colors});
			writeSolidSprite(base ^ mask << 16, pixels);
			return true;
		};
		atlas = std::make_unique<SpriteAtlas>(device, batch, "Fake", making, source);
	}

	void TearDown() override
	{
		setErrorMessageSink(m_previousSink);
		setSurfaceFailureExit(m_previousExit);
	}

	// Sprite n is drawn at x = n, so that the fake device can tell whether its quad shows it.
	void draw(std::uint32_t id) { atlas->drawSprite(id, Rect(std::int32_t(id), 0, 32, 32), wholeSprite); }
	void drawRange(std::uint32_t first, std::uint32_t last)
	{
		for(std::uint32_t id = first; id <= last; ++id)
			draw(id);
	}
	// Ends the frame as a back end does, drawing what is queued, and starts the next.
	void nextFrame()
	{
		batch.flush();
		atlas->beginFrame();
	}
	// Draws many sprites as the frames of a view filling up would, a thousand a frame.
	void drawInFrames(std::uint32_t first, std::uint32_t last)
	{
		for(std::uint32_t id = first; id <= last; ++id)
		{
			if((id - first) % 1000 == 0)
				nextFrame();
			draw(id);
		}
	}

	// New pages for the layout, as a back end starting on a device gets them; forgets the uploads so
	// far (the clearing of the pages among them).
	void makePages(std::int32_t maxTextureSize)
	{
		atlas->release();
		m_firstPage = TextureHandle(device.texturesCreated()) + 1;
		atlas->empty(maxTextureSize);
		device.uploads.clear();
	}

	// Page number and position of the n-th cell written since the last makePages.
	struct Cell
	{
		TextureHandle page;
		std::int32_t x;
		std::int32_t y;
		bool operator==(const Cell& other) const { return page == other.page && x == other.x && y == other.y; }
	};
	Cell cellOfUpload(std::size_t n) const
	{
		FakeGpuDevice::Upload upload = device.cellUploads().at(n);
		return {upload.texture - m_firstPage, upload.x, upload.y};
	}

	FakeGpuDevice device;
	QuadBatch batch{device, 1};
	// Making costs nothing on its clock: every frame makes all it is asked for.
	MakingBudget making{[] { return std::int64_t(0); }};
	std::unique_ptr<SpriteAtlas> atlas;
	std::uint32_t spriteCount = 100000;
	// Added to each plain sprite's pixels, as another source would give them.
	std::uint32_t generation = 0;
	std::set<std::uint32_t> unavailable;
	std::vector<std::uint32_t> loads;
	std::vector<std::vector<std::uint32_t>> coloredLoads;

private:
	ErrorMessageSink m_previousSink = nullptr;
	SurfaceFailureExit m_previousExit = nullptr;
	TextureHandle m_firstPage = 1;
};
}

TEST_F(SpriteAtlasTest, PagesFollowTheMaximumTextureSize)
{
	struct Case
	{
		std::int32_t maxTextureSize;
		std::int32_t pages;
		std::int32_t pageSize;
	};
	const Case cases[] = {
		{8192, 1, 4096}, {4096, 1, 4096}, {4095, 4, 2048}, {2048, 4, 2048}, {2047, 16, 1024}, {1024, 16, 1024}};
	for(const Case& test : cases)
	{
		AtlasLayout layout = chooseAtlasLayout(test.maxTextureSize);
		EXPECT_EQ(layout.pageCount, test.pages) << test.maxTextureSize;
		EXPECT_EQ(layout.pageSize, test.pageSize) << test.maxTextureSize;
		EXPECT_EQ(layout.pageCount * layout.cellsPerPage, 16384) << test.maxTextureSize;

		std::int32_t before = device.texturesCreated();
		atlas->release();
		atlas->empty(test.maxTextureSize);
		EXPECT_EQ(device.texturesCreated() - before, test.pages) << test.maxTextureSize;
		EXPECT_EQ(device.liveTextures(), test.pages) << "the previous pages are deleted";
		for(TextureHandle page = TextureHandle(before) + 1; page <= TextureHandle(device.texturesCreated()); ++page)
		{
			const FakeGpuDevice::Texture& texture = device.texture(page);
			EXPECT_EQ(texture.width, test.pageSize);
			EXPECT_EQ(texture.height, test.pageSize);
			// Every texel is cleared before any sprite can be drawn from the page.
			EXPECT_EQ(texture.texelsWritten, std::int64_t(test.pageSize) * test.pageSize);
			EXPECT_TRUE(texture.allWritesZero);
		}
	}
	EXPECT_TRUE(g_errors.empty());
}

TEST_F(SpriteAtlasTest, CellsFillEachPageRowByRowThenTheNextPage)
{
	struct Case
	{
		std::int32_t maxTextureSize;
		std::size_t slot;
		Cell cell;
	};
	const Case cases[] = {
		{1024, 0, {0, 0, 0}},
		{1024, 32, {0, 0, 32}},
		{1024, 1024, {1, 0, 0}},
		{1024, 16383, {15, 992, 992}},
		{2048, 4097, {1, 32, 0}},
		{4096, 200, {0, 2304, 32}},
	};
	for(const Case& test : cases)
	{
		makePages(test.maxTextureSize);
		drawInFrames(1, std::uint32_t(test.slot) + 1);
		EXPECT_TRUE(cellOfUpload(test.slot) == test.cell)
			<< test.maxTextureSize << " slot " << test.slot << ": page " << cellOfUpload(test.slot).page << " at "
			<< cellOfUpload(test.slot).x << ", " << cellOfUpload(test.slot).y;
		batch.flush();
	}
}

TEST_F(SpriteAtlasTest, AQuadSamplesTheSourcePartOfItsCell)
{
	makePages(1024);
	drawRange(1, 33);
	// The 34th sprite takes cell 33: (32, 32) of page 0.
	atlas->drawSprite(34, Rect(10, 20, 64, 48), Rect(8, 4, 16, 20));
	batch.flush();

	ASSERT_EQ(device.draws.size(), 1u);
	const std::vector<BatchVertex>& vertices = device.draws[0].vertices;
	ASSERT_EQ(vertices.size(), 34u * 4);
	const float expected[4][4] = {{10, 20, 40, 36}, {10, 68, 40, 56}, {74, 20, 56, 36}, {74, 68, 56, 56}};
	for(int corner = 0; corner < 4; ++corner)
	{
		const BatchVertex& vertex = vertices[33 * 4 + corner];
		EXPECT_EQ(vertex.x, expected[corner][0]) << corner;
		EXPECT_EQ(vertex.y, expected[corner][1]) << corner;
		EXPECT_EQ(vertex.u, expected[corner][2] / 1024) << corner;
		EXPECT_EQ(vertex.v, expected[corner][3] / 1024) << corner;
		EXPECT_TRUE(vertex.color.r == 255 && vertex.color.g == 255 && vertex.color.b == 255 && vertex.color.a == 255);
	}
}

TEST_F(SpriteAtlasTest, ADrawnSpriteIsFetchedOnce)
{
	makePages(4096);
	device.checkShownSprites = true;
	draw(5);
	draw(6);
	draw(5);
	batch.flush();
	EXPECT_EQ(loads, (std::vector<std::uint32_t>{5, 6}));
	EXPECT_EQ(device.cellUploads().size(), 2u);
	ASSERT_EQ(device.draws.size(), 1u);
	EXPECT_EQ(device.quadsDrawn(), 3);
	EXPECT_EQ(device.mismatches, 0);
}

TEST_F(SpriteAtlasTest, IdsAboveTheSpriteCountDrawNothing)
{
	makePages(4096);
	spriteCount = 50;
	draw(51);
	atlas->drawColoredSprite(50, 51, 0x01020304, Rect(0, 0, 32, 32), wholeSprite);
	atlas->drawColoredSprite(51, 1, 0x01020304, Rect(0, 0, 32, 32), wholeSprite);
	EXPECT_TRUE(loads.empty());
	EXPECT_TRUE(coloredLoads.empty());
	EXPECT_TRUE(batch.empty());

	// The count itself and id 0 pass the test; id 0 has no pixels, so it draws nothing either.
	draw(50);
	draw(0);
	EXPECT_EQ(loads, (std::vector<std::uint32_t>{50, 0}));
	batch.flush();
	EXPECT_EQ(device.quadsDrawn(), 1);
}

TEST_F(SpriteAtlasTest, ASpriteWithoutPixelsTakesNoCell)
{
	makePages(1024);
	device.checkShownSprites = true;
	unavailable = {5};
	draw(5);
	EXPECT_TRUE(batch.empty());
	EXPECT_TRUE(device.cellUploads().empty());

	draw(6);
	EXPECT_TRUE(cellOfUpload(0) == (Cell{0, 0, 0}));
	draw(5);
	unavailable.clear();
	draw(5);
	EXPECT_EQ(loads, (std::vector<std::uint32_t>{5, 6, 5, 5}));
	EXPECT_TRUE(cellOfUpload(1) == (Cell{0, 32, 0}));
	batch.flush();
	EXPECT_EQ(device.quadsDrawn(), 2);
	EXPECT_EQ(device.mismatches, 0);
}

// A cell the device refused to write shows nothing, not the sprite that was there before; the
// next draw writes it again.
TEST_F(SpriteAtlasTest, ACellThatCouldNotBeWrittenIsWrittenAtTheNextDraw)
{
	makePages(1024);
	device.checkShownSprites = true;
	draw(7);
	device.refuseUploads = true;
	draw(8);
	draw(8);
	EXPECT_EQ(device.cellUploads().size(), 1u);
	batch.flush();
	EXPECT_EQ(device.quadsDrawn(), 1);

	device.refuseUploads = false;
	draw(8);
	ASSERT_EQ(device.cellUploads().size(), 2u);
	EXPECT_TRUE(cellOfUpload(1) == (Cell{0, 32, 0}));
	draw(8);
	EXPECT_EQ(device.cellUploads().size(), 2u) << "a written cell is not written again";
	batch.flush();
	EXPECT_EQ(device.quadsDrawn(), 3);
	EXPECT_EQ(device.mismatches, 0);
}

TEST_F(SpriteAtlasTest, OutfitSpritesAreKeyedByBaseAndColoursOnly)
{
	makePages(4096);
	const std::uint32_t colors = 0x01020304;
	atlas->drawColoredSprite(7, 8, colors, Rect(0, 0, 32, 32), wholeSprite);
	atlas->drawColoredSprite(7, 9, colors, Rect(0, 0, 32, 32), wholeSprite);
	atlas->drawColoredSprite(7, 8, colors + 1, Rect(0, 0, 32, 32), wholeSprite);
	draw(7);
	batch.flush();

	EXPECT_EQ(coloredLoads, (std::vector<std::vector<std::uint32_t>>{{7, 8, colors}, {7, 8, colors + 1}}));
	EXPECT_EQ(loads, std::vector<std::uint32_t>{7});
	ASSERT_EQ(device.quadsDrawn(), 4);
	// The draw with the other mask shows the cell cached for the first.
	const std::vector<BatchVertex>& vertices = device.draws[0].vertices;
	EXPECT_EQ(vertices[4].u, vertices[0].u);
	EXPECT_EQ(vertices[4].v, vertices[0].v);
	EXPECT_NE(vertices[8].u, vertices[0].u);
}

TEST_F(SpriteAtlasTest, ANewSpriteTakesTheCellOfTheLeastRecentlyDrawn)
{
	makePages(4096);
	device.checkShownSprites = true;
	drawInFrames(1, 16384);

	// Sprites 2 and 5 are drawn again; the four new sprites of the next frame take the cells of
	// sprites 1, 3, 4 and 6, the least recently drawn.
	nextFrame();
	draw(2);
	draw(5);
	nextFrame();
	std::size_t drawsBefore = device.draws.size();
	drawRange(20001, 20004);
	EXPECT_EQ(device.draws.size(), drawsBefore) << "an eviction flushes nothing";
	const std::int32_t victimColumns[] = {0, 2, 3, 5};
	for(std::size_t n = 0; n < 4; ++n)
		EXPECT_TRUE(cellOfUpload(16384 + n) == (Cell{0, victimColumns[n] * 32, 0})) << "sprite " << 20001 + n;

	loads.clear();
	draw(2);
	draw(5);
	EXPECT_TRUE(loads.empty());
	draw(1);
	EXPECT_EQ(loads, std::vector<std::uint32_t>{1});
	batch.flush();
	EXPECT_EQ(device.mismatches, 0);
}

TEST_F(SpriteAtlasTest, AFrameNeedingMoreSpritesThanCellsEndsAndAViewOfFewerComesOutWhole)
{
	// One page: no change of texture flushes the batch, so every quad of a frame is still queued
	// when its cells run out.
	makePages(4096);
	device.checkShownSprites = true;
	// Frames of a view of 20,000 sprites until they have filled the cells, then one more.
	for(int frame = 0; frame < 20; ++frame)
	{
		nextFrame();
		drawRange(1, 20000);
	}
	nextFrame();
	std::size_t made = loads.size();
	std::int64_t quadsBefore = device.quadsDrawn();
	drawRange(1, 20000);
	nextFrame();
	// That frame draws the sprites that took the cells, makes none again, and no cell is written
	// while a queued quad samples it.
	EXPECT_EQ(made, 16384u);
	EXPECT_EQ(loads.size(), made) << "the frame made sprites again";
	EXPECT_EQ(device.quadsDrawn() - quadsBefore, 16384);
	EXPECT_EQ(device.mismatches, 0);
	EXPECT_TRUE(g_errors.empty());

	// The view moves on to 5,000 sprites, 3,616 of them not cached: once made, the frame is whole.
	for(int frame = 0; frame < 10; ++frame)
	{
		nextFrame();
		quadsBefore = device.quadsDrawn();
		drawRange(15001, 20000);
	}
	nextFrame();
	EXPECT_EQ(device.quadsDrawn() - quadsBefore, 5000);
	EXPECT_EQ(loads.size(), made + 3616);
	EXPECT_EQ(device.mismatches, 0);
}

// The sprites loaded anew: the atlas forgets every sprite but keeps its pages, neither made, deleted
// nor written again, and what is drawn next is fetched from the new source and written into its
// cell before its quad samples it, never showing what a cell held of the old sprites.
TEST_F(SpriteAtlasTest, EmptyingForgetsTheSpritesAndKeepsThePages)
{
	makePages(2048);
	device.checkShownSprites = true;
	draw(1);
	draw(2);
	const std::int32_t created = device.texturesCreated();
	device.uploads.clear();
	// Emptying draws the queued quads before their cells are freed.
	atlas->empty(2048);
	EXPECT_EQ(device.quadsDrawn(), 2);
	EXPECT_EQ(device.texturesCreated(), created);
	EXPECT_EQ(device.liveTextures(), 4);
	EXPECT_TRUE(device.uploads.empty());

	// The new source's sprite 2 is the old one's sprite 1002, drawn where the device expects it.
	generation = 1000;
	loads.clear();
	atlas->drawSprite(2, Rect(1002, 0, 32, 32), wholeSprite);
	EXPECT_EQ(loads, std::vector<std::uint32_t>{2});
	EXPECT_TRUE(cellOfUpload(0) == (Cell{0, 0, 0}));
	batch.flush();
	EXPECT_EQ(device.mismatches, 0);

	atlas.reset();
	EXPECT_EQ(device.liveTextures(), 0);
}

TEST_F(SpriteAtlasTest, APageThatCannotBeMadeIsFatal)
{
	device.failingCreation = device.texturesCreated() + 2;
	makePages(1024);
	EXPECT_EQ(g_errors, std::vector<std::string>{"Quellmark Client - Fatal Error | Fake: Out of video memory."});
	EXPECT_EQ(g_exitStatuses, std::vector<int>{-1});
	EXPECT_EQ(device.liveTextures(), 2);

	// Were the program to go on, a cell on a missing page would draw nothing.
	drawInFrames(1, 2049);
	batch.flush();
	EXPECT_EQ(device.quadsDrawn(), 2048);
}
