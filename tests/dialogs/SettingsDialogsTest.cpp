#include "engine/Engine.h"
#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "support/PreferenceFolder.h"
#include "support/TempFolder.h"
#include "ui/dialogs/AdvancedGraphicsOptions.h"
#include "ui/dialogs/AutoScreenshotOptions.h"
#include "ui/dialogs/ConsoleOptions.h"
#include "ui/dialogs/DisplayModes.h"
#include "ui/dialogs/GeneralOptions.h"
#include "ui/dialogs/GraphicsOptions.h"
#include "ui/dialogs/HotkeysDialog.h"
#include "ui/dialogs/OptionsMenu.h"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
const std::int32_t OPTIONS_MENU = 3;

SDL_KeyboardEvent keyDown(SDL_Keycode key, std::uint16_t modifiers = 0)
{
	SDL_KeyboardEvent event = {};
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.keysym.sym = key;
	event.keysym.scancode = SDL_GetScancodeFromKey(key);
	event.keysym.mod = modifiers;
	return event;
}

std::int32_t dialogType()
{
	GUI_Window* current = g_engine.getCurrentDialog();
	return current ? current->getDialogType() : -1;
}

template<typename Widget>
Widget* child(std::int32_t elementId)
{
	GUI_Window* current = g_engine.getCurrentDialog();
	return current ? dynamic_cast<Widget*>(current->findChild(elementId)) : nullptr;
}

std::vector<std::string> labelTexts(const GUI_Window& window)
{
	std::vector<std::string> texts;
	for(GUI_Element* element : window.getChildren())
	{
		if(auto* label = dynamic_cast<GUI_Label*>(element))
			texts.push_back(label->getText());
	}
	return texts;
}

size_t buttonCount(const GUI_Window& window)
{
	size_t count = 0;
	for(GUI_Element* element : window.getChildren())
		count += dynamic_cast<GUI_Button*>(element) != nullptr;
	return count;
}

std::string readAll(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
}

class SettingsDialogs : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		m_savedVersion = g_clientVersion;
		g_surfaceLoopActive = true;
	}

	void TearDown() override
	{
		EngineTestAccessReset();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
		setDisplayModeSource(nullptr);
		SDL_Quit();
	}

	static void EngineTestAccessReset() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

	std::uint32_t m_savedVersion = 772;
};

TEST_F(SettingsDialogs, TheOptionsMenuFollowsTheClientVersion)
{
	struct Case
	{
		std::uint32_t m_version;
		std::int32_t m_height;
		std::int32_t m_okY;
		size_t m_entries;
	};
	const Case cases[] = {
		{772, 281, 251, 6},
		{1214, 281, 251, 6},
		{1215, 314, 284, 7},
	};
	for(const Case& test : cases)
	{
		g_clientVersion = test.m_version;
		openOptionsMenu();
		GUI_Window* menu = g_engine.getCurrentDialog();
		ASSERT_NE(menu, nullptr);
		EXPECT_EQ(menu->getDialogType(), OPTIONS_MENU);
		EXPECT_EQ(menu->getRect().h, test.m_height) << test.m_version;
		EXPECT_EQ(buttonCount(*menu), test.m_entries + 2) << test.m_version;
		const std::vector<std::string> labels = labelTexts(*menu);
		ASSERT_EQ(labels.size(), test.m_entries);
		EXPECT_EQ(labels.back(), test.m_entries == 7 ? "Change your displayed\nbuttons" : "Show the most recent\nMessage of the Day");
		for(std::int32_t key : {2000, 2001})
			EXPECT_EQ(menu->findChild(key)->getRect().y - menu->getRect().y, test.m_okY) << test.m_version;
		onOptionsMenu(1000, 0);
		EXPECT_EQ(g_engine.findDialog(OPTIONS_MENU), nullptr);
	}
}

TEST_F(SettingsDialogs, TheOptionsMenuOpensEachDialogOnTopAndComesBack)
{
	const std::pair<std::uint32_t, std::int32_t> entries[] = {
		{1001, 6}, {1002, 7}, {1003, 9}, {1004, 11}, {1005, 10}, {1006, 13}};
	openOptionsMenu();
	GUI_Window* menu = g_engine.getCurrentDialog();
	for(const auto& [eventId, type] : entries)
	{
		onOptionsMenu(eventId, 0);
		EXPECT_EQ(dialogType(), type) << eventId;
		// A second "Options" while the menu waits opens no second menu.
		openOptionsMenu();
		EXPECT_EQ(dialogType(), type);
		// The menu only acts while it is current.
		onOptionsMenu(1000, 0);
		EXPECT_EQ(g_engine.findDialog(OPTIONS_MENU), menu);
		g_engine.closeDialog(g_engine.getCurrentDialog());
		EXPECT_EQ(g_engine.getCurrentDialog(), menu) << eventId;
	}
	g_clientVersion = 1215;
	onOptionsMenu(1007, 0);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}

namespace
{
struct OptionBox
{
	std::int32_t m_id;
	bool (Engine::*m_get)() const;
	void (Engine::*m_set)(bool);
};

struct CheckBoxDialogCase
{
	const char* m_name;
	void (*m_open)();
	void (*m_handler)(std::uint32_t, std::int32_t);
	std::int32_t m_type;
	std::vector<OptionBox> m_boxes;
};

std::vector<CheckBoxDialogCase> checkBoxDialogs()
{
	std::vector<CheckBoxDialogCase> dialogs = {
		{"general", openGeneralOptions, onGeneralOptions, 6,
			{{1003, &Engine::getClassicControl, &Engine::setClassicControl},
				{1004, &Engine::getAutoChaseOff, &Engine::setAutoChaseOff},
				{1005, &Engine::getCreatureInfo, &Engine::setCreatureInfo},
				{1009, &Engine::getTextualEffects, &Engine::setTextualEffects},
				{1010, &Engine::getShowFps, &Engine::setShowFps},
				{1011, &Engine::getShowPing, &Engine::setShowPing}}},
		{"console", openConsoleOptions, onConsoleOptions, 9,
			{{1003, &Engine::getInfoMessages, &Engine::setInfoMessages},
				{1004, &Engine::getEventMessages, &Engine::setEventMessages},
				{1005, &Engine::getStatusMessages, &Engine::setStatusMessages},
				{1007, &Engine::getTimeStamps, &Engine::setTimeStamps},
				{1009, &Engine::getPrivateMessages, &Engine::setPrivateMessages}}},
		{"screenshots", openAutoScreenshotOptions, onAutoScreenshotOptions, 10, {}},
	};
	for(std::int32_t k = 0; k < SCREENSHOT_TRIGGER_COUNT; ++k)
		dialogs.back().m_boxes.push_back({1003 + k, nullptr, nullptr});
	return dialogs;
}

bool optionOf(const OptionBox& box, std::int32_t k)
{
	return box.m_get ? (g_engine.*box.m_get)() : g_engine.getScreenshotTrigger(ScreenshotTrigger(k));
}

void setOption(const OptionBox& box, std::int32_t k, bool on)
{
	if(box.m_set)
		(g_engine.*box.m_set)(on);
	else
		g_engine.setScreenshotTrigger(ScreenshotTrigger(k), on);
}
}

TEST_F(SettingsDialogs, CheckBoxDialogsStoreOnlyOnOk)
{
	for(const CheckBoxDialogCase& dialog : checkBoxDialogs())
	{
		SCOPED_TRACE(dialog.m_name);
		// Alternate the options, so each box is shown from its own option.
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			setOption(dialog.m_boxes[k], std::int32_t(k), k % 2 == 0);
		openOptionsMenu();
		dialog.m_open();
		GUI_Window* first = g_engine.getCurrentDialog();
		dialog.m_open();
		ASSERT_NE(g_engine.getCurrentDialog(), first);
		EXPECT_EQ(g_engine.findDialog(dialog.m_type), g_engine.getCurrentDialog());
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
		{
			auto* box = child<GUI_CheckBox>(dialog.m_boxes[k].m_id);
			ASSERT_NE(box, nullptr) << dialog.m_boxes[k].m_id;
			EXPECT_EQ(box->isChecked(), k % 2 == 0);
			box->setChecked(k % 2 != 0);
		}
		// Help and Cancel (Escape) leave the options alone; so does a stale Ok.
		dialog.m_handler(1000, 0);
		EXPECT_EQ(dialogType(), dialog.m_type);
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_ESCAPE));
		SDL_PumpEvents();
		dialog.m_handler(1001, 0);
		EXPECT_EQ(dialogType(), OPTIONS_MENU);
		dialog.m_handler(1002, 0);
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			EXPECT_EQ(optionOf(dialog.m_boxes[k], std::int32_t(k)), k % 2 == 0);
		// Ok stores every box.
		dialog.m_open();
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			child<GUI_CheckBox>(dialog.m_boxes[k].m_id)->setChecked(k % 2 != 0);
		dialog.m_handler(1002, 0);
		EXPECT_EQ(dialogType(), OPTIONS_MENU);
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			EXPECT_EQ(optionOf(dialog.m_boxes[k], std::int32_t(k)), k % 2 != 0) << k;
		g_engine.closeDialogs();
	}
}

TEST_F(SettingsDialogs, CreatureNamesAreWrittenAsTwoAndReadAsAnyNonZero)
{
	PreferenceFolder preferences;
	g_engine.setCreatureInfo(false);
	openGeneralOptions();
	child<GUI_CheckBox>(1005)->setChecked(true);
	onGeneralOptions(1002, 0);
	g_engine.saveConfig();
	const std::string saved = readAll(preferences.file("config.cfg"));
	const size_t line = saved.find("\nCreatureInfo = ");
	ASSERT_NE(line, std::string::npos);
	EXPECT_EQ(saved.substr(line + 16, 1), "2");
	for(const auto& [value, on] : {std::pair<const char*, bool>{"1", true}, {"0", false}, {"2", true}})
	{
		writeWholeFile(preferences.file("config.cfg"), std::string("CreatureInfo = ") + value + "\n");
		g_engine.loadConfig();
		EXPECT_EQ(g_engine.getCreatureInfo(), on) << value;
	}
}
