#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Window.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/AdvancedGraphicsOptions.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Chooses the back-end row in the advanced options and presses Ok; true when the main loop was
// told to build a new surface.
bool chooseBackEnd(std::int32_t row)
{
	g_surfaceLoopActive = true;
	openAdvancedGraphicsOptions();
	auto* list = dynamic_cast<GUI_ListBox*>(g_engine.getCurrentDialog()->findChild(1003));
	list->setSelection(row);
	onAdvancedGraphicsOptions(1001, 0);
	return !g_surfaceLoopActive;
}

// What the outer main loop does once the frame loop has ended: a new surface, falling back
// from back ends that cannot start.
bool rebuildSurface()
{
	for(std::int32_t turn = 0; turn < 10 && g_running; ++turn)
	{
		if(g_engine.createSurface())
		{
			g_engine.renderFrame();
			return true;
		}
	}
	return false;
}
}

TEST(BackEndSwitch, TheAdvancedOptionsSwitchTheBackEndOfARealWindow)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	TempFolder assets;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(assets.path(), 772, error)) << error;
	const std::string savedPictures = g_pictureFile;
	g_pictureFile = assets.file("Data2.bin");
	ASSERT_TRUE(openPictureFile());
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	setSdlHints();
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	initCpuDispatch();
	PreferenceFolder preferences;
	g_running = true;
	g_engine.createWindow();
	ASSERT_NE(g_engine.getWindow(), nullptr);
	g_engine.setRendererId(RENDERER_SOFTWARE);
	ASSERT_TRUE(rebuildSurface());
	EXPECT_STREQ(g_engine.getSurface()->getEngineName(), "Software");

	// Software to OpenGL core, Vulkan and back; each choice builds the surface anew, and the dialog
	// then shows the one in use.
	const std::pair<std::int32_t, const char*> switches[] = {{2, "OpenGL Core"}, {5, "Vulkan"}, {0, "Software"}};
	for(const auto& [row, name] : switches)
	{
		EXPECT_TRUE(chooseBackEnd(row)) << name;
		ASSERT_TRUE(rebuildSurface()) << name;
		EXPECT_TRUE(g_running);
		EXPECT_STREQ(g_engine.getSurface()->getEngineName(), name);
		openAdvancedGraphicsOptions();
		EXPECT_EQ(dynamic_cast<GUI_ListBox*>(g_engine.getCurrentDialog()->findChild(1003))->getSelection(),
			rendererListIndex());
		EXPECT_EQ(rendererListIndex(), row);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
	// Choosing the same back end again restarts nothing.
	EXPECT_FALSE(chooseBackEnd(0));

	g_engine.shutdown();
	g_running = true;
	g_surfaceLoopActive = true;
	g_pictureFile = savedPictures;
	SDL_Quit();
}
