#pragma once

#include <cstdint>

// The general options (dialog type 6): classic control, automatic end of chasing, creature names,
// textual effects and the frame-rate and ping read-outs.
void openGeneralOptions();
void onGeneralOptions(std::uint32_t eventId, std::int32_t value);
