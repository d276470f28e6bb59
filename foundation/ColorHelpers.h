#pragma once

#include <cstdint>

// The 216-colour cube of the automap, light sources and creature marks: index i is red (i / 36) mod 6,
// green (i / 6) mod 6 and blue i mod 6, each level times 51. Indices above 215 are not rejected and
// wrap to the colours of 0 to 39.
void colorIndexToRgb(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
void colorIndexToRgbFloat(std::uint8_t index, float& red, float& green, float& blue);
// Each channel falls to the cube level at or below it.
std::uint8_t rgbToColorIndex(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The 133 outfit colours (head, body, legs, feet); an index of 133 or more gives entry 0, white.
void outfitColorToRgb(std::uint8_t index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
void outfitColorToRgbFloat(std::uint8_t index, float& red, float& green, float& blue);

struct PointF
{
	float x;
	float y;
};

// Twice the signed area of the triangle a, b, c.
float edgeFunction(const PointF& a, const PointF& b, const PointF& c);

// Interpolates three-float attributes (light colours) at q with the barycentric weights of q in the
// triangle p0, p1, p2. Points outside give weights outside 0..1; a triangle of no area gives
// non-finite results.
void barycentricInterpolate(const PointF& p0, const PointF& p1, const PointF& p2, const float a0[3], const float a1[3],
	const float a2[3], const PointF& q, float result[3]);
