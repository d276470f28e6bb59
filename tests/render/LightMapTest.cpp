#include "RasterFixtures.h"

#include "render/RasterImage.h"
#include "render/ShadedTriangle.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using DrawLightMap = void (*)(SDL_Surface*, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t);

struct LightMapKind
{
	const char* m_name;
	DrawLightMap m_draw;
};

const LightMapKind LIGHT_MAP_KINDS[] = {{"plain", drawLightMapThreaded}, {"smooth", drawLightMapSmoothThreaded}};

const std::uint32_t FORMATS[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888,
                                 SDL_PIXELFORMAT_RGBA8888};

// The screen rectangle the light map covers: one cell up and left of the first sample points.
SDL_Rect coveredRect(std::int32_t x, std::int32_t y, std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	std::int32_t half = cellSize / 2;
	return SDL_Rect{x - cellSize - half, y - cellSize - half, columns * cellSize, rows * cellSize};
}

bool inside(const SDL_Rect& rect, std::int32_t x, std::int32_t y)
{
	return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

class TriangleFillFormTest : public testing::TestWithParam<TriangleFillForm>
{
protected:
	void SetUp() override
	{
		if(!isTriangleFillFormSupported(GetParam()))
			GTEST_SKIP() << "this processor cannot run the form";
	}
};

TEST_P(TriangleFillFormTest, LightMapsMatchThePlainFormWithEveryWorkerCount)
{
	struct Case
	{
		std::int32_t x, y, cellSize, columns, rows;
		SDL_Rect clip;
	} cases[] = {
	    {40, 24, 32, 18, 14, {0, 0, 640, 480}},
	    // Odd cells, a walking offset off the image and a clip inside the light.
	    {-9, 5, 27, 18, 14, {30, 17, 400, 301}},
	};
	std::vector<std::uint8_t> light = randomLight(18, 14, 7);
	for(std::uint32_t format : FORMATS)
		for(const Case& c : cases)
			for(const LightMapKind& kind : LIGHT_MAP_KINDS)
			{
				TestImage reference(640, 480, format);
				reference.fillRandom(11);
				SDL_SetClipRect(reference.surface(), &c.clip);
				{
					RasterizerRun run(1);
					kind.m_draw(reference.surface(), light.data(), c.x, c.y, c.cellSize, c.columns, c.rows);
				}
				ASSERT_TRUE(reference.paddingIntact());
				for(std::int32_t workers : {1, 2, 4})
				{
					TestImage image(640, 480, format);
					image.fillRandom(11);
					SDL_SetClipRect(image.surface(), &c.clip);
					RasterizerRun run(workers, GetParam());
					kind.m_draw(image.surface(), light.data(), c.x, c.y, c.cellSize, c.columns, c.rows);
					EXPECT_TRUE(image.buffer() == reference.buffer())
					    << kind.m_name << " light map, format " << SDL_GetPixelFormatName(format) << ", cell "
					    << c.cellSize << ", " << workers << " workers";
				}
			}
}

// Half light halves a white pixel once; a pixel drawn twice would drop to a quarter.
TEST_P(TriangleFillFormTest, LightMapCoversItsRectangleOnceInsideTheClip)
{
	struct Case
	{
		std::int32_t x, y, cellSize, columns, rows;
	} cases[] = {{64, 64, 32, 4, 3}, {50, 47, 27, 5, 4}, {20, 20, 5, 9, 7}, {10, 10, 1, 30, 20}};
	const SDL_Rect clip = {3, 2, 150, 90};
	for(const Case& c : cases)
		for(const LightMapKind& kind : LIGHT_MAP_KINDS)
		{
			std::vector<std::uint8_t> light(std::size_t(c.columns) * c.rows * 3, 128);
			TestImage image(200, 160, SDL_PIXELFORMAT_RGB888);
			image.fill(0xFFFFFF);
			SDL_SetClipRect(image.surface(), &clip);
			RasterizerRun run(1, GetParam());
			kind.m_draw(image.surface(), light.data(), c.x, c.y, c.cellSize, c.columns, c.rows);
			SDL_Rect covered = coveredRect(c.x, c.y, c.cellSize, c.columns, c.rows);
			std::int32_t wrong = 0;
			for(std::int32_t y = 0; y < image.height(); ++y)
				for(std::int32_t x = 0; x < image.width(); ++x)
				{
					std::uint32_t blue = image.at(x, y) & 0xFF;
					bool lit = inside(covered, x, y) && inside(clip, x, y);
					// The smooth map's barycentric weights may fall a hair below the cell's value.
					if(lit ? (blue != 127 && !(kind.m_draw == drawLightMapSmoothThreaded && blue == 126)) : blue != 255)
						++wrong;
				}
			EXPECT_EQ(wrong, 0) << kind.m_name << " light map, cell " << c.cellSize;
		}
}

// Triangles of any shape that share edges: a jittered grid of quads over a rectangle, each split
// along a random diagonal and all filled in one call, must modulate every pixel of the rectangle
// exactly once.
TEST_P(TriangleFillFormTest, TrianglesSharingEdgesModulateEachPixelOnce)
{
	const std::int32_t cells = 8;
	const std::int32_t step = 20;
	const std::int32_t origin = 10;
	std::mt19937 random(3);
	std::uniform_int_distribution<std::int32_t> jitter(-4, 4);
	std::int32_t points[cells + 1][cells + 1][2];
	for(std::int32_t row = 0; row <= cells; ++row)
		for(std::int32_t column = 0; column <= cells; ++column)
		{
			bool borderX = column == 0 || column == cells;
			bool borderY = row == 0 || row == cells;
			points[row][column][0] = origin + column * step + (borderX ? 0 : jitter(random));
			points[row][column][1] = origin + row * step + (borderY ? 0 : jitter(random));
		}
	for(const SDL_Rect& clip : {SDL_Rect{0, 0, 200, 200}, SDL_Rect{37, 25, 81, 113}})
	{
		TestImage image(200, 200, SDL_PIXELFORMAT_ARGB8888);
		image.fill(0xFFFFFFFF);
		SDL_SetClipRect(image.surface(), &clip);
		RasterImage view(image.surface());
		TriangleFillRoutine fill = triangleFillRoutine(GetParam());
		auto corner = [&](std::int32_t row, std::int32_t column, std::int32_t (&out)[2]) {
			out[0] = points[row][column][0];
			out[1] = points[row][column][1];
		};
		std::vector<ShadedTriangle> triangles;
		for(std::int32_t row = 0; row < cells; ++row)
			for(std::int32_t column = 0; column < cells; ++column)
			{
				ShadedTriangle first = {{{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, {}};
				ShadedTriangle second = first;
				if(random() & 1)
				{
					corner(row, column, first.m_positions[0]);
					corner(row, column + 1, first.m_positions[1]);
					corner(row + 1, column + 1, first.m_positions[2]);
					corner(row + 1, column + 1, second.m_positions[0]);
					corner(row + 1, column, second.m_positions[1]);
					corner(row, column, second.m_positions[2]);
				}
				else
				{
					corner(row, column + 1, first.m_positions[0]);
					corner(row + 1, column, first.m_positions[1]);
					corner(row, column, first.m_positions[2]);
					corner(row + 1, column, second.m_positions[0]);
					corner(row, column + 1, second.m_positions[1]);
					corner(row + 1, column + 1, second.m_positions[2]);
				}
				triangles.push_back(first);
				triangles.push_back(second);
			}
		fill(view, triangles.data(), std::int32_t(triangles.size()));
		const SDL_Rect grid = {origin, origin, cells * step, cells * step};
		std::int32_t twice = 0;
		std::int32_t missed = 0;
		std::int32_t outside = 0;
		for(std::int32_t y = 0; y < image.height(); ++y)
			for(std::int32_t x = 0; x < image.width(); ++x)
			{
				std::uint32_t blue = image.at(x, y) & 0xFF;
				if(!inside(grid, x, y) || !inside(clip, x, y))
					outside += blue != 0xFF;
				else if(blue == 0xFF)
					++missed;
				else if(blue != (127u * 255u >> 8))
					++twice;
			}
		EXPECT_EQ(twice, 0);
		EXPECT_EQ(missed, 0);
		EXPECT_EQ(outside, 0);
	}
}

TEST_P(TriangleFillFormTest, DegenerateTrianglesDrawNothing)
{
	const std::int32_t shapes[][3][2] = {
	    {{5, 10}, {40, 10}, {20, 10}}, // all on one row
	    {{12, 3}, {12, 30}, {12, 18}}, // all on one column
	    {{3, 3}, {30, 30}, {15, 15}},  // on one diagonal
	    {{9, 9}, {9, 9}, {9, 9}},      // one point
	};
	TestImage image(48, 48, SDL_PIXELFORMAT_ARGB8888);
	image.fill(0xFFFFFFFF);
	RasterImage view(image.surface());
	for(const auto& shape : shapes)
	{
		ShadedTriangle triangle = {{{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, {}};
		for(int vertex = 0; vertex < 3; ++vertex)
		{
			triangle.m_positions[vertex][0] = shape[vertex][0];
			triangle.m_positions[vertex][1] = shape[vertex][1];
		}
		triangleFillRoutine(GetParam())(view, &triangle, 1);
	}
	for(std::int32_t y = 0; y < image.height(); ++y)
		for(std::int32_t x = 0; x < image.width(); ++x)
			ASSERT_EQ(image.at(x, y), 0xFFFFFFFFu) << x << "," << y;
}

// Triangles of every size and slope with any light at each vertex (a little beyond 0 and 1 too), many
// reaching past the clip rectangle: spans of every width starting anywhere in a block of pixels, light
// rising and falling. Each form must give the plain form's bytes.
TEST_P(TriangleFillFormTest, RandomTrianglesMatchThePlainForm)
{
	std::mt19937 random(9);
	std::uniform_int_distribution<std::int32_t> position(-40, 340);
	std::uniform_real_distribution<float> light(-0.05f, 1.05f);
	const SDL_Rect clip = {13, 7, 271, 283};
	for(std::uint32_t format : FORMATS)
	{
		TestImage reference(300, 300, format);
		TestImage image(300, 300, format);
		reference.fillRandom(4);
		image.fillRandom(4);
		SDL_SetClipRect(reference.surface(), &clip);
		SDL_SetClipRect(image.surface(), &clip);
		RasterImage referenceView(reference.surface());
		RasterImage view(image.surface());
		for(std::int32_t index = 0; index < 300; ++index)
		{
			ShadedTriangle triangle;
			for(int vertex = 0; vertex < 3; ++vertex)
			{
				for(float& channel : triangle.m_colours[vertex])
					channel = light(random);
				triangle.m_positions[vertex][0] = position(random);
				triangle.m_positions[vertex][1] = position(random);
			}
			triangleFillRoutine(TriangleFillForm::Plain)(referenceView, &triangle, 1);
			triangleFillRoutine(GetParam())(view, &triangle, 1);
		}
		EXPECT_TRUE(image.buffer() == reference.buffer()) << SDL_GetPixelFormatName(format);
	}
}

std::string formName(const testing::TestParamInfo<TriangleFillForm>& info)
{
	const char* names[] = {"Plain", "Sse", "Fma3", "Fma4", "Avx2"};
	return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, TriangleFillFormTest,
                         testing::Values(TriangleFillForm::Plain, TriangleFillForm::Sse, TriangleFillForm::Fma3,
                                         TriangleFillForm::Fma4, TriangleFillForm::Avx2),
                         formName);

// A light of 255 keeps 255 at 254 (the product is divided by 256); a light of 0 gives black. The byte
// outside the colour channels becomes 255 where the format has alpha, else 0.
TEST(LightMap, FullAndNoLightInEveryChannelOrder)
{
	struct Case
	{
		std::uint8_t light;
		std::uint8_t red, green, blue;
	} cases[] = {{255, 254, 0, 99}, {0, 0, 0, 0}};
	for(std::uint32_t format : FORMATS)
		for(const Case& c : cases)
			for(const LightMapKind& kind : LIGHT_MAP_KINDS)
			{
				TestImage image(16, 16, format);
				SDL_PixelFormat* pixelFormat = image.surface()->format;
				std::uint32_t extraBits = ~(pixelFormat->Rmask | pixelFormat->Gmask | pixelFormat->Bmask);
				// Red 255, green 0, blue 100, and stray bits in the fourth byte.
				image.fill((SDL_MapRGB(pixelFormat, 255, 0, 100) & ~extraBits) | (0x5A5A5A5A & extraBits));
				std::vector<std::uint8_t> light(3, c.light);
				RasterizerRun run(1);
				kind.m_draw(image.surface(), light.data(), 96, 96, 64, 1, 1);
				for(std::int32_t y = 0; y < 16; ++y)
					for(std::int32_t x = 0; x < 16; ++x)
					{
						std::uint32_t pixel = image.at(x, y);
						std::uint8_t r, g, b;
						SDL_GetRGB(pixel, pixelFormat, &r, &g, &b);
						ASSERT_EQ(r, c.red) << SDL_GetPixelFormatName(format);
						ASSERT_EQ(g, c.green);
						ASSERT_EQ(b, c.blue);
						ASSERT_EQ(pixel & extraBits, pixelFormat->Amask) << SDL_GetPixelFormatName(format);
					}
			}
}

// The bands of four workers are sized for many rows; with few rows they must neither reach past the
// grid (the light buffer is exactly the grid's size) nor change the picture.
TEST(LightMap, FewRowsSplitLikeOneWorker)
{
	for(std::int32_t rows : {1, 2, 3, 5})
		for(const LightMapKind& kind : LIGHT_MAP_KINDS)
		{
			std::vector<std::uint8_t> light = randomLight(6, rows, std::uint32_t(rows));
			TestImage reference(260, 240, SDL_PIXELFORMAT_ARGB8888);
			reference.fillRandom(5);
			{
				RasterizerRun run(1);
				kind.m_draw(reference.surface(), light.data(), 40, 40, 32, 6, rows);
			}
			for(std::int32_t workers : {2, 4})
			{
				TestImage image(260, 240, SDL_PIXELFORMAT_ARGB8888);
				image.fillRandom(5);
				RasterizerRun run(workers);
				kind.m_draw(image.surface(), light.data(), 40, 40, 32, 6, rows);
				EXPECT_TRUE(image.buffer() == reference.buffer()) << kind.m_name << ", " << rows << " rows, "
				                                                  << workers << " workers";
			}
		}
}

TEST(LightMap, CellSizeOfZeroOrLessDrawsNothing)
{
	std::vector<std::uint8_t> light = randomLight(18, 14, 1);
	for(std::int32_t cellSize : {0, -32})
		for(const LightMapKind& kind : LIGHT_MAP_KINDS)
		{
			TestImage image(64, 64, SDL_PIXELFORMAT_ARGB8888);
			image.fillRandom(2);
			std::vector<std::uint32_t> before = image.buffer();
			RasterizerRun run(4);
			kind.m_draw(image.surface(), light.data(), 32, 32, cellSize, 18, 14);
			EXPECT_TRUE(image.buffer() == before) << kind.m_name << ", cell " << cellSize;
		}
}
}

// Jobs that follow each other at once reach workers still looking for bands; jobs after a pause reach
// workers asleep. The large picture's bands outlast the calling thread's looking, so it sleeps until
// the last band is done. Either way each call returns only with its whole picture drawn.
TEST(LightMap, JobsInQuickSuccessionAndAfterPausesMatchOneWorker)
{
	struct Drawing
	{
		std::int32_t m_width;
		std::int32_t m_height;
		std::int32_t m_cellSize;
	};
	const Drawing drawings[] = {{200, 150, 32}, {200, 150, 7}, {200, 150, 19}, {640, 480, 40}};
	std::vector<std::uint8_t> light = randomLight(18, 14, 3);
	auto draw = [&](const Drawing& drawing, const LightMapKind& kind) {
		TestImage image(drawing.m_width, drawing.m_height, SDL_PIXELFORMAT_ARGB8888);
		image.fillRandom(9);
		kind.m_draw(image.surface(), light.data(), 20, 12, drawing.m_cellSize, 18, 14);
		return image.buffer();
	};
	std::vector<std::vector<std::uint32_t>> references;
	{
		RasterizerRun run(1);
		for(const Drawing& drawing : drawings)
			for(const LightMapKind& kind : LIGHT_MAP_KINDS)
				references.push_back(draw(drawing, kind));
	}
	RasterizerRun run(4);
	for(std::uint32_t pauseMilliseconds : {0u, 5u})
		for(std::int32_t round = 0; round < 10; ++round)
		{
			std::size_t index = 0;
			for(const Drawing& drawing : drawings)
				for(const LightMapKind& kind : LIGHT_MAP_KINDS)
				{
					SDL_Delay(pauseMilliseconds);
					ASSERT_TRUE(draw(drawing, kind) == references[index++])
					    << kind.m_name << ", " << drawing.m_width << " x " << drawing.m_height << ", cell "
					    << drawing.m_cellSize << ", pause " << pauseMilliseconds << " ms";
				}
		}
}
