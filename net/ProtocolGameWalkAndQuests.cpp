/*
 * Decodes each message into locals or a list and ends in one call on g_game, keeping no state
 * between messages. List loops stop at the announced count or at the end of the message, so a
 * short message gives a short list.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "game/QuestDetails.h"
#include "ui/dialogs/ModalDialog.h"

#include <vector>

// The server's answers to walking, the quest log and its lines, the server's modal questions and
// the world's time of day.
namespace
{
// Quest ids are read as unsigned 16-bit numbers, so -1 cannot match one.
const std::int32_t NO_QUEST_SELECTED = -1;

std::vector<ModalDialogEntry> readModalEntries(NetworkMessage& message)
{
	std::vector<ModalDialogEntry> entries;
	const std::uint8_t count = message.getU8();
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		ModalDialogEntry entry;
		entry.m_text = message.getString();
		entry.m_id = message.getU8();
		entries.push_back(std::move(entry));
	}
	return entries;
}
}

// The server refused the local player's step and says which way the player faces.
void ProtocolGame::parseCancelWalk(NetworkMessage& message)
{
	g_game.onCancelWalk(Direction(message.getU8()));
}

void ProtocolGame::parseWalkWait(NetworkMessage& message)
{
	g_game.onWalkWait(message.getU16());
}

// The minutes are passed on unchecked: a server that sends hour 30 gets 1800.
void ProtocolGame::parseWorldTime(NetworkMessage& message)
{
	// Hour and minute are read in separate statements because the operands of + have no fixed
	// order of evaluation.
	const std::uint8_t hour = message.getU8();
	const std::uint8_t minute = message.getU8();
	g_game.setWorldTime(std::uint16_t(hour * 60 + minute));
}

void ProtocolGame::parseQuestLog(NetworkMessage& message)
{
	std::vector<QuestLogDetail> quests;
	const std::uint16_t count = message.getU16();
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		QuestLogDetail quest;
		quest.m_questId = message.getU16();
		quest.m_name = message.getString();
		quest.m_completed = message.getBool();
		quests.push_back(std::move(quest));
	}
	g_game.onQuestLog(NO_QUEST_SELECTED, quests);
}

void ProtocolGame::parseQuestLine(NetworkMessage& message)
{
	const std::uint16_t questId = message.getU16();
	std::vector<QuestLineDetail> missions;
	const std::uint8_t count = message.getU8();
	for(std::uint32_t i = 0; i < count && !message.eof(); ++i)
	{
		QuestLineDetail mission;
		// Older versions send no id, and the field keeps the value QuestLineDetail starts with.
		if(getClientVersion() >= 1121)
			mission.m_missionId = message.getU16();
		mission.m_name = message.getString();
		mission.m_description = message.getString();
		missions.push_back(std::move(mission));
	}
	g_game.onQuestLine(questId, missions);
}

void ProtocolGame::parseModalDialog(NetworkMessage& message)
{
	const std::uint32_t dialogId = message.getU32();
	const std::string title = message.getString();
	const std::string text = message.getString();
	const std::vector<ModalDialogEntry> buttons = readModalEntries(message);
	std::vector<ModalDialogEntry> choices;
	// Below 970 there is no second list and choices stays empty.
	if(getClientVersion() >= 970)
		choices = readModalEntries(message);
	// The escape id comes first in the message, but onModalDialog takes the enter id first.
	const std::uint8_t escapeButtonId = message.getU8();
	const std::uint8_t enterButtonId = message.getU8();
	// The version check must stay on the left: it keeps getBool from reading a byte that versions
	// below 970 do not send.
	const bool priority = getClientVersion() >= 970 && message.getBool();
	g_game.onModalDialog(dialogId, priority, title, text, enterButtonId, escapeButtonId, buttons, choices);
}
