#pragma once

#include "net/ChatMessages.h"

#include <cstdint>
#include <map>
#include <vector>

// The "New Channel" dialog: the channels the server offers, the local NPC channel where the
// protocol has it, and a field for a player name to talk to privately. A new list replaces an
// open dialog.
void openChannelDialog(const std::vector<ChannelDetail>& channels);
void onChannelDialogEvent(std::uint32_t eventId, std::int32_t value);

// The channel id of each list row of the open dialog.
extern std::map<std::int32_t, std::int32_t> g_channelDialogRows;
