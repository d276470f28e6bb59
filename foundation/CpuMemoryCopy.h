#pragma once

#include <cstddef>

// Copies length bytes; the two ranges must not overlap.
typedef void (*CopyMemoryFunction)(void* destination, const void* source, std::size_t length);

// The standard library's copy.
void copyMemoryPlain(void* destination, const void* source, std::size_t length);

#if defined(__x86_64__)
// Ranges above 128 bytes are written with streaming stores that bypass the caches (large uploads of
// sprite sheets and pictures would otherwise evict everything else); shorter ones take the plain copy.
void copyMemorySse(void* destination, const void* source, std::size_t length);
// The same, but a source that is 16-byte aligned once the destination is, is also read with streaming
// loads. Needs SSE4.1.
void copyMemorySse41(void* destination, const void* source, std::size_t length);
#endif
