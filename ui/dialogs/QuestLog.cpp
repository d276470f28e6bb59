/*
 * Shows the quest log and the missions of one quest, both from copies of the lists passed in,
 * where a row of the list box is an index into the copy. Choosing a quest opens nothing by itself:
 * it sends a request, and the second window appears when openQuestLine is called with the
 * missions. One handler serves both windows and tells them apart by event number, from 1000 for
 * the log and from 1100 for the quest line.
 */
#include "ui/dialogs/QuestLog.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_MultiTextBox.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"

namespace
{
const std::int32_t QUEST_LIST_ELEMENT = 1002;
const std::int32_t MISSION_LIST_ELEMENT = 1101;
const std::int32_t DESCRIPTION_ELEMENT = 1102;

enum QuestEvent : std::uint32_t
{
	QUEST_LOG_CANCEL = 1000,
	QUEST_LOG_SHOW = 1001,
	QUEST_LOG_LIST = 1002,
	QUEST_LINE_CANCEL = 1100,
	QUEST_LINE_LIST = 1101,
};

// The lists the open windows show, row for row; they outlive the windows until the next opening.
std::vector<QuestLogDetail> g_questLog;
std::vector<QuestLineDetail> g_missions;

// Rows outside the kept list (a stale event of a replaced window) ask for nothing.
void requestQuestLine(std::int32_t row)
{
	if(row >= 0 && size_t(row) < g_questLog.size())
		g_game.sendRequestQuestLine(g_questLog[size_t(row)].m_questId);
}
}

void openQuestLog(std::int32_t selectedQuestId, const std::vector<QuestLogDetail>& entries)
{
	// An open log is replaced, not updated; the copy below then has to match the new window row
	// for row.
	closeDialogOfType(QUEST_LOG_DIALOG_TYPE);
	g_questLog = entries;
	auto* window = new GUI_Window(Rect(0, 0, 336, 360), "Quest Log", QUEST_LOG_DIALOG_TYPE, DialogOwner::Game);
	auto* list = new GUI_ListBox(Rect(18, 32, 300, 268), QUEST_LIST_ELEMENT);
	// Stays at -1 when no quest has the wanted id, and the list's selection is then left alone.
	std::int32_t selected = -1;
	for(size_t row = 0; row < g_questLog.size(); ++row)
	{
		const QuestLogDetail& quest = g_questLog[row];
		list->addItem(quest.m_completed ? quest.m_name + " (completed)" : quest.m_name);
		if(std::int32_t(quest.m_questId) == selectedQuestId)
			selected = std::int32_t(row);
	}
	if(selected >= 0)
		list->setSelection(selected);
	list->setHandler(onQuestLog, QUEST_LOG_LIST);
	list->setInteractive();
	window->addChild(list);
	addOkCancelFooter(*window, QUEST_LOG_CANCEL, QUEST_LOG_SHOW, onQuestLog, "Show");
	g_engine.showDialog(window, false);
}

void openQuestLine(std::uint16_t questId, const std::vector<QuestLineDetail>& missions)
{
	closeDialogOfType(QUEST_LINE_DIALOG_TYPE);
	g_missions = missions;
	// The missions come without the quest's name, so it is looked up in the kept log; a quest
	// missing there leaves the title empty.
	std::string title;
	for(const QuestLogDetail& quest : g_questLog)
	{
		if(quest.m_questId == questId)
			title = quest.m_name;
	}
	auto* window = new GUI_Window(Rect(0, 0, 336, 350), "Quest Line", QUEST_LINE_DIALOG_TYPE, DialogOwner::Game);
	window->addChild(dialogLabel(18, 34, title));
	auto* list = new GUI_ListBox(Rect(18, 50, 300, 118), MISSION_LIST_ELEMENT);
	for(const QuestLineDetail& mission : g_missions)
		list->addItem(mission.m_name);
	list->setSelection(0);
	list->setHandler(onQuestLog, QUEST_LINE_LIST);
	list->setInteractive();
	window->addChild(list);
	// Matches row 0, selected above, so the first description shows without waiting for a
	// selection event. Without missions the text is empty.
	const std::string description = g_missions.empty() ? std::string() : g_missions.front().m_description;
	auto* text = new GUI_MultiTextBox(Rect(18, 172, 300, 118), false, description, DESCRIPTION_ELEMENT, 175, 175, 175);
	text->setInteractive();
	window->addChild(text);
	addDialogFooter(*window, {{0, "Cancel", DISMISS_ELEMENT_ID, QUEST_LINE_CANCEL}}, onQuestLog);
	g_engine.showDialog(window, true);
}

void onQuestLog(std::uint32_t eventId, std::int32_t value)
{
	switch(eventId)
	{
		case QUEST_LOG_CANCEL:
		case QUEST_LINE_CANCEL:
			closeCurrentDialog(eventId == QUEST_LOG_CANCEL ? QUEST_LOG_DIALOG_TYPE : QUEST_LINE_DIALOG_TYPE);
			break;
		case QUEST_LOG_SHOW:
			if(GUI_Window* window = currentDialogOfType(QUEST_LOG_DIALOG_TYPE))
			{
				const auto* list = window->findChildAs<GUI_ListBox>(QUEST_LIST_ELEMENT);
				// A selection of -1 passes through and is dropped by requestQuestLine's range
				// check.
				requestQuestLine(list ? list->getSelection() : 0);
			}
			break;
		case QUEST_LOG_LIST:
			// A negative value carries the row as its bitwise complement: -1 stands for row 0 and
			// -4 for row 3. A plain row of 0 or more sends no request.
			if(value < 0 && currentDialogOfType(QUEST_LOG_DIALOG_TYPE))
				requestQuestLine(~value);
			break;
		case QUEST_LINE_LIST:
			if(GUI_Window* window = currentDialogOfType(QUEST_LINE_DIALOG_TYPE))
			{
				auto* text = window->findChildAs<GUI_MultiTextBox>(DESCRIPTION_ELEMENT);
				// Both forms of the value show the description here. The complement of a negative
				// number is never negative, so the check against the size is enough, and it also
				// covers an empty list.
				const std::int32_t row = value < 0 ? ~value : value;
				if(text && size_t(row) < g_missions.size())
					text->setText(g_missions[size_t(row)].m_description);
			}
			break;
		default:
			break;
	}
}
