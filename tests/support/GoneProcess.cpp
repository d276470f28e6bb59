/*
 * Makes ids of ended processes by forking and reaping a child, and probes ids with signal 0.
 */
#include "support/GoneProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

pid_t goneProcessId()
{
	const pid_t gone = fork();
	if(gone == 0)
		_exit(0);
	waitpid(gone, nullptr, 0);
	return gone;
}

bool noProcessHas(pid_t id)
{
	return kill(id, 0) != 0 && errno == ESRCH;
}
