/*
 * Drives the options menu and settings dialogs as a player would: a test opens a dialog, edits its
 * widgets by element id, then calls the dialog's handler directly with a button's event id. The
 * results are read back from shared globals: the options in g_engine, the target in
 * g_frameLimiter, and g_surfaceLoopActive, which an Ok turns false when the change needs a
 * restart. The widget helpers look only at the current dialog, so a dialog must be open and on top
 * before its widgets are touched.
 */
#include "engine/Engine.h"
#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "foundation/PlayerFileWrites.h"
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
#include "ui/dialogs/DialogTypes.h"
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
// The event is handed straight to a window's onKeyDown and never enters SDL's queue. The scancode
// is looked up from the key code so that the two agree.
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

// Gives -1 when no dialog is current, so a comparison with a dialog type fails plainly instead of
// crashing.
std::int32_t dialogType()
{
	GUI_Window* current = g_engine.getCurrentDialog();
	return current ? current->getDialogType() : -1;
}

// Null when no dialog is current, when it has no such element, or when the element is of another
// widget type. Most callers use the result unchecked, so the id and the type must both fit the
// dialog on top.
template<typename Widget>
Widget* child(std::int32_t elementId)
{
	GUI_Window* current = g_engine.getCurrentDialog();
	return current ? dynamic_cast<Widget*>(current->findChild(elementId)) : nullptr;
}

// Keeps the order of the window's children; the options menu test relies on this when it takes the
// last label as the last entry.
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

// The comparison adds 1 for a button and 0 for anything else. Classes derived from GUI_Button
// count too.
size_t buttonCount(const GUI_Window& window)
{
	size_t count = 0;
	for(GUI_Element* element : window.getChildren())
		count += dynamic_cast<GUI_Button*>(element) != nullptr;
	return count;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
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
		// Tests read a fall to false as a restart request, so the flag has to start out true.
		g_surfaceLoopActive = true;
	}

	// Pending events go first, then the dialogs are closed and deleted while SDL is still running.
	// Clearing the display mode source keeps one test's made-up modes out of the next. Options set
	// on g_engine stay as they are, so a test sets those it depends on itself.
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
	// 1214 and 1215 lie on either side of the change: the ninth entry makes the menu 33 pixels
	// taller (347 to 380) and moves the bottom buttons down by the same 33 (317 to 350).
	const Case cases[] = {
		{772, 347, 317, 8},
		{1214, 347, 317, 8},
		{1215, 380, 350, 9},
	};
	for(const Case& test : cases)
	{
		g_clientVersion = test.m_version;
		openOptionsMenu();
		GUI_Window* menu = g_engine.getCurrentDialog();
		ASSERT_NE(menu, nullptr);
		EXPECT_EQ(menu->getDialogType(), OPTIONS_MENU_TYPE);
		EXPECT_EQ(menu->getRect().h, test.m_height) << test.m_version;
		// Each entry has one button, and the two extra are the bottom buttons 2000 and 2001: 8
		// entries give 10 buttons, 9 give 11.
		EXPECT_EQ(buttonCount(*menu), test.m_entries + 2) << test.m_version;
		const std::vector<std::string> labels = labelTexts(*menu);
		ASSERT_EQ(labels.size(), test.m_entries);
		EXPECT_EQ(labels.back(), test.m_entries == 9 ? "Change your displayed\nbuttons" : "Choose a server from\nthe server list");
		// Element positions are not relative to the window, so its own y is taken off first.
		for(std::int32_t key : {2000, 2001})
			EXPECT_EQ(menu->findChild(key)->getRect().y - menu->getRect().y, test.m_okY) << test.m_version;
		onOptionsMenu(1000, 0);
		EXPECT_EQ(g_engine.findDialog(OPTIONS_MENU_TYPE), nullptr);
	}
}

TEST_F(SettingsDialogs, TheOptionsMenuOpensEachDialogOnTopAndComesBack)
{
	// Pairs of the menu event and the type of the dialog it must open.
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
		EXPECT_EQ(g_engine.findDialog(OPTIONS_MENU_TYPE), menu);
		g_engine.closeDialog(g_engine.getCurrentDialog());
		// Comparing pointers shows that the same menu window waited underneath, not that a new one
		// was opened.
		EXPECT_EQ(g_engine.getCurrentDialog(), menu) << eventId;
	}
	// The protocol options wait behind a current dialog: the menu closes to show them.
	onOptionsMenu(1008, 0);
	EXPECT_EQ(dialogType(), 2);
	EXPECT_EQ(g_engine.findDialog(OPTIONS_MENU_TYPE), nullptr);
	g_engine.closeDialog(g_engine.getCurrentDialog());
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	// The version is raised before the menu is opened, since the menu is laid out for the version
	// at that time. Event 1007 must then leave no dialog current, the menu included.
	g_clientVersion = 1215;
	openOptionsMenu();
	onOptionsMenu(1007, 0);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}

namespace
{
// Ties a check box to the engine option it shows, through member function pointers. Both pointers
// are null for a screenshot trigger, which is reached by its index instead.
struct OptionBox
{
	std::int32_t m_id;
	bool (Engine::*m_get)() const;
	void (Engine::*m_set)(bool);
};

// Holds what differs between the check box dialogs, so that one test body can run them all.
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
	// The screenshot dialog must stay last in the list, as back() picks it. Trigger k has the box
	// 1003 + k, so a box's position in m_boxes is also its trigger number.
	for(std::int32_t k = 0; k < SCREENSHOT_TRIGGER_COUNT; ++k)
		dialogs.back().m_boxes.push_back({1003 + k, nullptr, nullptr});
	return dialogs;
}

// k matters only for a box without a getter, where it is the trigger's number.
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
		// The menu lies underneath, so that closing the tested dialog brings a known type back on
		// top.
		openOptionsMenu();
		dialog.m_open();
		GUI_Window* first = g_engine.getCurrentDialog();
		// Opening the dialog again must give a fresh window, and a search by type must find that
		// one rather than the first.
		dialog.m_open();
		ASSERT_NE(g_engine.getCurrentDialog(), first);
		EXPECT_EQ(g_engine.findDialog(dialog.m_type), g_engine.getCurrentDialog());
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
		{
			auto* box = child<GUI_CheckBox>(dialog.m_boxes[k].m_id);
			ASSERT_NE(box, nullptr) << dialog.m_boxes[k].m_id;
			EXPECT_EQ(box->isChecked(), k % 2 == 0);
			// From here the boxes show the opposite of the stored options: box 0 is off while
			// option 0 is on. Anything stored too early is therefore noticed at each box.
			box->setChecked(k % 2 != 0);
		}
		// Help and Cancel (Escape) leave the options alone; so does a stale Ok.
		dialog.m_handler(1000, 0);
		EXPECT_EQ(dialogType(), dialog.m_type);
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_ESCAPE));
		SDL_PumpEvents();
		// SDL_PumpEvents gathers events but runs no handlers, so the test delivers the cancel
		// event 1001 itself.
		dialog.m_handler(1001, 0);
		EXPECT_EQ(dialogType(), OPTIONS_MENU_TYPE);
		// By now the options menu is current, so this Ok (1002) comes for a dialog that is no
		// longer there.
		dialog.m_handler(1002, 0);
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			EXPECT_EQ(optionOf(dialog.m_boxes[k], std::int32_t(k)), k % 2 == 0);
		// Ok stores every box.
		dialog.m_open();
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			child<GUI_CheckBox>(dialog.m_boxes[k].m_id)->setChecked(k % 2 != 0);
		dialog.m_handler(1002, 0);
		EXPECT_EQ(dialogType(), OPTIONS_MENU_TYPE);
		// The expected pattern is now reversed: options with an odd k are on and those with an
		// even k are off.
		for(size_t k = 0; k < dialog.m_boxes.size(); ++k)
			EXPECT_EQ(optionOf(dialog.m_boxes[k], std::int32_t(k)), k % 2 != 0) << k;
		// Closes the waiting menu too, so that the next dialog's round starts with none open.
		g_engine.closeDialogs();
	}
}

TEST_F(SettingsDialogs, CreatureNamesAreWrittenAsTwoAndReadAsAnyNonZero)
{
	PreferenceFolder preferences;
	// Starts switched off, so the "2" found in the file can only come from the box and the Ok.
	g_engine.setCreatureInfo(false);
	openGeneralOptions();
	child<GUI_CheckBox>(1005)->setChecked(true);
	onGeneralOptions(1002, 0);
	g_engine.saveConfig();
	// Carries out the pending player file writes, so that the file holds the saved options before
	// it is read back.
	PlayerFileWrites::writeAll();
	const std::string saved = readAll(preferences.file("config.cfg"));
	// The leading line break ties the match to the start of a line. The searched text is 16
	// characters long, so the value begins at line + 16.
	const size_t line = saved.find("\nCreatureInfo = ");
	ASSERT_NE(line, std::string::npos);
	EXPECT_EQ(saved.substr(line + 16, 1), "2");
	// The order matters: "0" must switch off what "1" left on, and "2" must switch it on again, so
	// a load that changed nothing would fail.
	for(const auto& [value, on] : {std::pair<const char*, bool>{"1", true}, {"0", false}, {"2", true}})
	{
		writeWholeFile(preferences.file("config.cfg"), std::string("CreatureInfo = ") + value + "\n");
		g_engine.loadConfig();
		EXPECT_EQ(g_engine.getCreatureInfo(), on) << value;
	}
}

TEST_F(SettingsDialogs, HotkeysAreEditedPerBankAndStoredOnOk)
{
	// Hotkeys are numbered in banks of twelve: plain keys from 0, Shift from 12, Ctrl from 24. F5
	// is thus 4, Shift+F5 16 and Ctrl+F5 28. In the dialog their texts are elements 3005, 4005 and
	// 5005, and their auto-send boxes 6005, 7005 and 8005.
	for(std::uint8_t index = 0; index < HOTKEY_COUNT; ++index)
	{
		g_engine.setHotkeyText(index, "text " + std::to_string(index));
		g_engine.setHotkeyAutoSend(index, false);
	}
	// Ctrl+F5 starts with auto-send on, so that only the Ok can turn it off.
	g_engine.setHotkeyAutoSend(28, true);
	openOptionsMenu();
	onOptionsMenu(1004, 0);
	GUI_Window* dialog = g_engine.getCurrentDialog();
	ASSERT_EQ(dialogType(), 11);
	EXPECT_EQ(dialog->getChildren().size(), 112u);
	EXPECT_EQ(dialog->getFocus(), nullptr);
	EXPECT_EQ(child<GUI_TextBox>(4005)->getText(), "text 16");

	// Tab walks the plain column only, and stops at F12.
	const std::pair<std::int32_t, std::int32_t> tabs[] = {{3001, 3002}, {3011, 3012}, {3012, 3012}, {4001, 4001}};
	for(const auto& [from, to] : tabs)
	{
		dialog->setFocus(dialog->findChild(from));
		dialog->onKeyDown(keyDown(SDLK_TAB));
		EXPECT_EQ(dialog->getFocus(), dialog->findChild(to)) << from;
	}

	// F5, Shift+F5 and Ctrl+F5 each keep their own text and flag; a pasted line break never
	// reaches a stored text, and a text stops at 100 characters.
	child<GUI_TextBox>(3005)->setText("", true);
	// insertText is used rather than setText because the line break filter and the length limit
	// are to be tested on inserted text.
	child<GUI_TextBox>(3005)->insertText("exura\r\nvita", 0);
	child<GUI_CheckBox>(6005)->setChecked(true);
	child<GUI_TextBox>(4005)->setText("", true);
	child<GUI_TextBox>(4005)->insertText(std::string(150, 'x'), 0);
	child<GUI_TextBox>(5005)->setText("", true);
	EXPECT_TRUE(child<GUI_CheckBox>(8005)->isChecked());
	child<GUI_CheckBox>(7005)->setChecked(true);
	child<GUI_CheckBox>(8005)->setChecked(false);
	onHotkeysDialog(1001, 0);
	EXPECT_EQ(dialogType(), OPTIONS_MENU_TYPE);
	// What takes the place of the line break is left open: the stored text must hold neither
	// character and must still begin with "exura".
	EXPECT_EQ(g_engine.getHotkeyF5().find_first_of("\r\n"), std::string::npos);
	EXPECT_EQ(g_engine.getHotkeyF5().substr(0, 5), "exura");
	EXPECT_TRUE(g_engine.getAutoSendF5());
	EXPECT_EQ(g_engine.getHotkeyShiftF5(), std::string(100, 'x'));
	EXPECT_TRUE(g_engine.getAutoSendShiftF5());
	EXPECT_EQ(g_engine.getHotkeyCtrlF5(), "");
	EXPECT_FALSE(g_engine.getAutoSendCtrlF5());
	// The row below was not edited, so it must keep its starting text, number 24 + 5 = 29.
	EXPECT_EQ(g_engine.getHotkeyCtrlF6(), "text 29");

	// Cancel, and a second opening, discard edits; Ok while another dialog is current does nothing.
	openHotkeysDialog();
	child<GUI_TextBox>(3001)->setText("lost", true);
	openHotkeysDialog();
	EXPECT_EQ(child<GUI_TextBox>(3001)->getText(), "text 0");
	child<GUI_TextBox>(3001)->setText("lost", true);
	onHotkeysDialog(1000, 0);
	EXPECT_EQ(g_engine.getHotkeyF1(), "text 0");
	openHotkeysDialog();
	openGeneralOptions();
	onHotkeysDialog(1001, 0);
	// The dialog being still open is the sign that its Ok was ignored while the general options
	// lay on top.
	EXPECT_NE(g_engine.findDialog(11), nullptr);
}

namespace
{
// Deliberately unsorted, with depths the list must drop (8 and 16 bits). SDL's RGB888 takes four
// bytes per pixel and is listed as 32 bits, as is the unknown format.
std::vector<SDL_DisplayMode> platformModes()
{
	return {
		{SDL_PIXELFORMAT_INDEX8, 640, 480, 60, nullptr},
		{SDL_PIXELFORMAT_RGB565, 1024, 768, 60, nullptr},
		{SDL_PIXELFORMAT_RGB888, 1920, 1080, 60, nullptr},
		{SDL_PIXELFORMAT_RGB24, 1280, 1024, 75, nullptr},
		{SDL_PIXELFORMAT_UNKNOWN, 800, 600, 60, nullptr},
	};
}
}

TEST_F(SettingsDialogs, GraphicsOptionsListTheDeepModesAndRestartOnlyForTheScreenInUse)
{
	// Set before the dialog opens, so that the list comes from these modes and not from the screen
	// of the machine running the test.
	setDisplayModeSource(platformModes);
	g_engine.setFullscreen(false);
	g_engine.setFullscreenMode(1280, 1024, 24, 75);
	openGraphicsOptions();
	auto* list = child<GUI_ListBox>(1005);
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->getItems(),
		(std::vector<std::string>{"1920*1080, 32 Bits, 60 Hz", "1280*1024, 24 Bits, 75 Hz", "800*600, 32 Bits, 60 Hz"}));
	EXPECT_EQ(list->getSelection(), 1);
	// The stored mode has 16 bits and so is not in the list; the selection falls back to the first
	// row.
	g_engine.setFullscreenMode(1024, 768, 16, 60);
	openGraphicsOptions();
	EXPECT_EQ(child<GUI_ListBox>(1005)->getSelection(), 0);

	struct Step
	{
		bool m_boxOn;
		std::int32_t m_row;
		bool m_fullscreen;
		bool m_restarts;
	};
	// The steps build on each other, starting in a window: each one's restart depends on the
	// screen state that the step before it stored.
	const Step steps[] = {
		{false, 2, false, false}, // a window: the mode is only stored
		{true, 0, true, true},    // into full screen
		{true, 0, true, true},    // full screen always restarts, even for the same mode
		{false, 0, false, true},  // back to a window
	};
	for(const Step& step : steps)
	{
		// An earlier step may have left the flag false, which would look like a restart in this
		// one.
		g_surfaceLoopActive = true;
		openGraphicsOptions();
		child<GUI_CheckBox>(1003)->setChecked(step.m_boxOn);
		child<GUI_ListBox>(1005)->setSelection(step.m_row);
		// Ok is event 1001 in this dialog, while in the check box dialogs 1001 cancels and 1002 is
		// Ok.
		onGraphicsOptions(1001, 0);
		EXPECT_EQ(g_engine.getFullscreen(), step.m_fullscreen);
		EXPECT_EQ(!g_surfaceLoopActive, step.m_restarts) << step.m_row;
		const FullscreenMode expected = listFullscreenModes()[size_t(step.m_row)];
		EXPECT_EQ(g_engine.getFullscreenWidth(), expected.m_width);
		EXPECT_EQ(g_engine.getFullscreenBitsPerPixel(), expected.m_bitsPerPixel);
	}

	// "Advanced" opens its dialog on top; Cancel there returns here unchanged.
	g_surfaceLoopActive = true;
	openGraphicsOptions();
	onGraphicsOptions(1004, 0);
	EXPECT_EQ(dialogType(), 8);
	onAdvancedGraphicsOptions(1000, 0);
	EXPECT_EQ(dialogType(), 7);
	onGraphicsOptions(1000, 0);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
	EXPECT_TRUE(g_surfaceLoopActive);
}

TEST_F(SettingsDialogs, AdvancedOptionsShowTheBackEndAndRestartOnlyWhatNeedsIt)
{
	// The last pair is a renderer without a row of its own, which is shown as row 0.
	const std::pair<std::uint8_t, std::int32_t> rows[] = {{RENDERER_SOFTWARE, 0}, {RENDERER_OPENGL_LEGACY, 1},
		{RENDERER_OPENGL_CORE, 2}, {RENDERER_DIRECT3D9, 3}, {RENDERER_DIRECT3D11, 4}, {RENDERER_VULKAN, 5},
		{RENDERER_DIRECT3D7, 0}};
	for(const auto& [id, row] : rows)
	{
		g_engine.setRendererId(id);
		EXPECT_EQ(rendererListIndex(), row) << int(id);
	}

	// A known start, so that each edit below really changes something: the filter goes from 1 to 2
	// and the back end from row 2 to row 0.
	g_engine.setRendererId(RENDERER_OPENGL_CORE);
	g_engine.setAntialiasing(1);
	g_engine.setSharpening(false);
	g_engine.setVerticalSync(false);
	g_engine.setNolimitFramerate(false);
	g_frameLimiter.setTargetFps(60);

	struct Change
	{
		const char* m_name;
		void (*m_edit)();
		bool m_restarts;
	};
	// Stored edits carry over to later rounds. Each newly opened dialog already shows them, so
	// only the row's own edit can cause its restart. The checks after the loop rely on this as
	// well.
	const Change changes[] = {
		{"nothing", [] {}, false},
		{"sharpening", [] { child<GUI_CheckBox>(1009)->setChecked(true); }, false},
		{"filter", [] { child<GUI_ListBox>(1004)->setSelection(2); }, true},
		{"vertical sync", [] { child<GUI_CheckBox>(1010)->setChecked(true); }, true},
		{"back end", [] { child<GUI_ListBox>(1003)->setSelection(0); }, true},
	};
	for(const Change& change : changes)
	{
		g_surfaceLoopActive = true;
		openAdvancedGraphicsOptions();
		EXPECT_EQ(child<GUI_Label>(1013)->getText(), "Adjust Framerate Limit: 60") << change.m_name;
		change.m_edit();
		onAdvancedGraphicsOptions(1001, 0);
		EXPECT_EQ(!g_surfaceLoopActive, change.m_restarts) << change.m_name;
		// Vertical sync switches the limiter off; turn it back for the next row.
		g_engine.setVerticalSync(false);
	}
	EXPECT_TRUE(g_engine.getSharpening());
	EXPECT_EQ(g_engine.getAntialiasing(), 2);
	EXPECT_EQ(g_engine.getRendererId(), RENDERER_SOFTWARE);

	// The frame-rate bar: its label follows it, Ok stores it, Cancel does not. Each case starts
	// without a limit, so that Ok below the top must turn the limit on.
	const struct
	{
		std::int32_t m_value;
		const char* m_text;
		bool m_noLimit;
		// The bar's value is the limit less 30: 0 means 30 and 170 means 200. The top value, 171,
		// means no limit and leaves the limiter's target at 60.
		std::uint32_t m_target;
	} bars[] = {{171, "Adjust Framerate Limit: max", true, 60}, {0, "Adjust Framerate Limit: 30", false, 30},
		{170, "Adjust Framerate Limit: 200", false, 200}};
	for(const auto& bar : bars)
	{
		g_engine.setNolimitFramerate(true);
		openAdvancedGraphicsOptions();
		child<GUI_ScrollBar>(1008)->setValue(bar.m_value);
		// The scroll event is delivered by hand, as no event loop runs here; the label is expected
		// to follow it.
		onAdvancedGraphicsOptions(1008, bar.m_value);
		EXPECT_EQ(child<GUI_Label>(1013)->getText(), bar.m_text);
		onAdvancedGraphicsOptions(1000, 0);
		EXPECT_TRUE(g_engine.getNolimitFramerate());
		openAdvancedGraphicsOptions();
		// This time no scroll event is delivered, so Ok has to take the value from the bar itself.
		child<GUI_ScrollBar>(1008)->setValue(bar.m_value);
		onAdvancedGraphicsOptions(1001, 0);
		EXPECT_EQ(g_engine.getNolimitFramerate(), bar.m_noLimit) << bar.m_value;
		EXPECT_EQ(g_frameLimiter.getTargetFps(), bar.m_target) << bar.m_value;
		// Puts the target back to 60 so that no case sees the limit stored by the one before.
		g_frameLimiter.setTargetFps(60);
	}
	g_engine.setNolimitFramerate(false);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}
