#include "support/Patience.h"
#include "support/PrivateXServer.h"

#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// A test that dies without running its destructors, as under a sanitizer's abort, must not leave its
// X server behind: the server would keep the test's output open, and ctest would wait for it until
// the part's ten minutes ran out instead of telling the failure.
TEST(PrivateXServer, EndsWithATestThatDiesWithoutItsDestructors)
{
	int told[2];
	int go[2];
	ASSERT_EQ(pipe(told), 0);
	ASSERT_EQ(pipe(go), 0);
	const pid_t test = fork();
	ASSERT_GE(test, 0);
	if(test == 0)
	{
		close(told[0]);
		close(go[1]);
		PrivateXServer server;
		const pid_t pid = server.display().empty() ? -1 : server.pid();
		const bool written = write(told[1], &pid, sizeof pid) == sizeof pid;
		// Alive until the test holds the server by a handle of its own, which no other process can
		// take over as it could a number.
		char ignored;
		const bool waited = read(go[0], &ignored, 1) >= 0;
		_exit(written && waited ? 0 : 1);
	}
	close(told[1]);
	close(go[0]);
	pid_t server = -1;
	const bool heard = read(told[0], &server, sizeof server) == sizeof server;
	close(told[0]);
	const int handle = heard && server > 0 ? static_cast<int>(syscall(SYS_pidfd_open, server, 0)) : -1;
	close(go[1]);
	int status = 0;
	ASSERT_EQ(waitpid(test, &status, 0), test);
	ASSERT_TRUE(heard && server > 0) << "Xvfb did not start";
	ASSERT_GE(handle, 0) << "the server cannot be held";

	// The handle is readable once the server has ended.
	pollfd ended{handle, POLLIN, 0};
	const bool left = poll(&ended, 1, static_cast<int>(PATIENCE_MS)) != 1;
	if(left)
		syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
	close(handle);
	EXPECT_FALSE(left) << "the X server outlived the test that started it";
}
