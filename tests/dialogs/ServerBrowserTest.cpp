#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/PlatformHelpers.h"
#include "game/Game.h"
#include "game/GameFeature.h"
#include "gui/GUI_Window.h"
#include "net/HttpManager.h"
#include "support/ClientsAtOnce.h"
#include "support/EngineTestAccess.h"
#include "support/Patience.h"
#include "support/PreferenceFolder.h"
#include "support/ScriptedServer.h"
#include "support/ShellWord.h"
#include "support/TempFolder.h"
#include "support/WebSite.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/OptionsMenu.h"
#include "ui/dialogs/ServerBrowser.h"
#include "ui/dialogs/ServerBrowserList.h"
#include "world/ClassicThingTypeFile.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace
{
std::vector<std::string> g_openedUrls;

void recordUrl(const std::string& address)
{
	g_openedUrls.push_back(address);
}

struct Row
{
	std::string m_ip;
	std::string m_name;
	std::string m_players;
	std::string m_ratio;
	std::string m_type;
	std::string m_version;
};

std::string tableRow(const Row& row)
{
	return "<tr><th class=\"pl-15\"><a href=\"/server/" + row.m_name + "\">" + row.m_ip + "</a></th><th>flag</th><th>" +
		   row.m_name + "</th><th>" + row.m_players + "</th><th>online</th><th>uptime</th><th>" + row.m_ratio +
		   "</th><th>" + row.m_type + "</th><th>[ " + row.m_version + " ]</th></tr>\n";
}

// A list page whose pagination marks `current` as its own number.
std::string listPage(std::uint32_t current, const std::vector<Row>& rows)
{
	std::string page = "<html><body><table>\n";
	for(const Row& row : rows)
		page += tableRow(row);
	page += "</table><div><a class=\"b highlight\">" + std::to_string(current) + "</a></div></body></html>";
	return page;
}

std::string httpReply(const std::string& body)
{
	return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
		   "\r\nConnection: close\r\n\r\n" + body;
}

GUI_ServerBrowserContainer* listContainer()
{
	GUI_Window* dialog = g_engine.findDialog(SERVER_BROWSER_TYPE);
	return dialog ? dynamic_cast<GUI_ServerBrowserContainer*>(dialog->findChild(1003)) : nullptr;
}

GUI_ServerBrowserEntry* row(std::int32_t index)
{
	GUI_ServerBrowserContainer* container = listContainer();
	return container ? dynamic_cast<GUI_ServerBrowserEntry*>(container->findChild(index)) : nullptr;
}

std::vector<std::string> columnsOf(std::int32_t index)
{
	std::vector<std::string> columns;
	if(GUI_ServerBrowserEntry* entry = row(index))
	{
		for(size_t column = 0; column < GUI_ServerBrowserEntry::COLUMN_COUNT; ++column)
			columns.push_back(entry->getColumn(column).getFullText());
	}
	return columns;
}
}

class ServerBrowser : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		writeWholeFile(m_folder.file("deployment.cfg"),
			"ServerListHost = http://127.0.0.1:" + std::to_string(m_server.getPort()) + "/\n");
		loadDeploymentSettings(m_folder.file("deployment.cfg"));
		m_savedOpener = setUrlOpener(recordUrl);
		g_openedUrls.clear();
		m_savedVersion = g_clientVersion;
		g_engine.setLoginHost("127.0.0.1");
		g_engine.setLoginPort("7171");
	}

	void TearDown() override
	{
		g_httpManager.setTimeouts(HttpManager::CONNECT_TIMEOUT_MS, HttpManager::TRANSFER_TIMEOUT_MS);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		onServerBrowserEvent(1000, 0);
		serverBrowserState() = ServerBrowserState();
		pumpFor(20);
		setUrlOpener(m_savedOpener);
		loadDeploymentSettings(m_folder.file("missing.cfg"));
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
		SDL_Quit();
	}

	void frame()
	{
		g_httpManager.pumpRequests();
		drainEvents();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}

	bool frameUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs = PATIENCE_MS)
	{
		const std::uint64_t until = steadyMilliseconds() + timeoutMs;
		while(!condition())
		{
			if(steadyMilliseconds() > until)
				return false;
			frame();
		}
		return true;
	}

	void pumpFor(std::uint32_t milliseconds)
	{
		const std::uint64_t until = steadyMilliseconds() + milliseconds;
		while(steadyMilliseconds() < until)
			frame();
	}

	// The path of the next request, which the browser makes while it is pumped.
	std::string takeRequestPath()
	{
		if(!frameUntil([this] { return m_server.acceptClient(0); }))
			return "no request";
		std::string request;
		frameUntil([&] {
			m_server.drain();
			request.assign(m_server.received().begin(), m_server.received().end());
			return request.find("\r\n\r\n") != std::string::npos;
		});
		const size_t start = request.find(' ') + 1;
		return request.substr(start, request.find(' ', start) - start);
	}

	// Answers the pending request; the browser reads the page on completion.
	void answer(const std::string& body)
	{
		const std::string reply = httpReply(body);
		ASSERT_TRUE(m_server.write(std::vector<std::uint8_t>(reply.begin(), reply.end())));
		m_server.closeClient();
		const std::uint32_t pending = serverBrowserState().m_request;
		frameUntil([pending] { return serverBrowserState().m_request != pending; });
		pumpFor(20);
	}

	ScriptedServer m_server;
	TempFolder m_folder;
	PreferenceFolder m_preferences;
	UrlOpener m_savedOpener = nullptr;
	std::uint32_t m_savedVersion = 772;
};

TEST_F(ServerBrowser, PagesAreReadUntilOneIsPastTheLastAndOnlyCheckedRowsAreKept)
{
	openServerBrowser();
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	answer(listPage(1, {
						   {"alpha.example.test", "Alpha", "12 / 100", "x5", "Open PvP", "8.6"},
						   {"10.0.0.7:7172", "Beta", "50 / 900", "x1", "No PvP", "12.5"},
						   // Rows that must never reach the list, the login host or the URL opener.
						   {"http://evil.example.test", "Evil1", "999 / 999", "x1", "PvP", "8.60"},
						   {"evil.example.test/../x", "Evil2", "999 / 999", "x1", "PvP", "8.60"},
						   {"1.2.3.4.5", "Evil3", "999 / 999", "x1", "PvP", "8.60"},
						   {"a b", "Evil4", "999 / 999", "x1", "PvP", "8.60"},
						   {"host:99999", "Evil5", "999 / 999", "x1", "PvP", "8.60"},
						   {"thehttphost", "Evil6", "999 / 999", "x1", "PvP", "8.60"},
						   {std::string(254, 'a'), "Evil7", "999 / 999", "x1", "PvP", "8.60"},
						   {"old.example.test", "Evil8", "999 / 999", "x1", "PvP", "7.23"},
						   {"huge.example.test", "Evil9", "999 / 999", "x1", "PvP", "99999999999.99999999999"},
						   // No connection takes a host that starts with a hyphen.
						   {"-evil.example.test:7172", "Evil10", "999 / 999", "x1", "PvP", "8.60"},
					   }));
	EXPECT_EQ(columnsOf(0), (std::vector<std::string>{"10.0.0.7:7172", "Beta", "50 / 900", "No PvP", "X1", "12.50"}));
	EXPECT_EQ(columnsOf(1), (std::vector<std::string>{"alpha.example.test", "Alpha", "12 / 100", "Open PvP", "X5", "8.60"}));
	EXPECT_EQ(row(2), nullptr);

	// The highlight follows Alpha when page 2 sorts a busier server in above it.
	g_tickStamp = 10000;
	row(1)->onLButtonDown(0, 0);
	EXPECT_EQ(serverBrowserState().m_selection, 1);
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-2.html");
	answer(listPage(2, {{"gamma.example.test", "Gamma", "30 / 60", "x2", "PvP", "8.60"}}));
	EXPECT_EQ(columnsOf(1)[1], "Gamma");
	EXPECT_EQ(serverBrowserState().m_selection, 2);
	EXPECT_EQ(columnsOf(2)[1], "Alpha");

	// Page 3 does not mark itself: the chain ends there, and its rows are not read.
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-3.html");
	answer(listPage(2, {{"delta.example.test", "Delta", "70 / 80", "x2", "PvP", "8.60"}}));
	EXPECT_EQ(serverBrowserState().m_servers.size(), 3u);
	EXPECT_EQ(serverBrowserState().m_request, 0u);
	EXPECT_FALSE(m_server.acceptClient(200));
	EXPECT_TRUE(g_openedUrls.empty());

	// Ok takes the host without its port, the standard port and the server's version.
	row(0)->onLButtonDown(0, 0);
	onServerBrowserEvent(1001, 0);
	EXPECT_EQ(g_engine.findDialog(SERVER_BROWSER_TYPE), nullptr);
	EXPECT_EQ(g_engine.getLoginHost(), "10.0.0.7");
	EXPECT_EQ(g_engine.getLoginPort(), "7171");
	EXPECT_EQ(g_clientVersion, 1250u);
	EXPECT_TRUE(serverBrowserState().m_servers.empty());
}

TEST_F(ServerBrowser, ASecondPressOnTheSameRowWithinASecondOpensItsPage)
{
	openServerBrowser();
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	answer(listPage(1, {{"alpha.example.test", "Alpha", "12 / 100", "x5", "Open PvP", "8.60"},
						   {"beta.example.test:7172", "Beta", "10 / 100", "x5", "Open PvP", "8.60"}}));
	struct Case
	{
		std::vector<std::pair<std::int32_t, TickStamp>> m_presses; // row, tick
		std::vector<std::string> m_opened;
	};
	// Where a 32-bit millisecond count wraps, 49.7 days after start.
	const TickStamp wrap = TickStamp(UINT32_MAX) + 1;
	const Case cases[] = {
		{{{0, 20000}, {0, 20500}}, {"http://alpha.example.test/"}},
		{{{1, 30000}, {1, 30999}}, {"http://beta.example.test:7172/"}},
		{{{0, 40000}, {0, 41000}}, {}},
		{{{0, 50000}, {1, 50100}}, {}},
		{{{1, wrap - 700}, {1, wrap - 100}}, {"http://beta.example.test:7172/"}},
	};
	for(const Case& test : cases)
	{
		g_openedUrls.clear();
		for(const auto& [index, tick] : test.m_presses)
		{
			g_tickStamp = tick;
			row(index)->onLButtonDown(0, 0);
			for(std::int32_t other = 0; other < 2; ++other)
				row(other)->onLButtonUp(0, 0);
		}
		EXPECT_EQ(g_openedUrls, test.m_opened) << test.m_presses.back().second;
	}
}

// A list site may list a server at an IPv6 address, in brackets with a port or alone, as a URL's
// authority writes it (RFC 3986): the colons of an address without brackets part no port. Such a
// server is listed, its page opens at a URL that keeps the address whole, and Ok makes it the login
// host without its port. A bracket left open, or text after it that is no port, is no address.
TEST_F(ServerBrowser, AServerAtAnIpv6AddressIsListedItsPageOpensAndOkChoosesIt)
{
	openServerBrowser();
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	answer(listPage(1, {
						   {"[2001:db8::7]:7172", "Bracketed", "30 / 100", "x5", "Open PvP", "8.60"},
						   {"2001:db8::8", "Bare", "20 / 100", "x5", "Open PvP", "8.60"},
						   {"::1", "Loopback", "10 / 100", "x5", "Open PvP", "8.60"},
						   {"[2001:db8::9", "Evil1", "999 / 999", "x1", "PvP", "8.60"},
						   {"[2001:db8::9]7172", "Evil2", "999 / 999", "x1", "PvP", "8.60"},
						   {"[2001:db8::9]:", "Evil3", "999 / 999", "x1", "PvP", "8.60"},
						   {"[2001:db8::9]:99999", "Evil4", "999 / 999", "x1", "PvP", "8.60"},
						   {"[evil.example.test]:7171", "Evil5", "999 / 999", "x1", "PvP", "8.60"},
						   {"fe80::1%eth0", "Evil6", "999 / 999", "x1", "PvP", "8.60"},
						   {"evil.example.test:", "Evil7", "999 / 999", "x1", "PvP", "8.60"},
					   }));
	EXPECT_EQ(columnsOf(0), (std::vector<std::string>{"[2001:db8::7]:7172", "Bracketed", "30 / 100", "Open PvP", "X5", "8.60"}));
	EXPECT_EQ(columnsOf(1), (std::vector<std::string>{"2001:db8::8", "Bare", "20 / 100", "Open PvP", "X5", "8.60"}));
	EXPECT_EQ(columnsOf(2), (std::vector<std::string>{"::1", "Loopback", "10 / 100", "Open PvP", "X5", "8.60"}));
	ASSERT_EQ(row(3), nullptr);
	ASSERT_NE(row(2), nullptr);
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-2.html");
	answer(listPage(1, {}));

	const std::pair<std::int32_t, const char*> pages[] = {
		{0, "http://[2001:db8::7]:7172/"},
		{1, "http://[2001:db8::8]/"},
		{2, "http://[::1]/"},
	};
	for(const auto& [index, page] : pages)
	{
		g_openedUrls.clear();
		g_tickStamp += 5000;
		row(index)->onLButtonDown(0, 0);
		row(index)->onLButtonUp(0, 0);
		row(index)->onLButtonDown(0, 0);
		row(index)->onLButtonUp(0, 0);
		EXPECT_EQ(g_openedUrls, std::vector<std::string>{page});
	}

	row(0)->onLButtonDown(0, 0);
	onServerBrowserEvent(1001, 0);
	EXPECT_EQ(g_engine.getLoginHost(), "[2001:db8::7]");
	EXPECT_EQ(g_engine.getLoginPort(), "7171");
}

TEST_F(ServerBrowser, CancelDuringADownloadStopsItAndStaleCompletionsDoNothing)
{
	openServerBrowser();
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	const std::uint32_t pending = serverBrowserState().m_request;
	ASSERT_NE(pending, 0u);
	onServerBrowserEvent(1002, std::int32_t(pending + 1));
	EXPECT_EQ(serverBrowserState().m_request, pending);
	onServerBrowserEvent(1000, 0);
	EXPECT_EQ(g_engine.findDialog(SERVER_BROWSER_TYPE), nullptr);
	EXPECT_EQ(serverBrowserState().m_request, 0u);
	EXPECT_EQ(g_httpManager.findRequest(pending), nullptr);
	// The answer that comes too late is never read.
	std::string late = httpReply(listPage(1, {{"late.example.test", "Late", "1 / 2", "x1", "PvP", "8.60"}}));
	m_server.write(std::vector<std::uint8_t>(late.begin(), late.end()));
	pumpFor(100);
	EXPECT_TRUE(serverBrowserState().m_servers.empty());
	// A browser closed along with every dialog stops at the page that was on its way.
	openServerBrowser();
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	g_engine.closeDialogs();
	answer(listPage(1, {{"alpha.example.test", "Alpha", "1 / 2", "x1", "PvP", "8.60"}}));
	EXPECT_TRUE(serverBrowserState().m_servers.empty());
	EXPECT_EQ(serverBrowserState().m_request, 0u);
	EXPECT_FALSE(m_server.acceptClient(200));
	// Ok with nothing selected only closes.
	openServerBrowser();
	onServerBrowserEvent(1001, 0);
	EXPECT_EQ(g_engine.getLoginHost(), "127.0.0.1");
	EXPECT_EQ(g_engine.findDialog(SERVER_BROWSER_TYPE), nullptr);
}

// The site takes the connection and the request, then never answers: the transfer's time limit
// (shortened here) fails the download, which ends the chain with what the list holds.
TEST_F(ServerBrowser, AListSiteThatAcceptsAndStallsEndsTheDownloadAsFailed)
{
	g_httpManager.setTimeouts(HttpManager::CONNECT_TIMEOUT_MS, 300);
	openServerBrowser();
	ASSERT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	ASSERT_TRUE(frameUntil([] { return serverBrowserState().m_request == 0; }));
	EXPECT_TRUE(serverBrowserState().m_servers.empty());
	EXPECT_NE(g_engine.findDialog(SERVER_BROWSER_TYPE), nullptr);
	EXPECT_FALSE(m_server.acceptClient(200));
	EXPECT_FALSE(std::ifstream(m_preferences.file("browser.dat")).good());
}

TEST_F(ServerBrowser, TheOptionsMenuMakesWayForItAndItBrowsesAtOnce)
{
	openOptionsMenu();
	onOptionsMenu(1009, 0);
	GUI_Window* browser = g_engine.getCurrentDialog();
	ASSERT_NE(browser, nullptr);
	EXPECT_EQ(browser->getDialogType(), SERVER_BROWSER_TYPE);
	EXPECT_EQ(g_engine.findDialog(3), nullptr);
	EXPECT_EQ(takeRequestPath(), "/list-server_players_online-desc-1.html");
	onServerBrowserEvent(1000, 0);
	EXPECT_EQ(serverBrowserState().m_request, 0u);
	EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
}

TEST_F(ServerBrowser, ReadsTheListPagesOfAWebServerUntilThereAreNoMore)
{
	// A plain web server with two list pages; the third page is missing, and its error page ends
	// the chain. The server stops by itself after the three requests or twenty seconds.
	TempFolder site;
	writeWholeFile(site.file("list-server_players_online-desc-1.html"),
		listPage(1, {{"alpha.example.test", "Alpha", "12 / 100", "x5", "Open PvP", "8.60"}}));
	writeWholeFile(site.file("list-server_players_online-desc-2.html"),
		listPage(2, {{"beta.example.test", "Beta", "40 / 100", "x3", "No PvP", "10.98"}}));
	const char* tests = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
	const std::string command = "python3 -u " + shellWord(std::string(tests ? tests : "tests") + "/servers/list_site.py") +
								" --requests 3 --seconds 20 --folder " + shellWord(site.path()) + " 2>/dev/null";
	FILE* server = popen(command.c_str(), "r");
	ASSERT_NE(server, nullptr);
	char line[32] = {};
	const bool started = std::fgets(line, sizeof(line), server) != nullptr;
	if(started)
	{
		writeWholeFile(m_folder.file("deployment.cfg"), std::string("ServerListHost = http://127.0.0.1:") + line);
		loadDeploymentSettings(m_folder.file("deployment.cfg"));
		openServerBrowser();
		frameUntil([] { return serverBrowserState().m_page == 3 && serverBrowserState().m_request == 0; });
		pumpFor(50);
	}
	pclose(server);
	ASSERT_TRUE(started);
	EXPECT_EQ(serverBrowserState().m_page, 3u);
	EXPECT_EQ(serverBrowserState().m_request, 0u);
	EXPECT_EQ(columnsOf(0), (std::vector<std::string>{"beta.example.test", "Beta", "40 / 100", "No PvP", "X3", "10.98"}));
	EXPECT_EQ(columnsOf(1)[0], "alpha.example.test");
	// The downloaded page does not stay behind.
	EXPECT_FALSE(std::ifstream(m_preferences.file("browser.dat")).good());
	row(1)->onLButtonDown(0, 0);
	onServerBrowserEvent(1001, 0);
	EXPECT_EQ(g_engine.getLoginHost(), "alpha.example.test");
	EXPECT_EQ(g_clientVersion, 860u);
}

// Two clients of the player browse servers at once, each from a list site of its own, with the one
// preference folder: one is stopped as its page is on its way while the other goes on, or killed
// there. Each lists the servers of its own page, all of them, and no page file stays behind.
TEST_F(ServerBrowser, ClientsBrowsingAtOnceEachListTheirOwnPageWhole)
{
	// Pages of many rows, so that a page reaches its file in several writes.
	const std::size_t ROWS = 200;
	const char* const names[] = {"Alpha", "Beta"};
	std::vector<std::unique_ptr<WebSite>> sites;
	std::vector<std::string> settings;
	for(const char* name : names)
	{
		std::vector<Row> rows;
		for(std::size_t number = 0; number < ROWS; ++number)
			rows.push_back({"host" + std::to_string(number) + ".example.test", name + ("-" + std::to_string(number)),
				std::to_string(number) + " / 1000", "x1", "Open PvP", "8.60"});
		sites.push_back(std::make_unique<WebSite>(
			std::map<std::string, WebSite::Reply>{{"/list-server_players_online-desc-1.html", {httpOk(listPage(1, rows))}}}));
		settings.push_back(m_folder.file(std::string(name) + ".cfg"));
		writeWholeFile(settings.back(), "ServerListHost = " + sites.back()->address() + "\n");
	}
	// A client's browsing, to the page past the last; the servers it listed, counted by their names.
	const auto browse = [this](const std::string& setting) {
		loadDeploymentSettings(setting);
		openServerBrowser();
		frameUntil([] { return serverBrowserState().m_page == 2 && serverBrowserState().m_request == 0; });
		std::map<std::string, std::size_t> listed;
		for(const ServerListEntry& server : serverBrowserState().m_servers)
			++listed[server.m_name.substr(0, server.m_name.find('-'))];
		std::string seen;
		for(const auto& [name, count] : listed)
			seen += name + " " + std::to_string(count) + ";";
		onServerBrowserEvent(1000, 0);
		pumpFor(20);
		return seen;
	};
	const struct
	{
		const char* m_what;
		std::vector<Step> m_steps;
	} cases[] = {
		{"another client browses while this one's page is on its way",
			{{0, "write @"}, {1, TO_ITS_END}, {0, TO_ITS_END}}},
		{"each client's page is read while the other's is on its way",
			{{0, "write @"}, {1, "write @"}, {0, TO_ITS_END}, {1, TO_ITS_END}}},
		{"a client killed while its page is on its way", {{0, "write @", KILL}, {1, TO_ITS_END}}},
	};
	const std::string folder = std::filesystem::canonical(m_preferences.file("")).string() + "/";
	for(Making making : MAKINGS)
	{
		SCOPED_TRACE(makingName(making));
		for(const auto& c : cases)
		{
			SCOPED_TRACE(c.m_what);
			std::vector<std::unique_ptr<Client>> clients;
			std::vector<std::string> expected;
			for(std::size_t client = 0; client < 2; ++client)
			{
				const std::string setting = settings[client];
				clients.push_back(std::make_unique<Client>([&browse, setting] { return browse(setting); }, making));
				expected.push_back(std::string(names[client]) + " " + std::to_string(ROWS) + ";");
			}
			const std::vector<std::string> results = play(clients, c.m_steps, folder);
			if(clients.front()->unavailable())
				GTEST_SKIP() << results.front();
			EXPECT_EQ(results, withKills(expected, c.m_steps));
			EXPECT_EQ(lookAtFolder(folder), "");
		}
	}
}

TEST(ServerListPage, VersionCellsReadTheDigitsAfterThePointAsHundredths)
{
	const std::pair<const char*, std::uint32_t> cases[] = {
		{"8.6", 860},
		{"8.60", 860},
		{"12.5", 1250},
		{"12.05", 1205},
		{"10.01", 1001},
		{"11.04", 1104},
		{"12.06", 1206},
		{"12.09", 1209},
		{"10.98", 1098},
	};
	for(const auto& [cell, version] : cases)
	{
		std::vector<ServerListEntry> servers;
		readServerListRows(listPage(1, {{"alpha.example.test", "Alpha", "1 / 2", "x1", "PvP", cell}}), servers);
		ASSERT_EQ(servers.size(), 1u) << cell;
		EXPECT_EQ(servers[0].m_version, version) << cell;
	}
}

TEST(ServerListPage, TextCellsAreKeptUpToTheirLimitAndTheRowsAfterThemStillRead)
{
	std::vector<ServerListEntry> servers;
	readServerListRows(listPage(1, {{"alpha.example.test", std::string(300000, 'n'), "1 / 2", "x1",
										std::string(SERVER_LIST_CELL_BYTES + 1, 't'), "8.60"},
									   {"beta.example.test", "Beta", "3 / 4", "x2", "PvP", "8.60"}}),
		servers);
	ASSERT_EQ(servers.size(), 2u);
	EXPECT_EQ(servers[0].m_name, std::string(SERVER_LIST_CELL_BYTES, 'n'));
	EXPECT_EQ(servers[0].m_type, std::string(SERVER_LIST_CELL_BYTES, 't'));
	EXPECT_EQ(servers[0].m_version, 860u);
	EXPECT_EQ(servers[1].m_name, "Beta");
}

// A list page is written in UTF-8 (RFC 3629: ö C3 B6, ä C3 A4, é C3 A9) or, on older sites, in
// Latin-1, the whole page one or the other; the columns show the game's Latin-1 (ISO 8859-1: ö F6,
// ä E4, é E9), a character Latin-1 lacks as '?'. A cell cut at its limit keeps whole characters.
TEST(ServerListPage, NamesAndTypesOfAPageInUtf8OrLatin1ShowTheGamesLetters)
{
	std::string longName = "a";
	for(int letter = 0; letter < 300; ++letter)
		longName += "\xc3\xa9";
	const struct
	{
		const char* m_what;
		std::string m_name;
		std::string m_type;
		std::string m_shownName;
		std::string m_shownType;
	} cases[] = {
		{"UTF-8", "Sch\xc3\xb6nwelt \xc5\x81\xc3\xb3" "d\xc5\xba", "H\xc3\xa4rter PvP", "Sch\xf6nwelt ?\xf3" "d?",
			"H\xe4rter PvP"},
		{"Latin-1", "Sch\xf6nwelt", "H\xe4rter PvP", "Sch\xf6nwelt", "H\xe4rter PvP"},
		{"ASCII", "Quellwelt", "PvP", "Quellwelt", "PvP"},
		{"Latin-1 with a cell that would read as UTF-8", "Caf\xc3\xa9", "H\xe4rter PvP", "Caf\xc3\xa9",
			"H\xe4rter PvP"},
		{"UTF-8 cut inside a character", longName, "PvP", "a" + std::string(255, '\xe9'), "PvP"},
	};
	static_assert(SERVER_LIST_CELL_BYTES == 512, "the long name's cut falls inside its 256th letter");
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.m_what);
		std::vector<ServerListEntry> servers;
		readServerListRows(listPage(1, {{"alpha.example.test", test.m_name, "1 / 2", "x1", test.m_type, "8.60"}}), servers);
		ASSERT_EQ(servers.size(), 1u);
		EXPECT_EQ(servers[0].m_name, test.m_shownName);
		EXPECT_EQ(servers[0].m_type, test.m_shownType);
	}
}

// A server of another version unloads the data files, read in the layout of their version; one of
// the version set keeps them, so that its login reads nothing again. In the game Ok changes nothing.
TEST_F(ServerBrowser, OkOutOfTheGameUnloadsTheDataFilesOfAnotherVersionOnly)
{
	TempFolder assets;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(assets.path(), 772, error)) << error;
	const struct
	{
		bool m_inGame;
		std::uint32_t m_serverVersion;
		bool m_chosen;
		bool m_loaded;
	} cases[] = {
		{true, 1205, false, true},
		{false, 1205, true, false},
		{false, 772, true, true},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "in game " << c.m_inGame << ", server version " << c.m_serverVersion);
		g_clientVersion = 772;
		g_game.setupFeatures(772, 772);
		ASSERT_TRUE(g_spriteCatalog.loadSpriteFile(assets.file("Data.bin")));
		ASSERT_TRUE(loadThingTypes(g_thingTypes, assets.file("Data3.bin")));
		g_engine.setLoginHost("127.0.0.1");
		EngineTestAccess::setInGame(g_engine, c.m_inGame);
		openServerBrowser();
		serverBrowserState().m_servers = {{"beta.example.test", "Beta", "PvP", 1, 2, 1, c.m_serverVersion}};
		serverBrowserState().m_selection = 0;
		onServerBrowserEvent(1001, 0);
		EngineTestAccess::setInGame(g_engine, false);
		EXPECT_EQ(g_engine.findDialog(SERVER_BROWSER_TYPE), nullptr);
		EXPECT_EQ(g_clientVersion, c.m_chosen ? c.m_serverVersion : 772u);
		EXPECT_EQ(hasFeature(FeatureMounts), c.m_chosen && c.m_serverVersion >= 870);
		EXPECT_EQ(g_engine.getLoginHost(), c.m_chosen ? "beta.example.test" : "127.0.0.1");
		EXPECT_EQ(g_spriteCatalog.isLoaded(), c.m_loaded);
		EXPECT_EQ(g_thingTypes.isLoaded(), c.m_loaded);
		g_spriteCatalog.unload();
		g_thingTypes.unload();
	}
}
