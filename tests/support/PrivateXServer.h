#pragma once

#include <string>
#include <sys/types.h>

// An X server of the test's own (Xvfb on a free display), for tests that press real keys or use
// the clipboard: on the display that every test program shares, another program's window may take
// the keyboard or the clipboard in the middle of the test. Its one screen has the size asked for,
// which is also its only display mode. The server ends with the object.
class PrivateXServer
{
public:
	explicit PrivateXServer(int width = 1280, int height = 1024);
	~PrivateXServer();
	PrivateXServer(const PrivateXServer&) = delete;
	PrivateXServer& operator=(const PrivateXServer&) = delete;

	// The display's name, as ":N", or empty when the server did not start.
	const std::string& display() const { return m_display; }

private:
	pid_t m_pid = -1;
	std::string m_display;
};
