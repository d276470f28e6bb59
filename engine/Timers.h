#pragma once

#include <cstdint>

// SDL timer callbacks. They run on SDL's timer thread, so they only post a user event (the
// five-second and the one-second tick) and return their interval to keep repeating.
std::uint32_t pushFiveSecondTick(std::uint32_t interval, void* userData);
std::uint32_t pushSecondTick(std::uint32_t interval, void* userData);
