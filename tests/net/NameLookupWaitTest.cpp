#include "NetFixture.h"

#include "net/HttpManager.h"
#include "support/Patience.h"
#include "support/Sandbox.h"
#include "support/SlowNameServer.h"

#include <chrono>
#include <thread>

// A name lookup runs on the network library's threads: a frame only looks whether it is done, and
// never waits for it, neither to go on, nor to give it up, nor to end it at its limit. Each case runs
// in a sandbox whose only name server answers late, on a network of its own.
namespace
{
// An answer that comes long after the test has waited for everything else, and a frame far longer
// than any call that does not wait for the lookup takes under load, yet far shorter than that answer.
const std::uint32_t NEVER_IN_TIME_MS = 2 * PATIENCE_MS;
const std::uint64_t HELD_FRAME_MS = PATIENCE_MS / 4;

std::uint64_t g_clock = 0;
std::uint64_t testClock()
{
	return g_clock;
}

// Runs the call and says how long it took, when that is a held frame.
std::string heldFrame(const char* what, const std::function<void()>& call)
{
	const std::uint64_t start = steadyMilliseconds();
	call();
	const std::uint64_t took = steadyMilliseconds() - start;
	return took >= HELD_FRAME_MS ? std::string(what) + " held the frame " + std::to_string(took) + " ms; " : "";
}

std::string inSandbox(std::uint32_t answerAfterMs, const std::function<std::string()>& work)
{
	std::string unavailable;
	const std::string result = runInSandbox(
		Sandbox::OWN_NETWORK,
		[&] {
			SlowNameServer names(answerAfterMs);
			return names.problem().empty() ? work() : "unavailable: " + names.problem();
		},
		unavailable);
	if(!unavailable.empty() || result.rfind("unavailable: ", 0) == 0)
		return "skip " + unavailable + result;
	return result;
}

// The codes the protocol saw, then whether it closed.
std::string outcome(const ProtocolRecord& record)
{
	std::string text;
	for(std::int32_t code : record.m_errors)
		text += "error " + std::to_string(code) + "; ";
	if(record.m_connects > 0)
		text += "connected; ";
	return text + (record.m_closed ? "closed" : "open");
}
}

TEST(NameLookupWait, AGameConnectionLooksAtItsLookupAndEndsItAtTheLimitOrAtOnce)
{
	struct Case
	{
		const char* m_name;
		std::uint32_t m_answerAfterMs;
		// The test's clock reaches the connect limit.
		bool m_pastTheLimit;
		bool m_givenUp;
		// After the last poll.
		const char* m_outcome;
	};
	const Case cases[] = {
		{"a late answer", 500, false, false, "connected; open"},
		{"no answer within the limit", NEVER_IN_TIME_MS, true, false, "error 4; closed"},
		{"given up during the lookup", NEVER_IN_TIME_MS, false, true, "open"},
	};
	for(const Case& test : cases)
	{
		const std::string result = inSandbox(test.m_answerAfterMs, [&test] {
			ScriptedServer server;
			ProtocolRecord record;
			g_clock = 1000;
			auto* connection = new Connection("game.slow.test", server.getPort(), "", "", new RecordingProtocol(record));
			connection->setClock(testClock);
			std::string held;
			const auto poll = [&] { held += heldFrame("a poll", [&] { connection->poll(); }); };
			// Frames 10 ms apart on the real clock while the test's clock stands still: 150 of them, and
			// more until a late answer has come, however long the machine takes to bring it; then the
			// test's clock moves to just short of the limit.
			const bool late = test.m_answerAfterMs < NEVER_IN_TIME_MS;
			const std::uint64_t until = steadyMilliseconds() + PATIENCE_MS;
			for(int frame = 0; (frame < 150 || (late && steadyMilliseconds() < until)) && record.m_connects == 0 &&
				!record.m_closed;
				++frame)
			{
				poll();
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			g_clock += Connection::CONNECT_TIMEOUT_MS - 1;
			poll();
			const std::string beforeTheLimit = outcome(record);
			if(test.m_pastTheLimit)
			{
				g_clock += 1;
				poll();
			}
			const std::string atTheLimit = outcome(record);
			if(test.m_givenUp)
				held += heldFrame("giving up", [&] { Connection::destroy(connection); });
			else
				Connection::destroy(connection);
			return held + "before the limit: " + beforeTheLimit + "; then: " + atTheLimit;
		});
		if(result.rfind("skip ", 0) == 0)
			GTEST_SKIP() << result;
		const std::string waiting = test.m_answerAfterMs < NEVER_IN_TIME_MS ? "connected; open" : "open";
		EXPECT_EQ(result, "before the limit: " + waiting + "; then: " + test.m_outcome) << test.m_name;
	}
}

TEST(NameLookupWait, AWebRequestEndsItsLookupAtItsLimitOrAtOnce)
{
	struct Case
	{
		const char* m_name;
		bool m_givenUp;
		const char* m_outcome;
	};
	const Case cases[] = {
		{"no answer within the limit", false, "failed"},
		{"given up during the lookup", true, "gone"},
	};
	const long connectLimitMs = 1000;
	for(const Case& test : cases)
	{
		const std::string result = inSandbox(NEVER_IN_TIME_MS, [&test] {
			HttpManager manager;
			manager.setTimeouts(connectLimitMs, 60000);
			const std::uint32_t id = manager.startRequest("http://site.slow.test:8080/login", "", "", nullptr, 0);
			std::string held;
			const std::uint64_t start = steadyMilliseconds();
			const std::uint64_t until = start + PATIENCE_MS;
			const auto running = [&] { return manager.findRequest(id) && manager.findRequest(id)->m_handle; };
			while(running() && steadyMilliseconds() < until && (!test.m_givenUp || steadyMilliseconds() < start + 200))
			{
				held += heldFrame("a pump", [&] { manager.pumpRequests(); });
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			if(test.m_givenUp)
			{
				held += heldFrame("giving up", [&] { manager.removeRequest(id, true); });
				return held + (manager.findRequest(id) ? "still there" : "gone");
			}
			const HttpRequest* request = manager.findRequest(id);
			const std::string told = running() ? "running past the limit"
				: (request && !request->m_success ? "failed" : "succeeded");
			held += heldFrame("the end", [&] { manager.shutdown(); });
			return held + told;
		});
		if(result.rfind("skip ", 0) == 0)
			GTEST_SKIP() << result;
		EXPECT_EQ(result, test.m_outcome) << test.m_name;
	}
}
