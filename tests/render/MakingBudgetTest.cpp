#include "render/MakingBudget.h"

#include <gtest/gtest.h>

// A text that waits is drawn glyph by glyph, so its making is charged only what it takes beyond
// that, at what drawing texts glyph by glyph last cost per byte, but at least half of what it took,
// however dear that last drawing came out; a sprite that waits costs nothing, so its making is
// charged whole.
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
			std::int32_t(FRAME / (50 * GLYPHS_PER_BYTE))},
		{"texts that cost three times their glyphs", MakingBudget::TEXTS, GLYPHS_PER_BYTE, 300 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (200 * GLYPHS_PER_BYTE))},
		// A batch of the map's sprites flushed while a text's glyphs were added, say.
		{"texts after glyphs that took a hundred times what they cost", MakingBudget::TEXTS, 100 * GLYPHS_PER_BYTE,
			100 * GLYPHS_PER_BYTE, std::int32_t(FRAME / (50 * GLYPHS_PER_BYTE))},
		{"texts before any was drawn glyph by glyph", MakingBudget::TEXTS, 0, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE))},
		{"sprites", MakingBudget::SPRITES, GLYPHS_PER_BYTE, 100 * GLYPHS_PER_BYTE,
			std::int32_t(FRAME / (100 * GLYPHS_PER_BYTE))},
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
