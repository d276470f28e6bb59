#pragma once

#include <cstdint>

// How long a test waits for what must come (a connection, bytes from the other end, a reply, a
// window, a child's end) before it counts as never coming: far beyond what any of it takes on a
// machine busy with other programs, so that only a fault reaches it. A wait that ends as soon as
// what it waits for has come costs nothing for being long; what a test asserts never rests on the
// real clock's passing within a time.
constexpr std::uint32_t PATIENCE_MS = 60000;
