/*
 * Forks a child that gives up root if it has it, runs the work and sends the text back through a
 * pipe, so the parent keeps its own user and groups.
 */
#include "support/AsNobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const uid_t NOBODY = 65534;
const gid_t NOGROUP = 65534;
}

std::string runAsNobody(const std::function<std::string()>& work)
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
		std::string result = "cannot become nobody";
		// The user id goes last: once it is dropped, the process may no longer change its groups.
		if(getuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(NOGROUP) == 0 && setuid(NOBODY) == 0))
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
	// While the parent held this write end open, its read loop would never see the end of the
	// pipe.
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
