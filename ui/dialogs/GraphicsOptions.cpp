/*
 * Builds the dialog for full screen and display mode, and stores the choice in the engine on
 * confirmation. Opening fills the widgets from the engine; confirm, handed to
 * handleSettingsButtons as a callback, finds them again by id. A list row is tied to its mode only
 * by its position, and clearing g_surfaceLoopActive asks for a new surface.
 */
#include "ui/dialogs/GraphicsOptions.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/AdvancedGraphicsOptions.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/DisplayModes.h"

#include <cstdio>

namespace
{
const std::int32_t FULLSCREEN_BOX = 1003;
const std::int32_t MODE_LIST = 1005;

enum GraphicsOptionsEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001,
	EVENT_HELP = 1002,
	EVENT_ADVANCED = 1004
};

const SettingsButtonEvents BUTTONS = {EVENT_HELP, EVENT_CANCEL, EVENT_OK};

// All four values must match, since modes of one size can differ in depth or refresh rate.
bool isStoredMode(const FullscreenMode& mode)
{
	return mode.m_width == g_engine.getFullscreenWidth() && mode.m_height == g_engine.getFullscreenHeight() &&
		   mode.m_bitsPerPixel == g_engine.getFullscreenBitsPerPixel() &&
		   mode.m_refreshRate == g_engine.getFullscreenRefreshRate();
}

GUI_ListBox* modeList()
{
	auto* list = new GUI_ListBox(Rect(18, 82, 200, 104), MODE_LIST);
	// Row 0 stays selected when no listed mode equals the stored one.
	std::int32_t selection = 0;
	std::int32_t row = 0;
	for(const FullscreenMode& mode : listFullscreenModes())
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%d*%d, %d Bits, %d Hz", mode.m_width, mode.m_height,
			mode.m_bitsPerPixel, mode.m_refreshRate);
		list->addItem(g_formatBuffer);
		if(isStoredMode(mode))
			selection = row;
		++row;
	}
	list->setSelection(selection);
	list->setInteractive();
	return list;
}

void confirm(GUI_Window& window)
{
	// Confirming an unchanged box leaves the surface alone.
	if(auto* box = window.findChildAs<GUI_CheckBox>(FULLSCREEN_BOX);
		box && box->isChecked() != g_engine.getFullscreen())
	{
		g_engine.setFullscreen(box->isChecked());
		g_surfaceLoopActive = false;
	}
	if(auto* list = window.findChildAs<GUI_ListBox>(MODE_LIST))
	{
		// The modes are listed again: the screen may have changed since the dialog was built.
		const std::vector<FullscreenMode> modes = listFullscreenModes();
		const std::int32_t selection = list->getSelection();
		// A row beyond the new list is dropped and the stored mode kept: row 5 is out of range
		// once only 5 modes remain.
		if(selection >= 0 && size_t(selection) < modes.size())
		{
			const FullscreenMode& mode = modes[size_t(selection)];
			g_engine.setFullscreenMode(mode.m_width, mode.m_height, mode.m_bitsPerPixel, mode.m_refreshRate);
			// In a window the mode is only stored for later. The full-screen state was updated
			// above, so a box ticked just now already counts.
			if(g_engine.getFullscreen())
				g_surfaceLoopActive = false;
		}
	}
}
}

void openGraphicsOptions()
{
	// An earlier dialog of this type is closed first, so the new one starts from the engine's
	// current values.
	closeDialogOfType(GRAPHICS_OPTIONS_TYPE);
	auto* window = new GUI_Window(Rect(0, 0, 236, 276), "Graphics Options",
		GRAPHICS_OPTIONS_TYPE, DialogOwner::Program);
	window->addChild(
		dialogCheckBox(Rect(18, 32, 200, 22), "Fullscreen", g_engine.getFullscreen(), FULLSCREEN_BOX, onGraphicsOptions));
	addSettingsFooter(*window, BUTTONS, onGraphicsOptions);
	window->addChild(dialogButton(Rect(132, 199, 86, 20), "Advanced", 0, onGraphicsOptions, EVENT_ADVANCED));
	window->addChild(dialogLabel(18, 69, "Available Resolutions:"));
	window->addChild(dialogLabel(18, 205, "Advanced Settings"));
	window->addChild(modeList());
	g_engine.showDialog(window, true);
}

void onGraphicsOptions(std::uint32_t eventId, std::int32_t)
{
	if(handleSettingsButtons(GRAPHICS_OPTIONS_TYPE, eventId, BUTTONS, confirm) &&
		eventId == EVENT_ADVANCED)
		openAdvancedGraphicsOptions();
}
