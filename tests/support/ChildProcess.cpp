#include "support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// What a child sends its parent: a kind letter, then the text.
const char RESULT = 'r';
const char UNAVAILABLE = 'u';
const char FAILED = 'f';

struct Answer
{
	char m_kind;
	std::string m_text;
};

std::string describeEnd(int status)
{
	if(WIFEXITED(status))
		return "exited with " + std::to_string(WEXITSTATUS(status));
	if(WIFSIGNALED(status))
		return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
	return "ended with wait status " + std::to_string(status);
}

// Runs `body` in a child process made here; what it answered, or, where the child ended without
// answering or not of itself, a failure that says how it ended.
Answer answerOfChild(const std::function<Answer()>& body)
{
	int channel[2];
	if(pipe(channel) != 0)
		return {FAILED, std::string("no pipe: ") + std::strerror(errno)};
	const pid_t child = fork();
	if(child < 0)
	{
		const int error = errno;
		close(channel[0]);
		close(channel[1]);
		return {FAILED, std::string("no child process: ") + std::strerror(error)};
	}
	if(child == 0)
	{
		close(channel[0]);
		const Answer answer = body();
		writeAll(channel[1], answer.m_kind + answer.m_text);
		// No destructors, no exit handlers: they belong to the parent.
		_exit(0);
	}
	close(channel[1]);
	std::string message;
	char buffer[4096];
	for(ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
		message.append(buffer, size_t(got));
	close(channel[0]);
	int status = 0;
	if(waitpid(child, &status, 0) != child)
		return {FAILED, std::string("the child process cannot be waited for: ") + std::strerror(errno)};
	if(message.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return {FAILED, "the child process " + describeEnd(status) +
				(message.empty() ? " without an answer" : " after answering: " + message.substr(1))};
	return {message[0], message.substr(1)};
}
}

std::string runInChildProcess(const std::function<std::string()>& prepare, const std::function<std::string()>& work,
	std::string& unavailable)
{
	const Answer answer = answerOfChild([&prepare, &work] {
		const std::string why = prepare();
		if(!why.empty())
			return Answer{UNAVAILABLE, why};
		return answerOfChild([&work] { return Answer{RESULT, work()}; });
	});
	unavailable = answer.m_kind == UNAVAILABLE ? answer.m_text : std::string();
	return answer.m_kind == UNAVAILABLE ? std::string() : answer.m_text;
}

bool writeAll(int descriptor, const std::string& bytes)
{
	for(size_t written = 0; written < bytes.size();)
	{
		const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
		if(step <= 0)
			return false;
		written += size_t(step);
	}
	return true;
}
