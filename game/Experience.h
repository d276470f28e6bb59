#pragma once

#include <cstdint>

// The experience a character needs to reach the level; 0 for levels 0 and 1.
std::uint64_t experienceForLevel(std::uint16_t level);
