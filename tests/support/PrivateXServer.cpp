/*
 * Starts Xvfb as a child process, learns its display number through a pipe, and stops and reaps it
 * on destruction.
 */
#include "support/PrivateXServer.h"

#include "support/Patience.h"

#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

PrivateXServer::PrivateXServer(int width, int height)
{
	const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
	int ready[2];
	if(pipe(ready) != 0)
		return;
	m_pid = fork();
	if(m_pid == 0)
	{
		close(ready[0]);
		// The server picks a free display and writes its number to the pipe once it takes clients.
		const std::string fd = std::to_string(ready[1]);
		execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
			"-noreset", static_cast<char*>(nullptr));
		// Reached only when execlp fails; _exit ends the child without running exit handlers or
		// flushing buffers copied from the parent.
		_exit(127);
	}
	// With the parent's write end closed, a server that dies early gives end of file instead of
	// the full wait.
	close(ready[1]);
	std::string number;
	pollfd wait = {ready[0], POLLIN, 0};
	char byte = 0;
	while(m_pid > 0 && poll(&wait, 1, PATIENCE_MS) == 1 && read(ready[0], &byte, 1) == 1 && byte != '\n')
		number += byte;
	close(ready[0]);
	if(byte == '\n' && !number.empty())
		m_display = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
	if(m_pid <= 0)
		return;
	kill(m_pid, SIGTERM);
	waitpid(m_pid, nullptr, 0);
}
