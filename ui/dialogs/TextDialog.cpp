#include "ui/dialogs/TextDialog.h"

#include "engine/Engine.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"

#include <algorithm>

namespace
{
const std::int32_t LINE_HEIGHT = 14;
const std::int32_t BASE_HEIGHT = 91;

// Hands each line of the text to visit: every "\n" ends a line, empty lines count, and the rest
// after the last one is always the last line. The lines are read from the text as they are needed,
// not kept: a server's text of tens of thousands of lines would otherwise hold a copy of every line
// at once, besides the labels.
template <typename Visit>
void forEachLine(const std::string& text, Visit visit)
{
	for(std::size_t start = 0;;)
	{
		const std::size_t end = text.find('\n', start);
		visit(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if(end == std::string::npos)
			return;
		start = end + 1;
	}
}
}

GUI_Window* showTextDialog(std::int32_t dialogType, const std::string& title, const std::string& text,
	std::uint32_t minimumWidth, GuiEventHandler handler, bool onTop, DialogOwner owner)
{
	closeDialogOfType(dialogType);
	std::int32_t width = std::int32_t(minimumWidth);
	std::int32_t height = BASE_HEIGHT;
	forEachLine(text, [&](const std::string& line) {
		width = std::max(width, std::int32_t(g_engine.getTextWidth(0, line)));
		height += LINE_HEIGHT;
	});
	auto* window = new GUI_Window(Rect(0, 0, width + 36, height), title, dialogType, owner);
	std::int32_t y = 34;
	forEachLine(text, [&](const std::string& line) {
		window->addChild(new GUI_Label(Rect(18, y, 43, 20), line, 0, 180, 180, 180));
		y += LINE_HEIGHT;
	});
	addOkFooter(*window, TEXT_DIALOG_OK_EVENT, handler);
	g_engine.showDialog(window, onTop);
	return window;
}
