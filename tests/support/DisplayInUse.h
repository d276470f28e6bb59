#pragma once

#include <optional>
#include <string>

// DISPLAY names the given X display while the object lives, for the windows and connections made
// meanwhile; the name it had before, or none, comes back after.
class DisplayInUse
{
public:
	explicit DisplayInUse(const std::string& display);
	~DisplayInUse();
	DisplayInUse(const DisplayInUse&) = delete;
	DisplayInUse& operator=(const DisplayInUse&) = delete;

private:
	std::optional<std::string> m_before;
};
