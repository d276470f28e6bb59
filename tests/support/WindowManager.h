#pragma once

#include "support/TempFolder.h"

#include <string>
#include <sys/types.h>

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

private:
	TempFolder m_folder;
	pid_t m_pid = -1;
	std::string m_failure;
};
