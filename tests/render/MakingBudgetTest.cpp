#include "render/MakingBudget.h"

#include <gtest/gtest.h>
#include <vector>

// A text that waits is drawn glyph by glyph, so its making is charged only what it takes beyond
// that, at what drawing texts glyph by glyph last cost per byte, but at least half of what it took,
// however dear that last drawing came out; a sprite that waits costs nothing, so its making is
// charged whole. A frame's first text, which takes less than the allowance, is not charged; its
// first sprite is.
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
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE))},
		// A first make charged past the allowance comes alone.
		{"sprites that each take more than the allowance", MakingBudget::SPRITES, GLYPHS_PER_BYTE, FRAME * 3 / 2, 1},
		{"texts that each take more than twice the allowance", MakingBudget::TEXTS, 0, FRAME * 5 / 2, 1},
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

namespace
{
// One maker's turn in a frame: it makes its waiting items, each taking cost on the clock, until the
// budget refuses one.
struct Turn
{
	MakingBudget::Maker maker;
	std::int32_t waiting;
	std::int64_t cost;
};

// A frame of turns in their order: how many each made.
std::vector<std::int32_t> makeFrame(MakingBudget& budget, std::int64_t& now, const std::vector<Turn>& turns)
{
	budget.beginFrame();
	std::vector<std::int32_t> made;
	for(const Turn& turn : turns)
	{
		made.push_back(0);
		while(made.back() < turn.waiting && budget.allows(turn.maker))
		{
			MakingBudget::Making making(budget, turn.maker);
			now += turn.cost;
			++made.back();
		}
	}
	return made;
}
}

// Sprites and texts share the allowance in the order the frame draws them. A maker refused a make in
// a frame has a backlog in the next, and while it has one the other may spend no more than leaves
// it its share, half the allowance; while both have one, each may spend its share whatever the
// other spent; without a backlog on the other side, a maker may spend all that is left. Each makes
// its first item of a frame, even after the other spent the allowance; the first text goes
// uncharged.
TEST(MakingBudget, WhileBothHaveABacklogEachMakerGetsItsShare)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	// A make, sprite or text, takes a fortieth of the allowance unless a case says otherwise, charged
	// whole: no text has been drawn glyph by glyph.
	const std::int64_t COST = FRAME / 40;
	const std::int32_t WHOLE = 40;
	const std::int32_t HALF = 20;
	const Turn none = {MakingBudget::SPRITES, 0, COST};
	const Turn sprites = {MakingBudget::SPRITES, 100, COST};
	const Turn texts = {MakingBudget::TEXTS, 100, COST};
	const struct
	{
		const char* what;
		// What the frame before tried to make, in its order, giving those refused a backlog.
		std::vector<Turn> before;
		// What this frame tries to make, in its order, and how many of each it makes.
		std::vector<Turn> now;
		std::vector<std::int32_t> made;
	} cases[] = {
		{"sprites alone", {none, none}, {sprites, none}, {WHOLE, 0}},
		{"texts alone", {none, none}, {texts, none}, {1 + WHOLE, 0}},
		{"a new backlog of both: the frame's order", {none, none}, {sprites, texts}, {WHOLE, 1}},
		{"both with a backlog", {sprites, texts}, {sprites, texts}, {HALF, 1 + HALF}},
		{"both with a backlog, texts drawn first", {sprites, texts}, {texts, sprites}, {1 + HALF, HALF}},
		{"both with a backlog, sprites dearer than the allowance", {sprites, texts},
			{{MakingBudget::SPRITES, 100, FRAME}, texts}, {1, 1 + HALF}},
		{"texts with a backlog, sprites new", {texts, none}, {sprites, texts}, {HALF, 1 + HALF}},
		{"sprites with a backlog, texts new", {sprites, none}, {sprites, texts}, {WHOLE, 1}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t now = 0;
		MakingBudget budget([&now] { return now; });
		makeFrame(budget, now, c.before);
		EXPECT_EQ(makeFrame(budget, now, c.now), c.made);
	}
}

// A backlog lasts while its maker is refused: a frame in which it makes all it has clears it, and the
// frame after leaves the other maker as much as a budget that never had a backlog.
TEST(MakingBudget, ABacklogEndsWithTheFirstFrameThatRefusesItsMakerNothing)
{
	const std::int64_t COST = MakingBudget::NANOSECONDS_PER_FRAME / 40;
	const struct
	{
		const char* what;
		MakingBudget::Maker backlogged, other;
	} cases[] = {
		{"sprites' backlog made", MakingBudget::SPRITES, MakingBudget::TEXTS},
		{"texts' backlog made", MakingBudget::TEXTS, MakingBudget::SPRITES},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t now = 0;
		MakingBudget never([&now] { return now; });
		const std::vector<std::int32_t> whole = makeFrame(never, now, {{c.other, 100, COST}});
		MakingBudget budget([&now] { return now; });
		makeFrame(budget, now, {{c.backlogged, 100, COST}});
		// The last of its backlog, and nothing of the other's.
		makeFrame(budget, now, {{c.backlogged, 1, COST}});
		EXPECT_EQ(makeFrame(budget, now, {{c.other, 100, COST}}), whole);
	}
}

// However dear each make (the first tile of a sprite sheet decodes the whole sheet), a frame's sprites
// go past the allowance by no more than the one make that crossed it: a frame whose first sprite is
// dear must not then make for a whole allowance more. Texts go past it by their first make as well,
// which goes uncharged (on OpenGL it pays for the quads the driver draws before it).
TEST(MakingBudget, SpritesGoPastTheAllowanceByOneMakeAtMost)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	for(const std::int64_t cost : {FRAME / 40, FRAME * 3 / 8, FRAME * 7 / 8})
	{
		SCOPED_TRACE(cost);
		const struct
		{
			const char* what;
			MakingBudget::Maker maker;
			std::int64_t most;
		} cases[] = {
			{"sprites", MakingBudget::SPRITES, FRAME + cost},
			{"texts", MakingBudget::TEXTS, FRAME + 2 * cost},
		};
		for(const auto& c : cases)
		{
			SCOPED_TRACE(c.what);
			std::int64_t now = 0;
			MakingBudget budget([&now] { return now; });
			// In the frame after one that left them waiting as well.
			makeFrame(budget, now, {{c.maker, 100, cost}});
			const std::int64_t start = now;
			makeFrame(budget, now, {{c.maker, 100, cost}});
			EXPECT_LE(now - start, c.most);
		}
	}
}

// The allowances in makes of a millisecond each, alone in a frame: sprites and texts share 8 ms a
// frame, the texts' first make going uncharged; the bases that stand in for waiting colourings
// have 32 ms of their own, whatever the others spent before them.
TEST(MakingBudget, AFrameMakesForEightMillisecondsAndItsBasesForThirtyTwo)
{
	const std::int64_t MILLISECOND = 1000000;
	const struct
	{
		const char* what;
		std::vector<Turn> turns;
		std::vector<std::int32_t> made;
	} cases[] = {
		{"sprites", {{MakingBudget::SPRITES, 100, MILLISECOND}}, {8}},
		{"texts", {{MakingBudget::TEXTS, 100, MILLISECOND}}, {9}},
		{"bases", {{MakingBudget::STAND_INS, 100, MILLISECOND}}, {32}},
		{"bases after sprites and texts",
			{{MakingBudget::SPRITES, 100, MILLISECOND}, {MakingBudget::TEXTS, 100, MILLISECOND},
				{MakingBudget::STAND_INS, 100, MILLISECOND}},
			{8, 1, 32}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t now = 0;
		MakingBudget budget([&now] { return now; });
		EXPECT_EQ(makeFrame(budget, now, c.turns), c.made);
	}
}
