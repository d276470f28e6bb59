#pragma once

#include <string>
#include <vector>

// Records the log lines written while it lives, in place of the diagnostics console.
class LogCapture
{
public:
	LogCapture();
	~LogCapture();
	LogCapture(const LogCapture&) = delete;
	LogCapture& operator=(const LogCapture&) = delete;

	const std::vector<std::string>& getLines() const;
	void clear();
};
