#include "support/OtherUser.h"

#include "support/ChildProcess.h"

#include <grp.h>
#include <unistd.h>

const uid_t ANOTHER_USER = 65534;

namespace
{
const gid_t ANOTHER_GROUP = 65534;

// Runs `work` in a child that first becomes ANOTHER_USER when `another` is set. A child that cannot
// fails the test: only anotherUserUnavailable() may skip it.
std::string runInChild(const std::function<std::string()>& work, bool another)
{
	std::string unavailable;
	const std::string result = runInChildProcess(
		[another] {
			if(!another || (setgroups(0, nullptr) == 0 && setgid(ANOTHER_GROUP) == 0 && setuid(ANOTHER_USER) == 0))
				return std::string();
			return std::string("cannot become another user");
		},
		work, unavailable);
	return unavailable.empty() ? result : unavailable;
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
