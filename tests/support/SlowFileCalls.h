#pragma once

#include <chrono>

// A slow disk for the calls that wait on it: while one of these is alive, every sync, rename and
// link made by the thread that made it, and by threads that thread starts from then on, takes the
// given time more. The calls still happen; only their answer comes late. Once made, the slowing stays
// on those threads for the life of the program and costs a round trip per call; the next one made
// on the same thread changes the time. isReady() is false where the system cannot slow calls (no
// seccomp user notification).
class SlowFileCalls
{
public:
	explicit SlowFileCalls(std::chrono::milliseconds extra);
	~SlowFileCalls();
	SlowFileCalls(const SlowFileCalls&) = delete;
	SlowFileCalls& operator=(const SlowFileCalls&) = delete;

	bool isReady() const;
};
