/*
 * Passes the chat shortcuts on to g_chat, while the help channel is requested through
 * sendJoinChannel.
 */
#include "game/Chat.h"
#include "game/Game.h"

// The session's chat shortcuts act on the chat's tabs.

void Game::closeCurrentChannel()
{
	Channel* channel = g_chat.getCurrentChannel();
	// With no current channel there is no id to close.
	if(channel)
		g_chat.closeChannel(channel->m_id);
}

void Game::selectNextChannel()
{
	g_chat.selectNextChannel();
}

void Game::selectPreviousChannel()
{
	g_chat.selectPreviousChannel();
}

void Game::selectDefaultChannel()
{
	g_chat.selectChannelById(CHANNEL_DEFAULT);
}

void Game::openHelpChannel()
{
	sendJoinChannel(std::uint16_t(g_chat.getHelpChannelId()));
}

void Game::openNpcChannel()
{
	if(!hasFeature(FeatureNpcChannel))
		return;
	// Opened first, so that the selection by id finds the channel.
	g_chat.openChannel(CHANNEL_NPC, "NPCs", false, true);
	g_chat.selectChannelById(CHANNEL_NPC);
}
