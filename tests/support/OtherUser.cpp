#include "support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

const uid_t ANOTHER_USER = 65534;

namespace
{
const gid_t ANOTHER_GROUP = 65534;

// Runs `work` in a child that first becomes ANOTHER_USER when `another` is set.
std::string runInChild(const std::function<std::string()>& work, bool another)
{
	int channel[2];
	if(pipe(channel) != 0)
		return "no pipe";
	const pid_t child = fork();
	if(child < 0)
		return "no child";
	if(child == 0)
	{
		close(channel[0]);
		std::string result = "cannot become another user";
		if(!another ||
			(setgroups(0, nullptr) == 0 && setgid(ANOTHER_GROUP) == 0 && setuid(ANOTHER_USER) == 0))
			result = work();
		for(size_t written = 0; written < result.size();)
		{
			const ssize_t step = write(channel[1], result.data() + written, result.size() - written);
			if(step <= 0)
				break;
			written += size_t(step);
		}
		// No destructors, no exit handlers: they belong to the parent.
		_exit(0);
	}
	close(channel[1]);
	std::string result;
	char buffer[4096];
	for(ssize_t got; (got = read(channel[0], buffer, sizeof(buffer))) > 0;)
		result.append(buffer, size_t(got));
	close(channel[0]);
	int status = 0;
	waitpid(child, &status, 0);
	if(!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return "the child failed: " + result;
	return result;
}
}

std::string runBoundByPermissions(const std::function<std::string()>& work)
{
	return runInChild(work, geteuid() == 0);
}

std::string runAsAnotherUser(const std::function<std::string()>& work)
{
	return runInChild(work, true);
}

std::string anotherUserUnavailable()
{
	return geteuid() == 0 ? std::string() :
							"only root can make a file another user owns, and this run is not root";
}
