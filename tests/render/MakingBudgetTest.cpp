#include "render/MakingBudget.h"

#include <gtest/gtest.h>
#include <vector>

// A text that waits is drawn glyph by glyph, so its making is charged only what it takes beyond
// that, at what drawing texts glyph by glyph last cost per byte, but at least half of what it took,
// however dear that last drawing came out; a sprite that waits costs nothing, so its making is
// charged whole. A frame's first make, which takes less than the allowance, is not charged.
TEST(MakingBudget, ATextIsChargedWhatItsMakingTakesBeyondDrawingItsGlyphsAndAtLeastHalfOfIt)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	// Drawing glyph by glyph takes 2 us a byte.
	const std::int64_t GLYPHS_PER_BYTE = 2000;
	const struct
	{
		const char* what;
		MakingBudget::Maker maker;
		// What the 1,000 bytes drawn glyph by glyph in the frame before took a byte; 0: none drawn.
		std::int64_t glyphsTookPerByte;
		std::int64_t cost;
		std::int32_t madePerFrame;
	} cases[] = {
		{"texts that cost what their glyphs do", MakingBudget::TEXTS, GLYPHS_PER_BYTE, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (50 * GLYPHS_PER_BYTE)) + 1},
		{"texts that cost three times their glyphs", MakingBudget::TEXTS, GLYPHS_PER_BYTE, 300 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (200 * GLYPHS_PER_BYTE)) + 1},
		// A batch of the map's sprites flushed while a text's glyphs were added, say.
		{"texts after glyphs that took a hundred times what they cost", MakingBudget::TEXTS, 100 * GLYPHS_PER_BYTE,
			100 * GLYPHS_PER_BYTE, std::int32_t(FRAME / (50 * GLYPHS_PER_BYTE)) + 1},
		{"texts before any was drawn glyph by glyph", MakingBudget::TEXTS, 0, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE)) + 1},
		{"sprites", MakingBudget::SPRITES, GLYPHS_PER_BYTE, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE)) + 1},
		// A first make charged past the allowance comes alone.
		{"sprites that each take more than twice the allowance", MakingBudget::SPRITES, GLYPHS_PER_BYTE,
			FRAME * 5 / 2, 1},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t now = 0;
		MakingBudget budget([&now] { return now; });
		if(c.glyphsTookPerByte > 0)
		{
			MakingBudget::GlyphByGlyph drawn(budget, 1000);
			now += 1000 * c.glyphsTookPerByte;
		}
		// The rate lasts through frames that draw nothing glyph by glyph.
		budget.beginFrame();
		budget.beginFrame();
		std::int32_t made = 0;
		while(made < 1000 && budget.allows(c.maker))
		{
			// Texts of 100 bytes.
			MakingBudget::Making making(budget, c.maker, c.maker == MakingBudget::TEXTS ? 100 : 0);
			now += c.cost;
			++made;
		}
		EXPECT_EQ(made, c.madePerFrame);
	}
}

// Sprites and texts share the allowance in the order the frame draws them. A maker refused a make in
// a frame has a backlog in the next, and while it has one the other may spend no more than leaves
// it its share, half the allowance; while both have one, each may spend its share whatever the
// other spent; without a backlog on the other side, a maker may spend all that is left. Each makes
// its first item of a frame uncharged. The bases a waiting colouring shows (stand-ins) have an
// allowance of their own, whatever the others spent.
TEST(MakingBudget, WhileBothHaveABacklogEachMakerGetsItsShare)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	// A make, sprite or text, takes a fortieth of the allowance unless a case says otherwise, charged
	// whole but for the first of a frame: no text has been drawn glyph by glyph.
	const std::int64_t COST = FRAME / 40;
	const std::int32_t WHOLE = 1 + 40;
	const std::int32_t HALF = 1 + 20;
	using Maker = MakingBudget::Maker;
	const struct Step
	{
		Maker maker;
		// How many items it has waiting; it makes them until the budget refuses one.
		std::int32_t waiting;
		std::int64_t cost;
	} none = {MakingBudget::SPRITES, 0, COST};
	const Step sprites = {MakingBudget::SPRITES, 100, COST};
	const Step texts = {MakingBudget::TEXTS, 100, COST};
	const Step standIns = {MakingBudget::STAND_INS, 100, COST};
	const struct
	{
		const char* what;
		// What the frame before tried to make, in its order, giving those refused a backlog.
		Step before[2];
		// What this frame tries to make, in its order, and how many of each it makes.
		Step now[3];
		std::int32_t made[3];
	} cases[] = {
		{"sprites alone", {none, none}, {sprites, none, none}, {WHOLE, 0, 0}},
		{"texts alone", {none, none}, {texts, none, none}, {WHOLE, 0, 0}},
		{"a new backlog of both: the frame's order", {none, none}, {sprites, texts, none}, {WHOLE, 1, 0}},
		{"both with a backlog", {sprites, texts}, {sprites, texts, none}, {HALF, HALF, 0}},
		{"both with a backlog, texts drawn first", {sprites, texts}, {texts, sprites, none}, {HALF, HALF, 0}},
		{"both with a backlog, sprites dearer than their share", {sprites, texts},
			{{MakingBudget::SPRITES, 100, FRAME}, texts, none}, {2, HALF, 0}},
		{"texts with a backlog, sprites new", {texts, none}, {sprites, texts, none}, {HALF, HALF, 0}},
		{"sprites with a backlog, texts new", {sprites, none}, {sprites, texts, none}, {WHOLE, 1, 0}},
		{"stand-ins after both spent the allowance", {sprites, texts}, {sprites, texts, standIns},
			{HALF, HALF, WHOLE}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t now = 0;
		MakingBudget budget([&now] { return now; });
		auto frame = [&](const Step* steps, std::size_t count) {
			budget.beginFrame();
			std::vector<std::int32_t> made;
			for(std::size_t step = 0; step < count; ++step)
			{
				made.push_back(0);
				while(made.back() < steps[step].waiting && budget.allows(steps[step].maker))
				{
					MakingBudget::Making making(budget, steps[step].maker);
					now += steps[step].cost;
					++made.back();
				}
			}
			return made;
		};
		frame(c.before, 2);
		const std::vector<std::int32_t> made = frame(c.now, 3);
		EXPECT_EQ(made, std::vector<std::int32_t>(c.made, c.made + 3));
	}
}
