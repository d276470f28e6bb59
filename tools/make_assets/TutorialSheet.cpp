#include "TutorialSheet.h"

#include "DemoArt.h"

namespace
{
// The hints cut their pictures from the first 903 x 975 pixels.
const int SHEET_WIDTH = 928;
const int SHEET_HEIGHT = 992;

struct Region
{
	int x, y, w, h;
};

// Every region a hint cuts out, by its top-left corner and size.
const Region REGIONS[] = {
	{233, 340, 43, 30}, {276, 340, 18, 27}, {233, 230, 110, 110}, {180, 113, 50, 57}, {212, 141, 128, 89},
	{343, 126, 118, 171}, {367, 285, 108, 64}, {0, 222, 169, 160}, {0, 126, 172, 82}, {65, 180, 120, 42},
	{0, 0, 203, 113}, {32, 113, 148, 13}, {203, 0, 190, 80}, {393, 9, 64, 86}, {235, 80, 148, 46},
	{300, 348, 175, 161}, {431, 509, 28, 21}, {169, 230, 64, 64}, {169, 294, 64, 64}, {0, 382, 300, 250},
	{457, 0, 163, 123}, {461, 123, 71, 91}, {526, 188, 126, 71}, {475, 259, 153, 210}, {628, 322, 92, 138},
	{620, 0, 108, 98}, {652, 222, 148, 98}, {0, 852, 163, 123}, {475, 469, 128, 145}, {598, 499, 113, 179},
	{0, 632, 238, 220}, {145, 852, 8, 1}, {720, 320, 183, 169}, {300, 509, 114, 63}, {322, 565, 147, 70},
	{301, 624, 175, 87}, {711, 488, 163, 123}, {238, 711, 238, 236}, {800, 222, 92, 89}, {620, 98, 51, 78},
	{615, 153, 5, 16}, {663, 156, 179, 66}, {476, 614, 97, 109}, {544, 679, 249, 160},
};

// Copies a 32 x 32 painting onto the sheet, cut to the region.
void place(Canvas& sheet, const Canvas& art, const Region& region, int x, int y)
{
	for(int row = 0; row < art.height(); ++row)
		for(int column = 0; column < art.width(); ++column)
		{
			const int sx = x + column, sy = y + row;
			if(sx < region.x + 1 || sy < region.y + 1 || sx >= region.x + region.w - 1 || sy >= region.y + region.h - 1)
				continue;
			const Rgba color = art.get(column, row);
			if(color.a)
				sheet.blend(sx, sy, color);
		}
}

// A scene: a floor of grass or stone tiles, an object of the demo set in the middle, a frame.
void paintScene(Canvas& sheet, const Region& region, int index)
{
	Canvas tile(32, 32);
	if(index % 2)
		paintStoneFloor(tile, index % 3);
	else
		paintGrass(tile, index % 3);
	for(int y = region.y; y < region.y + region.h; y += 32)
		for(int x = region.x; x < region.x + region.w; x += 32)
			place(sheet, tile, region, x, y);
	Canvas object(32, 32);
	switch(index % 4)
	{
		case 0: paintChest(object); break;
		case 1: paintBag(object); break;
		case 2: paintTorch(object, 0); break;
		default: paintCitizen(object, 0, 2, 0, false, 0); break;
	}
	place(sheet, object, region, region.x + region.w / 2 - 16, region.y + region.h / 2 - 16);
	sheet.bevel(region.x, region.y, region.w, region.h, {200, 190, 160, 255}, {30, 28, 24, 255});
}
}

Canvas makeTutorialSheet()
{
	Canvas sheet(SHEET_WIDTH, SHEET_HEIGHT);
	sheet.fill(0, 0, sheet.width(), sheet.height(), {58, 62, 70, 255});
	int index = 0;
	for(const Region& region : REGIONS)
		paintScene(sheet, region, index++);
	return sheet;
}
