#include "ui/dialogs/ServerBrowser.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/HostName.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_DynamicLabel.h"
#include "gui/GUI_Grouper.h"
#include "gui/GUI_Window.h"
#include "net/HttpManager.h"
#include "ui/dialogs/ClientVersionChoice.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/ServerBrowserList.h"

#include <algorithm>
#include <cstdio>

namespace
{
const std::int32_t LIST_CONTAINER = 1003;
const char* const COLUMN_TITLES[] = {"IP", "Server Name", "Players/Max", "PvP Type", "EXP Ratio", "Client Version"};

enum ServerBrowserEvent : std::uint32_t
{
	EVENT_CANCEL = 1000,
	EVENT_OK = 1001,
	EVENT_PAGE_DOWNLOADED = 1002
};

ServerBrowserState g_serverBrowser;

std::string pageFile()
{
	return g_preferencePath + "browser.dat";
}

// The list site from the deployment settings: a host, reached over HTTPS, or a whole http or
// https address.
std::string listSiteAddress()
{
	std::string site = getDeploymentSettings().m_serverListHost;
	if(site.rfind("http://", 0) != 0 && site.rfind("https://", 0) != 0)
	{
		site = urlHost(site);
		if(site.empty())
			return std::string();
		site = "https://" + site;
	}
	while(!site.empty() && site.back() == '/')
		site.pop_back();
	return site;
}

bool compareServerPlayers(const ServerListEntry& a, const ServerListEntry& b)
{
	return a.m_players > b.m_players;
}

bool isSameServer(const ServerListEntry& a, const ServerListEntry& b)
{
	return a.m_ip == b.m_ip && a.m_name == b.m_name && a.m_version == b.m_version;
}

// Forgets the servers and stops a pending download, whose completion then never arrives.
void endBrowsing()
{
	std::vector<ServerListEntry>().swap(g_serverBrowser.m_servers);
	if(g_serverBrowser.m_request != 0)
		g_httpManager.removeRequest(g_serverBrowser.m_request, true);
	g_serverBrowser.m_request = 0;
}

// Reads the page through the request that downloaded it: another client of the player's may be
// downloading a page of its own into the same folder at this moment. The file goes with the request,
// which the HTTP manager removes right after this.
void readDownloadedPage(std::uint32_t request)
{
	std::string page;
	if(!g_httpManager.readReplyFile(request, SERVER_LIST_PAGE_BYTES, page) || page.empty())
		return;
	// A page that does not mark its own number is past the last one: the chain ends there.
	if(!isServerListPage(page, g_serverBrowser.m_page))
		return;
	readServerListRows(page, g_serverBrowser.m_servers);
	rebuildServerList(nullptr);
	if(g_serverBrowser.m_page < SERVER_LIST_PAGE_LIMIT && g_serverBrowser.m_servers.size() < SERVER_LIST_ROW_LIMIT)
		requestServerPage();
}

void chooseSelectedServer()
{
	const std::int32_t selection = g_serverBrowser.m_selection;
	if(selection < 0 || size_t(selection) >= g_serverBrowser.m_servers.size())
		return;
	const ServerListEntry& server = g_serverBrowser.m_servers[size_t(selection)];
	// The login port is always the standard one; the address's own port is not used.
	g_engine.setLoginHost(serverHost(server.m_ip));
	g_engine.setLoginPort("7171");
	chooseClientVersion(server.m_version);
}

GUI_ServerBrowserEntry* makeRow(const ServerListEntry& server, std::int32_t index)
{
	auto* row = new GUI_ServerBrowserEntry(Rect(5, -9 + 20 * index, 588, 20), index);
	row->setIp(server.m_ip);
	row->setName(server.m_name);
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u / %u", server.m_players, server.m_playersMax);
	row->setPlayers(g_formatBuffer);
	row->setType(server.m_type);
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "X%u", server.m_expRatio);
	row->setExpRatio(g_formatBuffer);
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "%u.%02u", server.m_version / 100, server.m_version % 100);
	row->setVersion(g_formatBuffer);
	row->setInteractive();
	return row;
}
}

ServerBrowserState& serverBrowserState()
{
	return g_serverBrowser;
}

void openServerBrowser()
{
	closeDialogOfType(SERVER_BROWSER_TYPE);
	endBrowsing();
	g_serverBrowser.m_page = 0;
	g_serverBrowser.m_selection = -1;
	auto* window = new GUI_Window(Rect(0, 0, 636, 398), "Server Browser (Experimental)",
		SERVER_BROWSER_TYPE, DialogOwner::Program);
	for(std::int32_t k = 0; k < 6; ++k)
		window->addChild(new GUI_Grouper(Rect(18 + 100 * k, 32, 100, 20), 0));
	window->addChild(new GUI_Grouper(Rect(18, 52, 600, 300), 0));
	for(std::int32_t k = 0; k < 6; ++k)
		window->addChild(new GUI_DynamicLabel(Rect(23 + 100 * k, 37, 90, 12), COLUMN_TITLES[k], 0, 180, 180, 180));
	auto* list = new GUI_ServerBrowserContainer(Rect(19, 53, 598, 298), LIST_CONTAINER);
	list->setInteractive();
	window->addChild(list);
	addOkCancelFooter(*window, EVENT_CANCEL, EVENT_OK, onServerBrowserEvent);
	g_engine.showDialog(window, false);
	requestServerPage();
}

void requestServerPage()
{
	++g_serverBrowser.m_page;
	const std::string site = listSiteAddress();
	if(site.empty())
	{
		DebugLog::addLogLine(DEBUG_LOG_ERROR, "[requestServerPage] The server list host is neither a host name nor a web address.");
		return;
	}
	const std::string url = site + "/list-server_players_online-desc-" + std::to_string(g_serverBrowser.m_page) + ".html";
	g_serverBrowser.m_request = g_httpManager.startRequest(url, pageFile(), "", onServerBrowserEvent, EVENT_PAGE_DOWNLOADED);
}

void rebuildServerList(GUI_Container* container)
{
	std::vector<ServerListEntry>& servers = g_serverBrowser.m_servers;
	// The highlight stays with the chosen server, wherever the sort moves it.
	const std::int32_t selection = g_serverBrowser.m_selection;
	const bool selected = selection >= 0 && size_t(selection) < servers.size();
	const ServerListEntry chosen = selected ? servers[size_t(selection)] : ServerListEntry();
	std::stable_sort(servers.begin(), servers.end(), compareServerPlayers);
	if(selected)
	{
		auto found = std::find_if(servers.begin(), servers.end(),
			[&chosen](const ServerListEntry& server) { return isSameServer(server, chosen); });
		g_serverBrowser.m_selection = std::int32_t(found - servers.begin());
	}
	if(!container)
	{
		GUI_Window* dialog = g_engine.findDialog(SERVER_BROWSER_TYPE);
		container = dialog ? dialog->findChildAs<GUI_Container>(LIST_CONTAINER) : nullptr;
		if(!container)
			return;
	}
	container->clearChildren(false);
	for(size_t index = 0; index < servers.size(); ++index)
		container->addChild(makeRow(servers[index], std::int32_t(index)), false);
	container->updateScrollRange();
}

void onServerBrowserEvent(std::uint32_t eventId, std::int32_t value)
{
	if(eventId == EVENT_PAGE_DOWNLOADED)
	{
		const auto id = std::uint32_t(value);
		if(g_serverBrowser.m_request == 0 || id != g_serverBrowser.m_request || !g_httpManager.findRequest(id))
			return;
		g_serverBrowser.m_request = 0;
		// A dialog closed by other means than its buttons (entering the game closes them all)
		// ends the browsing too, instead of leaving the chain running unseen.
		if(g_engine.findDialog(SERVER_BROWSER_TYPE))
			readDownloadedPage(id);
		else
			endBrowsing();
		return;
	}
	GUI_Window* current = currentDialogOfType(SERVER_BROWSER_TYPE);
	if(!current || (eventId != EVENT_CANCEL && eventId != EVENT_OK))
		return;
	g_engine.closeDialog(current);
	// The login target and the version cannot change under a running game.
	if(eventId == EVENT_OK && !g_engine.isInGame())
		chooseSelectedServer();
	endBrowsing();
}
