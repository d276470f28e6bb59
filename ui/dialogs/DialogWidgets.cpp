/*
 * Creates dialog widgets with their common colour and event wiring, and looks up or closes dialogs
 * by type through the engine. The widgets are returned unattached, so the caller has to add them
 * to a window.
 */
#include "ui/dialogs/DialogWidgets.h"

#include "engine/Engine.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"

GUI_Button* dialogButton(const Rect& rect, const std::string& caption, std::int32_t elementId, GuiEventHandler handler,
	std::uint32_t eventId)
{
	auto* button = new GUI_Button(rect, caption, elementId, "");
	button->setHandler(handler, eventId);
	button->setInteractive();
	return button;
}

GUI_Label* dialogLabel(std::int32_t x, std::int32_t y, const std::string& text, std::int32_t elementId)
{
	return new GUI_Label(Rect(x, y, 0, 0), text, elementId, 180, 180, 180);
}

GUI_CheckBox* dialogCheckBox(const Rect& rect, const std::string& caption, bool checked, std::int32_t elementId,
	GuiEventHandler handler)
{
	auto* box = new GUI_CheckBox(rect, caption, checked, elementId, 180, 180, 180);
	// The element id doubles as the event id, so a handler can tell its boxes apart by the event
	// alone.
	if(handler)
		box->setHandler(handler, std::uint32_t(elementId));
	box->setInteractive();
	return box;
}

GUI_Window* currentDialogOfType(std::int32_t dialogType)
{
	GUI_Window* current = g_engine.getCurrentDialog();
	// A dialog of the type that waits behind another one gives null here, though closeDialogOfType
	// still finds it.
	return current && current->getDialogType() == dialogType ? current : nullptr;
}

void closeDialogOfType(std::int32_t dialogType)
{
	if(GUI_Window* open = g_engine.findDialog(dialogType))
		g_engine.closeDialog(open);
}

void openSupportPage()
{
	openUrl(operatorPage("support.php"));
}
