/*
 * Builds a chat tab with its own console. The destructor and moves are defined here because
 * destroying the console needs GUI_Console's full type.
 */
#include "game/Channel.h"

#include "gui/GUI_Console.h"

Channel::Channel(const std::string& name, std::int32_t id, bool closable, bool isPrivate)
	: m_name(name), m_console(std::make_unique<GUI_Console>(Rect(), 0)), m_id(id), m_closable(closable),
	  m_private(isPrivate)
{
}

Channel::~Channel() = default;
Channel::Channel(Channel&&) noexcept = default;
Channel& Channel::operator=(Channel&&) noexcept = default;
