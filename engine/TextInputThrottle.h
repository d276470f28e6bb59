#pragma once

#include <cstdint>

// Thins bursts of typed text: events less than 25 ms apart raise a counter (up to 30), slower
// ones lower it, and while it is above 10 the fast events are dropped. Pasted or injected text
// therefore cannot flood the chat line, while typing at human speed always passes.
class TextInputThrottle
{
public:
	// Whether the text event made at this time (in milliseconds) is to be handled.
	bool accept(std::uint32_t eventTime);

private:
	std::uint16_t m_lastTime = 0;
	std::uint16_t m_burst = 0;
};
