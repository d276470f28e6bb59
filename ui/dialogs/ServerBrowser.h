#pragma once

#include "foundation/TickStamp.h"
#include "ui/dialogs/ServerListPage.h"

#include <cstdint>
#include <vector>

class GUI_Container;

// The server browser (dialog type 34): downloads the list pages of the public server-list site
// one after another, shows the servers found sorted by players online, and makes the chosen one
// the login target. The options menu opens it.
void openServerBrowser();
void onServerBrowserEvent(std::uint32_t eventId, std::int32_t value);
// Asks for the page after the one last requested.
void requestServerPage();
// Sorts the found servers and rebuilds the rows of the container, or with null of the open
// dialog's list.
void rebuildServerList(GUI_Container* container);

// What the browser keeps between the pages of one browsing.
struct ServerBrowserState
{
	std::vector<ServerListEntry> m_servers;
	std::uint32_t m_page = 0;
	// 0 while no download is pending.
	std::uint32_t m_request = 0;
	std::int32_t m_selection = -1;
	TickStamp m_doubleClickDeadline = 0;
};
ServerBrowserState& serverBrowserState();

// The most pages one browsing downloads, and the largest page it reads.
const std::uint32_t SERVER_LIST_PAGE_LIMIT = 200;
const size_t SERVER_LIST_PAGE_BYTES = 8u << 20;
