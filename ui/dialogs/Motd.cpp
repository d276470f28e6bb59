/*
 * Shows the engine's stored message in a text dialog and closes it when the dialog reports its Ok
 * event; other events have no effect here.
 */
#include "ui/dialogs/Motd.h"

#include "engine/Engine.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/TextDialog.h"

namespace
{
const std::uint32_t MINIMUM_WIDTH = 120;
}

void openMotd()
{
	showTextDialog(MOTD_DIALOG_TYPE, "Message of The Day", g_engine.getMotd(), MINIMUM_WIDTH, onMotd, true,
		DialogOwner::Program);
}

void onMotd(std::uint32_t eventId, std::int32_t)
{
	if(eventId == TEXT_DIALOG_OK_EVENT)
		closeCurrentDialog(MOTD_DIALOG_TYPE);
}
