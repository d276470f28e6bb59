#pragma once

#include <cstdint>

// The automatic screenshot options (dialog type 10): the eleven events that save a screenshot.
void openAutoScreenshotOptions();
void onAutoScreenshotOptions(std::uint32_t eventId, std::int32_t value);
