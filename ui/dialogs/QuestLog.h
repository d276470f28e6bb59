#pragma once

#include "game/QuestDetails.h"

#include <cstdint>
#include <vector>

// The quest log (dialog type 22) lists the character's quests; "Show", Enter or a double click asks
// the server for the chosen quest's line. The quest line (dialog type 23) opens on top of it with
// the quest's missions and the selected mission's description.
void openQuestLog(std::int32_t selectedQuestId, const std::vector<QuestLogDetail>& entries);
void openQuestLine(std::uint16_t questId, const std::vector<QuestLineDetail>& missions);
// The handler of both windows.
void onQuestLog(std::uint32_t eventId, std::int32_t value);
