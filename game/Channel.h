#pragma once

#include "foundation/TickStamp.h"

#include <cstdint>
#include <memory>
#include <string>

class GUI_Console;

// Fixed and local channel ids; server channels use 0 to 65535, private tabs 65536 to 75535.
const std::int32_t CHANNEL_DEFAULT = -16;
const std::int32_t CHANNEL_SERVER_LOG = -15;
const std::int32_t CHANNEL_NPC = -14;
const std::int32_t CHANNEL_NOWHERE = -13;
const std::int32_t FIRST_PRIVATE_CHANNEL = 65536;
const std::int32_t LAST_PRIVATE_CHANNEL = 75535;

// One tab of the chat area; its console shows the channel's messages.
struct Channel
{
	Channel(const std::string& name, std::int32_t id, bool closable, bool isPrivate);
	~Channel();
	Channel(Channel&&) noexcept;
	Channel& operator=(Channel&&) noexcept;

	std::string m_name;
	std::unique_ptr<GUI_Console> m_console;
	std::int32_t m_id;
	TickStamp m_flashUntil = 0;
	bool m_closable;
	bool m_private;
	bool m_closedByServer = false;
	bool m_unread = false;
};
