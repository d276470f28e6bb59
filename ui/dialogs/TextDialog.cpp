#include "ui/dialogs/TextDialog.h"

#include "engine/Engine.h"
#include "foundation/TextHelpers.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"

#include <vector>

namespace
{
const std::int32_t LINE_HEIGHT = 14;
const std::int32_t BASE_HEIGHT = 91;
}

GUI_Window* showTextDialog(std::int32_t dialogType, const std::string& title, const std::string& text,
	std::uint32_t minimumWidth, GuiEventHandler handler, bool onTop, DialogOwner owner)
{
	closeDialogOfType(dialogType);
	const std::vector<std::string> lines = splitString(text, "\n", -1);
	std::int32_t width = std::int32_t(minimumWidth);
	std::int32_t height = BASE_HEIGHT;
	for(const std::string& line : lines)
	{
		width = std::max(width, std::int32_t(g_engine.getTextWidth(0, line)));
		height += LINE_HEIGHT;
	}
	auto* window = new GUI_Window(Rect(0, 0, width + 36, height), title, dialogType, owner);
	for(std::size_t i = 0; i < lines.size(); ++i)
		window->addChild(new GUI_Label(Rect(18, 34 + LINE_HEIGHT * std::int32_t(i), 43, 20), lines[i], 0, 180, 180, 180));
	addOkFooter(*window, TEXT_DIALOG_OK_EVENT, handler);
	g_engine.showDialog(window, onTop);
	return window;
}
