#pragma once

#include <functional>
#include <linux/seccomp.h>
#include <vector>

// Puts the calling thread, and the threads and processes it starts from then on, under a seccomp
// filter that hands each of the system calls listed (by number) to a listener, which answers each
// call: the listener's descriptor, or -1 (errno says why) where the system cannot.
int listenToCalls(const std::vector<long>& calls);
// Answers the calls the listener hands over, one at a time, until its filtered threads are all gone:
// `answer` sees each call before it is made and returns 0 to let it go on, or the error number it
// then fails with.
void answerCalls(int listener, const std::function<int(const seccomp_data& call)>& answer);
