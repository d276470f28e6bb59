/*
 * Runs work in a child process that first moves itself into new Linux namespaces. runInSandbox()
 * gives runInChildProcess() two steps: enter(), which unshares the namespaces for the kind of
 * sandbox and then sets up its mounts or loopback, and the caller's work. enter() returns an empty
 * text on success and otherwise the reason.
 */
#include "support/Sandbox.h"

#include "support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
bool writeFile(const char* path, const std::string& text)
{
	const int descriptor = open(path, O_WRONLY | O_CLOEXEC);
	const bool written = descriptor >= 0 && writeAll(descriptor, text);
	if(descriptor >= 0)
		close(descriptor);
	return written;
}

// Reads errno, so it is called right after the failure, before another call can change it.
std::string failed(const std::string& what)
{
	return what + ": " + std::strerror(errno);
}

// A new network has its loopback down.
bool raiseLoopback()
{
	const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	if(descriptor < 0)
		return false;
	ifreq request = {};
	std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
	// The present flags are read first, so that IFF_UP is added to them rather than replacing
	// them.
	bool raised = ioctl(descriptor, SIOCGIFFLAGS, &request) == 0;
	request.ifr_flags = short(request.ifr_flags | IFF_UP);
	raised = raised && ioctl(descriptor, SIOCSIFFLAGS, &request) == 0;
	close(descriptor);
	return raised;
}

int namespacesOf(Sandbox sandbox)
{
	switch(sandbox)
	{
		case Sandbox::OWN_PROCESS_IDS:
			return CLONE_NEWPID;
		case Sandbox::OWN_NETWORK:
			return CLONE_NEWNS | CLONE_NEWNET;
		default:
			return CLONE_NEWNS;
	}
}

// Puts this process, alone on its thread, into namespaces of its own; why it cannot, or nothing. A new
// process id namespace holds the next process made, not this one.
std::string enter(Sandbox sandbox)
{
	const int kind = namespacesOf(sandbox);
	// Both ids are read before unshare, because in a new user namespace without a map they would
	// read as the overflow id.
	const std::string user = std::to_string(geteuid());
	const std::string group = std::to_string(getegid());
	if(unshare(kind) != 0)
	{
		if(unshare(CLONE_NEWUSER | kind) != 0)
			return failed("no namespace of its own, nor a user namespace");
		// Without privileges, gid_map can be written only once setgroups is denied. User 1000 gets
		// the map "1000 1000 1": one id, mapped to itself.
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
	if(sandbox == Sandbox::OWN_NETWORK)
		return raiseLoopback() ? std::string() : failed("the loopback cannot be raised");
	if(mount("hidden", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=16k") != 0)
		return failed("nothing can be mounted over /proc");
	// The new tmpfs is empty, so an entry still found here means that /proc is not covered.
	if(access("/proc/self", F_OK) == 0)
		return "/proc still shows";
	return std::string();
}
}

std::string runInSandbox(Sandbox sandbox, const std::function<std::string()>& work, std::string& unavailable)
{
	const std::string result = runInChildProcess([sandbox] { return enter(sandbox); }, work, unavailable);
	if(!unavailable.empty())
		unavailable = "no sandbox here: " + unavailable;
	return result;
}
