#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/HttpManager.h"
#include "net/WebLogin.h"
#include "support/ClientsAtOnce.h"
#include "support/FileCallStops.h"
#include "support/GameDataWait.h"
#include "support/KeyEvents.h"
#include "support/LogCapture.h"
#include "support/Patience.h"
#include "support/ScriptedServer.h"
#include "support/ShellWord.h"
#include "support/TempFolder.h"
#include "support/WebSite.h"
#include "tools/make_assets/DemoAssets.h"
#include "ui/dialogs/CharacterList.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/dialogs/MessageWindow.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::string windowText(const GUI_Window* window)
{
	std::string text;
	for(GUI_Element* child : window->getChildren())
	{
		if(auto* label = dynamic_cast<GUI_Label*>(child))
			text += (text.empty() ? "" : "\n") + label->getText();
	}
	return text;
}

std::string httpReply(const std::string& status, const std::string& body)
{
	return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
		std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::vector<std::uint8_t> bytes(const std::string& text)
{
	return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::pair<std::uint32_t, std::int32_t>> g_completions;
void recordCompletion(std::uint32_t argument, std::int32_t id)
{
	g_completions.emplace_back(argument, id);
}

const char NOTHING_READ[] = "nothing read";
const char NO_COMPLETION[] = "no completion";

// What the completion of a download to a file read through the request: the permissions of the
// file, in octal, and the reply.
std::string g_replyFile;
void recordReplyFile(std::uint32_t argument, std::int32_t id)
{
	recordCompletion(argument, id);
	std::string bytes;
	struct stat status = {};
	const HttpRequest* request = g_httpManager.findRequest(std::uint32_t(id));
	if(!g_httpManager.readReplyFile(std::uint32_t(id), HttpManager::REPLY_LIMIT, bytes) || !request ||
		fstat(fileno(request->m_file), &status) != 0)
	{
		g_replyFile = NOTHING_READ;
		return;
	}
	char mode[8] = {};
	std::snprintf(mode, sizeof(mode), "%o", unsigned(status.st_mode & 0777));
	g_replyFile = mode + (" " + bytes);
}
}

class WebLogin : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		g_engine.setAccountName("player@example.test");
		g_engine.setPassword("secret \"pass\"");
		g_engine.setAuthToken("");
		g_engine.setCharacterList({});
		g_engine.setLoginHost("http://127.0.0.1:" + std::to_string(m_server.getPort()) + "/login.php");
		g_completions.clear();
	}

	void TearDown() override
	{
		g_httpManager.setTimeouts(HttpManager::CONNECT_TIMEOUT_MS, HttpManager::TRANSFER_TIMEOUT_MS);
		cleanupWebLogin();
		pumpFor(20);
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		SDL_Quit();
	}

	// One frame: the HTTP pump, then the deferred calls, as the main loop makes them.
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

	// Takes the client's next request whole (head and body) while the client is pumped.
	std::string takeRequest()
	{
		EXPECT_TRUE(frameUntil([this] { return m_server.acceptClient(0); }));
		std::string request;
		EXPECT_TRUE(frameUntil([&] {
			m_server.drain();
			request.assign(m_server.received().begin(), m_server.received().end());
			const std::size_t headEnd = request.find("\r\n\r\n");
			if(headEnd == std::string::npos)
				return false;
			const std::size_t length = request.find("Content-Length: ");
			const std::size_t bodySize = length == std::string::npos ? 0 : std::stoul(request.substr(length + 16));
			return request.size() >= headEnd + 4 + bodySize;
		}));
		return request;
	}

	// Answers the request and runs frames until the web login has handed over or shown a message.
	void answer(const std::string& reply)
	{
		const std::uint32_t id = getWebLoginRequestId();
		ASSERT_TRUE(m_server.write(bytes(reply)));
		m_server.closeClient();
		EXPECT_TRUE(frameUntil([id] { return !g_httpManager.findRequest(id); }));
	}

	// Downloads to a file until the completion has read the reply, or, when `stop`, stops the transfer
	// once a part of the reply has come; what the completion read.
	std::string downloadToFile(const std::string& url, const std::string& path, bool stop)
	{
		g_completions.clear();
		g_replyFile = NO_COMPLETION;
		const std::uint32_t id = g_httpManager.startRequest(url, path, "", recordReplyFile, 1);
		frameUntil([&] {
			const HttpRequest* request = g_httpManager.findRequest(id);
			if(stop && request && request->m_received >= 32768)
				g_httpManager.removeRequest(id, true);
			return !g_completions.empty() || !g_httpManager.findRequest(id);
		});
		pumpFor(20);
		return g_replyFile;
	}

	const GUI_Window* messageWindow() const { return g_engine.findDialog(MESSAGE_DIALOG_TYPE); }

	ScriptedServer m_server;
};

TEST_F(WebLogin, TheRequestAndACannedReplyBecomeTheCharacterList)
{
	startWebLogin();
	const std::string request = takeRequest();
	const std::string requestLine = "PUT /login.php HTTP/1.1\r\n";
	EXPECT_EQ(request.compare(0, requestLine.size(), requestLine), 0) << request;
	for(const char* header : {"\r\nAccept: application/json\r\n", "\r\nContent-Type: application/json\r\n",
			"\r\ncharset: utf-8\r\n", "\r\nUser-Agent: Mozilla/5.0\r\n"})
		EXPECT_NE(request.find(header), std::string::npos) << header;
	const std::string body = request.substr(request.find("\r\n\r\n") + 4);
	EXPECT_EQ(body, "{\"accountname\":\"player@example.test\",\"email\":\"player@example.test\","
					"\"password\":\"secret \\\"pass\\\"\",\"stayloggedin\":true,\"type\":\"login\"}");

	showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
	answer(httpReply("200 OK",
		"{\"session\":{\"sessionkey\":\"key-1\",\"ispremium\":true,\"premiumuntil\":0,\"status\":\"frozen\"},"
		"\"playdata\":{\"worlds\":[{\"id\":3,\"name\":\"Quellwelt\",\"previewstate\":1,"
		"\"externaladdressprotected\":\"game.example.test\",\"externaladdress\":\"other.example.test\","
		"\"externalport\":\"7172\"},7],"
		"\"characters\":[{\"worldid\":3,\"name\":\"Knight\",\"vocation\":\"Elite Knight\",\"level\":1e999,"
		"\"outfitid\":128,\"health\":-5,\"healthmax\":185.9,\"headcolor\":300},"
		"{\"worldid\":9,\"name\":\"Lost\"},\"plain\"]}}"));

	EXPECT_EQ(messageWindow(), nullptr);
	EXPECT_EQ(g_engine.getSessionKey(), "key-1");
	EXPECT_TRUE(g_engine.isPremium());
	EXPECT_EQ(g_engine.getPremiumDays(), -1);
	EXPECT_EQ(g_engine.getAccountStatus(), 1);
	EXPECT_TRUE(g_engine.hasCharacterListOutfits());
	ASSERT_EQ(g_engine.getCharacterList().size(), 3u);
	const CharacterDetail& knight = g_engine.getCharacterList()[0];
	EXPECT_EQ(knight.m_name, "Knight");
	EXPECT_EQ(knight.m_vocation, "Elite Knight");
	EXPECT_EQ(knight.m_worldName, "Quellwelt");
	EXPECT_EQ(knight.m_worldAddress, "game.example.test");
	EXPECT_EQ(knight.m_worldPort, 7172);
	EXPECT_EQ(knight.m_previewState, 1);
	EXPECT_EQ(knight.m_outfitId, 128);
	// Numbers out of their field's range, or not finite, count as 0; others are truncated.
	EXPECT_EQ(knight.m_level, 0);
	EXPECT_EQ(knight.m_health, 0u);
	EXPECT_EQ(knight.m_healthMax, 185u);
	EXPECT_EQ(knight.m_headColor, 0);
	EXPECT_EQ(g_engine.getCharacterList()[1].m_name, "");
	EXPECT_EQ(g_engine.getCharacterList()[2].m_name, "");
}

TEST_F(WebLogin, FailedLoginsShowTheirMessages)
{
	struct Case
	{
		const char* m_name;
		std::string m_reply;
		const char* m_title;
		const char* m_text;
	};
	const Case cases[] = {
		{"error code with its message", httpReply("200 OK", "{\"errorCode\":3,\"errorMessage\":\"Wrong password.\"}"),
			"Sorry", "Wrong password."},
		{"error code without a message", httpReply("200 OK", "{\"errorCode\":1e999}"), "Sorry", "Unknown message."},
		// JSON's text is UTF-8 and the box's Latin-1 (ü C3 BC and U+00FC, FC), a letter Latin-1 lacks
		// shown as '?'.
		{"a message outside ASCII",
			httpReply("200 OK", "{\"errorCode\":3,\"errorMessage\":\"Kein Zugang f\\u00fcr m\xc3\xbcller, \\u0141ucja.\"}"),
			"Sorry", "Kein Zugang f\xfcr m\xfcller, ?ucja."},
		{"a reply that is not UTF-8", httpReply("200 OK", "{\"errorCode\":3,\"errorMessage\":\"f\xfcr m\xfcller\"}"),
			"Connection Failed", "Cannot connect to a login server.\n\nError: Protocol mismatched."},
		{"an HTML error page", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 30\r\nConnection: close\r\n\r\n"
							   "<html><body>Oops</body></html>",
			"Connection Failed", "Cannot connect to a login server.\n\nError: Protocol mismatched."},
		{"an empty reply", httpReply("200 OK", ""), "Connection Failed",
			"Cannot connect to a login server.\n\nError: Protocol mismatched."},
		{"the server closing at once", "", "Connection Failed",
			"Cannot connect to a login server.\n\nError: Connection failed."},
		// Codes 6 and 8 keep the "Connecting" message for the player to dismiss.
		{"error code 6", httpReply("200 OK", "{\"errorCode\":6}"), "Connecting",
			"Your character list is being loaded. Please wait."},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_name);
		g_engine.setCharacterList({CharacterDetail()});
		showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
		startWebLogin();
		takeRequest();
		answer(test.m_reply);
		ASSERT_NE(messageWindow(), nullptr);
		EXPECT_EQ(messageWindow()->getTitle(), test.m_title);
		EXPECT_EQ(windowText(messageWindow()), test.m_text);
		EXPECT_EQ(g_engine.getCharacterList().size(), 1u) << "no list is handed over";
	}

	// "Ok" on the kept "Connecting" message cancels the login: nothing is left to complete.
	onMessage(1000, 0);
	EXPECT_EQ(getWebLoginRequestId(), 0u);
}

// The site takes the connection and the request, then never answers: the transfer's time limit
// (shortened here) ends the login like any failed transfer.
// A login site that answers with a redirect is not followed: the request holds the password, and
// a redirect that keeps the method (307) would send it again, to an address the site chose.
TEST_F(WebLogin, ARedirectIsNotFollowedWithThePassword)
{
	for(const char* status : {"302 Found", "307 Temporary Redirect"})
	{
		SCOPED_TRACE(status);
		ScriptedServer elsewhere;
		ASSERT_NE(elsewhere.getPort(), 0);
		g_engine.setSessionKey("");
		showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
		startWebLogin();
		takeRequest();
		answer("HTTP/1.1 " + std::string(status) + "\r\nLocation: http://127.0.0.1:" +
			std::to_string(elsewhere.getPort()) + "/login.php\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
		bool followed = false;
		EXPECT_TRUE(frameUntil([&] {
			followed = followed || elsewhere.acceptClient(0);
			return followed || !messageWindow() || messageWindow()->getTitle() != "Connecting";
		}));
		pumpFor(200);
		followed = followed || elsewhere.acceptClient(0);
		EXPECT_FALSE(followed) << "the request went where the redirect pointed";
		EXPECT_EQ(g_engine.getSessionKey(), "");
		cleanupWebLogin();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
}

// The request manager speaks HTTP and HTTPS alone: an address of another scheme reads nothing,
// not a file of the player's nor anything else libcurl could reach.
TEST_F(WebLogin, OnlyWebAddressesAreFetched)
{
	TempFolder folder;
	writeWholeFile(folder.file("private"), "private notes");
	const std::string path = folder.file("page.html");
	EXPECT_EQ(downloadToFile("file://" + folder.file("private"), path, false), NOTHING_READ);
	std::string written;
	if(std::filesystem::exists(path))
		written = readWholeFile(path);
	EXPECT_EQ(written.find("private"), std::string::npos) << written;
}

TEST_F(WebLogin, ALoginSiteThatAcceptsAndStallsEndsInTheFailedMessage)
{
	g_httpManager.setTimeouts(HttpManager::CONNECT_TIMEOUT_MS, 300);
	showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
	startWebLogin();
	takeRequest();
	ASSERT_TRUE(frameUntil([this] { return messageWindow() && messageWindow()->getTitle() != "Connecting"; }));
	EXPECT_EQ(messageWindow()->getTitle(), "Connection Failed");
	EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a login server.\n\nError: Connection failed.");
	EXPECT_TRUE(g_engine.getCharacterList().empty());
}

TEST_F(WebLogin, RequestsEndOnceEachAndCancelledOnesNeverComplete)
{
	const std::string url = g_engine.getLoginHost();
	const std::uint32_t first = g_httpManager.startRequest(url, "", "", recordCompletion, 11);
	const std::uint32_t second = g_httpManager.startRequest(url, "", "", recordCompletion, 22);
	EXPECT_NE(first, 0u);
	EXPECT_EQ(second, first + 1);
	for(const char* reply : {"first", "second"})
	{
		const std::string request = takeRequest();
		// A request without a body is a plain GET without the JSON headers.
		EXPECT_EQ(request.compare(0, 4, "GET "), 0);
		EXPECT_EQ(request.find("application/json"), std::string::npos);
		ASSERT_TRUE(m_server.write(bytes(httpReply("200 OK", reply))));
		m_server.closeClient();
	}
	ASSERT_TRUE(frameUntil([&] {
		return g_completions.size() == 2 && !g_httpManager.findRequest(first) && !g_httpManager.findRequest(second);
	}));
	std::sort(g_completions.begin(), g_completions.end());
	EXPECT_EQ(g_completions[0], std::make_pair(11u, std::int32_t(first)));
	EXPECT_EQ(g_completions[1], std::make_pair(22u, std::int32_t(second)));
	EXPECT_EQ(g_httpManager.findRequest(first), nullptr);
	EXPECT_EQ(g_httpManager.findRequest(second), nullptr);

	// A target that cannot be opened: one completion, unsuccessful.
	g_completions.clear();
	TempFolder folder;
	const std::uint32_t unopenable =
		g_httpManager.startRequest(url, folder.file("missing/reply.dat"), "", recordCompletion, 33);
	ASSERT_TRUE(frameUntil([] { return !g_completions.empty(); }));
	EXPECT_EQ(g_completions, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{33u, std::int32_t(unopenable)}}));

	// Cancelled while running: no completion, and removing it again does nothing.
	g_completions.clear();
	const std::uint32_t cancelled = g_httpManager.startRequest(url, "", "", recordCompletion, 44);
	takeRequest();
	g_httpManager.removeRequest(cancelled, true);
	g_httpManager.removeRequest(cancelled, true);
	ASSERT_TRUE(m_server.write(bytes(httpReply("200 OK", "late"))));
	pumpFor(100);
	EXPECT_TRUE(g_completions.empty());
	EXPECT_EQ(g_httpManager.findRequest(cancelled), nullptr);
}

// Whatever is at a reply file's name, and whatever another client of the player's makes there during
// the transfer, the reply is read whole through the request, from a file that only its owner can
// read. A link at the name is not followed into the file it names, a named pipe there neither takes
// the reply nor keeps the download waiting for a reader, and another client's file made there stays.
// A transfer that fails or is stopped leaves no part of its reply. Where the file system makes files
// without a name, nothing at the name is touched; elsewhere the reply's file is made at the name,
// what was there goes first, and the file goes with the request.
TEST_F(WebLogin, AReplyFileIsTheRequestsOwnWhateverIsOrComesAtItsName)
{
	enum class Transfer
	{
		WHOLE,
		CUT_SHORT,
		STOPPED,
	};
	const std::string page = "[" + std::string(40000, ' ') + "]";
	// The head promises more than comes, more than the stream's buffer holds, so that some of it
	// reaches the file.
	const std::string firstPart = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n" + std::string(65536, 'x');
	WebSite site({{"/whole", {httpOk(page)}}, {"/cut", {firstPart}}, {"/stalls", {firstPart, true}}});
	const std::map<Transfer, std::pair<std::string, std::string>> transfers = {
		{Transfer::WHOLE, {"/whole", "600 " + page}}, {Transfer::CUT_SHORT, {"/cut", NOTHING_READ}},
		{Transfer::STOPPED, {"/stalls", NO_COMPLETION}}};
	const std::string another = "another client's page";
	const struct
	{
		const char* m_what;
		std::function<void(const std::string& folder)> m_make;
		Transfer m_transfer;
		bool m_anotherMakesAFile;
	} cases[] = {
		{"nothing at the name", [](const std::string&) {}, Transfer::WHOLE, false},
		{"a leftover that others could read at the name",
			[](const std::string& folder) {
				writeWholeFile(folder + "browser.dat", "an older page, longer than the reply");
				chmod((folder + "browser.dat").c_str(), 0644);
			},
			Transfer::WHOLE, false},
		{"a link to another file at the name",
			[](const std::string& folder) {
				writeWholeFile(folder + "elsewhere", "kept");
				ASSERT_EQ(symlink("elsewhere", (folder + "browser.dat").c_str()), 0);
			},
			Transfer::WHOLE, false},
		{"a named pipe at the name",
			[](const std::string& folder) { ASSERT_EQ(mkfifo((folder + "browser.dat").c_str(), 0600), 0); },
			Transfer::WHOLE, false},
		{"another client's file made at the name", [](const std::string&) {}, Transfer::WHOLE, true},
		{"a transfer cut short", [](const std::string&) {}, Transfer::CUT_SHORT, false},
		{"a transfer cut short, another client's file made at the name", [](const std::string&) {},
			Transfer::CUT_SHORT, true},
		{"a transfer stopped", [](const std::string&) {}, Transfer::STOPPED, false},
		{"a transfer stopped, another client's file made at the name", [](const std::string&) {},
			Transfer::STOPPED, true},
	};
	for(Making making : MAKINGS)
	{
		SCOPED_TRACE(makingName(making));
		for(const auto& c : cases)
		{
			SCOPED_TRACE(c.m_what);
			TempFolder temporary;
			const std::string folder = std::filesystem::canonical(temporary.path()).string() + "/";
			const std::string path = folder + "browser.dat";
			c.m_make(folder);
			// A pipe has a reader, so that a download that opened it would not wait but leave its bytes
			// there.
			const bool pipe = std::filesystem::is_fifo(std::filesystem::symlink_status(path));
			const int reader = pipe ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
			const std::string before = lookAt(path);
			const auto& [address, read] = transfers.at(c.m_transfer);
			bool made = false;
			const FileCalls calls = stopAtFileCalls(
				[&](const std::string& call) {
					// Another client makes its file at the name once the reply is on its way.
					if(c.m_anotherMakesAFile && !made && call.rfind("write " + folder, 0) == 0)
					{
						made = true;
						unlink(path.c_str());
						writeWholeFile(path, another);
					}
					return failForMaking(making, call);
				},
				[&, address = address] {
					const bool stop = c.m_transfer == Transfer::STOPPED;
					return downloadToFile(site.address() + address, path, stop);
				});
			if(reader >= 0)
			{
				char byte = 0;
				EXPECT_NE(::read(reader, &byte, 1), 1);
				close(reader);
			}
			if(!calls.m_unavailable.empty())
				GTEST_SKIP() << calls.m_unavailable;
			ASSERT_TRUE(calls.m_ended) << "the download waited";
			EXPECT_EQ(calls.m_result.substr(0, 100), read.substr(0, 100));
			EXPECT_TRUE(calls.m_result == read);
			if(c.m_anotherMakesAFile)
				EXPECT_EQ(readWholeFile(path), another);
			else if(making == Making::UNNAMED)
				EXPECT_EQ(lookAt(path), before);
			else
				EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << lookAt(path);
			if(std::filesystem::exists(folder + "elsewhere"))
				EXPECT_EQ(readWholeFile(folder + "elsewhere"), "kept");
		}
	}
}

TEST_F(WebLogin, APasswordSentInClearBeyondTheLoopbackIsWarnedOf)
{
	struct Case
	{
		std::string m_host;
		std::size_t m_warnings;
		// A proxy that the environment names for libcurl: the request goes there in clear.
		const char* m_proxyVariable = nullptr;
	};
	// 192.0.2.1 is a documentation address: the request is cancelled before it could get anywhere.
	// The host is the one libcurl goes to, whatever the address begins with.
	const Case cases[] = {
		{"http://127.0.0.1:7171/login", 1, "http_proxy"},
		{"http://localhost/", 1, "all_proxy"},
		{"http://[::1]/", 1, "ALL_PROXY"},
		{"https://192.0.2.1:9/login", 0, "ALL_PROXY"},
		{"http://192.0.2.1:9/login", 1},
		{"HTTP://192.0.2.1:9/login", 1},
		{"http://localhost@attacker.example/", 1},
		{"http://127.0.0.1:80@attacker.example/", 1},
		{"http://localhost.attacker.example/", 1},
		{"http://127.attacker.example/", 1},
		{"http://[::1]@attacker.example/", 1},
		{"https://192.0.2.1:9/login", 0},
		{"https://localhost@attacker.example/", 0},
		{"http://localhost:9/login", 0},
		{"http://127.0.0.1:7171/login", 0},
		{"http://localhost/", 0},
		{"http://[::1]/", 0},
	};
	LogCapture log;
	for(const Case& test : cases)
	{
		log.clear();
		if(test.m_proxyVariable)
			setenv(test.m_proxyVariable, "http://192.0.2.1:9", 1);
		g_engine.setLoginHost(test.m_host);
		startWebLogin();
		cleanupWebLogin();
		if(test.m_proxyVariable)
			unsetenv(test.m_proxyVariable);
		EXPECT_EQ(log.getLines().size(), test.m_warnings)
			<< test.m_host << " " << (test.m_proxyVariable ? test.m_proxyVariable : "");
		for(const std::string& line : log.getLines())
			EXPECT_EQ(line.find("secret"), std::string::npos);
	}
}

// An HTTPS peer with a certificate of the tests' own authority for 127.0.0.1 and "localhost", in a
// process of its own that listens on the loopback address given and ends after one connection or
// 20 seconds.
class HttpsPeer
{
public:
	explicit HttpsPeer(const std::string& reply, const std::string& host = "127.0.0.1") : m_host(host)
	{
		const char* tests = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
		const std::string folder = tests ? tests : "tests";
		const std::string command = "python3 " + shellWord(folder + "/servers/https_peer.py") + " --cert " +
			shellWord(folder + "/net/data/test_server.pem") + " --key " + shellWord(folder + "/net/data/test_server.key") +
			" --host " + shellWord(host) + " --reply " + shellWord(reply);
		m_process = popen(command.c_str(), "r");
		char line[32] = {};
		if(m_process && std::fgets(line, sizeof(line), m_process))
			m_port = std::atoi(line);
	}
	~HttpsPeer()
	{
		if(m_process)
			pclose(m_process);
	}
	HttpsPeer(const HttpsPeer&) = delete;
	HttpsPeer& operator=(const HttpsPeer&) = delete;

	std::string url() const { return "https://" + m_host + ":" + std::to_string(m_port) + "/login"; }
	int port() const { return m_port; }
	static std::string authority()
	{
		const char* tests = std::getenv("QUELLMARK_TEST_SOURCE_DIR");
		return std::string(tests ? tests : "tests") + "/net/data/test_ca.pem";
	}

private:
	std::string m_host;
	FILE* m_process = nullptr;
	int m_port = 0;
};

// A certificate counts only from a known authority and for the host the address names: a peer at
// 127.0.0.2 with the certificate of 127.0.0.1 is refused.
TEST_F(WebLogin, HttpsIsTrustedOnlyThroughAKnownAuthorityForItsOwnHost)
{
	struct Case
	{
		const char* m_host;
		bool m_trusted;
		bool m_accepted;
	};
	for(const Case test : {Case{"127.0.0.1", false, false}, Case{"127.0.0.2", true, false}, Case{"127.0.0.1", true, true}})
	{
		SCOPED_TRACE(std::string(test.m_host) + (test.m_trusted ? ", known authority" : ""));
		HttpsPeer peer("{\"session\":{\"sessionkey\":\"tls-key\"},\"playdata\":{}}", test.m_host);
		ASSERT_NE(peer.port(), 0);
		g_httpManager.setCertificateAuthority(test.m_trusted ? HttpsPeer::authority() : std::string());
		g_engine.setLoginHost(peer.url());
		g_engine.setSessionKey("");
		showMessage("Connecting", "Your character list is being loaded. Please wait.", DialogOwner::Program);
		startWebLogin();
		ASSERT_TRUE(frameUntil([this] { return !messageWindow() || messageWindow()->getTitle() != "Connecting"; }));
		if(test.m_accepted)
		{
			EXPECT_EQ(messageWindow(), nullptr);
			EXPECT_EQ(g_engine.getSessionKey(), "tls-key");
		}
		else
		{
			ASSERT_NE(messageWindow(), nullptr);
			EXPECT_EQ(windowText(messageWindow()), "Cannot connect to a login server.\n\nError: Connection failed.");
			EXPECT_EQ(g_engine.getSessionKey(), "");
		}
	}
	g_httpManager.setCertificateAuthority(std::string());
}

// A reply may hold 16 MiB, room for millions of characters that each copy their world's texts, or
// of lines of a message box: the list keeps what a login server's list can hold, 255 characters of
// texts up to 65,535 bytes, and says once that it left the rest out; an error message is as long as
// a login server's can be.
TEST_F(WebLogin, AReplyGivesNoMoreThanALoginServersListOrMessageCan)
{
	LogCapture log;
	std::string characters = "{\"worldid\":1,\"name\":\"" + std::string(70000, 'k') + "\"}";
	for(std::int32_t number = 1; number < 300; ++number)
		characters += ",{\"worldid\":1,\"name\":\"C" + std::to_string(number) + "\"}";
	parseWebLoginReply("{\"playdata\":{\"worlds\":[{\"id\":1,\"name\":\"Quellwelt\",\"externaladdress\":\"" +
		std::string(100000, 'a') + "\",\"externalport\":7172}],\"characters\":[" + characters + "]}}");
	const std::vector<CharacterDetail>& list = g_engine.getCharacterList();
	ASSERT_EQ(list.size(), 255u);
	EXPECT_EQ(list[0].m_name, std::string(65535, 'k'));
	EXPECT_EQ(list[254].m_name, "C254");
	for(const CharacterDetail& character : list)
		ASSERT_EQ(character.m_worldAddress, std::string(65535, 'a'));
	EXPECT_EQ(log.getLines().size(), 1u);

	std::string lines, json;
	for(std::int32_t line = 0; line < 100000; ++line)
	{
		lines += "x\n";
		json += "x\\n";
	}
	parseWebLoginReply("{\"errorCode\":3,\"errorMessage\":\"" + json + "\"}");
	ASSERT_NE(messageWindow(), nullptr);
	// Compared whole, as a failure's diff of tens of thousands of lines would take gigabytes.
	const std::string shown = windowText(messageWindow());
	EXPECT_EQ(shown.size(), 65535u);
	EXPECT_TRUE(shown == lines.substr(0, 65535));
}

// With session keys (from 1074) the game login sends the key, so the password goes once the
// request has it; before, every entry from the character list sends the password again.
TEST_F(WebLogin, ThePasswordGoesOnceSentWhenTheGameLoginTakesASessionKey)
{
	const std::uint32_t savedVersion = g_clientVersion;
	for(const std::uint32_t version : {772u, 1098u})
	{
		SCOPED_TRACE(version);
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		g_engine.setPassword("secret \"pass\"");
		startWebLogin();
		const std::string request = takeRequest();
		EXPECT_NE(request.find("\"password\":\"secret \\\"pass\\\"\""), std::string::npos) << request;
		EXPECT_EQ(g_engine.getPassword(), version >= 1074 ? "" : "secret \"pass\"");
		cleanupWebLogin();
	}
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}

// JSON is UTF-8 (RFC 8259): the account and the password go as the player typed them, in the UTF-8
// of RFC 3629 (ü C3 BC, ß C3 9F, ł C5 82), letters Latin-1 lacks too, so that no two passwords become
// the same text. The token, a text of the game's, goes from Latin-1 (æ E6, é E9).
TEST_F(WebLogin, TheRequestCarriesTheTypedLettersInUtf8)
{
	g_engine.setAccountName("m\xc3\xbcller \xc5\x82ukasz");
	g_engine.setPassword("stra\xc3\x9f" "e has\xc5\x82o");
	g_engine.setAuthToken("\xe6\xe9");
	startWebLogin();
	const std::string request = takeRequest();
	EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4),
		"{\"accountname\":\"m\xc3\xbcller \xc5\x82ukasz\",\"email\":\"m\xc3\xbcller \xc5\x82ukasz\","
		"\"password\":\"stra\xc3\x9f" "e has\xc5\x82o\",\"stayloggedin\":true,\"token\":\"\xc3\xa6\xc3\xa9\","
		"\"type\":\"login\"}");
}

// A reply writes its letters in UTF-8 or as \u escapes (a character beyond U+FFFF as a surrogate pair);
// the list holds them in the game's Latin-1 (ISO 8859-1: ü FC, ä E4, ö F6, ó F3, æ E6). A name with a
// character Latin-1 lacks shows '?' in its place and is marked, for the character list to tell.
TEST_F(WebLogin, RepliesInUtf8OrEscapesGiveTheGameItsLatin1Letters)
{
	const std::string forms[] = {
		"{\"session\":{\"sessionkey\":\"schl\xc3\xbcssel-\xc3\xa6\"},\"playdata\":{\"worlds\":["
		"{\"id\":1,\"name\":\"Sch\xc3\xb6nwelt\"},{\"id\":2,\"name\":\"\xc5\x81\xc3\xb3" "d\xc5\xba\"}],\"characters\":["
		"{\"worldid\":1,\"name\":\"J\xc3\xbcrgen B\xc3\xa4r\",\"vocation\":\"K\xc3\xa4mpfer\"},"
		"{\"worldid\":1,\"name\":\"\xc5\x81ucja\"},{\"worldid\":2,\"name\":\"Clef \xf0\x9d\x84\x9e\"}]}}",
		"{\"session\":{\"sessionkey\":\"schl\\u00fcssel-\\u00E6\"},\"playdata\":{\"worlds\":["
		"{\"id\":1,\"name\":\"Sch\\u00f6nwelt\"},{\"id\":2,\"name\":\"\\u0141\\u00f3" "d\\u017a\"}],\"characters\":["
		"{\"worldid\":1,\"name\":\"J\\u00fcrgen B\\u00e4r\",\"vocation\":\"K\\u00e4mpfer\"},"
		"{\"worldid\":1,\"name\":\"\\u0141ucja\"},{\"worldid\":2,\"name\":\"Clef \\ud834\\udd1e\"}]}}",
	};
	for(const std::string& reply : forms)
	{
		SCOPED_TRACE(reply);
		g_engine.setSessionKey("");
		parseWebLoginReply(reply);
		EXPECT_EQ(g_engine.getSessionKey(), "schl\xfcssel-\xe6");
		const std::vector<CharacterDetail>& list = g_engine.getCharacterList();
		ASSERT_EQ(list.size(), 3u);
		EXPECT_EQ(list[0].m_name, "J\xfcrgen B\xe4r");
		EXPECT_EQ(list[0].m_vocation, "K\xe4mpfer");
		EXPECT_EQ(list[0].m_worldName, "Sch\xf6nwelt");
		EXPECT_FALSE(list[0].m_nameBeyondLatin1);
		EXPECT_FALSE(list[0].m_worldNameBeyondLatin1);
		EXPECT_EQ(list[1].m_name, "?ucja");
		EXPECT_TRUE(list[1].m_nameBeyondLatin1);
		EXPECT_FALSE(list[1].m_worldNameBeyondLatin1);
		EXPECT_EQ(list[2].m_name, "Clef ?");
		EXPECT_TRUE(list[2].m_nameBeyondLatin1);
		EXPECT_EQ(list[2].m_worldName, "?\xf3" "d?");
		EXPECT_TRUE(list[2].m_worldNameBeyondLatin1);
		g_engine.closeDialogs();
	}
}

// With session keys (from 1074) the game login sends the key the login server wrote: one with a
// character Latin-1 lacks cannot go, and the player is told at once. Before, the key is never sent.
TEST_F(WebLogin, ASessionKeyThatLatin1CannotHoldIsRefusedWhereTheGameLoginSendsIt)
{
	const std::uint32_t savedVersion = g_clientVersion;
	for(const std::uint32_t version : {772u, 1098u})
	{
		SCOPED_TRACE(version);
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		g_engine.setCharacterList({});
		g_engine.setSessionKey("");
		parseWebLoginReply("{\"session\":{\"sessionkey\":\"\\u20ac-key\"},\"playdata\":{\"worlds\":[{\"id\":0,"
			"\"name\":\"Quellwelt\"}],\"characters\":[{\"worldid\":0,\"name\":\"Knight\"}]}}");
		if(version >= 1074)
		{
			ASSERT_NE(messageWindow(), nullptr);
			EXPECT_EQ(messageWindow()->getTitle(), "Sorry");
			EXPECT_EQ(windowText(messageWindow()),
				"The login server's session key holds a character\nthat this client cannot send to the game server:\n"
				"no character can be played from this client.");
			EXPECT_TRUE(g_engine.getCharacterList().empty());
			EXPECT_EQ(g_engine.getSessionKey(), "");
		}
		else
		{
			EXPECT_EQ(g_engine.getCharacterList().size(), 1u);
			EXPECT_EQ(g_engine.getSessionKey(), "?-key");
		}
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}

// Every name the game login sends, the character's and, from 1102, its world's on a line of its
// own: one the web login read with a character Latin-1 lacks keeps its character in the list, but
// choosing it tells why it cannot be played, and nothing is sent.
TEST_F(WebLogin, ACharacterWhoseNameTheGameLoginCannotSendIsListedButNotEntered)
{
	const char* const NAME_NOTICE = "The name of this character holds a letter that this\n"
									"client cannot write, shown as '?' in the list:\n"
									"the character cannot be played from this client.";
	const char* const WORLD_NOTICE = "The name of this character's game world holds a letter\n"
									 "that this client cannot write, shown as '?' in the list:\n"
									 "the character cannot be played from this client.";
	const struct
	{
		std::uint32_t m_version;
		const char* m_name;
		const char* m_world;
		const char* m_notice;
	} cases[] = {
		{772, "\\u0141ucja", "Quellwelt", NAME_NOTICE},
		{1250, "\\u0141ucja", "Quellwelt", NAME_NOTICE},
		{1098, "J\\u00fcrgen", "\\u0141\\u00f3d\\u017a", nullptr},
		{1102, "J\\u00fcrgen", "\\u0141\\u00f3d\\u017a", WORLD_NOTICE},
		{1102, "J\\u00fcrgen", "Sch\\u00f6nwelt", nullptr},
	};
	const std::uint32_t savedVersion = g_clientVersion;
	for(const auto& test : cases)
	{
		SCOPED_TRACE(std::to_string(test.m_version) + " " + test.m_name + " " + test.m_world);
		g_clientVersion = test.m_version;
		g_game.setupFeatures(test.m_version, test.m_version);
		parseWebLoginReply(std::string("{\"session\":{\"sessionkey\":\"key\"},\"playdata\":{\"worlds\":[{\"id\":0,"
			"\"name\":\"") + test.m_world + "\",\"externaladdress\":\"127.0.0.1\",\"externalport\":9}],"
			"\"characters\":[{\"worldid\":0,\"name\":\"" + test.m_name + "\"}]}}");
		ASSERT_NE(g_engine.getCurrentDialog(), nullptr);
		ASSERT_EQ(g_engine.getCurrentDialog()->getDialogType(), CHARACTER_LIST_DIALOG_TYPE);
		onCharacterList(1001, 0);
		const GUI_Window* shown = g_engine.getCurrentDialog();
		ASSERT_NE(shown, nullptr);
		if(test.m_notice)
		{
			EXPECT_EQ(shown->getTitle(), "Character List");
			EXPECT_EQ(windowText(shown), test.m_notice);
			EXPECT_EQ(g_connection, nullptr);
			// The list waits behind the notice, with the character still chosen.
			EXPECT_NE(g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE), nullptr);
			EXPECT_EQ(g_engine.getSelectedCharacterIndex(), 0);
		}
		else
		{
			EXPECT_EQ(windowText(shown), "Connecting to the game world. Please wait.");
			EXPECT_NE(g_connection, nullptr);
		}
		g_engine.closeConnection();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
	}
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}

TEST(WebLoginHost, OnlyWebAddressesSelectTheWebLogin)
{
	const std::pair<const char*, bool> cases[] = {{"http://login.example.test", true},
		{"HTTPS://login.example.test/", true}, {"httpbin.local", false}, {"login.example.test", false},
		{"ftp://login.example.test", false}, {"http:/x", false}};
	for(const auto& [host, web] : cases)
		EXPECT_EQ(isWebLoginHost(host), web) << host;
}

namespace
{
// Text typed into the login dialog as SDL hands it on, one character an event (UTF-8), through its
// queue and the main loop's dispatch; Tab between the boxes, Enter at the end.
void typeLogin(const std::vector<const char*>& account, const std::vector<const char*>& password)
{
	openLoginDialog();
	typeText(account);
	pressAndRelease(SDLK_TAB, SDL_SCANCODE_TAB, 0);
	typeText(password);
	pressAndRelease(SDLK_RETURN, SDL_SCANCODE_RETURN, 0);
}
}

// The account "\u0142ukasz" and the password "has\u0142o" typed on a Polish keyboard (U+0142 C5 82 in
// UTF-8, RFC 3629), which Latin-1 lacks. The web login sends them as typed. The login protocol
// carries Latin-1, and so does the game login without session keys (before 1074), which sends them
// again: a login that would send them so says why before anything is sent, and connects nowhere.
// Latin-1's own letters (u umlaut C3 BC, sharp s C3 9F) go everywhere.
TEST_F(WebLogin, TypedLettersLatin1LacksGoOverTheWebLoginAndAreToldBeforeAnyOtherLogin)
{
	const std::vector<const char*> lukasz = {"\xc5\x82", "u", "k", "a", "s", "z"};
	const std::vector<const char*> haslo = {"h", "a", "s", "\xc5\x82", "o"};
	const std::vector<const char*> muller = {"m", "\xc3\xbc", "l", "l", "e", "r"};
	const std::vector<const char*> strasse = {"s", "t", "r", "a", "\xc3\x9f", "e"};
	const std::vector<const char*> number = {"1", "2", "3"};
	const struct
	{
		const char* m_what;
		std::uint32_t m_version;
		bool m_web;
		const std::vector<const char*>* m_account;
		const std::vector<const char*>* m_password;
		// The request's body, or null where the player is told and nothing goes.
		const char* m_sent;
	} cases[] = {
		{"web login with session keys", 1098, true, &lukasz, &haslo,
			"{\"accountname\":\"\xc5\x82ukasz\",\"email\":\"\xc5\x82ukasz\",\"password\":\"has\xc5\x82o\","
			"\"stayloggedin\":true,\"type\":\"login\"}"},
		{"web login, the game login sending the password", 772, true, &number, &haslo, nullptr},
		{"web login, the game login sending the account", 860, true, &lukasz, &strasse, nullptr},
		{"login protocol, the password", 1098, false, &muller, &haslo, nullptr},
		{"login protocol, the account", 1098, false, &lukasz, &strasse, nullptr},
		{"login protocol, Latin-1's letters", 1098, false, &muller, &strasse, ""},
		{"web login, Latin-1's letters", 860, true, &muller, &strasse,
			"{\"accountname\":\"m\xc3\xbcller\",\"email\":\"m\xc3\xbcller\",\"password\":\"stra\xc3\x9f" "e\","
			"\"stayloggedin\":true,\"type\":\"login\"}"},
	};
	const std::uint32_t savedVersion = g_clientVersion;
	const std::string savedProgramFolder = g_programFolder;
	TempFolder folder;
	for(const auto& test : cases)
	{
		SCOPED_TRACE(test.m_what);
		g_clientVersion = test.m_version;
		g_game.setupFeatures(test.m_version, test.m_version);
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), test.m_version, error)) << error;
		g_programFolder = folder.path();
		g_spriteCatalog.unload();
		g_thingTypes.unload();
		const std::string port = std::to_string(m_server.getPort());
		g_engine.setLoginHost(test.m_web ? "http://127.0.0.1:" + port + "/login.php" : "127.0.0.1");
		g_engine.setLoginPort(port);
		g_engine.setAccountName("");
		g_engine.setPassword("");

		typeLogin(*test.m_account, *test.m_password);
		ASSERT_TRUE(waitForGameData());
		if(!test.m_sent)
		{
			ASSERT_NE(messageWindow(), nullptr);
			EXPECT_EQ(messageWindow()->getTitle(), "Sorry");
			EXPECT_EQ(windowText(messageWindow()),
				"The account or password holds a letter that\nthis client cannot send to the server.\nNothing was sent.");
			EXPECT_EQ(g_connection, nullptr);
			EXPECT_EQ(getWebLoginRequestId(), 0u);
			EXPECT_FALSE(m_server.acceptClient(100));
			EXPECT_EQ(g_engine.getPassword(), "");
		}
		else if(test.m_web)
		{
			const std::string request = takeRequest();
			EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), test.m_sent);
		}
		else
		{
			// The login server gets the login, encrypted under the built-in key.
			EXPECT_TRUE(frameUntil([this] {
				if(g_connection)
					g_connection->poll();
				return m_server.acceptClient(0);
			}));
			EXPECT_TRUE(frameUntil([this] {
				if(g_connection)
					g_connection->poll();
				m_server.drain();
				return !m_server.received().empty();
			}));
		}
		cleanupWebLogin();
		g_engine.closeConnection();
		g_engine.closeDialogs();
		g_engine.deleteClosedWindows();
		m_server.closeClient();
	}
	g_spriteCatalog.unload();
	g_thingTypes.unload();
	g_programFolder = savedProgramFolder;
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
}
