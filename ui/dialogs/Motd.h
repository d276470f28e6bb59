#pragma once

#include <cstdint>

// The message of the day (dialog type 13) with the engine's stored text, on top of any dialog; its
// "Ok" only closes it.
void openMotd();
void onMotd(std::uint32_t eventId, std::int32_t value);
