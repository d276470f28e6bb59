#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/EngineTestAccess.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/dialogs/ProtocolOptions.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
template<typename Widget>
Widget* child(std::int32_t elementId)
{
	GUI_Window* current = g_engine.getCurrentDialog();
	return current ? dynamic_cast<Widget*>(current->findChild(elementId)) : nullptr;
}

void type(const std::string& text)
{
	for(char character : text)
	{
		const char typed[2] = {character, 0};
		g_engine.getCurrentDialog()->onTextInput(typed);
	}
}
}

class ProtocolOptions : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		m_savedVersion = g_clientVersion;
		g_engine.setLoginHost("127.0.0.1");
		g_engine.setLoginPort("7171");
		g_engine.setProxy("");
		g_engine.setProxyAuth("");
	}

	void TearDown() override
	{
		EngineTestAccess::setInGame(g_engine, false);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
		SDL_Quit();
	}

	static void useVersion(std::uint32_t version)
	{
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
	}

	std::uint32_t m_savedVersion = 772;
};

TEST_F(ProtocolOptions, TheVersionListOffersTheClientsVersions)
{
	useVersion(772);
	openProtocolOptions();
	auto* list = child<GUI_ListBox>(1002);
	ASSERT_NE(list, nullptr);
	const std::vector<std::string>& rows = list->getItems();
	ASSERT_EQ(rows.size(), 208u);
	EXPECT_EQ(getVersionTable().size(), 208u);
	EXPECT_EQ(rows.front(), "7.13");
	EXPECT_EQ(rows.back(), "12.50");
	for(const char* absent : {"7.23", "7.27", "11.01", "11.21"})
		EXPECT_EQ(std::count(rows.begin(), rows.end(), absent), 0) << absent;
	EXPECT_EQ(rows[size_t(list->getSelection())], "7.72");
	// A second opening keeps the open dialog as it is.
	GUI_Window* first = g_engine.getCurrentDialog();
	list->setSelection(0);
	openProtocolOptions();
	EXPECT_EQ(g_engine.getCurrentDialog(), first);
	EXPECT_EQ(child<GUI_ListBox>(1002)->getSelection(), 0);
	onProtocolOptions(1000, 0);
	EXPECT_TRUE(getVersionTable().empty());
	EXPECT_EQ(g_clientVersion, 772u);

	// A version the list does not show selects the last row, which Ok then sets.
	useVersion(723);
	openProtocolOptions();
	EXPECT_EQ(child<GUI_ListBox>(1002)->getSelection(), 207);
	onProtocolOptions(1001, 0);
	EXPECT_EQ(g_clientVersion, 1250u);
	EXPECT_TRUE(hasFeature(FeatureEmailLogin));
	EXPECT_EQ(g_engine.findDialog(PROTOCOL_OPTIONS_TYPE), nullptr);
}

TEST_F(ProtocolOptions, OkStoresTheConnectionValuesAsTyped)
{
	g_engine.setProxy("10.0.0.1:1080");
	g_engine.setProxyAuth("user:secret");
	openProtocolOptions();
	// The host box has the focus; Tab leads through the others.
	EXPECT_EQ(g_engine.getCurrentDialog()->getFocus(), g_engine.getCurrentDialog()->findChild(3000));
	child<GUI_TextBox>(3000)->setText("", true);
	type("game.example.test");
	auto* port = child<GUI_TextBox>(3001);
	g_engine.getCurrentDialog()->setFocus(port);
	port->setText("", true);
	type("6a5x5359");
	EXPECT_EQ(port->getText(), "65535");
	child<GUI_TextBox>(3002)->setText("", true);
	// The credentials are never shown.
	EXPECT_EQ(child<GUI_TextBox>(3003)->getDisplayText(), "***********");
	// The key box shows the deployment's modulus and takes nothing typed into it.
	auto* key = child<GUI_MultiTextBox>(3004);
	ASSERT_NE(key, nullptr);
	EXPECT_EQ(key->getText(), getDeploymentSettings().m_rsaModulus);
	g_engine.getCurrentDialog()->setFocus(key);
	type("123");
	EXPECT_EQ(key->getText(), getDeploymentSettings().m_rsaModulus);
	onProtocolOptions(1001, 0);
	EXPECT_EQ(g_engine.getLoginHost(), "game.example.test");
	EXPECT_EQ(g_engine.getLoginPort(), "65535");
	EXPECT_EQ(g_engine.getProxy(), "");
	EXPECT_EQ(g_engine.getProxyAuth(), "user:secret");
}

// Five digits reach past the last port; a port the login could not use is refused at Ok, with the
// window left open to mend it.
TEST_F(ProtocolOptions, OkTakesOnlyAPortFrom1To65535)
{
	const struct
	{
		const char* m_typed;
		bool m_taken;
	} cases[] = {
		{"1", true}, {"65535", true}, {"65536", false}, {"99999", false}, {"0", false}, {"00000", false}, {"", false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.m_typed);
		openProtocolOptions();
		GUI_Window* window = g_engine.getCurrentDialog();
		auto* port = child<GUI_TextBox>(3001);
		window->setFocus(port);
		port->setText("", true);
		type(c.m_typed);
		onProtocolOptions(1001, 0);
		EXPECT_EQ(g_engine.getLoginPort(), c.m_taken ? c.m_typed : "7171");
		EXPECT_EQ(g_engine.findDialog(PROTOCOL_OPTIONS_TYPE) != nullptr, !c.m_taken);
		EXPECT_EQ(isMessageShown("Protocol Options", "The server port must be a number from 1 to 65535."), !c.m_taken);
		g_engine.setLoginPort("7171");
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

// The data files are read in the layout of their version: Ok out of the game unloads them only for
// another version, so that a login after an Ok that kept the version reads nothing again. In the
// game Ok changes nothing.
TEST_F(ProtocolOptions, OkOutOfTheGameUnloadsTheDataFilesOfAnotherVersionOnly)
{
	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), 772, error)) << error;
	const struct
	{
		bool m_inGame;
		// The first row, 7.13, is chosen; else the row of the version set, as the dialog opens.
		bool m_firstRow;
		std::uint32_t m_version;
		bool m_loaded;
	} cases[] = {
		{true, true, 772, true},
		{false, true, 713, false},
		{false, false, 772, true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "in game " << c.m_inGame << ", first row " << c.m_firstRow);
		useVersion(772);
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(folder.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, folder.file("Data3.bin")));
		EngineTestAccess::setInGame(g_engine, c.m_inGame);
		openProtocolOptions();
		child<GUI_TextBox>(3000)->setText("elsewhere", true);
		if(c.m_firstRow)
			child<GUI_ListBox>(1002)->setSelection(0);
		onProtocolOptions(1001, 0);
		EXPECT_EQ(g_engine.findDialog(PROTOCOL_OPTIONS_TYPE), nullptr);
		EXPECT_EQ(g_spriteCatalog.isLoaded(), c.m_loaded);
		EXPECT_EQ(g_thingTypes.isLoaded(), c.m_loaded);
		EXPECT_EQ(g_clientVersion, c.m_version);
		EXPECT_EQ(g_engine.getLoginHost(), c.m_inGame ? "127.0.0.1" : "elsewhere");
		g_engine.setLoginHost("127.0.0.1");
		g_spriteCatalog.unload();
		g_thingTypes.unload();
	}
}
