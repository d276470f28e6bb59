#pragma once

// What the program's heap holds, in bytes, large blocks (which malloc maps on their own) included.
// It is read from the allocator that serves the program: a sanitizer's in a sanitized build, where
// glibc's malloc sees none of it, glibc's otherwise; so a bound on it holds in every build.
double heapBytes();
