#include "support/Patience.h"
#include "support/PrivateXServer.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// A test that dies without running its destructors, as under a sanitizer's abort, must not leave its
// X server behind: the server would keep the test's output open, and ctest would wait for it until
// the part's ten minutes ran out instead of telling the failure.
TEST(PrivateXServer, EndsWithATestThatDiesWithoutItsDestructors)
{
	int told[2];
	ASSERT_EQ(pipe(told), 0);
	const pid_t test = fork();
	ASSERT_GE(test, 0);
	if(test == 0)
	{
		close(told[0]);
		PrivateXServer server;
		const pid_t pid = server.display().empty() ? -1 : server.pid();
		const bool written = write(told[1], &pid, sizeof pid) == sizeof pid;
		_exit(written ? 0 : 1);
	}
	close(told[1]);
	pid_t server = -1;
	const bool heard = read(told[0], &server, sizeof server) == sizeof server;
	close(told[0]);
	int status = 0;
	ASSERT_EQ(waitpid(test, &status, 0), test);
	ASSERT_TRUE(heard && server > 0) << "Xvfb did not start";

	// The server is the dead test's child, so nothing here can reap it: gone means no such process,
	// or only its zombie until init reaps it.
	auto running = [server] {
		char path[64];
		std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(server));
		FILE* stat = std::fopen(path, "r");
		if(!stat)
			return false;
		char state = 0;
		const bool read = std::fscanf(stat, "%*d %*s %c", &state) == 1;
		std::fclose(stat);
		return read && state != 'Z';
	};
	const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
	while(running() && SDL_GetTicks64() < until)
		SDL_Delay(5);
	const bool left = running();
	if(left)
		kill(server, SIGKILL);
	EXPECT_FALSE(left) << "the X server outlived the test that started it";
}
