/*
 * Tells the result of a file write, in the game as an event message and elsewhere in a box. The
 * last box and its words are remembered, so that the same notice is not opened twice.
 */
#include "ui/dialogs/FileNotice.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "game/MessageMode.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/TextDialog.h"

namespace
{
const std::uint32_t MINIMUM_WIDTH = 274;

// The box this module built last, to tell a repeated notice from a new one.
GUI_Window* g_shownWindow = nullptr;
std::string g_shownTitle;
std::string g_shownText;
}

void showFileNotice(const std::string& title, const std::string& text)
{
	if(!g_running || isFileNoticeShown(title, text))
		return;
	g_shownWindow = showTextDialog(FILE_NOTICE_DIALOG_TYPE, title, text, MINIMUM_WIDTH, onFileNotice, true,
		DialogOwner::Program);
	g_shownTitle = title;
	g_shownText = text;
}

bool isFileNoticeShown(const std::string& title, const std::string& text)
{
	GUI_Window* window = g_engine.findDialog(FILE_NOTICE_DIALOG_TYPE);
	// The remembered pointer is only compared, never followed, because its window may be gone
	// since. Words alone would not do: they stay stored after the box has closed.
	return window && window == g_shownWindow && title == g_shownTitle && text == g_shownText;
}

void tellOfFile(const std::string& title, const std::string& text)
{
	if(g_engine.isInGame())
		g_game.showTextMessage(MessageMode::Event, text);
	else
		showFileNotice(title, text);
}

void onFileNotice(std::uint32_t eventId, std::int32_t)
{
	if(eventId == TEXT_DIALOG_OK_EVENT)
		closeCurrentDialog(FILE_NOTICE_DIALOG_TYPE);
}
