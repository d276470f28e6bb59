#include "Skin.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>

// The skin's look: dark slate surfaces, bronze window frames, gold around the main menu, raised
// steel buttons that sink when pressed, and light symbols on the small buttons.
namespace
{
const Rgba OUTLINE = {14, 14, 16, 255};
const Rgba SLATE = {46, 48, 54, 255};
const Rgba SHADOW = {22, 22, 26, 255};
const Rgba HIGHLIGHT = {128, 124, 114, 255};
const Rgba HIGHLIGHT_SOFT = {88, 86, 82, 255};
const Rgba FRAME_LIGHT = {112, 104, 92, 255};
const Rgba FRAME = {72, 68, 62, 255};
const Rgba FRAME_DARK = {40, 38, 35, 255};
const Rgba BRONZE_LIGHT = {214, 184, 120, 255};
const Rgba BRONZE = {158, 128, 80, 255};
const Rgba BRONZE_DARK = {96, 76, 46, 255};
const Rgba BUTTON_LIGHT = {164, 154, 134, 255};
const Rgba BUTTON_TOP = {112, 104, 90, 255};
const Rgba BUTTON_BOTTOM = {74, 69, 60, 255};
const Rgba BUTTON_DARK = {40, 38, 34, 255};
const Rgba SUNKEN_TOP = {56, 53, 48, 255};
const Rgba SUNKEN_BOTTOM = {68, 64, 57, 255};
const Rgba SYMBOL = {232, 220, 188, 255};
const Rgba SYMBOL_DISABLED = {104, 102, 98, 255};
const Rgba WELL = {26, 26, 30, 255};
// The marks of the control buttons, one colour a kind of window.
const Rgba SKILLS_MARK = {120, 200, 90, 255};
const Rgba BATTLE_MARK = {210, 70, 60, 255};
const Rgba VIP_MARK = {90, 150, 230, 255};
const Rgba QUEST_MARK = {226, 180, 52, 255};
const Rgba SKULL_MARK = {236, 236, 220, 255};
const Rgba PREY_MARK = {232, 130, 40, 255};
const Rgba SPELL_MARK = {150, 120, 220, 255};
const Rgba LEXICON_MARK = {70, 190, 200, 255};
const Rgba REWARD_MARK = {220, 110, 160, 255};
const Rgba TRANSPARENT = {0, 0, 0, 0};

enum class Look
{
	Normal,
	Pressed,
	Disabled
};

enum class Direction
{
	Up,
	Down,
	Left,
	Right
};

// A small deterministic hash for surface grain; the same pixel always gets the same value.
int grain(int x, int y)
{
	std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
	h = (h ^ (h >> 13)) * 1274126177u;
	return static_cast<int>((h ^ (h >> 16)) % 7) - 3;
}

// Fills a region with stripes across it (`across` true: each row one colour, top to bottom) or
// down it (each column one colour, left to right), from a list of colours; the last one repeats.
void stripes(Canvas& canvas, const SkinRegion& r, bool across, std::vector<Rgba> colors)
{
	int count = across ? r.h : r.w;
	for(int i = 0; i < count; ++i)
	{
		Rgba color = colors[std::min<size_t>(i, colors.size() - 1)];
		if(across)
			canvas.fill(r.x, r.y + i, r.w, 1, color);
		else
			canvas.fill(r.x + i, r.y, 1, r.h, color);
	}
}

std::vector<Rgba> reversed(std::vector<Rgba> colors)
{
	return std::vector<Rgba>(colors.rbegin(), colors.rend());
}

// The tileable slate surface behind windows, panels and the game view.
void paintSlate(Canvas& canvas, const SkinRegion& r)
{
	for(int y = 0; y < r.h; ++y)
		for(int x = 0; x < r.w; ++x)
			canvas.set(r.x + x, r.y + y, shade(SLATE, grain(x / 2, y / 2) + grain(x, y) / 2));
}

// The main menu's background: darker, with a faint diamond lattice that tiles every 16 pixels.
void paintLattice(Canvas& canvas, const SkinRegion& r)
{
	for(int y = 0; y < r.h; ++y)
		for(int x = 0; x < r.w; ++x)
		{
			bool line = (x + y) % 16 == 0 || (x - y + 32) % 16 == 0;
			canvas.set(r.x + x, r.y + y, shade({32, 34, 41, 255}, (line ? 7 : 0) + grain(x, y) / 2));
		}
}

// A vertical gradient band between two dark rows, used for title bars.
// The day strip, one colour per column: night at both ends, the bright day in the middle.
std::vector<Rgba> skyColumns(int width)
{
	std::vector<Rgba> columns;
	for(int x = 0; x < width; ++x)
	{
		const int day = 255 - std::abs(2 * x - width) * 255 / width;
		columns.push_back({std::uint8_t(20 + day * 100 / 255), std::uint8_t(24 + day * 146 / 255),
			std::uint8_t(60 + day * 170 / 255), 255});
	}
	return columns;
}

std::vector<Rgba> titleRows(int height, Rgba top, Rgba bottom, Rgba highlight)
{
	std::vector<Rgba> rows = {OUTLINE, highlight};
	for(int i = 2; i < height - 1; ++i)
		rows.push_back(mixColors(top, bottom, (i - 2) / float(height - 4)));
	rows.push_back(SHADOW);
	return rows;
}

// The end pieces of a band: the band's rows with an outline and a highlight on the outer side.
void paintBandEnd(Canvas& canvas, const SkinRegion& r, const std::vector<Rgba>& rows, bool left)
{
	stripes(canvas, r, true, rows);
	int outer = left ? r.x : r.x + r.w - 1;
	int inner = left ? r.x + 1 : r.x + r.w - 2;
	canvas.fill(outer, r.y, 1, r.h, OUTLINE);
	canvas.fill(inner, r.y + 1, 1, r.h - 2, left ? FRAME_LIGHT : FRAME_DARK);
	canvas.set(outer, r.y, TRANSPARENT);
}

// The six-pixel gold frame of the main menu, from the outside in.
const std::vector<Rgba> GOLD_PROFILE = {OUTLINE, BRONZE_LIGHT, BRONZE, BRONZE_DARK, {42, 36, 28, 255}, {20, 18, 16, 255}};

// A corner of the gold frame: every pixel takes the profile colour of its nearer outer edge.
void paintGoldCorner(Canvas& canvas, const SkinRegion& r, bool right, bool bottom)
{
	for(int y = 0; y < r.h; ++y)
		for(int x = 0; x < r.w; ++x)
		{
			int across = right ? r.w - 1 - x : x;
			int down = bottom ? r.h - 1 - y : y;
			Rgba color = GOLD_PROFILE[std::min(across, down)];
			if(across == 0 && down == 0)
				color = TRANSPARENT;
			else if(across + down == 1)
				color = OUTLINE;
			canvas.set(r.x + x, r.y + y, color);
		}
}

// The three-pixel rim of the context menu, alike from both sides.
const std::vector<Rgba> MENU_RIM = {OUTLINE, BRONZE, OUTLINE};

void paintMenuCorner(Canvas& canvas, const SkinRegion& r, bool right, bool bottom)
{
	canvas.fill(r.x, r.y, 3, 3, OUTLINE);
	canvas.set(r.x + 1, r.y + 1, BRONZE);
	canvas.set(r.x + (right ? 2 : 0), r.y + (bottom ? 2 : 0), TRANSPARENT);
}

// A raised or sunken plate with a one-pixel outline and rounded corners.
void paintPlate(Canvas& canvas, int x, int y, int w, int h, Look look)
{
	canvas.outline(x, y, w, h, OUTLINE);
	if(look == Look::Pressed)
	{
		canvas.fillVerticalGradient(x + 1, y + 1, w - 2, h - 2, SUNKEN_TOP, SUNKEN_BOTTOM);
		canvas.bevel(x + 1, y + 1, w - 2, h - 2, BUTTON_DARK, {92, 86, 76, 255});
	}
	else if(look == Look::Disabled)
	{
		canvas.fill(x + 1, y + 1, w - 2, h - 2, {60, 60, 62, 255});
		canvas.bevel(x + 1, y + 1, w - 2, h - 2, {84, 84, 86, 255}, {44, 44, 46, 255});
	}
	else
	{
		canvas.fillVerticalGradient(x + 1, y + 1, w - 2, h - 2, BUTTON_TOP, BUTTON_BOTTOM);
		canvas.bevel(x + 1, y + 1, w - 2, h - 2, BUTTON_LIGHT, BUTTON_DARK);
	}
	for(int corner = 0; corner < 4; ++corner)
		canvas.set(x + (corner & 1) * (w - 1), y + (corner >> 1) * (h - 1), TRANSPARENT);
}

// A filled triangle `size` pixels deep pointing in `direction`, centred on (cx, cy); with `even`
// the centre lies between pixel cx - 1 and cx across the direction (for plates of even size).
void paintTriangle(Canvas& canvas, int cx, int cy, int size, Direction direction, bool even, Rgba color)
{
	bool vertical = direction == Direction::Up || direction == Direction::Down;
	bool towardsStart = direction == Direction::Up || direction == Direction::Left;
	int start = (vertical ? cy : cx) - size / 2;
	int centre = vertical ? cx : cy;
	for(int depth = 0; depth < size; ++depth)
	{
		int along = towardsStart ? start + depth : start + size - 1 - depth;
		for(int across = centre - depth - (even ? 1 : 0); across <= centre + depth; ++across)
			canvas.set(vertical ? across : along, vertical ? along : across, color);
	}
}

void paintArrowButton(Canvas& canvas, const SkinRegion& r, Direction direction, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	int shift = look == Look::Pressed ? 1 : 0;
	paintTriangle(canvas, r.x + 6 + shift, r.y + 6 + shift, 4, direction, true, SYMBOL);
}

void paintButton(Canvas& canvas, const SkinRegion& r, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	if(look == Look::Normal)
		canvas.fill(r.x + 2, r.y + 1, r.w - 4, 1, {196, 184, 160, 255});
}

// The tabs at the game view's edges that open and close sidebars.
void paintSidebarButton(Canvas& canvas, const SkinRegion& r, Direction direction, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	int shift = look == Look::Pressed ? 1 : 0;
	Rgba color = look == Look::Disabled ? SYMBOL_DISABLED : SYMBOL;
	paintTriangle(canvas, r.x + 4 + shift, r.y + 13 + shift, 3, direction, false, color);
}

// The thumb of the scroll bars: a bronze knob whose halves are also its end caps.
void paintKnob(Canvas& canvas, const SkinRegion& r)
{
	canvas.fill(r.x, r.y, r.w, r.h, BRONZE);
	canvas.outline(r.x, r.y, r.w, r.h, OUTLINE);
	canvas.bevel(r.x + 1, r.y + 1, r.w - 2, r.h - 2, BRONZE_LIGHT, BRONZE_DARK);
	for(int corner = 0; corner < 4; ++corner)
		canvas.set(r.x + (corner & 1) * (r.w - 1), r.y + (corner >> 1) * (r.h - 1), TRANSPARENT);
}

const std::vector<Rgba> KNOB_PROFILE = {OUTLINE, BRONZE_LIGHT, BRONZE, BRONZE, BRONZE, BRONZE,
	BRONZE, BRONZE, BRONZE, BRONZE, BRONZE_DARK, OUTLINE};

void paintTrack(Canvas& canvas, const SkinRegion& r, bool across)
{
	stripes(canvas, r, across, {SHADOW, WELL, WELL, WELL, WELL, WELL, WELL, WELL, WELL, WELL, WELL, {50, 50, 54, 255}});
}

void paintCheckBox(Canvas& canvas, const SkinRegion& r, bool checked)
{
	canvas.fill(r.x, r.y, r.w, r.h, WELL);
	canvas.bevel(r.x, r.y, r.w, r.h, OUTLINE, HIGHLIGHT);
	canvas.bevel(r.x + 1, r.y + 1, r.w - 2, r.h - 2, SHADOW, {40, 40, 44, 255});
	if(!checked)
		return;
	const int tick[][2] = {{2, 6}, {3, 7}, {4, 8}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}};
	for(const auto& point : tick)
	{
		canvas.set(r.x + point[0], r.y + point[1], BRONZE_LIGHT);
		canvas.set(r.x + point[0], r.y + point[1] - 1, BRONZE_LIGHT);
	}
}

// The mark in a resizable panel window's lower-left corner: three short diagonal grooves.
void paintResizeMark(Canvas& canvas, const SkinRegion& r)
{
	for(int length = 4; length <= 12; length += 4)
		for(int t = 0; t < length; ++t)
		{
			int x = r.x + t;
			int y = r.y + r.h - length + t;
			canvas.set(x, y, HIGHLIGHT);
			canvas.set(x + 1, y, OUTLINE);
		}
}

// Marks the place a dragged panel window left: dark diagonal hatching that tiles seamlessly.
void paintDropSlot(Canvas& canvas, const SkinRegion& r)
{
	for(int y = 0; y < r.h; ++y)
		for(int x = 0; x < r.w; ++x)
			canvas.set(r.x + x, r.y + y, (x + y) % 8 < 2 ? Rgba{58, 50, 38, 255} : Rgba{24, 24, 28, 255});
}

void paintCloseSymbol(Canvas& canvas, const SkinRegion& r, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	int shift = look == Look::Pressed ? 1 : 0;
	for(int i = 0; i < 5; ++i)
	{
		canvas.set(r.x + 4 + i + shift, r.y + 4 + i + shift, SYMBOL);
		canvas.set(r.x + 8 - i + shift, r.y + 4 + i + shift, SYMBOL);
	}
}

void paintMinimiseSymbol(Canvas& canvas, const SkinRegion& r, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	int shift = look == Look::Pressed ? 1 : 0;
	canvas.fill(r.x + 3 + shift, r.y + 7 + shift, 6, 2, SYMBOL);
}

void paintSlotFrame(Canvas& canvas, const SkinRegion& r)
{
	canvas.fill(r.x + 1, r.y + 1, r.w - 2, r.h - 2, {34, 35, 40, 255});
	canvas.bevel(r.x, r.y, r.w, r.h, OUTLINE, HIGHLIGHT);
	canvas.bevel(r.x + 1, r.y + 1, r.w - 2, r.h - 2, SHADOW, HIGHLIGHT_SOFT);
}

// Picture buttons of the side-bar windows: a grid of plates of one size, each with a mark, the
// looks and the mark colours taken in turn across the rows.
void paintPlateGrid(Canvas& canvas, const SkinRegion& r, int cellW, int cellH, const std::vector<Look>& looks,
	const std::vector<Rgba>& marks = {SYMBOL})
{
	size_t cell = 0;
	for(int y = r.y; y + cellH <= r.y + r.h; y += cellH)
		for(int x = r.x; x + cellW <= r.x + r.w; x += cellW, ++cell)
		{
			Look look = looks[cell % looks.size()];
			paintPlate(canvas, x, y, cellW, cellH, look);
			int shift = look == Look::Pressed ? 1 : 0;
			int mark = std::max(2, std::min(cellW, cellH) / 3);
			Rgba color = marks[cell % marks.size()];
			canvas.fill(x + (cellW - mark) / 2 + shift, y + (cellH - mark) / 2 + shift, mark, mark, color);
		}
}

// A sunken well: equipment slots, bars, the capacity box and the condition strip.
void paintWell(Canvas& canvas, const SkinRegion& r, int cellW, int cellH, Rgba color)
{
	for(int y = r.y; y + cellH <= r.y + r.h; y += cellH)
		for(int x = r.x; x + cellW <= r.x + r.w; x += cellW)
		{
			canvas.fill(x, y, cellW, cellH, color);
			canvas.bevel(x, y, cellW, cellH, SHADOW, HIGHLIGHT_SOFT);
		}
}

// Small round-ish coloured marks: condition icons, skulls, the bar symbols. The colours are taken
// in turn across the rows.
void paintMarks(Canvas& canvas, const SkinRegion& r, int cell, const std::vector<Rgba>& colors)
{
	size_t index = 0;
	for(int y = r.y; y + cell <= r.y + r.h; y += cell)
		for(int x = r.x; x + cell <= r.x + r.w; x += cell, ++index)
		{
			canvas.fill(x + 1, y + 1, cell - 2, cell - 2, colors[index % colors.size()]);
			canvas.outline(x, y, cell, cell, OUTLINE);
			canvas.set(x, y, TRANSPARENT);
			canvas.set(x + cell - 1, y, TRANSPARENT);
			canvas.set(x, y + cell - 1, TRANSPARENT);
			canvas.set(x + cell - 1, y + cell - 1, TRANSPARENT);
		}
}

// The larger picture buttons of the control buttons and dialogs: a plate with an arrow across its
// middle.
void paintLargeArrowButton(Canvas& canvas, const SkinRegion& r, Direction direction, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	int shift = look == Look::Pressed ? 1 : 0;
	paintTriangle(canvas, r.x + r.w / 2 + shift, r.y + r.h / 2 + shift, 6, direction, true, SYMBOL);
}

// A plate with a ring open at the top and an arrow head on its end: turning one way or the other.
void paintTurnButton(Canvas& canvas, const SkinRegion& r, bool clockwise, Look look)
{
	paintPlate(canvas, r.x, r.y, r.w, r.h, look);
	int shift = look == Look::Pressed ? 1 : 0;
	int cx = r.x + r.w / 2 + shift, cy = r.y + r.h / 2 + 1 + shift;
	for(int y = -5; y <= 5; ++y)
		for(int x = -5; x <= 5; ++x)
		{
			int distance = x * x + y * y;
			bool gap = y < 0 && (clockwise ? x > 0 : x < 0) && x * x > y * y;
			if(distance >= 16 && distance <= 30 && !gap)
				canvas.set(cx + x, cy + y, SYMBOL);
		}
	paintTriangle(canvas, cx + (clockwise ? 3 : -3), cy - 5, 4, clockwise ? Direction::Right : Direction::Left,
		false, SYMBOL);
}

// A sheet of paper with lines of writing.
void paintPaper(Canvas& canvas, const SkinRegion& r)
{
	canvas.fill(r.x + 5, r.y + 2, r.w - 10, r.h - 4, {214, 204, 178, 255});
	canvas.outline(r.x + 5, r.y + 2, r.w - 10, r.h - 4, OUTLINE);
	for(int y = r.y + 7; y < r.y + r.h - 6; y += 4)
		canvas.fill(r.x + 9, y, r.w - 18 - (y % 3) * 2, 1, {96, 86, 70, 255});
}

std::vector<SkinRegion> buildRegions()
{
	const std::vector<Rgba> darkStrip = {SHADOW, OUTLINE};
	const std::vector<Rgba> lightStrip = {HIGHLIGHT, HIGHLIGHT_SOFT};
	const std::vector<Rgba> leftBorder = {OUTLINE, FRAME_LIGHT, FRAME, FRAME_DARK};
	const std::vector<Rgba> rightBorder = {FRAME_LIGHT, FRAME, FRAME_DARK, OUTLINE};
	const std::vector<Rgba> bottomBorder = {FRAME_LIGHT, FRAME, FRAME_DARK, OUTLINE};
	const std::vector<Rgba> dialogTitle = titleRows(17, {66, 62, 56, 255}, {40, 38, 35, 255}, FRAME_LIGHT);
	const std::vector<Rgba> panelTitle = titleRows(15, {112, 94, 64, 255}, {70, 58, 40, 255}, BRONZE_LIGHT);

	auto band = [](std::vector<Rgba> colors, bool across) {
		return [=](Canvas& c, const SkinRegion& r) { stripes(c, r, across, colors); };
	};
	auto well = [](int w, int h, Rgba color) {
		return [=](Canvas& c, const SkinRegion& r) { paintWell(c, r, w, h, color); };
	};
	auto marks = [](int cell, Rgba color) {
		return [=](Canvas& c, const SkinRegion& r) { paintMarks(c, r, cell, {color}); };
	};
	auto plates = [](int w, int h, std::vector<Look> looks) {
		return [=](Canvas& c, const SkinRegion& r) { paintPlateGrid(c, r, w, h, looks); };
	};
	// The control buttons, each with a mark of its own colour, normal and pressed alike.
	auto controls = [](std::vector<Look> looks, std::vector<Rgba> marks) {
		return [=](Canvas& c, const SkinRegion& r) { paintPlateGrid(c, r, 20, 20, looks, marks); };
	};
	auto bandEnd = [](std::vector<Rgba> rows, bool left) {
		return [=](Canvas& c, const SkinRegion& r) { paintBandEnd(c, r, rows, left); };
	};
	auto arrow = [](Direction direction, Look look) {
		return [=](Canvas& c, const SkinRegion& r) { paintArrowButton(c, r, direction, look); };
	};
	auto button = [](Look look) { return [=](Canvas& c, const SkinRegion& r) { paintButton(c, r, look); }; };
	auto tab = [](Direction direction, Look look) {
		return [=](Canvas& c, const SkinRegion& r) { paintSidebarButton(c, r, direction, look); };
	};
	auto goldCorner = [](bool right, bool bottom) {
		return [=](Canvas& c, const SkinRegion& r) { paintGoldCorner(c, r, right, bottom); };
	};
	auto largeArrow = [](Direction direction, Look look) {
		return [=](Canvas& c, const SkinRegion& r) { paintLargeArrowButton(c, r, direction, look); };
	};
	auto turn = [](bool clockwise, Look look) {
		return [=](Canvas& c, const SkinRegion& r) { paintTurnButton(c, r, clockwise, look); };
	};
	auto menuCorner = [](bool right, bool bottom) {
		return [=](Canvas& c, const SkinRegion& r) { paintMenuCorner(c, r, right, bottom); };
	};

	std::vector<SkinRegion> regions = {
		// Surfaces and the thin strips that frame panels, boxes and the game view.
		{"background", 0, 0, 96, 96, paintSlate},
		{"shadow strip across", 0, 96, 96, 2, band(darkStrip, true)},
		{"shadow strip down", 0, 98, 2, 96, band(darkStrip, false)},
		{"light strip across", 210, 198, 96, 2, band(lightStrip, true)},
		{"light strip down", 276, 0, 2, 96, band(lightStrip, false)},
		{"panel corner", 308, 198, 2, 2, band({HIGHLIGHT, SHADOW}, false)},

		// Dialog windows: title bar, side and bottom borders.
		{"dialog title bar", 114, 183, 96, 17, band(dialogTitle, true)},
		{"dialog title bar left end", 106, 183, 4, 17, bandEnd(dialogTitle, true)},
		{"dialog title bar right end", 110, 183, 4, 17, bandEnd(dialogTitle, false)},
		{"window left border", 256, 0, 4, 96, band(leftBorder, false)},
		{"window right border", 260, 0, 4, 96, band(rightBorder, false)},

		// Panel windows: title band and grip; the grip is also the dialogs' bottom border.
		{"panel window title band", 2, 178, 96, 15, band(panelTitle, true)},
		{"panel window title left end", 98, 178, 4, 15, bandEnd(panelTitle, true)},
		{"panel window title right end", 102, 178, 4, 15, bandEnd(panelTitle, false)},
		{"bottom border", 2, 193, 96, 4, band(bottomBorder, true)},
		{"bottom border left end", 98, 193, 4, 4, bandEnd(bottomBorder, true)},
		{"bottom border right end", 102, 193, 4, 4, bandEnd(bottomBorder, false)},
		{"separator", 2, 192, 96, 2, band({SHADOW, FRAME_LIGHT}, true)},
		{"panel window resize mark", 258, 98, 16, 16, paintResizeMark},
		{"dropped panel window slot", 416, 416, 96, 96, paintDropSlot},

		// The context menu's rim.
		{"menu rim across", 2, 211, 96, 3, band(MENU_RIM, true)},
		{"menu rim down", 349, 0, 3, 96, band(MENU_RIM, false)},
		{"menu corner top left", 98, 201, 3, 3, menuCorner(false, false)},
		{"menu corner top right", 101, 201, 3, 3, menuCorner(true, false)},
		{"menu corner bottom left", 98, 204, 3, 3, menuCorner(false, true)},
		{"menu corner bottom right", 101, 204, 3, 3, menuCorner(true, true)},

		// The main menu's gold frame.
		{"main menu background", 11, 214, 32, 32, paintLattice},
		{"main menu left edge", 0, 214, 6, 32, band(GOLD_PROFILE, false)},
		{"main menu right edge", 5, 214, 6, 32, band(reversed(GOLD_PROFILE), false)},
		{"main menu top edge", 43, 214, 32, 6, band(GOLD_PROFILE, true)},
		{"main menu bottom edge", 43, 219, 32, 6, band(reversed(GOLD_PROFILE), true)},
		{"main menu corner top left", 43, 225, 5, 5, goldCorner(false, false)},
		{"main menu corner top right", 49, 225, 5, 5, goldCorner(true, false)},
		{"main menu corner bottom left", 43, 231, 5, 5, goldCorner(false, true)},
		{"main menu corner bottom right", 49, 231, 5, 5, goldCorner(true, true)},

		// Scroll bars.
		{"scroll track across", 2, 199, 96, 12, [](Canvas& c, const SkinRegion& r) { paintTrack(c, r, true); }},
		{"scroll track down", 264, 0, 12, 96, [](Canvas& c, const SkinRegion& r) { paintTrack(c, r, false); }},
		{"scroll up", 232, 64, 12, 12, arrow(Direction::Up, Look::Normal)},
		{"scroll down", 244, 64, 12, 12, arrow(Direction::Down, Look::Normal)},
		{"scroll left", 232, 76, 12, 12, arrow(Direction::Left, Look::Normal)},
		{"scroll right", 244, 76, 12, 12, arrow(Direction::Right, Look::Normal)},
		{"scroll up pressed", 234, 122, 12, 12, arrow(Direction::Up, Look::Pressed)},
		{"scroll down pressed", 246, 122, 12, 12, arrow(Direction::Down, Look::Pressed)},
		{"scroll left pressed", 234, 134, 12, 12, arrow(Direction::Left, Look::Pressed)},
		{"scroll right pressed", 246, 134, 12, 12, arrow(Direction::Right, Look::Pressed)},
		{"scroll thumb", 220, 64, 12, 12, paintKnob},
		{"scroll thumb middle across", 290, 0, 32, 12, band(KNOB_PROFILE, true)},
		{"scroll thumb middle down", 278, 0, 12, 32, band(KNOB_PROFILE, false)},

		// Check boxes, also the ticks of context menu entries.
		{"check box", 308, 96, 12, 12, [](Canvas& c, const SkinRegion& r) { paintCheckBox(c, r, false); }},
		{"check box ticked", 308, 108, 12, 12, [](Canvas& c, const SkinRegion& r) { paintCheckBox(c, r, true); }},

		// Push buttons, by style: normal, then pressed.
		{"button 34", 174, 138, 34, 20, button(Look::Normal)},
		{"button 34 pressed", 174, 158, 34, 20, button(Look::Pressed)},
		{"button 42", 60, 372, 42, 13, button(Look::Normal)},
		{"button 42 pressed", 60, 385, 42, 13, button(Look::Pressed)},
		{"button 43", 2, 138, 43, 20, button(Look::Normal)},
		{"button 43 pressed", 2, 158, 43, 20, button(Look::Pressed)},
		{"button 44", 75, 452, 43, 20, button(Look::Normal)},
		{"button 44 pressed", 75, 472, 43, 20, button(Look::Pressed)},
		{"button 45", 118, 452, 43, 20, button(Look::Normal)},
		{"button 45 pressed", 118, 472, 43, 20, button(Look::Pressed)},
		{"button 48", 0, 255, 48, 20, button(Look::Normal)},
		{"button 48 pressed", 48, 255, 48, 20, button(Look::Pressed)},
		{"button 58", 236, 252, 58, 20, button(Look::Normal)},
		{"button 58 pressed", 294, 252, 58, 20, button(Look::Pressed)},
		{"button 75", 0, 452, 75, 20, button(Look::Normal)},
		{"button 75 pressed", 0, 472, 75, 20, button(Look::Pressed)},
		{"button 86", 45, 138, 86, 20, button(Look::Normal)},
		{"button 86 pressed", 45, 158, 86, 20, button(Look::Pressed)},
		{"button 87", 180, 404, 86, 20, button(Look::Normal)},
		{"button 87 pressed", 266, 404, 86, 20, button(Look::Pressed)},
		{"button 88", 352, 96, 86, 20, button(Look::Normal)},
		{"button 88 pressed", 352, 116, 86, 20, button(Look::Pressed)},

		// The tabs beside the game view: open and close a right sidebar (upper row), a left one.
		{"open right sidebar disabled", 352, 458, 9, 27, tab(Direction::Right, Look::Disabled)},
		{"open right sidebar pressed", 361, 458, 9, 27, tab(Direction::Right, Look::Pressed)},
		{"open right sidebar", 370, 458, 9, 27, tab(Direction::Right, Look::Normal)},
		{"close right sidebar disabled", 379, 458, 9, 27, tab(Direction::Left, Look::Disabled)},
		{"close right sidebar pressed", 388, 458, 9, 27, tab(Direction::Left, Look::Pressed)},
		{"close right sidebar", 397, 458, 9, 27, tab(Direction::Left, Look::Normal)},
		{"open left sidebar disabled", 352, 485, 9, 27, tab(Direction::Left, Look::Disabled)},
		{"open left sidebar", 361, 485, 9, 27, tab(Direction::Left, Look::Normal)},
		{"open left sidebar pressed", 370, 485, 9, 27, tab(Direction::Left, Look::Pressed)},
		{"close left sidebar disabled", 379, 485, 9, 27, tab(Direction::Right, Look::Disabled)},
		{"close left sidebar pressed", 388, 485, 9, 27, tab(Direction::Right, Look::Pressed)},
		{"close left sidebar", 397, 485, 9, 27, tab(Direction::Right, Look::Normal)},

		// The title icons of panel windows and the frame of item slots.
		{"close window", 222, 98, 12, 12, [](Canvas& c, const SkinRegion& r) { paintCloseSymbol(c, r, Look::Normal); }},
		{"close window pressed", 222, 110, 12, 12, [](Canvas& c, const SkinRegion& r) { paintCloseSymbol(c, r, Look::Pressed); }},
		{"minimise window", 234, 98, 12, 12, [](Canvas& c, const SkinRegion& r) { paintMinimiseSymbol(c, r, Look::Normal); }},
		{"minimise window pressed", 234, 110, 12, 12, [](Canvas& c, const SkinRegion& r) { paintMinimiseSymbol(c, r, Look::Pressed); }},
		{"item slot", 186, 64, 34, 34, paintSlotFrame},

		// The side-bar panels: equipment wells, bars, fight modes, condition marks, window buttons.
		{"empty equipment slots", 96, 0, 160, 64, well(32, 32, {30, 31, 36, 255})},
		{"empty bar", 96, 64, 90, 11, well(90, 11, WELL)},
		{"health fill", 96, 75, 90, 11, well(90, 11, {176, 40, 36, 255})},
		{"mana fill", 96, 86, 90, 11, well(90, 11, {44, 72, 188, 255})},
		{"health symbol", 220, 76, 12, 11, marks(11, {200, 48, 44, 255})},
		{"mana symbol", 220, 87, 12, 11, marks(11, {60, 96, 220, 255})},
		{"fight modes", 82, 98, 100, 20, plates(20, 20, {Look::Normal})},
		{"fight modes pressed", 82, 118, 100, 20, plates(20, 20, {Look::Pressed})},
		{"secure mode", 289, 456, 20, 40, plates(20, 20, {Look::Normal, Look::Pressed})},
		{"fixed expert modes", 309, 456, 40, 40, plates(20, 20, {Look::Disabled})},
		{"expert modes", 272, 344, 80, 20, plates(20, 20, {Look::Normal})},
		{"expert modes pressed", 272, 364, 80, 20, plates(20, 20, {Look::Pressed})},
		{"options icon", 312, 128, 40, 20, plates(20, 20, {Look::Normal, Look::Pressed})},
		{"help icon", 412, 203, 20, 40, plates(20, 20, {Look::Pressed, Look::Normal})},
		{"maximise window", 308, 158, 12, 24, plates(12, 12, {Look::Normal, Look::Pressed})},
		{"soul box", 320, 158, 32, 21, well(32, 21, SLATE)},
		{"capacity box small", 320, 179, 32, 21, well(32, 21, SLATE)},
		{"capacity box", 315, 32, 34, 21, well(34, 21, SLATE)},
		{"condition strip", 98, 240, 108, 13, well(108, 13, WELL)},
		{"conditions", 279, 32, 36, 18, marks(9, {120, 200, 90, 255})},
		{"conditions 2", 279, 59, 9, 36, marks(9, {90, 160, 220, 255})},
		{"strengthened", 307, 148, 9, 9, marks(9, {230, 200, 80, 255})},
		{"protection zone", 310, 182, 9, 18, marks(9, {240, 240, 240, 255})},
		{"bleeding", 322, 0, 9, 9, marks(9, {160, 20, 20, 255})},
		{"hexes", 380, 40, 17, 18, marks(8, {150, 60, 170, 255})},
		{"hungry", 220, 251, 9, 9, marks(9, {210, 150, 60, 255})},
		{"skulls", 279, 50, 36, 9, marks(9, {236, 236, 220, 255})},
		{"black skull", 342, 200, 9, 9, marks(9, {40, 40, 40, 255})},
		{"orange skull and guild war", 242, 218, 18, 9, marks(9, {232, 130, 40, 255})},
		{"map mark icons", 98, 218, 110, 22, marks(11, {226, 180, 52, 255})},
		{"minimap compass", 131, 138, 43, 43, well(43, 43, SLATE)},
		// The diagonal buttons lie inside the compass; the panel draws them from there when not pressed.
		{"minimap north-west arrow", 133, 140, 12, 12, plates(12, 12, {Look::Normal})},
		{"minimap north-east arrow", 160, 140, 12, 12, plates(12, 12, {Look::Normal})},
		{"minimap south-west arrow", 133, 167, 12, 12, plates(12, 12, {Look::Normal})},
		{"minimap south-east arrow", 160, 167, 12, 12, plates(12, 12, {Look::Normal})},
		{"minimap arrows pressed", 438, 96, 74, 12, plates(12, 12, {Look::Pressed})},
		{"minimap side arrows pressed", 504, 65, 7, 26, plates(7, 13, {Look::Pressed})},
		{"minimap zoom and floor", 2, 98, 80, 20, plates(20, 20, {Look::Normal})},
		{"minimap zoom and floor pressed", 2, 118, 80, 20, plates(20, 20, {Look::Pressed})},
		{"day strip", 380, 65, 124, 31, band(skyColumns(124), false)},
		{"mark type buttons", 272, 146, 16, 32, plates(16, 16, {Look::Normal, Look::Pressed})},
		{"up container", 246, 98, 12, 24, plates(12, 12, {Look::Normal, Look::Pressed})},
		{"configure window", 208, 260, 24, 12, plates(12, 12, {Look::Normal, Look::Pressed})},
		{"search container", 260, 340, 12, 24, plates(12, 12, {Look::Normal, Look::Pressed})},
		{"full light", 24, 1005, 24, 12, plates(12, 12, {Look::Normal, Look::Pressed})},
		{"window symbols", 289, 60, 36, 12, marks(12, {200, 180, 120, 255})},
		{"statistics symbol", 422, 386, 12, 12, marks(12, {200, 180, 120, 255})},
		{"trade symbol", 325, 60, 12, 12, marks(12, {120, 200, 140, 255})},
		{"spell list symbol", 458, 386, 12, 12, marks(12, {150, 120, 220, 255})},
		{"VIP icons", 289, 72, 60, 24, [](Canvas& c, const SkinRegion& r) {
			paintMarks(c, r, 12, {{226, 180, 52, 255}, {200, 48, 44, 255}, {60, 96, 220, 255}, {90, 180, 80, 255},
				{236, 236, 220, 255}, {150, 60, 170, 255}, {232, 130, 40, 255}, {70, 190, 200, 255},
				{220, 110, 160, 255}, {140, 110, 80, 255}});
		}},
		{"list editor picture", 256, 452, 32, 32, paintPaper},

		// The control buttons of the newer versions, each its own 20 x 20 picture, normal and pressed,
		// told apart by the colour of its mark.
		{"skills button", 332, 384, 20, 20, controls({Look::Normal}, {SKILLS_MARK})},
		{"battle list button", 252, 384, 20, 20, controls({Look::Normal}, {BATTLE_MARK})},
		{"VIP list button", 272, 384, 20, 20, controls({Look::Normal}, {VIP_MARK})},
		{"quest log button", 292, 384, 20, 20, controls({Look::Normal}, {QUEST_MARK})},
		{"pressed control buttons", 152, 384, 60, 20, controls({Look::Pressed}, {BATTLE_MARK, VIP_MARK, QUEST_MARK})},
		{"skills button pressed", 232, 384, 20, 20, controls({Look::Pressed}, {SKILLS_MARK})},
		{"unjustified points button", 202, 98, 20, 40, controls({Look::Normal, Look::Pressed}, {SKULL_MARK})},
		{"control buttons column", 352, 226, 20, 200, controls({Look::Pressed, Look::Normal},
			{PREY_MARK, PREY_MARK, SPELL_MARK, SPELL_MARK, LEXICON_MARK, LEXICON_MARK, SYMBOL, SYMBOL, REWARD_MARK,
				REWARD_MARK})},
		{"compendium button", 372, 346, 20, 40, controls({Look::Pressed, Look::Normal}, {LEXICON_MARK})},
		{"second control buttons column", 392, 246, 20, 140, controls({Look::Pressed, Look::Normal},
			{VIP_MARK, VIP_MARK, QUEST_MARK, QUEST_MARK, REWARD_MARK, REWARD_MARK, REWARD_MARK})},
		{"party list button", 412, 243, 20, 40, controls({Look::Pressed, Look::Normal}, {BATTLE_MARK})},
		{"tournament window button", 60, 747, 20, 20, controls({Look::Normal}, {REWARD_MARK})},
		{"tournament notice", 532, 432, 20, 20, controls({Look::Disabled}, {SYMBOL_DISABLED})},

		// The outfit dialog's arrows: previous and next outfit, turning the figure.
		{"previous outfit", 240, 232, 20, 20, largeArrow(Direction::Left, Look::Normal)},
		{"next outfit", 260, 232, 20, 20, largeArrow(Direction::Right, Look::Normal)},
		{"previous outfit pressed", 280, 232, 20, 20, largeArrow(Direction::Left, Look::Pressed)},
		{"next outfit pressed", 300, 232, 20, 20, largeArrow(Direction::Right, Look::Pressed)},
		{"turn clockwise", 352, 438, 20, 20, turn(true, Look::Normal)},
		{"turn clockwise pressed", 392, 438, 20, 20, turn(true, Look::Pressed)},
		{"turn counter-clockwise", 372, 438, 20, 20, turn(false, Look::Normal)},
		{"turn counter-clockwise pressed", 329, 12, 20, 20, turn(false, Look::Pressed)},
		// The chat area: its tab bar, tabs, buttons and tab scroll arrows (plain, unread, written to).
		{"chat tab bar", 210, 182, 96, 16, band(darkStrip, true)},
		{"chat tab current", 114, 200, 96, 18, button(Look::Pressed)},
		{"chat tab", 210, 200, 96, 16, button(Look::Normal)},
		{"chat close tab", 208, 146, 16, 16, button(Look::Normal)},
		{"chat close tab pressed", 208, 162, 16, 16, button(Look::Pressed)},
		{"chat channel list", 224, 146, 16, 16, button(Look::Normal)},
		{"chat channel list pressed", 224, 162, 16, 16, button(Look::Pressed)},
		{"chat server messages", 256, 146, 16, 16, button(Look::Normal)},
		{"chat server messages on", 256, 162, 16, 16, button(Look::Pressed)},
		{"chat ignore list", 288, 146, 16, 16, button(Look::Normal)},
		{"chat ignore list pressed", 288, 162, 16, 16, button(Look::Pressed)},
		{"chat ignore list lit", 290, 98, 16, 16, button(Look::Disabled)},
		{"chat volume loud", 258, 114, 16, 16, button(Look::Normal)},
		{"chat volume normal", 274, 114, 16, 16, button(Look::Normal)},
		{"chat volume quiet", 290, 114, 16, 16, button(Look::Normal)},
		{"chat volume loud pressed", 258, 130, 16, 16, button(Look::Pressed)},
		{"chat volume normal pressed", 274, 130, 16, 16, button(Look::Pressed)},
		{"chat volume quiet pressed", 290, 130, 16, 16, button(Look::Pressed)},
		{"chat tabs left", 306, 200, 18, 18, arrow(Direction::Left, Look::Normal)},
		{"chat tabs right", 324, 200, 18, 18, arrow(Direction::Right, Look::Normal)},
		{"chat tabs left written", 96, 254, 18, 18, arrow(Direction::Left, Look::Disabled)},
		{"chat tabs right written", 114, 254, 18, 18, arrow(Direction::Right, Look::Disabled)},
		{"chat tabs left unread", 132, 254, 18, 18, arrow(Direction::Left, Look::Pressed)},
		{"chat tabs right unread", 150, 254, 18, 18, arrow(Direction::Right, Look::Pressed)},
		{"chat tabs right pressed", 404, 398, 18, 18, arrow(Direction::Right, Look::Pressed)},
		{"chat tabs right unread pressed", 422, 398, 18, 18, arrow(Direction::Right, Look::Pressed)},
		{"chat tabs right written pressed", 440, 398, 18, 18, arrow(Direction::Right, Look::Pressed)},
		{"chat tabs left pressed", 458, 398, 18, 18, arrow(Direction::Left, Look::Pressed)},
		{"chat tabs left unread pressed", 476, 398, 18, 18, arrow(Direction::Left, Look::Pressed)},
		{"chat tabs left written pressed", 494, 398, 18, 18, arrow(Direction::Left, Look::Pressed)},
	};
	return regions;
}
}

const std::vector<SkinRegion>& skinRegions()
{
	static const std::vector<SkinRegion> regions = buildRegions();
	return regions;
}

Canvas makeSkin()
{
	Canvas skin(SKIN_SIZE, SKIN_SIZE);
	for(const SkinRegion& region : skinRegions())
		region.paint(skin, region);
	return skin;
}
