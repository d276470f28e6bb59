#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

// An X server of the test's own (Xvfb on a free display), for tests that press real keys or use
// the clipboard: on the display that every test program shares, another program's window may take
// the keyboard or the clipboard in the middle of the test; and for tests of a screen of another size
// or colour depth (bits a pixel) than the shared one. Its one screen has the size asked for, which is
// also its only display mode. The server ends with the object.
class PrivateXServer
{
public:
	explicit PrivateXServer(std::int32_t width = 1280, std::int32_t height = 1024, std::int32_t depth = 24);
	~PrivateXServer();
	PrivateXServer(const PrivateXServer&) = delete;
	PrivateXServer& operator=(const PrivateXServer&) = delete;

	// The display's name, as ":N", or empty when the server did not start.
	const std::string& display() const { return m_display; }
	pid_t pid() const { return m_pid; }

private:
	pid_t m_pid = -1;
	std::string m_display;
};
