/*
 * Converts palette indices to RGB, either as bytes or as floats from 0 to 1, and blends
 * three-float attributes across a triangle. The float conversions call their byte counterparts
 * first, so both forms agree on how an index is treated. The interpolation rests on edgeFunction,
 * whose signed areas become weights. Nothing here keeps state.
 */
#include "foundation/ColorHelpers.h"

namespace
{
const std::uint32_t OUTFIT_COLOR_COUNT = 133;

// Seven rows of 19: a grey, then 18 hues in steps of 20 degrees ending at red; the rows differ in
// lightness and saturation.
const std::uint32_t OUTFIT_COLORS[OUTFIT_COLOR_COUNT] = {
	0xFFFFFF, 0xFFD5BF, 0xFFEABF, 0xFFFFBF, 0xEAFFBF, 0xD5FFBF, 0xBFFFBF, 0xBFFFD5, 0xBFFFEA, 0xBFFFFF,
	0xBFEAFF, 0xBFD5FF, 0xBFBFFF, 0xD5BFFF, 0xEABFFF, 0xFFBFFF, 0xFFBFEA, 0xFFBFD5, 0xFFBFBF,
	0xDBDBDB, 0xBF9F8F, 0xBFAF8F, 0xBFBF8F, 0xAFBF8F, 0x9FBF8F, 0x8FBF8F, 0x8FBF9F, 0x8FBFAF, 0x8FBFBF,
	0x8FAFBF, 0x8F9FBF, 0x8F8FBF, 0x9F8FBF, 0xAF8FBF, 0xBF8FBF, 0xBF8FAF, 0xBF8F9F, 0xBF8F8F,
	0xB6B6B6, 0xBF7F5F, 0xBF9F5F, 0xBFBF5F, 0x9FBF5F, 0x7FBF5F, 0x5FBF5F, 0x5FBF7F, 0x5FBF9F, 0x5FBFBF,
	0x5F9FBF, 0x5F7FBF, 0x5F5FBF, 0x7F5FBF, 0x9F5FBF, 0xBF5FBF, 0xBF5F9F, 0xBF5F7F, 0xBF5F5F,
	0x929292, 0xBF6A3F, 0xBF953F, 0xBFBF3F, 0x95BF3F, 0x6ABF3F, 0x3FBF3F, 0x3FBF6A, 0x3FBF95, 0x3FBFBF,
	0x3F95BF, 0x3F6ABF, 0x3F3FBF, 0x6A3FBF, 0x953FBF, 0xBF3FBF, 0xBF3F95, 0xBF3F6A, 0xBF3F3F,
	0x6D6D6D, 0xFF5500, 0xFFAA00, 0xFFFF00, 0xAAFF00, 0x55FF00, 0x00FF00, 0x00FF55, 0x00FFAA, 0x00FFFF,
	0x00AAFF, 0x0055FF, 0x0000FF, 0x5500FF, 0xAA00FF, 0xFF00FF, 0xFF00AA, 0xFF0055, 0xFF0000,
	0x494949, 0xBF3F00, 0xBF7F00, 0xBFBF00, 0x7FBF00, 0x3FBF00, 0x00BF00, 0x00BF3F, 0x00BF7F, 0x00BFBF,
	0x007FBF, 0x003FBF, 0x0000BF, 0x3F00BF, 0x7F00BF, 0xBF00BF, 0xBF007F, 0xBF003F, 0xBF0000,
	0x242424, 0x7F2A00, 0x7F5500, 0x7F7F00, 0x557F00, 0x2A7F00, 0x007F00, 0x007F2A, 0x007F55, 0x007F7F,
	0x00557F, 0x002A7F, 0x00007F, 0x2A007F, 0x55007F, 0x7F007F, 0x7F0055, 0x7F002A, 0x7F0000};

void toUnitFloats(std::uint8_t r, std::uint8_t g, std::uint8_t b, float& red, float& green, float& blue)
{
	red = float(r / 255.0);
	green = float(g / 255.0);
	blue = float(b / 255.0);
}
}

void colorIndexToRgb(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
	// The index is a three-digit base-6 number: 215 has the digits 5, 5, 5 and gives 255 in each
	// channel, while 216 wraps to 0, 0, 0.
	red = std::uint8_t((index / 36) % 6 * 51);
	green = std::uint8_t((index / 6) % 6 * 51);
	blue = std::uint8_t(index % 6 * 51);
}

void colorIndexToRgbFloat(std::uint8_t index, float& red, float& green, float& blue)
{
	std::uint8_t r, g, b;
	colorIndexToRgb(index, r, g, b);
	toUnitFloats(r, g, b, red, green, blue);
}

std::uint8_t rgbToColorIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
	// Integer division rounds each channel down, so 254 becomes level 4 (204) and only 255 reaches
	// level 5. The largest sum is 180 + 30 + 5 = 215, which fits the byte. Colours made by
	// colorIndexToRgb from indices up to 215 map back to the same index.
	return std::uint8_t(red / 51 * 36 + green / 51 * 6 + blue / 51);
}

void outfitColorToRgb(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
	std::uint32_t color = OUTFIT_COLORS[index < OUTFIT_COLOR_COUNT ? index : 0];
	red = std::uint8_t(color >> 16);
	green = std::uint8_t(color >> 8);
	blue = std::uint8_t(color);
}

void outfitColorToRgbFloat(std::uint8_t index, float& red, float& green, float& blue)
{
	std::uint8_t r, g, b;
	outfitColorToRgb(index, r, g, b);
	toUnitFloats(r, g, b, red, green, blue);
}

float edgeFunction(const PointF& a, const PointF& b, const PointF& c)
{
	// The sign gives the winding: (0,0), (0,1), (1,0) yields 1, and swapping the last two points
	// yields -1.
	return (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
}

void barycentricInterpolate(const PointF& p0, const PointF& p1, const PointF& p2, const float a0[3], const float a1[3],
	const float a2[3], const PointF& q, float result[3])
{
	// Each weight is the area of the triangle q forms with the side opposite that corner, over the
	// whole area; at q = p0 the weights are 1, 0, 0. Dividing by the signed area cancels the
	// winding, so the corners may come in either order.
	float area = edgeFunction(p0, p1, p2);
	float w0 = edgeFunction(p1, p2, q) / area;
	float w1 = edgeFunction(p2, p0, q) / area;
	float w2 = edgeFunction(p0, p1, q) / area;
	for(int i = 0; i < 3; ++i)
		result[i] = w0 * a0[i] + w1 * a1[i] + w2 * a2[i];
}
