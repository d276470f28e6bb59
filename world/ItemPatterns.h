#pragma once

#include <cstdint>

class ThingType;

// The pattern variant a stack shows for its count on a type of 4 x 2 patterns: 1 to 4 pieces, then
// 5 to 9, 10 to 24, 25 to 49, and 50 or more. Any other pattern layout keeps (0, 0).
void stackPattern(const ThingType& type, std::uint16_t count, std::uint8_t& x, std::uint8_t& y);

// The pattern of a fluid container or splash holding the server's fluid number; with protocol
// feature 4 the number goes through the fluid colour table first.
void fluidPattern(const ThingType& type, std::uint16_t fluid, std::uint8_t& x, std::uint8_t& y);

// How long a phase of a thing without timing data lasts, in milliseconds.
const std::uint32_t UNTIMED_PHASE_MS = 500;
// How long a phase of a look that always animates lasts, in milliseconds.
const std::uint32_t ANIMATE_ALWAYS_PHASE_MS = 300;

// The phase of a thing without timing data: a new phase every period (milliseconds).
std::uint8_t untimedPhase(std::uint8_t phases, std::uint32_t period);
