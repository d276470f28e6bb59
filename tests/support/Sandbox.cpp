#include "support/Sandbox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char RESULT = 'r';
const char UNAVAILABLE = 'u';

bool writeText(int channel, const std::string& text)
{
	for(size_t written = 0; written < text.size();)
	{
		const ssize_t step = write(channel, text.data() + written, text.size() - written);
		if(step <= 0)
			return false;
		written += size_t(step);
	}
	return true;
}

bool writeFile(const char* path, const std::string& text)
{
	const int descriptor = open(path, O_WRONLY | O_CLOEXEC);
	const bool written = descriptor >= 0 && writeText(descriptor, text);
	if(descriptor >= 0)
		close(descriptor);
	return written;
}

std::string failed(const std::string& what)
{
	return what + ": " + std::strerror(errno);
}

// Puts this process, alone on its thread, into namespaces of its own; why it cannot, or nothing. A new
// process id namespace holds the next process made, not this one.
std::string enter(Sandbox sandbox)
{
	const int kind = sandbox == Sandbox::OWN_PROCESS_IDS ? CLONE_NEWPID : CLONE_NEWNS;
	const std::string user = std::to_string(geteuid());
	const std::string group = std::to_string(getegid());
	if(unshare(kind) != 0)
	{
		if(unshare(CLONE_NEWUSER | kind) != 0)
			return failed("no namespace of its own, nor a user namespace");
		if(!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", user + " " + user + " 1") ||
			!writeFile("/proc/self/gid_map", group + " " + group + " 1"))
			return failed("the user's own ids cannot be kept");
	}
	if(sandbox == Sandbox::OWN_PROCESS_IDS)
		return std::string();
	// What is mounted here must not reach the system's own mounts.
	if(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
		return failed("the mounts cannot be made private");
	if(sandbox == Sandbox::OWN_MOUNTS)
		return std::string();
	if(mount("hidden", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=16k") != 0)
		return failed("nothing can be mounted over /proc");
	if(access("/proc/self", F_OK) == 0)
		return "/proc still shows";
	return std::string();
}

// In the child: enters the sandbox and runs `work` in a process made there, sending what it returned.
void runInChild(Sandbox sandbox, const std::function<std::string()>& work, int channel)
{
	const std::string why = enter(sandbox);
	if(!why.empty())
	{
		writeText(channel, UNAVAILABLE + why);
		return;
	}
	const pid_t inside = fork();
	if(inside == 0)
	{
		writeText(channel, RESULT + work());
		_exit(0);
	}
	if(inside < 0)
		writeText(channel, UNAVAILABLE + failed("no process in the sandbox"));
	else
		waitpid(inside, nullptr, 0);
}
}

std::string runInSandbox(Sandbox sandbox, const std::function<std::string()>& work, std::string& unavailable)
{
	unavailable.clear();
	int channel[2];
	if(pipe(channel) != 0)
	{
		unavailable = "no pipe";
		return std::string();
	}
	const pid_t child = fork();
	if(child == 0)
	{
		close(channel[0]);
		runInChild(sandbox, work, channel[1]);
		// No destructors, no exit handlers: they belong to the parent.
		_exit(0);
	}
	close(channel[1]);
	std::string message;
	char buffer[4096];
	for(ssize_t got; child > 0 && (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
		message.append(buffer, size_t(got));
	close(channel[0]);
	if(child > 0)
		waitpid(child, nullptr, 0);
	if(message.empty())
		unavailable = child < 0 ? "no child" : "the sandbox gave no answer";
	else if(message[0] == UNAVAILABLE)
		unavailable = "no sandbox here: " + message.substr(1);
	return message.empty() ? std::string() : message.substr(1);
}
