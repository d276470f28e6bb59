/*
 * Paints tiles, objects, figures and effects from ellipses, boxes and lines, with a hash in place
 * of random numbers, so no state is kept between calls. Each painter works from back to front:
 * later calls overwrite earlier pixels, so the order of calls decides what lies in front. Where an
 * object has a ground shadow it is drawn first, and where it has a dark rim addOutline comes last,
 * because it works from the finished silhouette. Figures go through FigurePainter, which draws the
 * same shapes either shaded in grey or flat in template colours.
 */
#include "DemoArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const Rgba OUTLINE = {24, 20, 18, 255};
const Rgba SHADOW = {10, 14, 8, 255};

// A deterministic hash for grain; the same arguments always give the same value 0 to 255.
int noise(int x, int y, int seed)
{
	// The sums are unsigned so that overflow wraps by definition; negative arguments, such as the
	// column -1 of the stone floor, convert to large values and are just as repeatable.
	std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
	// The shifts bring high bits down, since the result keeps just the lowest eight.
	h = (h ^ (h >> 13)) * 1274126177u;
	return int((h ^ (h >> 16)) & 0xFF);
}

Rgba rgb(int r, int g, int b)
{
	// The casts keep the low eight bits, so callers must pass 0 to 255; nothing is clamped here.
	return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255};
}

bool opaque(const Canvas& canvas, int x, int y)
{
	return canvas.get(x, y).a >= 128;
}

// Dark pixels around every opaque shape, on the transparent side.
void addOutline(Canvas& canvas)
{
	// Neighbours are tested in an untouched copy. Tested in the canvas itself, a fresh outline
	// pixel would count as opaque and the outline would run on to the right and downwards. The
	// test also asks for coordinates one step outside the canvas, which Canvas::get has to accept.
	Canvas original = canvas;
	for(int y = 0; y < canvas.height(); ++y)
		for(int x = 0; x < canvas.width(); ++x)
			if(!opaque(original, x, y) && (opaque(original, x - 1, y) || opaque(original, x + 1, y) ||
				opaque(original, x, y - 1) || opaque(original, x, y + 1)))
				canvas.set(x, y, OUTLINE);
}

// A filled ellipse lit from the top left: lighter towards the light, darker away from it.
void shadedEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Rgba base, int contrast = 40)
{
	// The range is one pixel wider on each side because int() truncates; the distance test below
	// decides what is drawn.
	for(int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
		for(int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x)
		{
			// Measures from the pixel's centre, scaled so that the rim lies at distance 1. With cx
			// 16 and rx 7, x 9 gives -0.93 and x 22 gives 0.93, while x 23 gives 1.07 and falls
			// outside. Both radii must be above zero, as they are divisors.
			float nx = (x + 0.5f - cx) / rx;
			float ny = (y + 0.5f - cy) / ry;
			if(nx * nx + ny * ny > 1.0f)
				continue;
			// (0.6, 0.8) has length 1, so light runs from 1 at the upper left rim to -1 at the
			// opposite one, and the shade from +contrast to -contrast. A contrast of 0 leaves the
			// base colour flat, which the template layer depends on.
			float light = -(nx * 0.6f + ny * 0.8f);
			canvas.set(x, y, shade(base, int(light * contrast)));
		}
}

// A box lit from the top left: a light top row and left column, a dark bottom row and right column.
void shadedBox(Canvas& canvas, int x, int y, int w, int h, Rgba base)
{
	// Later fills win at the corners: the left column takes the top left one, the right column
	// both right ones, and the bottom row the bottom left one.
	canvas.fill(x, y, w, h, base);
	canvas.fill(x, y, w, 1, shade(base, 30));
	canvas.fill(x, y, 1, h, shade(base, 18));
	canvas.fill(x, y + h - 1, w, 1, shade(base, -35));
	canvas.fill(x + w - 1, y, 1, h, shade(base, -25));
}

void line(Canvas& canvas, int x0, int y0, int x1, int y1, Rgba color)
{
	int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
	int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
	// Bresenham's line: dy is held negative, so this one sum tracks the drift from the ideal line
	// for both axes and any slope. From (0,0) to (2,1) it starts at 2 - 1 = 1 and visits (0,0),
	// (1,1), (2,1).
	int error = dx + dy;
	while(true)
	{
		canvas.set(x0, y0, color);
		if(x0 == x1 && y0 == y1)
			return;
		// Taken once before both tests, because the first may change error; both can pass in one
		// round, which makes a diagonal step.
		int twice = 2 * error;
		if(twice >= dy)
			error += dy, x0 += sx;
		if(twice <= dx)
			error += dx, y0 += sy;
	}
}

// A shadow of every other pixel, which the sprite format (opaque or transparent) can show.
void ditheredShadow(Canvas& canvas, float cx, float cy, float rx, float ry)
{
	for(int y = int(cy - ry); y <= int(cy + ry); ++y)
		for(int x = int(cx - rx); x <= int(cx + rx); ++x)
		{
			float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
			// The parity of x + y makes a checkerboard, and the opaque test keeps the shadow from
			// covering pixels already drawn.
			if(nx * nx + ny * ny <= 1.0f && (x + y) % 2 == 0 && !opaque(canvas, x, y))
				canvas.set(x, y, SHADOW);
		}
}

// Grain over a whole square: each pixel shifted by up to `amount` around the base colour.
void grainFill(Canvas& canvas, Rgba base, int amount, int seed)
{
	// Maps the noise 0 to 255 onto -amount to +amount: with amount 10, noise 0 gives -10, 128
	// gives 2560 / 255 - 10 = 0, and 255 gives +10.
	for(int y = 0; y < canvas.height(); ++y)
		for(int x = 0; x < canvas.width(); ++x)
			canvas.set(x, y, shade(base, (noise(x, y, seed) * 2 * amount) / 255 - amount));
}

// Indexed by the fluid number masked with 7. The painters handle fluid 0 as empty before any
// lookup.
const Rgba FLUIDS[8] = {rgb(0, 0, 0), rgb(60, 110, 220), rgb(180, 24, 24), rgb(170, 110, 40), rgb(70, 170, 50),
	rgb(230, 140, 30), rgb(235, 235, 225), rgb(140, 60, 200)};

// Walking sways the legs: the offset of the left and right foot for each phase.
int stepOffset(int phase, bool left)
{
	if(phase == 0)
		return 0;
	// The feet move in opposition: phase 1 gives left -2 and right 2, phase 2 the reverse. Any
	// phase other than 0 and 1 counts as the second step.
	return (phase == 1) == left ? -2 : 2;
}
}

// [SECTION] Grounds

void paintGrass(Canvas& canvas, int variant)
{
	grainFill(canvas, rgb(66, 128, 52), 10, 11 + variant);
	for(int i = 0; i < 26; ++i)
	{
		// The second argument of noise serves as a channel number, so x, y and the colour of one
		// blade are drawn independently.
		int x = noise(i, 1, variant) % 32, y = noise(i, 2, variant) % 32;
		bool light = noise(i, 3, variant) % 2 == 0;
		Rgba blade = light ? rgb(104, 170, 70) : rgb(40, 92, 36);
		canvas.set(x, y, blade);
		// The lower pixel wraps to row 0 when the blade starts on row 31, so it stays within the
		// tile.
		canvas.set(x, (y + 1) % 32, shade(blade, -12));
	}
	// A few small flowers.
	for(int i = 0; i < 2 + variant % 2; ++i)
	{
		// The centre lies between 3 and 28, which leaves room for the petals on each side inside
		// the 32 pixels.
		int x = 3 + noise(i, 7, variant) % 26, y = 3 + noise(i, 8, variant) % 26;
		Rgba petal = i % 2 ? rgb(236, 226, 90) : rgb(230, 236, 240);
		canvas.set(x - 1, y, petal);
		canvas.set(x + 1, y, petal);
		canvas.set(x, y - 1, petal);
		canvas.set(x, y + 1, petal);
		canvas.set(x, y, rgb(220, 150, 40));
	}
}

void paintStoneFloor(Canvas& canvas, int variant)
{
	const Rgba mortar = rgb(58, 56, 54);
	canvas.fill(0, 0, 32, 32, mortar);
	// Two rows of flagstones, the second row shifted by half a stone.
	for(int row = 0; row < 2; ++row)
		for(int column = -1; column < 2; ++column)
		{
			// The parity of row + variant picks the shifted row. There the stones start at -7, 9
			// and 25: the first shows its right 8 columns and the last its left 7, so the pattern
			// carries on across tile edges. This is why columns start at -1.
			int x = column * 16 + (row + variant) % 2 * 8 + 1;
			int y = row * 16 + 1;
			Rgba stone = shade(rgb(132, 128, 120), noise(column + 3, row, variant) % 24 - 12);
			shadedBox(canvas, x, y, 15, 15, stone);
			// Specks fall 2 to 12 pixels into the 15 pixel stone, clear of its lit and dark edges.
			for(int k = 0; k < 6; ++k)
				canvas.set(x + 2 + noise(k, row, column + variant) % 11, y + 2 + noise(k, column, row) % 11,
					shade(stone, -18));
		}
}

void paintSand(Canvas& canvas, int variant)
{
	grainFill(canvas, rgb(208, 184, 128), 8, 31 + variant);
	// Ripples left by the wind.
	for(int ripple = 0; ripple < 3; ++ripple)
	{
		int y0 = 5 + ripple * 10 + variant % 3;
		for(int x = 0; x < 32; ++x)
		{
			// The sine repeats after about 31.4 pixels, close to the tile's width, so ripples
			// nearly meet at the seams. Rounding comes before the cast, which would otherwise cut
			// towards zero: at x 8, variant 0, 1.4994 becomes 1.
			int y = y0 + int(std::round(std::sin((x + variant * 5) / 5.0) * 1.5));
			canvas.set(x, y, rgb(180, 156, 100));
			canvas.set(x, y - 1, rgb(226, 206, 150));
		}
	}
	for(int i = 0; i < 6; ++i)
		canvas.set(noise(i, 4, variant) % 32, noise(i, 5, variant) % 32, rgb(150, 130, 96));
}

void paintWater(Canvas& canvas, int variant, int phase)
{
	for(int y = 0; y < 32; ++y)
		for(int x = 0; x < 32; ++x)
		{
			// Offsetting x by variant * 32 lets one variant continue the wave where the one before
			// it ends. A phase adds 1.57, about a quarter turn, so four phases make a full cycle.
			// The grain below uses a fixed seed and therefore stays still while the wave moves.
			float wave = std::sin((x + variant * 32) * 0.39f + phase * 1.57f) + std::sin((y + variant * 16) * 0.45f);
			canvas.set(x, y, shade(rgb(38, 92, 168), int(wave * 10) + noise(x, y, 5) % 6 - 3));
		}
	// Glints that drift with the phase.
	for(int i = 0; i < 5; ++i)
	{
		// The remainder by 30 keeps the three pixel glint, and the pixel below it, within the tile
		// as the phase moves it 3 pixels at a time.
		int x = (noise(i, 1, variant) + phase * 3) % 30, y = noise(i, 2, variant) % 30;
		canvas.fill(x, y, 3, 1, rgb(150, 196, 240));
		canvas.set(x + 1, y + 1, rgb(96, 150, 214));
	}
}

// [SECTION] Walls and doors

namespace
{
// Lays 9 x 5 bricks on a 10 x 6 raster, so one pixel of mortar remains between them. Bricks are
// clipped to the given box here, because the box may be just a part of the canvas, as with the
// door posts.
void paintBricks(Canvas& canvas, int x0, int y0, int w, int h, int seed)
{
	const Rgba mortar = rgb(50, 46, 44);
	canvas.fill(x0, y0, w, h, mortar);
	for(int row = 0; row * 6 < h; ++row)
		for(int column = -1; column * 10 < w; ++column)
		{
			int x = x0 + column * 10 + (row % 2) * 5;
			// In an odd row column -1 starts at x0 - 5 and is cut to the 4 pixels from x0 on; in
			// an even row its width comes out as -1 and it is skipped.
			int bx = std::max(x, x0), bw = std::min(x + 9, x0 + w) - bx;
			// The last row may be lower: with h 28, row 4 starts at 24 and gets 4 pixels.
			int bh = std::min(5, h - row * 6);
			if(bw <= 0 || bh <= 0)
				continue;
			Rgba brick = shade(rgb(150, 136, 118), noise(row, column, seed) % 28 - 14);
			shadedBox(canvas, bx, y0 + row * 6, bw, bh, brick);
		}
}
}

void paintWall(Canvas& canvas, bool horizontal, bool vertical)
{
	const Rgba cap = rgb(96, 90, 84);
	if(horizontal)
	{
		paintBricks(canvas, 0, 4, 32, 28, 1);
		shadedBox(canvas, 0, 0, 32, 5, cap);
	}
	// Comes after the horizontal part so that its cap runs unbroken over the left ten columns; the
	// dark column at 10 sets it off from the bricks beside it.
	if(vertical)
	{
		paintBricks(canvas, 0, 4, 10, 28, 2);
		shadedBox(canvas, 0, 0, 10, 32, cap);
		canvas.fill(10, 0, 1, 32, OUTLINE);
	}
	// Repaints the crossing last, a little lighter, to cover the edges where the two caps overlap.
	if(horizontal && vertical)
		shadedBox(canvas, 0, 0, 10, 5, shade(cap, 12));
	if(!horizontal && !vertical)
	{
		paintBricks(canvas, 0, 6, 12, 26, 3);
		shadedBox(canvas, 0, 0, 12, 7, cap);
	}
}

void paintDoor(Canvas& canvas, bool open)
{
	// The posts take 6 columns on each side and leave columns 6 to 25 for the opening, which four
	// planks of 5 fill exactly.
	paintBricks(canvas, 0, 4, 6, 28, 4);
	paintBricks(canvas, 26, 4, 6, 28, 5);
	shadedBox(canvas, 0, 0, 32, 5, rgb(96, 90, 84));
	if(open)
	{
		canvas.fill(6, 5, 20, 27, rgb(20, 16, 14));
		// The door swung inwards: a narrow strip of its edge along the frame.
		shadedBox(canvas, 6, 5, 4, 27, rgb(120, 78, 40));
		return;
	}
	for(int plank = 0; plank < 4; ++plank)
		shadedBox(canvas, 6 + plank * 5, 5, 5, 27, shade(rgb(128, 84, 44), noise(plank, 0, 9) % 16 - 8));
	for(int band : {10, 24})
	{
		canvas.fill(6, band, 20, 2, rgb(70, 70, 76));
		canvas.fill(6, band, 20, 1, rgb(120, 120, 128));
	}
	shadedEllipse(canvas, 22.5f, 18.5f, 1.6f, 1.6f, rgb(210, 180, 90));
}

// [SECTION] Items

void paintCoins(Canvas& canvas, int pattern)
{
	// Counts 1, 2, 3, 4, 5, then growing heaps.
	const int coins[8] = {1, 2, 3, 4, 5, 8, 12, 18};
	const Rgba gold = rgb(230, 186, 60);
	// Counts down so that the low coins, drawn last, overlap those higher in the heap. A coin's
	// place depends on i alone, so a larger heap contains the smaller one unchanged.
	for(int i = coins[pattern & 7] - 1; i >= 0; --i)
	{
		float x = 12.0f + float(noise(i, 1, 3) % 12) - (i > 8 ? 3 : 0);
		// The integer division lifts each group of four by 2.5 pixels: coins 0 to 3 stay at the
		// base, and coin 17 rises by 4 * 2.5 = 10.
		float y = 22.0f + float(noise(i, 2, 3) % 6) - float(i / 4) * 2.5f;
		shadedEllipse(canvas, x, y, 4.5f, 3.0f, gold, 60);
		canvas.set(int(x) - 1, int(y) - 1, rgb(255, 240, 170));
	}
	addOutline(canvas);
}

void paintArrows(Canvas& canvas, int pattern)
{
	int count = 1 + (pattern & 7);
	for(int i = 0; i < count; ++i)
	{
		// The odd arrows drop one extra row, giving 10, 13, 14, 17 and so on, so the bundle looks
		// uneven.
		int y = 10 + i * 2 + (i % 2);
		int x = 6 + i % 3;
		line(canvas, x, y + 8, x + 18, y, rgb(150, 104, 56));
		line(canvas, x + 18, y, x + 21, y - 1, rgb(200, 200, 210));
		canvas.set(x, y + 8, rgb(230, 230, 230));
		canvas.set(x + 1, y + 9, rgb(200, 60, 50));
		canvas.set(x - 1, y + 7, rgb(200, 60, 50));
	}
	addOutline(canvas);
}

void paintFlask(Canvas& canvas, int fluid)
{
	const Rgba glass = rgb(190, 214, 220);
	shadedEllipse(canvas, 16.0f, 22.0f, 7.0f, 7.0f, glass, 30);
	canvas.fill(14, 9, 5, 8, glass);
	canvas.fill(14, 9, 1, 8, shade(glass, 25));
	shadedBox(canvas, 13, 6, 7, 3, rgb(140, 100, 60));
	// The fluid fills a circle of radius 6 inside the glass of radius 7, leaving a rim, and starts
	// at row 20 so that the flask is not full to the neck. Its shade falls to the lower right: +12
	// at (14, 20), -20 at (18, 26).
	if(fluid > 0)
		for(int y = 20; y < 29; ++y)
			for(int x = 9; x < 24; ++x)
				if(opaque(canvas, x, y) && (x - 16) * (x - 16) + (y - 22) * (y - 22) < 36)
					canvas.set(x, y, shade(FLUIDS[fluid & 7], (y - 22) * -4 - (x - 16) * 2));
	// The highlights follow the fluid because (12, 20) lies inside its circle and would be painted
	// over.
	canvas.set(12, 19, rgb(255, 255, 255));
	canvas.set(12, 20, rgb(240, 250, 255));
	addOutline(canvas);
}

void paintSplash(Canvas& canvas, int fluid)
{
	Rgba color = fluid > 0 ? FLUIDS[fluid & 7] : rgb(120, 120, 130);
	// The noise does not take the fluid, so splashes differ in colour but not in shape.
	for(int blob = 0; blob < 5; ++blob)
		shadedEllipse(canvas, 10.0f + float(noise(blob, 0, 21) % 13), 12.0f + float(noise(blob, 1, 21) % 11),
			3.0f + float(noise(blob, 2, 21) % 4), 2.0f + float(noise(blob, 3, 21) % 3), color, 30);
	addOutline(canvas);
}

void paintChest(Canvas& canvas)
{
	const Rgba wood = rgb(136, 88, 44);
	ditheredShadow(canvas, 17.0f, 27.0f, 13.0f, 3.0f);
	shadedBox(canvas, 4, 14, 24, 14, wood);
	shadedBox(canvas, 4, 8, 24, 7, shade(wood, 16));
	for(int x : {4, 26})
		canvas.fill(x, 8, 2, 20, rgb(90, 90, 96));
	// Marks the seam on row 14, where the lid's last row overlaps the body's first; the lock is
	// then drawn across it.
	canvas.fill(4, 14, 24, 1, rgb(70, 44, 22));
	shadedBox(canvas, 14, 13, 4, 5, rgb(220, 186, 80));
	canvas.set(15, 15, OUTLINE);
	addOutline(canvas);
}

void paintBag(Canvas& canvas)
{
	const Rgba cloth = rgb(150, 110, 64);
	ditheredShadow(canvas, 17.0f, 27.0f, 10.0f, 3.0f);
	shadedEllipse(canvas, 16.0f, 20.0f, 9.0f, 8.0f, cloth, 45);
	shadedEllipse(canvas, 16.0f, 10.0f, 4.0f, 3.0f, cloth, 35);
	// The tie covers rows 12 and 13, where the neck's ellipse runs into the body's.
	canvas.fill(13, 12, 7, 2, rgb(90, 60, 30));
	for(int i = 0; i < 4; ++i)
		canvas.set(12 + i * 2, 19 + i % 2, shade(cloth, -30));
	addOutline(canvas);
}

void paintTree(Canvas& canvas)
{
	ditheredShadow(canvas, 40.0f, 58.0f, 18.0f, 5.0f);
	const Rgba bark = rgb(104, 72, 44);
	shadedBox(canvas, 33, 36, 10, 24, bark);
	for(int y = 38; y < 58; y += 4)
		canvas.set(36 + y % 3, y, shade(bark, -30));
	const Rgba leaves = rgb(54, 120, 46);
	// Each crown is centre x, centre y and radius; the height is taken as 0.9 of the radius.
	const float crowns[][3] = {{28, 26, 14}, {46, 24, 13}, {37, 14, 13}, {24, 38, 10}, {50, 37, 10}, {37, 33, 12}};
	for(const auto& crown : crowns)
		shadedEllipse(canvas, crown[0], crown[1], crown[2], crown[2] * 0.9f, leaves, 50);
	// Leaf clusters for texture.
	for(int i = 0; i < 70; ++i)
	{
		int x = 12 + noise(i, 1, 14) % 48, y = 4 + noise(i, 2, 14) % 42;
		// Green must exceed red by more than 30, which picks leaves and passes over the bark (104,
		// 72, 44) and the shadow.
		if(opaque(canvas, x, y) && canvas.get(x, y).g > canvas.get(x, y).r + 30)
		{
			canvas.set(x, y, shade(canvas.get(x, y), noise(i, 3, 14) % 2 ? 26 : -22));
			canvas.set(x + 1, y, shade(canvas.get(x + 1, y), 10));
		}
	}
	addOutline(canvas);
}

void paintTorch(Canvas& canvas, int phase)
{
	ditheredShadow(canvas, 16.0f, 28.0f, 5.0f, 2.0f);
	line(canvas, 13, 28, 18, 14, rgb(110, 72, 40));
	line(canvas, 14, 28, 19, 14, rgb(80, 52, 28));
	shadedBox(canvas, 17, 12, 4, 3, rgb(70, 60, 50));
	const int sway[3] = {0, -1, 1};
	float cx = 19.0f + float(sway[phase % 3]);
	shadedEllipse(canvas, cx, 8.0f, 3.5f, 5.5f, rgb(240, 120, 30), 30);
	shadedEllipse(canvas, cx + 0.2f, 9.0f, 2.0f, 3.0f, rgb(255, 210, 80), 20);
	// Subtracting the sway cancels the flame's shift, so the spark stays at column 19 in each of
	// the three phases.
	canvas.set(int(cx) - sway[phase % 3], 2, rgb(255, 180, 60));
	addOutline(canvas);
}

namespace
{
// A hangable thing: lying on the floor (place 0), on the wall at the square's top (1) or at its
// left (2), drawn by `paintFace` into the given box.
template<typename PaintFace>
void paintHangable(Canvas& canvas, int place, PaintFace paintFace)
{
	// Any place other than 1 and 2 is drawn lying on the floor, the one case with a shadow. The
	// box for place 2 is narrow and tall, so painters must derive their shapes from w and h.
	if(place == 1)
		paintFace(canvas, 8, 6, 16, 14);
	else if(place == 2)
		paintFace(canvas, 5, 8, 8, 16);
	else
	{
		ditheredShadow(canvas, 17.0f, 24.0f, 10.0f, 4.0f);
		paintFace(canvas, 7, 16, 18, 10);
	}
	addOutline(canvas);
}
}

void paintPainting(Canvas& canvas, int place)
{
	paintHangable(canvas, place, [](Canvas& c, int x, int y, int w, int h)
	{
		shadedBox(c, x, y, w, h, rgb(190, 150, 60));
		c.fillVerticalGradient(x + 2, y + 2, w - 4, h - 4, rgb(120, 170, 220), rgb(90, 150, 80));
		// The horizon sits a third of the inner height above the frame: with h 14 that is row y +
		// 8, inside the picture's rows y + 2 to y + 11.
		c.fill(x + 2, y + h - 3 - (h - 4) / 3, w - 4, 1, rgb(70, 120, 60));
		// The 8 pixel wide box of place 2 goes without the sun.
		if(w > 8)
			shadedEllipse(c, float(x + w - 5), float(y + 4), 1.5f, 1.5f, rgb(250, 230, 120), 10);
	});
}

void paintShield(Canvas& canvas, int place)
{
	paintHangable(canvas, place, [](Canvas& c, int x, int y, int w, int h)
	{
		shadedEllipse(c, x + w / 2.0f, y + h / 2.0f, w / 2.0f, h / 2.0f, rgb(150, 40, 36), 45);
		shadedEllipse(c, x + w / 2.0f, y + h / 2.0f, w / 7.0f + 1, h / 7.0f + 1, rgb(200, 200, 210), 40);
	});
}

// [SECTION] Outfits

namespace
{
const Rgba SKIN = rgb(226, 178, 140);
const Rgba TEMPLATE_HEAD = rgb(255, 255, 0);
const Rgba TEMPLATE_BODY = rgb(255, 0, 0);
const Rgba TEMPLATE_LEGS = rgb(0, 255, 0);
const Rgba TEMPLATE_FEET = rgb(0, 0, 255);

// Paints a part in the figure's grey (layer 0) or in its template colour (layer 1).
struct FigurePainter
{
	// Held by reference, so the painter must not outlive the canvas.
	Canvas& canvas;
	int layer;

	void box(int x, int y, int w, int h, Rgba grey, Rgba part) const
	{
		// Both layers cover the same rectangle, so the template lies exactly over the grey. It is
		// filled flat to keep the part's colour pure.
		if(layer == 0)
			shadedBox(canvas, x, y, w, h, grey);
		else
			canvas.fill(x, y, w, h, part);
	}
	void ellipse(float cx, float cy, float rx, float ry, Rgba grey, Rgba part) const
	{
		if(layer == 0)
			shadedEllipse(canvas, cx, cy, rx, ry, grey, 50);
		else
			shadedEllipse(canvas, cx, cy, rx, ry, part, 0);
	}
	// Skin shows only in the figure layer; the template leaves it untinted.
	void skin(float cx, float cy, float rx, float ry) const
	{
		if(layer == 0)
			shadedEllipse(canvas, cx, cy, rx, ry, SKIN, 40);
	}
};
}

void paintCitizen(Canvas& canvas, int layer, int direction, int addon, bool riding, int phase)
{
	FigurePainter paint{canvas, layer};
	bool side = direction == 1 || direction == 3;
	// Is 0 when seen from the front or back, so terms multiplied by it drop out there; otherwise
	// it is the sign of the x direction looked at.
	int facing = direction == 1 ? 1 : direction == 3 ? -1 : 0;
	// An addon returns before the figure is drawn, and on layer 1 it leaves the canvas untouched.
	if(addon == 1)
	{
		// A feathered hat.
		if(layer == 0)
		{
			shadedEllipse(canvas, 16.0f, 6.0f, 7.0f, 2.0f, rgb(90, 60, 40), 40);
			line(canvas, 18 - facing * 4, 5, 23 - facing * 8, 0, rgb(230, 230, 220));
			line(canvas, 19 - facing * 4, 5, 24 - facing * 8, 1, rgb(200, 60, 50));
			addOutline(canvas);
		}
		return;
	}
	if(addon == 2)
	{
		// Shoulder plates.
		if(layer == 0)
		{
			shadedEllipse(canvas, side ? 16.0f : 10.0f, 14.0f, 3.0f, 2.5f, rgb(190, 190, 200), 50);
			if(!side)
				shadedEllipse(canvas, 22.0f, 14.0f, 3.0f, 2.5f, rgb(190, 190, 200), 50);
			addOutline(canvas);
		}
		return;
	}
	if(layer == 0 && !riding)
		ditheredShadow(canvas, 16.0f, 30.0f, 8.0f, 2.0f);
	int top = riding ? 4 : 0;
	// Legs and feet, swaying with the step; hidden behind the mount when riding.
	if(!riding)
	{
		// From the side the offsets move the legs by 2 pixels along x; from the front or back they
		// are halved and move them by one row up or down.
		int left = stepOffset(phase, true), right = stepOffset(phase, false);
		if(side)
		{
			paint.box(14 + left * facing, 22, 4, 6, rgb(120, 120, 124), TEMPLATE_LEGS);
			paint.box(14 + right * facing, 22, 4, 6, rgb(100, 100, 104), TEMPLATE_LEGS);
			paint.box(13 + right * facing + facing, 28, 5, 2, rgb(70, 66, 62), TEMPLATE_FEET);
		}
		else
		{
			paint.box(11, 22 + left / 2, 4, 6, rgb(120, 120, 124), TEMPLATE_LEGS);
			paint.box(17, 22 + right / 2, 4, 6, rgb(120, 120, 124), TEMPLATE_LEGS);
			paint.box(11, 28 + left / 2, 4, 2, rgb(70, 66, 62), TEMPLATE_FEET);
			paint.box(17, 28 + right / 2, 4, 2, rgb(70, 66, 62), TEMPLATE_FEET);
		}
	}
	// Body and arms.
	int bodyX = side ? 12 : 10, bodyW = side ? 8 : 12;
	// Follows the legs to cover their tops: the body reaches row 22, and the legs begin at 22, or
	// 21 when raised.
	paint.box(bodyX, 12 + top, bodyW, 11, rgb(176, 176, 180), TEMPLATE_BODY);
	if(!side)
	{
		paint.box(7, 13 + top, 3, 8, rgb(156, 156, 160), TEMPLATE_BODY);
		paint.box(22, 13 + top, 3, 8, rgb(156, 156, 160), TEMPLATE_BODY);
		paint.skin(8.5f, 22.0f + top, 1.6f, 1.6f);
		paint.skin(23.5f, 22.0f + top, 1.6f, 1.6f);
	}
	else
	{
		int swing = stepOffset(phase, true) * facing;
		paint.box(15 + swing, 13 + top, 3, 8, rgb(150, 150, 154), TEMPLATE_BODY);
		paint.skin(16.5f + swing, 22.0f + top, 1.6f, 1.6f);
	}
	paint.box(bodyX, 21 + top, bodyW, 2, rgb(90, 80, 70), TEMPLATE_BODY);
	// Head: the face shows except from behind; the hair is the head colour.
	paint.skin(16.0f, 8.0f + top, 5.0f, 5.0f);
	// From behind, the hair covers the whole skin ellipse just drawn; otherwise it is a flat cap,
	// moved one pixel away from the face in side view.
	if(direction == 0)
		paint.ellipse(16.0f, 8.0f + top, 5.0f, 5.0f, rgb(150, 150, 150), TEMPLATE_HEAD);
	else
		paint.ellipse(16.0f - facing, 5.0f + top, 5.0f, 2.6f, rgb(150, 150, 150), TEMPLATE_HEAD);
	if(layer == 0 && direction != 0)
	{
		if(side)
			canvas.set(16 + facing * 3, 8 + top, OUTLINE);
		else
		{
			canvas.set(14, 8 + top, OUTLINE);
			canvas.set(18, 8 + top, OUTLINE);
			canvas.set(16, 10 + top, shade(SKIN, -40));
		}
	}
	// The outline is left off the template, where its dark pixels would be none of the four part
	// colours.
	if(layer == 0)
		addOutline(canvas);
}

void paintMount(Canvas& canvas, int layer, int direction, int phase)
{
	FigurePainter paint{canvas, layer};
	bool side = direction == 1 || direction == 3;
	int facing = direction == 1 ? 1 : direction == 3 ? -1 : 0;
	if(layer == 0)
		ditheredShadow(canvas, 16.0f, 29.0f, side ? 13.0f : 8.0f, 2.5f);
	const Rgba fur = rgb(120, 84, 56);
	int lift = phase == 0 ? 0 : 1;
	if(side)
	{
		for(int leg = 0; leg < 4; ++leg)
		{
			// Neighbouring legs shift in opposite directions and swap with the phase: the first
			// two stand at 7 and 12, then 8 and 11 in phase 1, and 6 and 13 in phase 2.
			int x = 7 + leg * 5 + ((leg + phase) % 2 ? lift : -lift);
			if(layer == 0)
				shadedBox(canvas, x, 22, 3, 7, shade(fur, -20));
		}
		if(layer == 0)
		{
			shadedEllipse(canvas, 16.0f, 19.0f, 11.0f, 6.0f, fur, 45);
			shadedEllipse(canvas, 16.0f + facing * 11.0f, 14.0f, 4.5f, 4.0f, fur, 45);
			canvas.set(16 + facing * 13, 13, OUTLINE);
			line(canvas, 16 - facing * 11, 17, 16 - facing * 14, 22, rgb(60, 40, 28));
		}
		// The saddle cloth takes the body colour.
		paint.box(12, 13, 9, 5, rgb(170, 170, 176), TEMPLATE_BODY);
	}
	else
	{
		for(int leg = 0; leg < 2; ++leg)
			if(layer == 0)
				shadedBox(canvas, 11 + leg * 7, 22 + (leg == phase % 2 ? lift : 0), 3, 7, shade(fur, -20));
		if(layer == 0)
		{
			shadedEllipse(canvas, 16.0f, 18.0f, 7.0f, 8.0f, fur, 45);
			if(direction == 2)
			{
				shadedEllipse(canvas, 16.0f, 13.0f, 4.0f, 5.0f, shade(fur, 10), 45);
				canvas.set(14, 12, OUTLINE);
				canvas.set(18, 12, OUTLINE);
			}
		}
		// The cloth is the one part drawn on layer 1, here as in the side view, so the fur keeps
		// its own colour.
		paint.box(11, 13, 11, 5, rgb(170, 170, 176), TEMPLATE_BODY);
	}
	if(layer == 0)
		addOutline(canvas);
}

// [SECTION] Effects and missiles

void paintSparkles(Canvas& canvas, int phase)
{
	const Rgba colors[2] = {rgb(140, 200, 255), rgb(255, 255, 255)};
	for(int i = 0; i < 6; ++i)
	{
		// 1.047 is about a sixth of a turn, spacing six sparks evenly; each phase turns the ring
		// by 0.3 radians and widens it by 3 pixels.
		float angle = float(i) * 1.047f + float(phase) * 0.3f;
		float distance = 4.0f + float(phase) * 3.0f;
		int x = 16 + int(std::cos(angle) * distance), y = 16 + int(std::sin(angle) * distance);
		int size = phase == 3 ? 1 : 2;
		line(canvas, x - size, y, x + size, y, colors[i % 2]);
		line(canvas, x, y - size, x, y + size, colors[i % 2]);
		canvas.set(x, y, rgb(255, 255, 255));
	}
}

void paintFire(Canvas& canvas, int phase)
{
	float radius = 5.0f + float(phase) * 2.5f;
	shadedEllipse(canvas, 16.0f, 18.0f, radius, radius * 0.9f, rgb(220, 70, 20), 30);
	// The inner flames go out in turn: the brightest is missing from phase 2 on, the middle one
	// from phase 3 on, while the red one keeps growing.
	if(phase < 3)
		shadedEllipse(canvas, 16.0f, 19.0f, radius * 0.6f, radius * 0.55f, rgb(255, 170, 40), 20);
	if(phase < 2)
		shadedEllipse(canvas, 16.0f, 20.0f, radius * 0.3f, radius * 0.3f, rgb(255, 240, 150), 10);
	for(int i = 0; i < 5; ++i)
		canvas.set(8 + noise(i, phase, 2) % 16, 18 - int(radius) - noise(i, phase, 3) % 4, rgb(255, 200, 60));
	addOutline(canvas);
}

void paintPoof(Canvas& canvas, int phase)
{
	float spread = 3.0f + float(phase) * 3.0f;
	for(int i = 0; i < 5; ++i)
	{
		float angle = float(i) * 1.256f;
		// The puffs shrink as they spread, and their radii stay above zero just for phases below
		// 5.
		shadedEllipse(canvas, 16.0f + std::cos(angle) * spread, 17.0f + std::sin(angle) * spread * 0.7f,
			5.0f - float(phase), 4.0f - float(phase) * 0.8f, rgb(200, 200, 206), 40);
	}
	addOutline(canvas);
}

namespace
{
// The unit direction of a missile's direction pattern: x and y 0 to 2, the centre pointing down.
void missileDirection(int patternX, int patternY, float& dx, float& dy)
{
	dx = float(patternX - 1);
	dy = float(patternY - 1);
	// The centre pattern has length 0, which the division below cannot take, so it gets the
	// downward direction first.
	if(dx == 0.0f && dy == 0.0f)
		dy = 1.0f;
	// Scaling to length 1 makes diagonal missiles about as long as straight ones: (1, -1) becomes
	// about (0.71, -0.71).
	float length = std::sqrt(dx * dx + dy * dy);
	dx /= length;
	dy /= length;
}
}

void paintArrowMissile(Canvas& canvas, int patternX, int patternY)
{
	float dx = 0, dy = 0;
	missileDirection(patternX, patternY, dx, dy);
	int tailX = 16 - int(dx * 10), tailY = 16 - int(dy * 10);
	int headX = 16 + int(dx * 10), headY = 16 + int(dy * 10);
	line(canvas, tailX, tailY, headX, headY, rgb(160, 110, 60));
	line(canvas, headX, headY, headX + int(dx * 2), headY + int(dy * 2), rgb(210, 210, 220));
	// (dy, -dx) is at right angles to the flight, so the feathers sit on both sides of the tail:
	// flying east, the tail is (6, 16) and they are at (6, 14) and (6, 18).
	canvas.set(tailX + int(dy * 2), tailY - int(dx * 2), rgb(210, 60, 50));
	canvas.set(tailX - int(dy * 2), tailY + int(dx * 2), rgb(210, 60, 50));
	addOutline(canvas);
}

void paintFireball(Canvas& canvas, int patternX, int patternY)
{
	float dx = 0, dy = 0;
	missileDirection(patternX, patternY, dx, dy);
	// Runs from the far end of the trail inwards so that nearer, larger puffs overlap the smaller:
	// i 3 has radius 1.6 at distance 10.5, i 1 has 3.2 at 3.5. The ball then covers the trail's
	// start.
	for(int i = 3; i >= 1; --i)
		shadedEllipse(canvas, 16.0f - dx * float(i) * 3.5f, 16.0f - dy * float(i) * 3.5f, 4.0f - float(i) * 0.8f,
			4.0f - float(i) * 0.8f, rgb(230, 90 + i * 20, 20), 20);
	shadedEllipse(canvas, 16.0f, 16.0f, 5.0f, 5.0f, rgb(255, 150, 30), 40);
	shadedEllipse(canvas, 15.5f, 15.5f, 2.5f, 2.5f, rgb(255, 240, 160), 10);
	addOutline(canvas);
}
