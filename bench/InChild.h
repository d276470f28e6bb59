#pragma once

#include <csignal>
#include <cstdio>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

// Runs the measuring in a copy of the benchmark program (a child process) and hands back the figures
// it reported, so that what the measured work loads and keeps goes with the copy, and every copy
// starts from the same memory. `measure` reports its figures through the function it is given,
// which ends the child there: what the work started (a back end, its window, its driver) goes with
// the process, nothing torn down. Default figures when the child reported none, or none within
// MOST_CHILD_MS: a copy made while other threads held a lock may wait for it for good, and the run
// goes on without it.
const int MOST_CHILD_MS = 10 * 60 * 1000;

template<typename Figures>
Figures measuredInChild(const std::function<void(const std::function<void(const Figures&)>& report)>& measure)
{
	static_assert(std::is_trivially_copyable<Figures>::value, "the figures cross a pipe as bytes");
	Figures figures{};
	int ends[2];
	if(pipe(ends) != 0)
		return figures;
	std::fflush(stdout);
	const pid_t child = fork();
	if(child == 0)
	{
		close(ends[0]);
		measure([&ends](const Figures& reported) {
			_exit(write(ends[1], &reported, sizeof(reported)) == ssize_t(sizeof(reported)) ? 0 : 1);
		});
		_exit(1);
	}
	close(ends[1]);
	if(child > 0)
	{
		pollfd reported = {ends[0], POLLIN, 0};
		if(poll(&reported, 1, MOST_CHILD_MS) != 1 || read(ends[0], &figures, sizeof(figures)) != ssize_t(sizeof(figures)))
		{
			figures = Figures{};
			kill(child, SIGKILL);
		}
		waitpid(child, nullptr, 0);
	}
	close(ends[0]);
	return figures;
}
