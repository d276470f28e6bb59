#include "render/MakingBudget.h"

#include <gtest/gtest.h>

// A text that waits is drawn glyph by glyph, so its making is charged only what it takes beyond
// that, at what drawing texts glyph by glyph last cost per byte; a sprite that waits costs nothing,
// so its making is charged whole.
TEST(MakingBudget, ATextIsChargedWhatItsMakingTakesBeyondDrawingItsGlyphs)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	// The frame before drew 1,000 bytes glyph by glyph in 2 ms: 2 us a byte.
	const std::int64_t GLYPHS_PER_BYTE = 2000;
	const struct
	{
		const char* what;
		MakingBudget::Maker maker;
		bool glyphsDrawnBefore;
		std::int64_t cost;
		std::int32_t madePerFrame;
	} cases[] = {
		{"texts that cost what their glyphs do", MakingBudget::TEXTS, true, 100 * GLYPHS_PER_BYTE, 1000},
		{"texts that cost half again their glyphs", MakingBudget::TEXTS, true, 150 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (50 * GLYPHS_PER_BYTE))},
		{"texts before any was drawn glyph by glyph", MakingBudget::TEXTS, false, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE))},
		{"sprites", MakingBudget::SPRITES, true, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE))},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int64_t now = 0;
		MakingBudget budget([&now] { return now; });
		if(c.glyphsDrawnBefore)
		{
			MakingBudget::GlyphByGlyph drawn(budget, 1000);
			now += 1000 * GLYPHS_PER_BYTE;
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
