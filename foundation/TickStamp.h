#pragma once

#include <cstdint>

// A moment of the program's clock, in milliseconds since start. SDL's 32-bit count wraps after
// 49.7 days, and a stamp taken before that point would then compare as later than one taken after
// it: a frame due before the wrap waits for weeks, a step or a bubble never ends. In 64 bits the
// count never wraps, so every stamp, deadline and stamp-keeping field is of this type and compared
// with the plain operators; only a difference of two stamps may be narrowed.
using TickStamp = std::uint64_t;
