#include "RasterFixtures.h"

#include <gtest/gtest.h>

namespace
{
class ScaledCopyFormTest : public testing::TestWithParam<ScaledCopyForm>
{
protected:
	void SetUp() override
	{
		if(!isScaledCopyFormSupported(GetParam()))
			GTEST_SKIP() << "this processor cannot run the form";
	}
};

// Every form, on one worker or sharing the copy among several, writes the plain form's pixels.
TEST_P(ScaledCopyFormTest, MatchesThePlainFormOnAnyNumberOfWorkers)
{
	struct Case
	{
		SDL_Rect from;
		std::int32_t targetWidth, targetHeight;
		SDL_Rect to;
	} cases[] = {
	    {{0, 0, 480, 352}, 1000, 700, {0, 0, 1000, 700}},
	    // The same size: every pixel is its source pixel, up to the seams between the workers.
	    {{0, 0, 480, 352}, 480, 352, {0, 0, 480, 352}},
	    // Strips of columns end inside the row; rows start at every alignment.
	    {{0, 0, 480, 352}, 1030, 400, {3, 5, 1021, 390}},
	    {{3, 1, 477, 351}, 700, 300, {1, 0, 523, 299}},
	    {{0, 0, 2, 352}, 300, 40, {0, 0, 300, 40}},
	    {{0, 0, 480, 352}, 40, 30, {1, 2, 37, 19}},
	    {{5, 7, 100, 60}, 400, 100, {3, 2, 333, 77}},
	    {{9, 9, 1, 1}, 12, 12, {0, 0, 12, 12}},
	    {{0, 0, 480, 352}, 9, 9, {4, 0, 1, 9}},
	    {{0, 0, 480, 352}, 9, 9, {0, 4, 9, 1}},
	};
	TestImage source(480, 352, SDL_PIXELFORMAT_ARGB8888);
	source.fillRandom(21);
	for(const Case& c : cases)
	{
		TestImage expected(c.targetWidth, c.targetHeight, SDL_PIXELFORMAT_ARGB8888);
		TestImage actual(c.targetWidth, c.targetHeight, SDL_PIXELFORMAT_ARGB8888);
		expected.fill(0x12345678);
		actual.fill(0x12345678);
		{
			RasterizerRun run(1);
			ASSERT_EQ(blitSmooth(source.surface(), &c.from, expected.surface(), &c.to), 0);
		}
		for(std::int32_t workers : {1, 2, 4})
		{
			actual.fill(0x12345678);
			RasterizerRun run(workers, TriangleFillForm::Plain, GetParam());
			ASSERT_EQ(blitSmoothThreaded(source.surface(), &c.from, actual.surface(), &c.to), 0);
			EXPECT_TRUE(actual.buffer() == expected.buffer())
			    << workers << " workers, to " << c.to.x << "," << c.to.y << " " << c.to.w << "x" << c.to.h;
			EXPECT_TRUE(actual.paddingIntact());
		}
	}
}

TEST_P(ScaledCopyFormTest, EdgeSizes)
{
	RasterizerRun run(1, TriangleFillForm::Plain, GetParam());
	TestImage source(23, 17, SDL_PIXELFORMAT_ABGR8888);
	source.fillRandom(4);

	// Equal sizes copy the pixels unchanged.
	TestImage same(23, 17, SDL_PIXELFORMAT_ABGR8888);
	ASSERT_EQ(blitSmooth(source.surface(), nullptr, same.surface(), nullptr), 0);
	EXPECT_TRUE(same.buffer() == source.buffer());

	// A source one pixel wide is its own right neighbour: each row repeats it.
	TestImage wide(40, 17, SDL_PIXELFORMAT_ABGR8888);
	SDL_Rect column = {6, 0, 1, 17};
	ASSERT_EQ(blitSmooth(source.surface(), &column, wide.surface(), nullptr), 0);
	for(std::int32_t y = 0; y < 17; ++y)
		for(std::int32_t x = 0; x < 40; ++x)
			ASSERT_EQ(wide.at(x, y), source.at(6, y)) << x << "," << y;

	// A destination one pixel wide takes the first column, one pixel high the first row, one pixel
	// the top-left pixel.
	struct Case
	{
		std::int32_t width, height;
	} cases[] = {{1, 17}, {23, 1}, {1, 1}};
	for(const Case& c : cases)
	{
		TestImage thin(c.width, c.height, SDL_PIXELFORMAT_ABGR8888);
		ASSERT_EQ(blitSmooth(source.surface(), nullptr, thin.surface(), nullptr), 0);
		for(std::int32_t y = 0; y < c.height; ++y)
			for(std::int32_t x = 0; x < c.width; ++x)
				ASSERT_EQ(thin.at(x, y), source.at(x, y)) << c.width << "x" << c.height << " at " << x << "," << y;
	}
}

std::string formName(const testing::TestParamInfo<ScaledCopyForm>& info)
{
	const char* names[] = {"Plain", "Sse2", "Ssse3", "Sse41"};
	return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Forms, ScaledCopyFormTest,
                         testing::Values(ScaledCopyForm::Plain, ScaledCopyForm::Sse2, ScaledCopyForm::Ssse3,
                                         ScaledCopyForm::Sse41),
                         formName);

TEST(BlitSmooth, RectanglesOutsideTheirImageChangeNothing)
{
	TestImage source(20, 10, SDL_PIXELFORMAT_ARGB8888);
	source.fillRandom(8);
	struct Case
	{
		SDL_Rect from;
		SDL_Rect to;
		std::int32_t result;
	} cases[] = {
	    {{1, 0, 20, 10}, {0, 0, 30, 30}, -1}, // one pixel beyond the right edge
	    {{0, 1, 20, 10}, {0, 0, 30, 30}, -1},
	    {{-1, 0, 5, 5}, {0, 0, 30, 30}, -1},
	    {{0, 0, 20, 10}, {0, -1, 30, 30}, -1},
	    {{0, 0, 20, 10}, {1, 0, 30, 30}, -1},
	    {{20, 0, 0, 10}, {0, 0, 30, 30}, 0}, // no area: nothing to draw
	    {{0, 0, 20, 10}, {0, 0, 30, 0}, 0},
	    {{0, 0, 20, 10}, {5, 5, -3, 10}, 0},
	};
	for(std::int32_t workers : {1, 2, 4})
	{
		RasterizerRun run(workers);
		for(const Case& c : cases)
		{
			TestImage target(30, 30, SDL_PIXELFORMAT_ARGB8888);
			target.fillRandom(9);
			std::vector<std::uint32_t> before = target.buffer();
			EXPECT_EQ(blitSmoothThreaded(source.surface(), &c.from, target.surface(), &c.to), c.result);
			EXPECT_EQ(blitSmooth(source.surface(), &c.from, target.surface(), &c.to), c.result);
			EXPECT_TRUE(target.buffer() == before) << workers << " workers, from " << c.from.x << "," << c.from.y
			                                       << " " << c.from.w << "x" << c.from.h;
		}
	}
}

// The parts of a split copy together write every pixel of the destination rectangle and nothing
// else: a source with a zero top byte leaves a mark the canary never has.
TEST(BlitSmooth, ThreadedPartsCoverExactlyTheDestination)
{
	struct Case
	{
		SDL_Rect from;
		SDL_Rect to;
	} cases[] = {
	    {{0, 0, 480, 352}, {3, 5, 1021, 767}},
	    {{7, 3, 31, 17}, {1, 1, 9, 5}},
	    {{0, 0, 1, 1}, {2, 2, 1, 1}},
	    {{0, 0, 1, 9}, {0, 3, 7, 1}},
	    {{0, 0, 5, 1}, {4, 0, 2, 3}},
	    {{0, 0, 480, 352}, {0, 0, 2, 2}},
	};
	TestImage source(480, 352, SDL_PIXELFORMAT_ARGB8888);
	source.fillRandom(10);
	for(std::int32_t y = 0; y < source.height(); ++y)
		for(std::int32_t x = 0; x < source.width(); ++x)
			source.at(x, y) &= 0x00FFFFFF;
	const std::uint32_t canary = 0xC0FFEE11;
	for(std::int32_t workers : {2, 4})
	{
		RasterizerRun run(workers, TriangleFillForm::Plain, chooseRasterizerSetup().m_scaledCopy);
		for(const Case& c : cases)
		{
			TestImage target(1030, 780, SDL_PIXELFORMAT_ARGB8888);
			target.fill(canary);
			ASSERT_EQ(blitSmoothThreaded(source.surface(), &c.from, target.surface(), &c.to), 0);
			std::int32_t missed = 0;
			std::int32_t strayed = 0;
			for(std::int32_t y = 0; y < target.height(); ++y)
				for(std::int32_t x = 0; x < target.width(); ++x)
				{
					bool inside = x >= c.to.x && x < c.to.x + c.to.w && y >= c.to.y && y < c.to.y + c.to.h;
					if(inside)
						missed += (target.at(x, y) >> 24) != 0;
					else
						strayed += target.at(x, y) != canary;
				}
			EXPECT_EQ(missed, 0) << workers << " workers, to " << c.to.w << "x" << c.to.h;
			EXPECT_EQ(strayed, 0) << workers << " workers, to " << c.to.w << "x" << c.to.h;
			EXPECT_TRUE(target.paddingIntact());
		}
	}
}
}
