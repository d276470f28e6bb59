#pragma once

#include <chrono>

// A slow disk for the calls that wait on it: while one of these is alive, every sync, rename and
// link made by the thread that made it, and by threads and processes that thread starts from then on,
// takes the given time more (hours for a disk that does not answer). The calls still happen; only
// their answer comes late. Once made, the slowing stays on those threads for the life of the program
// and costs a round trip per call; the next one made on the same thread changes the time, and one that
// goes answers the call waiting at once. isReady() is false where the system cannot slow calls (no
// seccomp user notification).
class SlowFileCalls
{
public:
	explicit SlowFileCalls(std::chrono::milliseconds extra);
	~SlowFileCalls();
	SlowFileCalls(const SlowFileCalls&) = delete;
	SlowFileCalls& operator=(const SlowFileCalls&) = delete;

	bool isReady() const;
	// Returns once a call made since this was made waits for its answer, so that a test may act while
	// the disk holds it; false when none came within the tests' patience.
	bool waitForCall() const;
	// Whether a call made since this was made has had its answer: whoever made it waited the time.
	bool hasAnswered() const;

private:
	unsigned long m_callsBefore = 0;
	unsigned long m_answersBefore = 0;
};
