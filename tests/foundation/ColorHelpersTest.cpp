/*
 * Checks colour conversions against fixed byte triples and triangle interpolation against
 * hand-worked weights. Each colour table runs through a byte version and a float version, and the
 * float result must be the byte divided by 255. Rgb carries the byte results and lets a failed
 * comparison print them.
 */
#include "foundation/ColorHelpers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
struct Rgb
{
	std::uint8_t r, g, b;
	bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
	// A std::uint8_t would stream as a character, so the casts make the components print as
	// numbers.
	return out << int(c.r) << ',' << int(c.g) << ',' << int(c.b);
}
}

TEST(ColorHelpers, CubeIndicesMapToLevelsOf51AndWrapAbove215)
{
	// An index splits into base-6 digits, red first: 100 = 2*36 + 4*6 + 4 gives 102,204,204. From
	// 216 up it starts over, so 255 acts as 39 = 36 + 3.
	const std::pair<std::uint8_t, Rgb> cases[] = {
		{0, {0, 0, 0}},
		{1, {0, 0, 51}},
		{6, {0, 51, 0}},
		{36, {51, 0, 0}},
		{100, {102, 204, 204}},
		{215, {255, 255, 255}},
		{216, {0, 0, 0}},
		{255, {51, 0, 153}},
	};
	for(const auto& c : cases)
	{
		Rgb color;
		colorIndexToRgb(c.first, color.r, color.g, color.b);
		EXPECT_EQ(color, c.second) << int(c.first);
		float r, g, b;
		colorIndexToRgbFloat(c.first, r, g, b);
		EXPECT_FLOAT_EQ(r, c.second.r / 255.0f);
		EXPECT_FLOAT_EQ(g, c.second.g / 255.0f);
		EXPECT_FLOAT_EQ(b, c.second.b / 255.0f);
	}
	for(int index = 0; index < 216; ++index)
	{
		Rgb color;
		colorIndexToRgb(std::uint8_t(index), color.r, color.g, color.b);
		EXPECT_EQ(rgbToColorIndex(color.r, color.g, color.b), index);
	}
	EXPECT_EQ(rgbToColorIndex(255, 255, 255), 215);
	// Components round down to a level: 50, 101 and 152 give 0, 1 and 2, hence 0*36 + 1*6 + 2 = 8.
	EXPECT_EQ(rgbToColorIndex(50, 101, 152), 8);
}

TEST(ColorHelpers, OutfitColoursComeFromTheTableAndFallBackToWhite)
{
	const std::pair<std::uint8_t, Rgb> cases[] = {
		{0, {255, 255, 255}},
		{1, {255, 213, 191}},
		{18, {255, 191, 191}},
		{19, {219, 219, 219}},
		{57, {146, 146, 146}},
		{79, {255, 255, 0}},
		{94, {255, 0, 0}},
		{114, {36, 36, 36}},
		{132, {127, 0, 0}},
		{133, {255, 255, 255}},
		{255, {255, 255, 255}},
	};
	for(const auto& c : cases)
	{
		Rgb color;
		outfitColorToRgb(c.first, color.r, color.g, color.b);
		EXPECT_EQ(color, c.second) << int(c.first);
		float r, g, b;
		outfitColorToRgbFloat(c.first, r, g, b);
		EXPECT_FLOAT_EQ(r, c.second.r / 255.0f);
		EXPECT_FLOAT_EQ(g, c.second.g / 255.0f);
		EXPECT_FLOAT_EQ(b, c.second.b / 255.0f);
	}
}

TEST(ColorHelpers, BarycentricInterpolationHitsVerticesAndTheCentroid)
{
	const PointF p0 = {0, 0};
	const PointF p1 = {30, 0};
	const PointF p2 = {0, 30};
	// Component 1 is nonzero at two vertices, so the centroid mixes them: 1/3 * 1 + 1/3 * 0.5 =
	// 0.5.
	const float a0[3] = {1, 0, 0};
	const float a1[3] = {0, 1, 0};
	const float a2[3] = {0, 0.5f, 1};
	// Twice the triangle's area, 30 * 30; the sign depends on the winding and is left out.
	EXPECT_FLOAT_EQ(std::fabs(edgeFunction(p0, p1, p2)), 900);

	const struct
	{
		PointF q;
		float expected[3];
	} cases[] = {
		{p0, {1, 0, 0}},
		{p1, {0, 1, 0}},
		{p2, {0, 0.5f, 1}},
		{{10, 10}, {1 / 3.0f, 0.5f, 1 / 3.0f}},
		// Outside the triangle the weights leave 0..1.
		{{-30, 0}, {2, -1, 0}},
	};
	for(const auto& c : cases)
	{
		float result[3];
		barycentricInterpolate(p0, p1, p2, a0, a1, a2, c.q, result);
		for(int i = 0; i < 3; ++i)
			EXPECT_NEAR(result[i], c.expected[i], 1e-6) << c.q.x << ',' << c.q.y << " component " << i;
	}
}
