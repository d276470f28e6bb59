/*
 * Paints a night scene into a canvas from back to front: sky and stars, moon, mountain ridges,
 * then the title. Each step draws over the one before, so the order decides what hides what.
 * Nothing depends on the clock or a random seed, and the title font is the one input that can
 * fail.
 */
#include "Background.h"

#include "FontSheets.h"

#include <cmath>
#include <cstdint>

namespace
{
const int WIDTH = 640;
const int HEIGHT = 480;
const char* const TITLE = "Quellmark";
const char* const TITLE_FONT = "10x20-ISO8859-1.pcf.gz";
const int TITLE_SCALE = 3;

// A fixed pseudo-random sequence, so that every run draws the same stars.
class Sequence
{
public:
	std::uint32_t next()
	{
		m_state = m_state * 1664525u + 1013904223u;
		// The state wraps at 32 bits. The low bits of such a generator repeat after short cycles,
		// so they are dropped and 24 bits remain.
		return m_state >> 8;
	}
	int below(int limit) { return static_cast<int>(next() % static_cast<std::uint32_t>(limit)); }

private:
	std::uint32_t m_state = 20240601u;
};

// The height of a mountain ridge at column x: a few waves laid over each other.
int ridgeHeight(int x, int base, float scale, float phase)
{
	float t = x / float(WIDTH);
	float wave = std::sin(t * 7.0f + phase) * 0.5f + std::sin(t * 17.0f + phase * 2.3f) * 0.25f +
		std::sin(t * 41.0f + phase * 0.7f) * 0.1f;
	// Rows grow downwards, so a positive wave raises the ridge. The wave stays within 0.85 either
	// way: a scale of 70 moves the crest at most 59 rows from its base.
	return base - static_cast<int>(wave * scale);
}

void paintSky(Canvas& picture)
{
	const Rgba zenith = {8, 10, 26, 255};
	const Rgba middle = {30, 32, 66, 255};
	const Rgba horizon = {92, 66, 88, 255};
	for(int y = 0; y < HEIGHT; ++y)
	{
		float t = y / float(HEIGHT - 1);
		// The two blends meet at the middle colour, between rows 263 and 264, so no band shows.
		Rgba color = t < 0.55f ? mixColors(zenith, middle, t / 0.55f) : mixColors(middle, horizon, (t - 0.55f) / 0.45f);
		picture.fill(0, y, WIDTH, 1, color);
	}
	Sequence random;
	for(int star = 0; star < 170; ++star)
	{
		// The draws of x, y and brightness share one sequence, so adding or reordering one moves
		// all later stars.
		int x = random.below(WIDTH);
		int y = random.below(300);
		int brightness = 90 + random.below(150);
		picture.blend(x, y, {255, 250, 230, static_cast<std::uint8_t>(brightness)});
		// Brightness runs from 90 to 239; the few stars above 225 also get four faint neighbours,
		// forming a small cross.
		if(brightness > 225)
			for(int d = -1; d <= 1; d += 2)
			{
				picture.blend(x + d, y, {255, 250, 230, 90});
				picture.blend(x, y + d, {255, 250, 230, 90});
			}
	}
}

void paintMoon(Canvas& picture, int cx, int cy, int radius)
{
	for(int y = cy - radius * 3; y <= cy + radius * 3; ++y)
		for(int x = cx - radius * 3; x <= cx + radius * 3; ++x)
		{
			float distance = std::sqrt(float((x - cx) * (x - cx) + (y - cy) * (y - cy)));
			if(distance <= radius)
			{
				// Falls from the upper left to the lower right, from about 1.08 to 0.92 at the
				// rim; the part above 1 is cut below.
				float shade = 1.0f - 0.12f * ((x - cx) + (y - cy)) / float(2 * radius);
				picture.set(x, y, mixColors({150, 146, 128, 255}, {238, 232, 206, 255}, std::min(1.0f, shade)));
			}
			else if(distance < radius * 3)
			{
				// Runs from 1 at the rim to 0 at three radii and is squared for a soft edge: at
				// two radii it is 0.5, giving alpha 15.
				float glow = 1.0f - (distance - radius) / (radius * 2.0f);
				picture.blend(x, y, {200, 200, 220, static_cast<std::uint8_t>(60 * glow * glow)});
			}
		}
}

void paintRidges(Canvas& picture)
{
	struct Ridge
	{
		int base;
		float scale, phase;
		Rgba top, bottom;
	};
	const Ridge ridges[] = {
		{300, 70.0f, 0.4f, {58, 52, 84, 255}, {44, 40, 66, 255}},
		{350, 55.0f, 2.1f, {36, 34, 58, 255}, {28, 27, 46, 255}},
		{405, 40.0f, 4.2f, {20, 20, 34, 255}, {14, 14, 24, 255}},
		{450, 18.0f, 5.9f, {10, 10, 16, 255}, {6, 6, 10, 255}},
	};
	// Far ridges come first, so the nearer, darker ones cover their lower parts. No crest gets
	// below row 465, which keeps the divisor HEIGHT - top positive.
	for(const Ridge& ridge : ridges)
		for(int x = 0; x < WIDTH; ++x)
		{
			int top = ridgeHeight(x, ridge.base, ridge.scale, ridge.phase);
			for(int y = std::max(top, 0); y < HEIGHT; ++y)
				picture.set(x, y, mixColors(ridge.top, ridge.bottom, (y - top) / float(HEIGHT - top)));
			// A faint light edge, blended after the column is filled so that it lies on the ridge
			// colour.
			picture.blend(x, top, {255, 255, 255, 24});
		}
}

// The product name in large letters, gold with a dark outline, centred near the top.
bool paintTitle(Canvas& picture, std::string& error)
{
	BitmapFont font;
	if(!loadSystemFont(TITLE_FONT, font, error))
		return false;
	int width = 0;
	for(const char* c = TITLE; *c; ++c)
		width += font.glyphs[static_cast<unsigned char>(*c)].width() + 1;
	int penX = (WIDTH - width * TITLE_SCALE) / 2;
	const int baseline = 104;
	// The letters get their own transparent canvas, so that alpha alone tells letter pixels from
	// background in the passes below.
	Canvas letters(WIDTH, HEIGHT);
	for(const char* c = TITLE; *c; ++c)
	{
		const FontGlyph& glyph = font.glyphs[static_cast<unsigned char>(*c)];
		for(int row = 0; row < glyph.height(); ++row)
			for(int column = 0; column < glyph.width(); ++column)
				if(glyph.inkAt(column, row))
				{
					float t = row / float(std::max(1, glyph.height() - 1));
					Rgba gold = mixColors({250, 226, 150, 255}, {176, 128, 60, 255}, t);
					letters.fill(penX + column * TITLE_SCALE,
						baseline + (row - glyph.ascent) * TITLE_SCALE, TITLE_SCALE, TITLE_SCALE, gold);
				}
		penX += (glyph.width() + 1) * TITLE_SCALE;
	}
	for(int y = 0; y < HEIGHT; ++y)
		for(int x = 0; x < WIDTH; ++x)
		{
			if(letters.get(x, y).a)
				continue;
			bool nearLetter = false;
			for(int dy = -2; dy <= 2 && !nearLetter; ++dy)
				for(int dx = -2; dx <= 2 && !nearLetter; ++dx)
					nearLetter = letters.get(x + dx, y + dy).a != 0;
			// Pixels within two steps of a letter, diagonals included, get the outline; letter
			// pixels were skipped above. Near the border get returns transparent, so no bounds
			// test is needed.
			if(nearLetter)
				picture.blend(x, y, {10, 8, 14, 210});
		}
	for(int y = 0; y < HEIGHT; ++y)
		for(int x = 0; x < WIDTH; ++x)
			if(letters.get(x, y).a)
				picture.set(x, y, letters.get(x, y));
	return true;
}
}

// Replaces whatever the canvas held. When the font fails to load, the result is false but the
// landscape is already painted.
bool makeBackground(Canvas& picture, std::string& error)
{
	picture = Canvas(WIDTH, HEIGHT);
	paintSky(picture);
	paintMoon(picture, 522, 92, 26);
	paintRidges(picture);
	return paintTitle(picture, error);
}
