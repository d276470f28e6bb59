/*
 * Offers a list of channels and a name field, and sends the matching request through g_game.
 * Opening the dialog records in g_channelDialogRows which channel id each list row stands for; the
 * event handler looks the row up there, acts, closes the dialog and empties the map. The list and
 * the map must therefore be filled in step.
 */
#include "ui/dialogs/ChannelDialog.h"

#include "engine/Engine.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_TextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

std::map<std::int32_t, std::int32_t> g_channelDialogRows;

namespace
{
const std::int32_t CHANNEL_LIST = 1002;
const std::int32_t NAME_FIELD = 3000;
const std::uint32_t EVENT_CANCEL = 1000;
const std::uint32_t EVENT_OPEN = 1001;
const std::uint32_t EVENT_LIST = 1002;
const std::int32_t OWN_NEW_CHANNEL = 0xFFFF;

void actOnRow(std::int32_t row)
{
	const auto mapped = g_channelDialogRows.find(row);
	// A row without an entry, such as -1, sends nothing.
	if(mapped == g_channelDialogRows.end())
		return;
	if(mapped->second == CHANNEL_NPC)
		g_game.openNpcChannel();
	else if(mapped->second == OWN_NEW_CHANNEL)
		g_game.sendCreatePrivateChannel();
	else
		g_game.sendJoinChannel(std::uint16_t(mapped->second));
}
}

void openChannelDialog(const std::vector<ChannelDetail>& channels)
{
	closeDialogOfType(CHANNEL_DIALOG_TYPE);
	auto* window = new GUI_Window(Rect(0, 0, 236, 255), "New Channel", CHANNEL_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(dialogLabel(18, 34, "Select a channel:"));
	window->addChild(dialogLabel(18, 166, "Open a private message channel:"));
	auto* list = new GUI_ListBox(Rect(18, 47, 200, 104), CHANNEL_LIST);
	list->setHandler(onChannelDialogEvent, EVENT_LIST);
	list->setInteractive();
	g_channelDialogRows.clear();
	std::int32_t row = 0;
	for(const ChannelDetail& channel : channels)
	{
		g_channelDialogRows[row++] = channel.m_id;
		list->addItem(channel.m_name);
	}
	// The NPC row follows the given channels: with three of them it is row 3.
	if(hasFeature(FeatureNpcChannel))
	{
		g_channelDialogRows[row] = CHANNEL_NPC;
		list->addItem("NPCs");
	}
	window->addChild(list);
	window->addChild(dialogTextBox(Rect(18, 179, 200, 16), "", NAME_FIELD, 32));
	addOkCancelFooter(*window, EVENT_CANCEL, EVENT_OPEN, onChannelDialogEvent, "Open");
	g_engine.showDialog(window, false);
}

void onChannelDialogEvent(std::uint32_t eventId, std::int32_t value)
{
	GUI_Window* dialog = currentDialogOfType(CHANNEL_DIALOG_TYPE);
	if(!dialog)
		return;
	if(eventId == EVENT_OPEN)
	{
		auto* name = dialog->findChildAs<GUI_TextBox>(NAME_FIELD);
		auto* list = dialog->findChildAs<GUI_ListBox>(CHANNEL_LIST);
		const std::string text = name ? name->getText() : std::string();
		// A typed name wins over the selected row.
		if(text.empty())
			actOnRow(list ? list->getSelection() : 0);
		else
			g_game.sendOpenPrivateChannel(text);
	}
	else if(eventId == EVENT_LIST)
	{
		// A double click on row r reports -1 - r; a plain selection changes nothing.
		if(value >= 0)
			return;
		// A value of -3 thus means row 2, from -1 + 3.
		actOnRow(-1 - value);
	}
	else if(eventId != EVENT_CANCEL)
		return;
	// Opening, a double click and cancel all end here, even when the row had no entry and nothing
	// was sent.
	g_engine.closeDialog(dialog);
	g_channelDialogRows.clear();
}
