/*
 * Runs pieces of work in client processes whose file calls a test lets through one at a time. A
 * thread per client runs the work; each call goes as a line through one pipe and waits for a
 * one-byte answer from the other. The constructor waits for the first call, runUntil and kill
 * answer the held ones, and finish joins the thread before reading its result. play drives several
 * clients through a list of steps this way.
 */
#include "support/ClientsAtOnce.h"

#include "support/FolderLacks.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

const char KILLED[] = "killed";

const char* makingName(Making making)
{
	return making == Making::UNNAMED ? "new files made without a name" : "new files made at a name";
}

namespace
{
// What a folder lacks whose file system makes a file that is wanted without a name as `making` says.
unsigned lacksFor(Making making)
{
	return making == Making::NAMED ? LACKS_UNNAMED_FILES : LACKS_NOTHING;
}
}

int failForMaking(Making making, const std::string& call)
{
	return failWhatFolderLacks(lacksFor(making), call);
}

Client::Client(const std::function<std::string()>& work, Making making, unsigned lacks)
{
	EXPECT_EQ(pipe(m_calls), 0);
	EXPECT_EQ(pipe(m_answers), 0);
	const unsigned folderLacks = lacks | lacksFor(making);
	m_thread = std::thread([this, work, folderLacks] {
		m_done = stopAtFileCalls(
			[this, folderLacks](const std::string& call) {
				// Calls the folder must refuse fail here without being reported, so no step can
				// stop at them.
				if(const int error = failWhatFolderLacks(folderLacks, call))
					return error;
				const std::string line = call + "\n";
				char answer = 0;
				if(write(m_calls[1], line.data(), line.size()) != ssize_t(line.size()) ||
					read(m_answers[0], &answer, 1) != 1)
					return EIO;
				if(answer == 'k')
					::kill(getpid(), SIGKILL);
				return 0;
			},
			work);
		// An empty line marks the end, after a kill too: this process holds the pipe's write end
		// open, so the client's death alone would bring no end of file.
		EXPECT_EQ(write(m_calls[1], "\n", 1), 1);
	});
	// The next client is made only once this one's process is: a process forked while this thread
	// allocates could wait for ever on the allocator's lock.
	m_next = nextCall();
	m_held = !m_next.empty();
}

Client::~Client()
{
	finish();
	for(int end : {m_calls[0], m_calls[1], m_answers[0], m_answers[1]})
		close(end);
}

bool Client::runUntil(const std::string& call)
{
	for(;;)
	{
		std::string line;
		std::swap(line, m_next);
		if(line.empty())
		{
			// The call matched last time is let go first, so asking twice for the same prefix
			// stops at two successive calls.
			if(m_held)
				answer('g');
			line = nextCall();
			if(line.empty())
				return false;
			m_held = true;
		}
		if(!call.empty() && line.rfind(call, 0) == 0)
			return true;
	}
}

void Client::kill()
{
	if(m_held)
		answer('k');
	while(!nextCall().empty())
		answer('g');
}

std::string Client::finish()
{
	// An empty prefix matches no call, so this runs to the end; once ended, it returns at once and
	// finish can be repeated.
	runUntil("");
	if(m_thread.joinable())
		m_thread.join();
	if(!m_done.m_unavailable.empty())
		return m_done.m_unavailable;
	return m_done.m_ended ? m_done.m_result : KILLED;
}

void Client::answer(char what)
{
	m_held = false;
	EXPECT_EQ(write(m_answers[1], &what, 1), 1);
}

std::string Client::nextCall()
{
	if(m_ended)
		return std::string();
	std::string line;
	char byte = 0;
	// Silence of 15 seconds with no byte read counts as the end.
	pollfd waiting = {m_calls[0], POLLIN, 0};
	while(poll(&waiting, 1, 15000) == 1 && read(m_calls[0], &byte, 1) == 1 && byte != '\n')
		line += byte;
	m_ended = line.empty();
	return line;
}

std::vector<std::string> withKills(std::vector<std::string> finished, const std::vector<Step>& steps)
{
	for(const Step& step : steps)
		if(step.m_kill)
			finished[std::size_t(step.m_client)] = KILLED;
	return finished;
}

std::vector<std::string> play(std::vector<std::unique_ptr<Client>>& clients, const std::vector<Step>& steps,
	const std::string& folder)
{
	for(const Step& step : steps)
	{
		Client& client = *clients[size_t(step.m_client)];
		if(!step.m_until)
		{
			client.finish();
			continue;
		}
		std::string call = step.m_until;
		for(size_t at = call.find('@'); at != std::string::npos; at = call.find('@', at))
			call.replace(at, 1, folder);
		EXPECT_TRUE(client.runUntil(call)) << "client " << step.m_client << " never reached " << call;
		if(step.m_kill)
			client.kill();
	}
	std::vector<std::string> results;
	// Clients that no step named have waited at their first call until now.
	for(auto& client : clients)
		results.push_back(client->finish());
	return results;
}
