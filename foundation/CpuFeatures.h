#pragma once

#include <cstddef>

// Processor tests that SDL does not offer, asked of the identification instruction directly; the
// software rasterizer chooses its routines with them. All are false on other processors than x86-64.
bool cpuHasFma3();
bool cpuHasFma4();
bool cpuHasXop();
bool cpuHasSsse3();
// AVX-512 byte and word instructions and the byte multiply-adds (VNNI), with the system saving the
// 512-bit registers.
bool cpuHasAvx512BwVnni();

// The size in bytes of the processor's largest cache (usually the last level, shared by the cores),
// or 0 when the processor does not say.
std::size_t cpuLargestCacheBytes();

const std::size_t CPU_BRAND_LENGTH = 48;

// The processor's brand string in a buffer of its own (the next call overwrites it), cut at its first at sign (which drops the clock
// rate some makers append) or else without trailing blanks.
const char* getCpuBrandString();

// What getCpuBrandString does to the 48 raw brand bytes: positions 47 down to 1 lose every at sign,
// then lose zero bytes and blanks up to the last other byte. Position 0 is never changed.
void tidyCpuBrandString(char brand[CPU_BRAND_LENGTH]);
