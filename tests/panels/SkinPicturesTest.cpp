#include "PanelFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "game/Game.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/Skin.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/panels/SidebarWindows.h"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace
{
// A skin picture by its place on the sheet: x, y, width, height.
using Picture = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>;

class SkinPictures : public PanelTest
{
protected:
	// The skin pictures the side panels draw now, as the drawing calls name them.
	void recordPictures(std::set<Picture>& pictures)
	{
		surface().m_calls.clear();
		drawPanels();
		for(const SurfaceCall& call : surface().callsTo("drawPicture"))
			if(call.arguments[0] == SKIN_SHEET)
				pictures.emplace(call.arguments[1], call.arguments[2], call.arguments[5], call.arguments[6]);
		for(const SurfaceCall& call : surface().callsTo("drawPictureTiled"))
			if(call.arguments[0] == SKIN_SHEET)
				pictures.emplace(call.arguments[1], call.arguments[2], call.arguments[3], call.arguments[4]);
	}
};
}

// What the side bar draws from the skin, taken from its windows as they draw themselves at versions
// with different control buttons, with the windows the buttons open closed and open: each picture
// must be painted in the demo skin with more than one colour, or the place shows a hole or a flat
// patch where a button, an icon or a frame belongs.
TEST_F(SkinPictures, EveryPictureTheSideBarDrawsIsPaintedInTheDemoSkin)
{
	std::set<Picture> pictures;
	openContainer(0, 8, 3);
	const struct
	{
		std::uint32_t version;
		bool tournamentWorld;
	} looks[] = {{772, false}, {1053, false}, {1132, false}, {1219, false}, {1220, false}, {1220, true}};
	for(const auto& look : looks)
	{
		g_clientVersion = look.version;
		g_game.setupFeatures(look.version, look.version);
		g_game.setTournamentWorld(look.tournamentWorld);
		if(GUI_PanelWindow* old = window(PANEL_WINDOW_CONTROL_BUTTONS))
			g_engine.closePanelWindow(old);
		buildControlButtons();
		// Each toggle opens its window, and the second closes it again.
		for(std::int32_t pass = 0; pass < 2; ++pass)
		{
			recordPictures(pictures);
			toggleSkillsWindow();
			toggleBattleList();
			toggleVipList();
		}
	}
	ASSERT_FALSE(pictures.empty());

	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	std::uint32_t width = 0, height = 0;
	// The count only guards the index; decoding finds the skin by walking the file.
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> skin(
		loadPictureFromFile(folder.file("Data2.bin"), 0xFFFF, SKIN_SHEET, true, width, height), SDL_free);
	ASSERT_TRUE(skin);
	for(const auto& [x, y, w, h] : pictures)
	{
		const std::string where = std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + " x " +
			std::to_string(h);
		ASSERT_LE(std::uint32_t(x + w), width) << where;
		ASSERT_LE(std::uint32_t(y + h), height) << where;
		std::set<std::uint32_t> colours;
		for(std::int64_t row = y; row < y + h; ++row)
			for(std::int64_t column = x; column < x + w; ++column)
			{
				const std::uint8_t* pixel = skin.get() + (std::size_t(row) * width + std::size_t(column)) * 4;
				colours.insert(std::uint32_t(pixel[0]) | std::uint32_t(pixel[1]) << 8 | std::uint32_t(pixel[2]) << 16 |
					std::uint32_t(pixel[3]) << 24);
			}
		EXPECT_GT(colours.size(), 1u) << where;
	}
}
