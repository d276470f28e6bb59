#pragma once

#include "support/TempFolder.h"

#include <string>
#include <sys/types.h>

struct _XDisplay;

// A real window manager (openbox) managing an X display while the object lives, for tests of what
// happens to a window between the client and the screen: its frame and title bar, maximising and
// restoring. Its configuration, log and cache are its own, not the account's. The manager ends
// with the object.
class WindowManager
{
public:
	explicit WindowManager(const std::string& display);
	~WindowManager();
	WindowManager(const WindowManager&) = delete;
	WindowManager& operator=(const WindowManager&) = delete;

	// Empty once it manages the display and handles the windows' requests; else why not.
	const std::string& failure() const { return m_failure; }

	// Asks the manager a question of its own and waits, within the tests' patience, for the answer:
	// it handles the requests in the order they come, so what any program asked of it before has
	// been done. False when it never answers.
	bool hasHandledEarlierRequests();

private:
	// Asks until the manager answers; empty once it did, else why not.
	std::string askUntilAnswered();

	TempFolder m_folder;
	pid_t m_pid = -1;
	_XDisplay* m_connection = nullptr;
	// A window of the display's, never mapped: only asked about.
	unsigned long m_asked = 0;
	std::string m_failure;
};
