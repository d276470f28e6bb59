#pragma once

#include <vector>

// Puts the calling thread, and the threads and processes it starts from then on, under a seccomp
// filter that hands each of the system calls listed (by number) to a listener, which answers each
// call: the listener's descriptor, or -1 (errno says why) where the system cannot.
int listenToCalls(const std::vector<long>& calls);
