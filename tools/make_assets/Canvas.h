#pragma once

#include <cstdint>
#include <vector>

// One colour with straight (not premultiplied) alpha.
struct Rgba
{
	std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Mixes two colours: t = 0 gives `from`, t = 1 gives `to`.
Rgba mixColors(Rgba from, Rgba to, float t);
// The colour with red, green and blue shifted by `amount` (negative darkens), clamped.
Rgba shade(Rgba color, int amount);

// A picture being drawn by the asset tool: width x height pixels of red, green, blue, alpha,
// all transparent (four zero bytes) at first. Drawing outside the canvas is silently cut.
class Canvas
{
public:
	Canvas(int width, int height);

	int width() const { return m_width; }
	int height() const { return m_height; }
	const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

	Rgba get(int x, int y) const;
	void set(int x, int y, Rgba color);
	// Paints the colour over what is there, weighted by its alpha.
	void blend(int x, int y, Rgba color);
	void fill(int x, int y, int w, int h, Rgba color);
	// Top to bottom from `top` to `bottom`.
	void fillVerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
	// A one-pixel rectangle outline.
	void outline(int x, int y, int w, int h, Rgba color);
	// A one-pixel bevel: `light` along the top and left edges, `dark` along the bottom and right.
	void bevel(int x, int y, int w, int h, Rgba light, Rgba dark);

private:
	int m_width;
	int m_height;
	std::vector<std::uint8_t> m_pixels;
};
