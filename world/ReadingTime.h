#pragma once

#include <cstdint>
#include <string>

// How long a message stays on the screen: 60 ms per byte, at least three seconds.
std::uint32_t readingTime(const std::string& text);
