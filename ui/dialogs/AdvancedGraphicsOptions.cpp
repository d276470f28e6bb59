/*
 * Builds the dialog for the advanced graphics settings from the current state of g_engine and
 * g_frameLimiter and writes the choices back when they are confirmed. Opening fills the lists,
 * boxes and bar; the element ids given there are how confirm finds the controls again. Until then
 * only the frame-rate label follows the bar, through onAdvancedGraphicsOptions. A changed
 * renderer, antialiasing mode or vertical synchronisation clears g_surfaceLoopActive, while
 * sharpening and the frame rate are applied without that.
 */
#include "ui/dialogs/AdvancedGraphicsOptions.h"

#include "engine/Engine.h"
#include "engine/FrameLimiter.h"
#include "engine/Globals.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

#include <cstdio>

namespace
{
const std::int32_t ENGINE_LIST = 1003;
const std::int32_t FILTER_LIST = 1004;
const std::int32_t FRAME_RATE_BAR = 1008;
const std::int32_t SHARPENING_BOX = 1009;
const std::int32_t VSYNC_BOX = 1010;
const std::int32_t FRAME_RATE_LABEL = 1013;
// Bar values 0 to 170 stand for 30 to 200 frames per second, the last value for no limit.
const std::int32_t LOWEST_FRAME_RATE = 30;
// One past the last numbered value: 200 - 30 = 170, so 171 is the bar's maximum as well as the
// mark for no limit.
const std::int32_t NO_LIMIT_VALUE = 171;

enum AdvancedGraphicsEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001,
	EVENT_HELP = 1002,
	EVENT_FRAME_RATE = 1008
};

const SettingsButtonEvents BUTTONS = {EVENT_HELP, EVENT_CANCEL, EVENT_OK};

struct EngineRow
{
	const char* m_caption;
	RendererId m_id;
};

// The position in this table is the row in the list, in both directions: rendererListIndex turns
// an id into a row and confirm turns the row back into an id. The order therefore need not follow
// the RendererId values.
const EngineRow ENGINE_ROWS[] = {
	{"Software", RENDERER_SOFTWARE},
	{"OpenGL Legacy", RENDERER_OPENGL_LEGACY},
	{"OpenGL Core", RENDERER_OPENGL_CORE},
	{"Direct3D9", RENDERER_DIRECT3D9},
	{"Direct3D11", RENDERER_DIRECT3D11},
	{"Vulkan", RENDERER_VULKAN},
};
const std::int32_t ENGINE_ROW_COUNT = std::int32_t(sizeof(ENGINE_ROWS) / sizeof(ENGINE_ROWS[0]));

// The row number is itself the mode given to setAntialiasing, so the order here must not change on
// its own.
const char* const FILTER_ROWS[] = {"None", "Antialiasing", "Smooth Retro"};

std::string frameRateText(std::int32_t barValue)
{
	if(barValue >= NO_LIMIT_VALUE)
		return "Adjust Framerate Limit: max";
	// The shared buffer is copied into the returned string, so a later use of it does not alter
	// the text.
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "Adjust Framerate Limit: %d", barValue + LOWEST_FRAME_RATE);
	return g_formatBuffer;
}

GUI_ListBox* listOf(const Rect& rect, std::int32_t elementId, const std::vector<std::string>& rows,
	std::int32_t selection)
{
	auto* list = new GUI_ListBox(rect, elementId);
	for(const std::string& row : rows)
		list->addItem(row);
	list->setSelection(selection);
	list->setInteractive();
	return list;
}

void confirm(GUI_Window& window)
{
	if(auto* bar = window.findChildAs<GUI_ScrollBar>(FRAME_RATE_BAR))
	{
		const std::int32_t value = bar->getValue();
		g_engine.setNolimitFramerate(value >= NO_LIMIT_VALUE);
		// At the no-limit value the target rate is left as it was; a bar value of 30 sets 60
		// frames per second.
		if(value < NO_LIMIT_VALUE)
			g_frameLimiter.setTargetFps(std::uint32_t(value + LOWEST_FRAME_RATE));
	}
	if(auto* box = window.findChildAs<GUI_CheckBox>(SHARPENING_BOX))
		g_engine.setSharpening(box->isChecked());
	// The comparison keeps an unchanged box from clearing g_surfaceLoopActive.
	if(auto* box = window.findChildAs<GUI_CheckBox>(VSYNC_BOX);
		box && box->isChecked() != g_engine.getVerticalSync())
	{
		g_engine.setVerticalSync(box->isChecked());
		g_surfaceLoopActive = false;
	}
	if(auto* list = window.findChildAs<GUI_ListBox>(ENGINE_LIST))
	{
		const std::int32_t row = list->getSelection();
		// A row outside the table, such as -1, keeps the current renderer.
		if(row >= 0 && row < ENGINE_ROW_COUNT && ENGINE_ROWS[row].m_id != g_engine.getRendererId())
		{
			g_engine.setRendererId(ENGINE_ROWS[row].m_id);
			g_surfaceLoopActive = false;
		}
	}
	if(auto* list = window.findChildAs<GUI_ListBox>(FILTER_LIST))
	{
		const std::int32_t row = list->getSelection();
		const std::uint8_t mode = row == 1 || row == 2 ? std::uint8_t(row) : 0;
		if(mode != g_engine.getAntialiasing())
		{
			g_engine.setAntialiasing(mode);
			g_surfaceLoopActive = false;
		}
	}
}
}

std::int32_t rendererListIndex()
{
	for(std::int32_t row = 0; row < ENGINE_ROW_COUNT; ++row)
	{
		if(ENGINE_ROWS[row].m_id == g_engine.getRendererId())
			return row;
	}
	return 0;
}

void openAdvancedGraphicsOptions()
{
	closeDialogOfType(ADVANCED_GRAPHICS_TYPE);
	auto* window = new GUI_Window(Rect(0, 0, 266, 345), "Advanced Graphics Options",
		ADVANCED_GRAPHICS_TYPE, DialogOwner::Program);
	addSettingsFooter(*window, BUTTONS, onAdvancedGraphicsOptions);
	std::vector<std::string> engines;
	for(const EngineRow& row : ENGINE_ROWS)
		engines.push_back(row.m_caption);
	window->addChild(listOf(Rect(18, 44, 230, 80), ENGINE_LIST, engines, rendererListIndex()));
	window->addChild(dialogLabel(18, 31, "Select Graphics Engine:"));
	const std::int32_t barValue = g_engine.getNolimitFramerate()
		? NO_LIMIT_VALUE
		: std::int32_t(g_frameLimiter.getTargetFps()) - LOWEST_FRAME_RATE;
	window->addChild(dialogLabel(18, 257, frameRateText(barValue), FRAME_RATE_LABEL));
	window->addChild(dialogLabel(18, 128, "Select Antialiasing Mode:"));
	const std::uint8_t filter = g_engine.getAntialiasing();
	// A mode above 2 has no row and is shown as "None"; confirming with that row sets mode 0.
	window->addChild(listOf(Rect(18, 143, 230, 43), FILTER_LIST,
		std::vector<std::string>(std::begin(FILTER_ROWS), std::end(FILTER_ROWS)), filter <= 2 ? filter : 0));
	// The boxes get no handler: their state is read when confirm runs.
	window->addChild(
		dialogCheckBox(Rect(18, 194, 230, 22), "Game-Screen Sharpening", g_engine.getSharpening(), SHARPENING_BOX, nullptr));
	window->addChild(
		dialogCheckBox(Rect(18, 224, 230, 22), "Vertical Synchronization", g_engine.getVerticalSync(), VSYNC_BOX, nullptr));
	auto* bar = new GUI_HScrollBar(Rect(18, 272, 230, 12), NO_LIMIT_VALUE, barValue, FRAME_RATE_BAR);
	bar->setHandler(onAdvancedGraphicsOptions, EVENT_FRAME_RATE);
	bar->setInteractive();
	window->addChild(bar);
	window->addChild(dialogLabel(18, 290, "* If \"Vertical Synchronization\" Disabled"));
	g_engine.showDialog(window, true);
}

void onAdvancedGraphicsOptions(std::uint32_t eventId, std::int32_t value)
{
	GUI_Window* current = handleSettingsButtons(ADVANCED_GRAPHICS_TYPE, eventId, BUTTONS, confirm);
	if(current && eventId == EVENT_FRAME_RATE)
	{
		// Only the text changes while the bar moves; the limiter gets the value in confirm.
		if(auto* label = current->findChildAs<GUI_Label>(FRAME_RATE_LABEL))
			label->setText(frameRateText(value));
	}
}
