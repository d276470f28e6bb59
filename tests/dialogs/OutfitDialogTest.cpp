#include "InGameDialogFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "support/RecordingSurface.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/GUI_Outfit_Colors.h"
#include "ui/dialogs/GUI_Outfit_View.h"
#include "ui/dialogs/OutfitDialog.h"
#include "world/ThingTypeDatabase.h"

#include <memory>

namespace
{
const std::uint16_t GROUND_ITEM = 429;
const std::uint16_t CITIZEN = 3;
const std::uint16_t HORSE = 4;
const std::uint16_t ROBE = 5;

using Sent = std::vector<std::string>;
using Sprites = std::vector<std::vector<std::int64_t>>;

// A one-square type whose sprites count up from `first` in the order getSpriteId reads them.
ThingType makeType(std::uint8_t layers, std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ,
	std::uint8_t phases, std::uint32_t first)
{
	ThingType type;
	for(FrameGroup& group : type.m_frameGroups)
	{
		group.m_width = 1;
		group.m_height = 1;
		group.m_layers = layers;
		group.m_patternX = patternX;
		group.m_patternY = patternY;
		group.m_patternZ = patternZ;
		group.m_phases = phases;
		const std::uint32_t count = std::uint32_t(layers) * patternX * patternY * patternZ * phases;
		for(std::uint32_t i = 0; i < count; ++i)
			group.m_sprites.push_back(first + i);
	}
	return type;
}

std::uint32_t spriteOf(std::uint32_t first, const ThingType& type, std::uint8_t layer, std::uint8_t x, std::uint8_t y,
	std::uint8_t z, std::uint8_t phase)
{
	const FrameGroup& g = type.m_frameGroups[0];
	return first + (((std::uint32_t(phase) * g.m_patternZ + z) * g.m_patternY + y) * g.m_patternX + x) * g.m_layers +
	       layer;
}

void registerType(std::int32_t category, std::uint16_t id, ThingType type)
{
	std::vector<ThingType>& types = g_thingTypes.m_types[category];
	if(types.size() <= id)
		types.resize(id + 1u);
	type.m_id = id;
	type.m_category = category;
	types[id] = std::move(type);
}

OutfitChoices listed(const std::vector<OutfitDetail>& outfits)
{
	OutfitChoices choices;
	for(const OutfitDetail& outfit : outfits)
		choices.push_back(outfit);
	return choices;
}

OutfitChoices threeOutfits()
{
	return listed({{"Citizen", CITIZEN, 0}, {"Robe", ROBE, 1}, {"Hunter", 6, 3}});
}
}

class OutfitDialog : public InGameDialog
{
protected:
	void SetUp() override
	{
		InGameDialog::SetUp();
		m_surface = new RecordingSurface();
		g_engine.getSurface() = std::unique_ptr<Surface>(m_surface);
		g_tickStamp = 0;
	}

	void TearDown() override
	{
		InGameDialog::TearDown();
		g_engine.getSurface().reset();
		g_thingTypes.unload();
		outfitDialogOutfits.clear();
		outfitDialogMounts.clear();
		g_tickStamp = 0;
	}

	static void open(std::uint16_t lookType, OutfitChoices outfits, std::uint16_t mount = 0)
	{
		std::vector<MountDetail> mounts;
		openOutfitDialog(lookType, 1, 2, 3, 4, 3, mount, outfits, mounts);
	}

	static std::string shownName()
	{
		auto* label = dynamic_cast<GUI_Label*>(g_engine.getCurrentDialog()->findChild(1002));
		return label ? label->getText() : "";
	}

	static GUI_Outfit_View* view()
	{
		return dynamic_cast<GUI_Outfit_View*>(g_engine.getCurrentDialog()->findChild(1018));
	}

	// The sprites the preview drew into the game view: (operation, sprite, x, y[, template, colours]).
	Sprites renderPreview()
	{
		m_surface->m_calls.clear();
		view()->render();
		Sprites sprites;
		bool inGameView = false;
		for(const SurfaceCall& call : m_surface->m_calls)
		{
			if(call.operation == "beginGameView" || call.operation == "beginScreen")
				inGameView = call.operation == "beginGameView";
			else if(inGameView && call.operation == "drawSprite")
				sprites.push_back({0, call.arguments[0], call.arguments[1], call.arguments[2]});
			else if(inGameView && call.operation == "drawColoredSprite")
				sprites.push_back({1, call.arguments[0], call.arguments[2], call.arguments[3], call.arguments[1],
					call.arguments[4]});
		}
		return sprites;
	}

	RecordingSurface* m_surface = nullptr;
};

TEST_F(OutfitDialog, OpeningPicksAndCompletesTheLookType)
{
	// Look type 0 with an empty list opens nothing.
	open(0, OutfitChoices());
	EXPECT_EQ(currentDialogType(), -1);

	// Look type 0 with outfits shows the first.
	open(0, threeOutfits());
	ASSERT_EQ(currentDialogType(), OUTFIT_DIALOG_TYPE);
	EXPECT_EQ(outfitDialogLookType, CITIZEN);
	EXPECT_EQ(shownName(), "Citizen");

	// An unknown look type is added at the end as "Outfit" and is reached again by stepping.
	open(77, threeOutfits());
	EXPECT_EQ(shownName(), "Outfit");
	ASSERT_EQ(outfitDialogOutfits.size(), 4u);
	EXPECT_EQ(outfitDialogOutfits[3].m_lookType, 77);
	onOutfitDialog(1015, 1);
	EXPECT_EQ(shownName(), "Citizen");
	onOutfitDialog(1012, 1);
	EXPECT_EQ(outfitDialogLookType, 77);
	EXPECT_EQ(shownName(), "Outfit");
}

TEST_F(OutfitDialog, PreviousAndNextWrapAndNeedMoreThanOneOutfit)
{
	open(ROBE, threeOutfits());
	const struct
	{
		std::uint32_t m_event;
		std::uint16_t m_lookType;
		const char* m_name;
	} steps[] = {{1012, CITIZEN, "Citizen"}, {1012, 6, "Hunter"}, {1015, CITIZEN, "Citizen"}, {1015, ROBE, "Robe"},
		{1015, 6, "Hunter"}, {1015, CITIZEN, "Citizen"}};
	for(const auto& step : steps)
	{
		onOutfitDialog(step.m_event, 1);
		EXPECT_EQ(outfitDialogLookType, step.m_lookType) << step.m_name;
		EXPECT_EQ(shownName(), step.m_name);
	}

	open(CITIZEN, listed({{"Citizen", CITIZEN, 0}}));
	for(std::uint32_t event : {1012u, 1015u})
	{
		onOutfitDialog(event, 1);
		EXPECT_EQ(outfitDialogLookType, CITIZEN);
	}
}

TEST_F(OutfitDialog, OkSendsTheChosenOutfitWithTheAddonsAndMountAsReceived)
{
	OutfitChoices outfits = threeOutfits();
	std::vector<MountDetail> mounts;
	// A colour above the palette goes back as it came.
	openOutfitDialog(CITIZEN, 10, 20, 30, 200, 2, 9, outfits, mounts);
	outfitDialogColors[0] = 99;
	onOutfitDialog(1015, 1);
	g_game.enableFeature(FeatureOutfitAddons);
	g_game.enableFeature(FeatureMounts);
	pressKey(SDLK_RETURN);
	// Look type 5 and the colours 99, 20, 30 and 200, the addons 2 and the mount 9.
	EXPECT_EQ(takeSent(), Sent({"sent d3 05 63 14 1e c8 02 09 00"}));
	EXPECT_EQ(currentDialogType(), -1);
	EXPECT_TRUE(outfitDialogOutfits.empty());

	open(CITIZEN, threeOutfits());
	pressKey(SDLK_ESCAPE);
	EXPECT_TRUE(takeSent().empty());
	EXPECT_TRUE(outfitDialogOutfits.empty());
}

// A server may send the outfit window again while it is open: the window stays where it is and Ok
// sends what the last message chose; a message with nothing to offer closes it.
TEST_F(OutfitDialog, AnotherMessageShowsItsChoicesInTheOpenWindow)
{
	OutfitChoices outfits = threeOutfits();
	std::vector<MountDetail> mounts;
	openOutfitDialog(CITIZEN, 10, 20, 30, 40, 0, 0, outfits, mounts);
	GUI_Window* first = g_engine.getCurrentDialog();
	ASSERT_NE(first, nullptr);
	first->moveTo(7, 9);
	view()->turnClockwise();
	auto* movement = dynamic_cast<GUI_CheckBox*>(first->findChild(1004));
	ASSERT_NE(movement, nullptr);
	movement->setChecked(true);
	onOutfitDialog(1004, 1);
	ASSERT_TRUE(view()->isWalking());
	outfits = threeOutfits();
	openOutfitDialog(ROBE, 1, 2, 3, 4, 1, 0, outfits, mounts);
	ASSERT_EQ(g_engine.getCurrentDialog(), first);
	EXPECT_EQ(first->getRect().x, 7);
	EXPECT_EQ(shownName(), "Robe");
	// The preview starts again facing south and standing, its box unticked.
	EXPECT_EQ(view()->getDirection(), 2);
	EXPECT_FALSE(view()->isWalking());
	EXPECT_FALSE(movement->isChecked());
	g_game.enableFeature(FeatureOutfitAddons);
	pressKey(SDLK_RETURN);
	// Look type 5, the colours 1 to 4 and the addons 1.
	EXPECT_EQ(takeSent(), Sent({"sent d3 05 01 02 03 04 01"}));

	open(CITIZEN, threeOutfits());
	open(0, OutfitChoices());
	EXPECT_EQ(currentDialogType(), -1);
}

TEST_F(OutfitDialog, ColourChooserChoosesOnPressAndReleaseOnTheSameCell)
{
	// The chooser at (100, 50): palette cell (column c, row r) has its top-left at (104 + 13c, 70 + 13r).
	const auto cell = [](std::int32_t column, std::int32_t row) {
		return std::pair<std::int32_t, std::int32_t>(104 + 13 * column + 6, 70 + 13 * row + 6);
	};
	struct Point
	{
		std::int32_t x, y;
	};
	const struct
	{
		const char* m_name;
		Point m_down;
		std::vector<Point> m_moves;
		Point m_up;
		std::int32_t m_chosen;  // -1: the colour stays 7
	} cases[] = {
		{"click", {cell(3, 2).first, cell(3, 2).second}, {}, {cell(3, 2).first, cell(3, 2).second}, 2 * 19 + 3},
		{"release elsewhere", {cell(3, 2).first, cell(3, 2).second}, {{cell(4, 2).first, cell(4, 2).second}},
			{cell(4, 2).first, cell(4, 2).second}, -1},
		{"move back", {cell(0, 6).first, cell(0, 6).second},
			{{cell(1, 6).first, cell(1, 6).second}, {500, 500}, {cell(0, 6).first, cell(0, 6).second}},
			{cell(0, 6).first, cell(0, 6).second}, 6 * 19},
		{"release outside", {cell(5, 1).first, cell(5, 1).second}, {}, {100, 300}, -1},
		{"press on a tab", {120, 55}, {{cell(2, 2).first, cell(2, 2).second}}, {cell(2, 2).first, cell(2, 2).second},
			-1},
		{"last cell", {cell(18, 6).first, cell(18, 6).second}, {}, {cell(18, 6).first, cell(18, 6).second}, 132},
	};
	for(const auto& entry : cases)
	{
		GUI_Outfit_Colors chooser(Rect(100, 50, 254, 114), 0);
		outfitDialogColors[0] = 7;
		chooser.onLButtonDown(entry.m_down.x, entry.m_down.y);
		for(const Point& move : entry.m_moves)
			chooser.onMouseMove(move.x, move.y, true);
		chooser.onLButtonUp(entry.m_up.x, entry.m_up.y);
		EXPECT_EQ(outfitDialogColors[0], entry.m_chosen < 0 ? 7 : entry.m_chosen) << entry.m_name;
		EXPECT_EQ(chooser.getHighlightedColor(), -1) << entry.m_name;
	}
}

TEST_F(OutfitDialog, ColourChooserTabsSelectThePartEditedAndMarked)
{
	GUI_Outfit_Colors chooser(Rect(100, 50, 254, 114), 0);
	const struct
	{
		std::int32_t m_x;
		std::int32_t m_tab;
	} tabs[] = {{162, 0}, {163, 1}, {226, 2}, {289, 3}, {352, 3}, {100, 0}};
	for(const auto& entry : tabs)
	{
		chooser.onLButtonDown(entry.m_x, 60);
		chooser.onLButtonUp(entry.m_x, 60);
		EXPECT_EQ(chooser.getTab(), entry.m_tab) << entry.m_x;
	}

	// Legs is chosen; a click colours the legs only and the white outline marks that colour.
	chooser.onLButtonDown(226, 60);
	chooser.onLButtonUp(226, 60);
	outfitDialogColors[0] = 1;
	outfitDialogColors[1] = 2;
	outfitDialogColors[2] = 3;
	outfitDialogColors[3] = 4;
	chooser.onLButtonDown(104 + 13 * 5 + 1, 70 + 1);
	chooser.onLButtonUp(104 + 13 * 5 + 1, 70 + 1);
	EXPECT_EQ(std::vector<int>(outfitDialogColors, outfitDialogColors + 4), std::vector<int>({1, 2, 5, 4}));
	chooser.render();
	const std::vector<SurfaceCall> outlines = m_surface->callsTo("drawRectOutline");
	ASSERT_EQ(outlines.size(), 1u);
	EXPECT_EQ(outlines[0].arguments, std::vector<std::int64_t>({104 + 13 * 5 - 1, 69, 14, 14, 1, 255, 255, 255, 255}));
	EXPECT_EQ(m_surface->callsTo("fillRect").size(), 133u);
}

TEST_F(OutfitDialog, PreviewDrawsGroundMountAndColouredOutfitWithAddons)
{
	// Ground with 4 x 4 patterns; an outfit with 2 layers, 3 addon rows, a riding pose and 3 phases;
	// a mount displaced by 8 pixels.
	registerType(0, GROUND_ITEM, makeType(1, 4, 4, 1, 1, 1000));
	const ThingType outfit = makeType(2, 4, 3, 2, 3, 2000);
	registerType(1, CITIZEN, outfit);
	ThingType horse = makeType(1, 4, 1, 1, 1, 3000);
	horse.m_displacementX = 8;
	horse.m_displacementY = 8;
	registerType(1, HORSE, horse);

	// Addon bits 3 on a mount, facing south.
	open(CITIZEN, threeOutfits(), HORSE);
	Sprites sprites = renderPreview();
	ASSERT_EQ(sprites.size(), 35u + 1u + 3u);
	EXPECT_EQ(sprites[0], std::vector<std::int64_t>({0, 1000, -32, -32}));
	EXPECT_EQ(sprites[8], std::vector<std::int64_t>({0, 1000 + 1 * 4 + 1, 0, 0}));
	EXPECT_EQ(sprites[35], std::vector<std::int64_t>({0, 3000 + 2, 56, 24}));
	const std::int64_t colours = 4ll << 24 | 3 << 16 | 2 << 8 | 1;
	for(std::uint8_t addon = 0; addon < 3; ++addon)
		EXPECT_EQ(sprites[36 + addon], std::vector<std::int64_t>({1, spriteOf(2000, outfit, 0, 2, addon, 1, 0), 56, 24,
										   spriteOf(2000, outfit, 1, 2, addon, 1, 0), colours}));

	// Without the mount the outfit stands in pose 0 at the base position; addon 2 alone skips row 1.
	OutfitChoices outfits = threeOutfits();
	std::vector<MountDetail> mounts;
	openOutfitDialog(CITIZEN, 1, 2, 3, 4, 2, 0, outfits, mounts);
	view()->turnCounterClockwise();
	sprites = renderPreview();
	ASSERT_EQ(sprites.size(), 35u + 2u);
	EXPECT_EQ(sprites[35][1], spriteOf(2000, outfit, 0, 1, 0, 0, 0));
	EXPECT_EQ(sprites[35][2], 64);
	EXPECT_EQ(sprites[36][1], spriteOf(2000, outfit, 0, 1, 2, 0, 0));

	// Unknown look types and a missing ground draw nothing for their part.
	g_thingTypes.m_types[0].clear();
	open(77, threeOutfits(), 88);
	EXPECT_TRUE(renderPreview().empty());
}

TEST_F(OutfitDialog, WalkingScrollsTheGroundAndCyclesThePhases)
{
	registerType(0, GROUND_ITEM, makeType(1, 4, 4, 1, 1, 1000));
	const ThingType outfit = makeType(1, 4, 1, 1, 3, 2000);
	registerType(1, CITIZEN, outfit);
	open(CITIZEN, threeOutfits());
	view()->turnCounterClockwise();
	for(std::int32_t turn = 0; turn < 4; ++turn)
		view()->turnClockwise();
	ASSERT_EQ(view()->getDirection(), 1);  // east
	g_tickStamp = 1000;
	onOutfitDialog(1004, 1);
	ASSERT_TRUE(view()->isWalking());

	// 64 pixels a second; phases 1, 2, 1, 2 every 8 pixels; the ground moves left and its pattern
	// advances one column per 32 pixels.
	const struct
	{
		std::uint32_t m_elapsed;
		std::int64_t m_groundX;
		std::uint32_t m_firstGround;
		std::uint8_t m_phase;
	} frames[] = {{0, -32, 1000, 1}, {125, -40, 1000, 2}, {250, -48, 1000, 1}, {375, -56, 1000, 2},
		{500, -32, 1001, 1}, {1250, -48, 1002, 1}};
	for(const auto& frame : frames)
	{
		g_tickStamp = 1000 + frame.m_elapsed;
		const Sprites sprites = renderPreview();
		ASSERT_EQ(sprites.size(), 36u) << frame.m_elapsed;
		EXPECT_EQ(sprites[0][1], frame.m_firstGround) << frame.m_elapsed;
		EXPECT_EQ(sprites[0][2], frame.m_groundX) << frame.m_elapsed;
		EXPECT_EQ(sprites[0][3], -32) << frame.m_elapsed;
		EXPECT_EQ(sprites[35][1], spriteOf(2000, outfit, 0, 1, 0, 0, frame.m_phase)) << frame.m_elapsed;
	}

	// Stepping to another outfit keeps the direction and the walking.
	onOutfitDialog(1015, 1);
	EXPECT_EQ(view()->getDirection(), 1);
	EXPECT_TRUE(view()->isWalking());
	onOutfitDialog(1004, 0);
	EXPECT_FALSE(view()->isWalking());
	onOutfitDialog(1012, 1);
	g_tickStamp = 5000;
	const Sprites standing = renderPreview();
	EXPECT_EQ(standing[0][2], -32);
	EXPECT_EQ(standing[35][1], spriteOf(2000, outfit, 0, 1, 0, 0, 0));
}
