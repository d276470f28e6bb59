/*
 * Checks what the character view draws for the character selected in the engine's list. A test
 * stores an outfit type made by makeOutfit(), adjusts the character, renders the view and compares
 * the recorded sprite, text and box calls. The type table and the character list are global, so
 * SetUp() fills them for each test and TearDown() empties them again.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/GUI_CharacterView.h"
#include "world/ThingTypeDatabase.h"

namespace
{
// Also the last index of the outfit table that SetUp() makes, so a larger id has no type.
const std::uint16_t OUTFIT_ID = 3;

// An outfit facing south needs three x patterns; sprite ids are the sprite index + 1, so the id of
// a cell tells which cell, layer, pattern and phase was drawn.
ThingType makeOutfit(std::uint8_t width, std::uint8_t height, std::uint8_t exactSize, std::uint8_t layers,
	std::uint8_t patternY, std::uint8_t phases)
{
	ThingType type;
	FrameGroup& frames = type.m_frameGroups[0];
	frames.m_width = width;
	frames.m_height = height;
	frames.m_exactSize = exactSize;
	frames.m_layers = layers;
	// South is x pattern 2, so a plain one-cell outfit shows sprite 2 + 1 = 3.
	frames.m_patternX = 4;
	frames.m_patternY = patternY;
	frames.m_patternZ = 1;
	frames.m_phases = phases;
	// Zero phases still get the sprites of one, so that such a type has something to draw. Ids
	// start at 1 because 0 means no sprite.
	std::size_t count = std::size_t(width) * height * layers * 4 * patternY * std::max<std::uint8_t>(phases, 1);
	for(std::size_t index = 0; index < count; ++index)
		frames.m_sprites.push_back(std::uint32_t(index + 1));
	return type;
}

class CharacterViewTest : public GuiTest
{
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		g_thingTypes.m_types[1].assign(OUTFIT_ID + 1, ThingType());
		CharacterDetail character;
		character.m_outfitId = OUTFIT_ID;
		character.m_vocation = "Knight";
		g_engine.setCharacterList({character});
		g_engine.setSelectedCharacterIndex(0);
	}
	void TearDown() override
	{
		g_thingTypes.m_types[1].clear();
		g_engine.setCharacterList({});
		GuiTest::TearDown();
	}
	// Stores a copy, so a test has to finish changing its type before the call.
	void setOutfit(const ThingType& type) { g_thingTypes.m_types[1][OUTFIT_ID] = type; }
	// Refers to the entry in the engine's list, so a change shows at the next render. The list
	// must not be empty.
	CharacterDetail& character() { return g_engine.getCharacterList()[0]; }
	// The sprite draws of one frame: id (and mask), x, y.
	std::vector<std::vector<std::int64_t>> spriteDraws()
	{
		surface().m_calls.clear();
		m_view.render();
		std::vector<std::vector<std::int64_t>> draws;
		// A plain draw gives three numbers; a tinted one gives five, with the mask's id second and
		// the packed colours last.
		for(const SurfaceCall& call : surface().m_calls)
			if(call.operation == "drawSprite" || call.operation == "drawColoredSprite")
				draws.push_back(call.arguments);
		return draws;
	}

	// Built with the fixture, before SetUp() fills the list, so the view has to look the character
	// up when it renders.
	GUI_CharacterView m_view{Rect(100, 100, 200, 82), 0};
};

TEST_F(CharacterViewTest, WithNoCharacterSelectedOnlyTheEmptyBoxIsDrawn)
{
	// The list is empty, so even index 0 selects nothing.
	for(std::int32_t index : {0, -1, 5})
	{
		SCOPED_TRACE(index);
		g_engine.setCharacterList({});
		g_engine.setSelectedCharacterIndex(index);
		surface().m_calls.clear();
		m_view.render();
		EXPECT_EQ(surface().operations(), (std::vector<std::string>{"drawPictureTiled", "drawPictureTiled",
			"drawPictureTiled", "drawPictureTiled", "fillRect", "setClipRect", "resetClipRect"}));
		// The frame takes one pixel on each side: 200 - 2 = 198 and 82 - 2 = 80. The clip covers
		// the same area.
		EXPECT_EQ(surface().callsTo("fillRect")[0].arguments, (std::vector<std::int64_t>{101, 101, 198, 80, 64, 64, 64,
			255}));
		EXPECT_EQ(surface().callsTo("setClipRect")[0].arguments, (std::vector<std::int64_t>{101, 101, 198, 80}));
	}
}

TEST_F(CharacterViewTest, CellsGrowLeftAndUpFromAnAnchorSetByTheExactSize)
{
	// Sprite index = ((patternX 2 * layers + layer) * height + row) * width + column.
	setOutfit(makeOutfit(1, 1, 32, 1, 1, 1));
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{3, 125, 125}}));
	setOutfit(makeOutfit(2, 2, 64, 1, 1, 1));
	// The first cell is the lower right one: ((2 * 1 + 0) * 2 + 0) * 2 + 0 = 8, so sprite 9. The
	// next column lies 32 pixels left, the next row 32 up. Against the outfit above, the anchor
	// moves by half the growth in exact size: 125 + (64 - 32) / 2 = 141.
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{9, 141, 141}, {10, 109, 141}, {11, 141, 109},
		{12, 109, 109}}));
}

TEST_F(CharacterViewTest, AddonsAreDrawnOnlyWhenWornAndTheTypeHasThem)
{
	// One cell, four x patterns: pattern y p of facing south is sprite 4 p + 3.
	character().m_addons = 3;
	setOutfit(makeOutfit(1, 1, 32, 1, 3, 1));
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{3, 125, 125}, {7, 125, 125}, {11, 125, 125}}));
	// Each addon has a bit: the lowest stands for y pattern 1, the next for pattern 2. With 2,
	// sprite 7 is left out and 4 * 2 + 3 = 11 stays.
	character().m_addons = 2;
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{3, 125, 125}, {11, 125, 125}}));
	character().m_addons = 3;
	// Both bits are set, but the type has only y pattern 0, so neither addon is drawn.
	setOutfit(makeOutfit(1, 1, 32, 1, 1, 1));
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{3, 125, 125}}));
}

TEST_F(CharacterViewTest, TwoLayerOutfitsAreTintedByTheirMaskWithThePackedColours)
{
	character().m_headColor = 1;
	character().m_torsoColor = 2;
	character().m_legsColor = 3;
	character().m_detailColor = 4;
	// Layer l of facing south is sprite 2 * 2 + l + 1.
	setOutfit(makeOutfit(1, 1, 32, 2, 1, 1));
	// The head colour sits in the lowest byte and the detail colour in the highest. Sprite 5 is
	// the base, 6 its mask.
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{5, 6, 125, 125, 0x04030201}}));
	// Without a mask sprite the base is drawn plain.
	ThingType unmasked = makeOutfit(1, 1, 32, 2, 1, 1);
	// Index 5 is the mask, 2 * 2 + 1, whose id would be 6.
	unmasked.m_frameGroups[0].m_sprites[5] = 0;
	setOutfit(unmasked);
	EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{5, 125, 125}}));
}

TEST_F(CharacterViewTest, AnimatedOutfitsCycleTheirPhasesAndFewerThanTwoPhasesStandStill)
{
	// Phase p of a one-cell outfit is sprite 4 p + 3.
	const std::pair<std::uint8_t, std::uint32_t> cases[] = {{0, 3}, {1, 3}, {4, 11}};
	// The phase depends on the clock, so it is fixed: at 600 four phases stand at phase 2, sprite
	// 4 * 2 + 3 = 11.
	g_tickStamp = 600;
	for(const auto& test : cases)
	{
		SCOPED_TRACE(int(test.first));
		ThingType type = makeOutfit(1, 1, 32, 1, 1, test.first);
		// Set in every case, so that 0 and 1 phases stand still because of their number and not
		// for want of the flag.
		type.m_flags = ThingFlag::AnimateAlways;
		setOutfit(type);
		EXPECT_EQ(spriteDraws(), (std::vector<std::vector<std::int64_t>>{{test.second, 125, 125}}));
	}
}

TEST_F(CharacterViewTest, TheNumbersAreDrawnEvenWhenZeroAndWithoutAnOutfitType)
{
	character().m_outfitId = 999;
	surface().m_calls.clear();
	m_view.render();
	EXPECT_EQ(surface().callsTo("drawSprite").size(), 0u);
	std::vector<std::string> texts;
	for(const auto& text : drawnTexts())
		texts.push_back(std::to_string(std::get<1>(text)) + " " + std::get<2>(text));
	// Each entry is the text's y and its wording. SetUp() sets only the vocation, so the numbers
	// show as zeros.
	EXPECT_EQ(texts, (std::vector<std::string>{"116 0 Level", "130 0/0 HP", "146 0/0 MP", "162 Knight"}));
	// The clip must be lifted on this path too, or it would go on cutting whatever is drawn next.
	EXPECT_EQ(surface().operations().back(), "resetClipRect");
}
}
