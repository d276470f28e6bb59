#include "support/WindowManager.h"

#include "support/Patience.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
// Last: Xlib defines macros with common names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace
{
// openbox names a window of its own on the root window as it takes the display, the desktop's sign
// of a window manager, but starts to handle the windows' requests only later: a window mapped in
// between is never mapped (and SDL waits for that without end). Asked for the frame it would give a
// window, it tells it once it handles requests; the question goes again until then, since one put
// while it starts may go unanswered.
bool handlesRequests(Display* display, Window window)
{
	XEvent question = {};
	question.xclient.type = ClientMessage;
	question.xclient.window = window;
	question.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
	question.xclient.format = 32;
	XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
		&question);
	XFlush(display);
	Atom type = None;
	int format = 0;
	unsigned long count = 0;
	unsigned long after = 0;
	unsigned char* value = nullptr;
	const bool read = XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4,
						  False, XA_CARDINAL, &type, &format, &count, &after, &value) == Success;
	if(value)
		XFree(value);
	return read && type == XA_CARDINAL && count == 4;
}
}

WindowManager::WindowManager(const std::string& display)
{
	std::vector<std::string> environment;
	for(char** entry = environ; *entry; ++entry)
	{
		const std::string text = *entry;
		if(text.rfind("DISPLAY=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
			text.rfind("XDG_CACHE_HOME=", 0) != 0)
			environment.push_back(text);
	}
	environment.push_back("DISPLAY=" + display);
	environment.push_back("XDG_CONFIG_HOME=" + m_folder.file("config"));
	environment.push_back("XDG_CACHE_HOME=" + m_folder.file("cache"));
	std::vector<char*> envp;
	for(std::string& text : environment)
		envp.push_back(text.data());
	envp.push_back(nullptr);
	char name[] = "openbox";
	char noSession[] = "--sm-disable";
	char* argv[] = {name, noSession, nullptr};
	// What it says about its menus and the like is no concern of the tests.
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	const int spawned = posix_spawnp(&m_pid, name, &actions, nullptr, argv, envp.data());
	posix_spawn_file_actions_destroy(&actions);
	if(spawned != 0)
	{
		m_pid = -1;
		m_failure = std::string("openbox cannot be started: ") + std::strerror(spawned);
		return;
	}
	m_connection = XOpenDisplay(display.c_str());
	if(!m_connection)
	{
		m_failure = "the display " + display + " cannot be opened";
		return;
	}
	m_asked = XCreateSimpleWindow(m_connection, DefaultRootWindow(m_connection), 0, 0, 1, 1, 0, 0, 0);
	m_failure = askUntilAnswered();
}

WindowManager::~WindowManager()
{
	if(m_connection)
		XCloseDisplay(m_connection);
	if(m_pid <= 0)
		return;
	kill(m_pid, SIGTERM);
	waitpid(m_pid, nullptr, 0);
}

bool WindowManager::hasHandledEarlierRequests()
{
	if(!m_failure.empty())
		return false;
	// The answer of an earlier question goes first.
	XDeleteProperty(m_connection, m_asked, XInternAtom(m_connection, "_NET_FRAME_EXTENTS", False));
	return askUntilAnswered().empty();
}

std::string WindowManager::askUntilAnswered()
{
	const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
	while(!handlesRequests(m_connection, m_asked))
	{
		if(waitpid(m_pid, nullptr, WNOHANG) == m_pid)
		{
			m_pid = -1;
			return "openbox ended";
		}
		if(std::chrono::steady_clock::now() > until)
			return "openbox did not take the display, or handles no request";
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return "";
}
