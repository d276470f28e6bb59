/*
 * Builds a settings window from a CheckBoxDialog table and writes its boxes back to the engine.
 * Each row's member pointers serve both ways: the getter sets the box when the window is built,
 * the setter takes its state in store(), which runs as the callback of the shared button handling.
 */
#include "ui/dialogs/CheckBoxOptions.h"

#include "engine/Engine.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"

namespace
{
enum CheckBoxDialogEvent : std::uint32_t
{
	EVENT_HELP = 1000,
	EVENT_CANCEL = 1001,
	EVENT_OK = 1002
};

const SettingsButtonEvents BUTTONS = {EVENT_HELP, EVENT_CANCEL, EVENT_OK};

void store(const CheckBoxDialog& dialog, const GUI_Window& window)
{
	for(size_t index = 0; index < dialog.m_boxCount; ++index)
	{
		const OptionCheckBox& option = dialog.m_boxes[index];
		// A row whose box is not found in the window leaves its option as it was.
		if(auto* box = window.findChildAs<GUI_CheckBox>(option.m_id))
			(g_engine.*option.m_set)(box->isChecked());
	}
}
}

void openCheckBoxDialog(const CheckBoxDialog& dialog)
{
	closeDialogOfType(dialog.m_dialogType);
	auto* window = new GUI_Window(Rect(0, 0, dialog.m_width, dialog.m_height), dialog.m_title,
		dialog.m_dialogType, DialogOwner::Program);
	if(dialog.m_heading)
		window->addChild(new GUI_Label(Rect(18, 31, 0, 0), dialog.m_heading, 0, 230, 230, 230));
	for(size_t index = 0; index < dialog.m_boxCount; ++index)
	{
		const OptionCheckBox& option = dialog.m_boxes[index];
		// The box reports its element id as its event, so an id of 1000 to 1002 would make a tick
		// act as a footer button.
		window->addChild(dialogCheckBox(Rect(18, option.m_y, dialog.m_boxWidth, 22), option.m_caption,
			(g_engine.*option.m_get)(), option.m_id, dialog.m_handler));
	}
	addSettingsFooter(*window, BUTTONS, dialog.m_handler);
	g_engine.showDialog(window, true);
}

void onCheckBoxDialog(const CheckBoxDialog& dialog, std::uint32_t eventId)
{
	handleSettingsButtons(dialog.m_dialogType, eventId, BUTTONS,
		[&dialog](GUI_Window& window) { store(dialog, window); });
}
