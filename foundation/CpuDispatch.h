#pragma once

#include "foundation/Adler32.h"
#include "foundation/CpuMemoryCopy.h"
#include "foundation/CpuSubstringSearch.h"
#include "foundation/Xtea.h"

// The primitives that run on large buffers, each in the best variant the processor supports. Every
// user calls them through g_cpuDispatch, e.g. g_cpuDispatch.computeAdler32(data, length).
struct CpuDispatchTable
{
	FindSubstringFunction findSubstring;
	CopyMemoryFunction copyMemory;
	XteaFunction xteaDecrypt;
	XteaFunction xteaEncrypt;
	ComputeAdler32Function computeAdler32;
};

// Empty until initCpuDispatch has run; read-only afterwards.
extern const CpuDispatchTable& g_cpuDispatch;

// Fills the table from SDL's processor tests. Runs once at start-up, before any thread that uses
// the table exists.
void initCpuDispatch();

// For tests and benchmarks: installs the variant with this function name (e.g. "xteaDecryptSse2")
// into its slot. False, with the table unchanged, when the name is unknown or the processor lacks
// what the variant needs.
bool installCpuVariant(const char* name);
