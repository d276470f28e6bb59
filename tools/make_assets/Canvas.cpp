/*
 * A small software canvas with straight-alpha colours, stored row by row at four bytes a pixel.
 * Shapes are built from fill, which goes through set, so clipping happens in one place. Only blend
 * mixes with what is already there; the others overwrite, alpha included.
 */
#include "Canvas.h"

#include <algorithm>

namespace
{
std::uint8_t clampByte(int value)
{
	return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

std::uint8_t mixByte(std::uint8_t from, std::uint8_t to, float t)
{
	// The difference is a signed int, so mixing downwards works too. Adding 0.5 rounds to nearest:
	// 10 to 20 at 0.25 gives 13.
	return clampByte(static_cast<int>(from + (to - from) * t + 0.5f));
}
}

Rgba mixColors(Rgba from, Rgba to, float t)
{
	return {mixByte(from.r, to.r, t), mixByte(from.g, to.g, t), mixByte(from.b, to.b, t), mixByte(from.a, to.a, t)};
}

Rgba shade(Rgba color, int amount)
{
	return {clampByte(color.r + amount), clampByte(color.g + amount), clampByte(color.b + amount), color.a};
}

Canvas::Canvas(int width, int height) :
	m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 4, 0)
{
}

Rgba Canvas::get(int x, int y) const
{
	if(x < 0 || y < 0 || x >= m_width || y >= m_height)
		return {0, 0, 0, 0};
	const std::uint8_t* pixel = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
	return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void Canvas::set(int x, int y, Rgba color)
{
	if(x < 0 || y < 0 || x >= m_width || y >= m_height)
		return;
	std::uint8_t* pixel = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
	pixel[0] = color.r;
	pixel[1] = color.g;
	pixel[2] = color.b;
	pixel[3] = color.a;
}

void Canvas::blend(int x, int y, Rgba color)
{
	Rgba under = get(x, y);
	float over = color.a / 255.0f;
	// The lower pixel counts only as far as the new colour lets it through. White at alpha 24 over
	// an opaque 50 gives 24 + 45.3, so 69.
	float kept = under.a / 255.0f * (1.0f - over);
	float alpha = over + kept;
	// Both pixels are fully transparent; going on would divide by zero.
	if(alpha <= 0.0f)
		return;
	auto channel = [&](std::uint8_t top, std::uint8_t bottom)
	{
		return clampByte(static_cast<int>((top * over + bottom * kept) / alpha + 0.5f));
	};
	set(x, y, {channel(color.r, under.r), channel(color.g, under.g), channel(color.b, under.b),
		clampByte(static_cast<int>(alpha * 255.0f + 0.5f))});
}

void Canvas::fill(int x, int y, int w, int h, Rgba color)
{
	for(int row = y; row < y + h; ++row)
		for(int column = x; column < x + w; ++column)
			set(column, row, color);
}

void Canvas::fillVerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom)
{
	// Dividing by h - 1 makes the last row exactly `bottom`; a single row takes `top`.
	for(int row = 0; row < h; ++row)
		fill(x, y + row, w, 1, mixColors(top, bottom, h > 1 ? row / float(h - 1) : 0.0f));
}

void Canvas::outline(int x, int y, int w, int h, Rgba color)
{
	fill(x, y, w, 1, color);
	fill(x, y + h - 1, w, 1, color);
	fill(x, y, 1, h, color);
	fill(x + w - 1, y, 1, h, color);
}

void Canvas::bevel(int x, int y, int w, int h, Rgba light, Rgba dark)
{
	fill(x, y, w, 1, light);
	fill(x, y, 1, h, light);
	// Drawn after the light edges, so the top right and bottom left corners end up dark.
	fill(x, y + h - 1, w, 1, dark);
	fill(x + w - 1, y, 1, h, dark);
}
