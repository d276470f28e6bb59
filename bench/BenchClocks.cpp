/*
 * Reads three POSIX clocks through one helper that joins seconds and nanoseconds into fractional
 * milliseconds, so the difference of two readings keeps its sub-millisecond part.
 */
#include "BenchClocks.h"

#include <time.h>

namespace
{
double milliseconds(clockid_t clock)
{
	timespec now = {};
	clock_gettime(clock, &now);
	return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
}

double processorMilliseconds()
{
	return milliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

double threadMilliseconds()
{
	return milliseconds(CLOCK_THREAD_CPUTIME_ID);
}

double wallMilliseconds()
{
	return milliseconds(CLOCK_MONOTONIC);
}
