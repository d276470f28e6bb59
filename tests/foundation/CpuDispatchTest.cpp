/*
 * Checks which routines land in the global dispatch table and what the processor queries report.
 * The dispatch tests call initCpuDispatch first, then compare the function pointers in
 * g_cpuDispatch with the choice that SDL's and the project's own feature tests lead to. The
 * remaining tests hold the brand string clean-up to fixed cases, and the feature flags and cache
 * size to what the compiler and the C library find.
 */
#include "foundation/CpuDispatch.h"
#include "foundation/CpuFeatures.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

TEST(CpuDispatch, StartUpInstallsTheBestVariantTheProcessorRuns)
{
	initCpuDispatch();
#if defined(__x86_64__)
	// SSE, SSE2 belong to every x86-64 processor.
	const bool avx2 = SDL_HasAVX2();
	EXPECT_EQ(g_cpuDispatch.findSubstring, avx2 ? findSubstringAvx2 : findSubstringSse2);
	EXPECT_EQ(g_cpuDispatch.copyMemory, SDL_HasSSE41() ? copyMemorySse41 : copyMemorySse);
	EXPECT_EQ(g_cpuDispatch.xteaDecrypt, avx2 ? xteaDecryptAvx2 : xteaDecryptSse2);
	EXPECT_EQ(g_cpuDispatch.xteaEncrypt, avx2 ? xteaEncryptAvx2 : xteaEncryptSse2);
	// The AVX-512 routine needs both the AVX2 test and the BW/VNNI test to pass; with AVX2 alone
	// the AVX2 routine is expected, and without AVX2 the SSE2 one.
	EXPECT_EQ(g_cpuDispatch.computeAdler32,
		avx2 && cpuHasAvx512BwVnni() ? computeAdler32Avx512 : (avx2 ? computeAdler32Avx2 : computeAdler32Sse2));
#else
	EXPECT_EQ(g_cpuDispatch.findSubstring, findSubstringSwar);
	EXPECT_EQ(g_cpuDispatch.copyMemory, copyMemoryPlain);
	EXPECT_EQ(g_cpuDispatch.xteaDecrypt, xteaDecryptScalar);
	EXPECT_EQ(g_cpuDispatch.xteaEncrypt, xteaEncryptScalar);
	EXPECT_EQ(g_cpuDispatch.computeAdler32, computeAdler32Scalar);
#endif
}

TEST(CpuDispatch, ForcingAVariantChangesOnlyItsSlot)
{
	initCpuDispatch();
	// A copy of the whole table, so that later installs cannot alter the values compared against.
	const CpuDispatchTable before = g_cpuDispatch;
	ASSERT_TRUE(installCpuVariant("xteaDecryptScalar"));
	EXPECT_EQ(g_cpuDispatch.xteaDecrypt, xteaDecryptScalar);
	EXPECT_EQ(g_cpuDispatch.xteaEncrypt, before.xteaEncrypt);
	EXPECT_EQ(g_cpuDispatch.findSubstring, before.findSubstring);
	// The plain search is only the reference, never a table entry; unknown names change nothing.
	for(const char* name : {"findSubstringPlain", "adler32", "", "xteaDecryptAvx512"})
		EXPECT_FALSE(installCpuVariant(name)) << name;
	EXPECT_EQ(g_cpuDispatch.findSubstring, before.findSubstring);
	EXPECT_EQ(g_cpuDispatch.computeAdler32, before.computeAdler32);
#if defined(__x86_64__)
	// The variant tests skip what the processor cannot run, so make sure the hook refuses only that.
	EXPECT_TRUE(installCpuVariant("findSubstringSse2"));
	EXPECT_TRUE(installCpuVariant("copyMemorySse"));
	EXPECT_EQ(installCpuVariant("copyMemorySse41"), bool(SDL_HasSSE41()));
	EXPECT_EQ(installCpuVariant("xteaEncryptAvx2"), bool(SDL_HasAVX2()));
	EXPECT_EQ(installCpuVariant("computeAdler32Avx512"), SDL_HasAVX2() && cpuHasAvx512BwVnni());
#endif
	// The installs above changed the process-wide table; choosing afresh keeps forced variants
	// from leaking into tests that run later.
	initCpuDispatch();
}

TEST(CpuFeatures, BrandStringIsCutAtTheFirstAtSignOrElseTrimmed)
{
	// The cut keeps the space before the at sign, and an at sign in first position does not count.
	// Trimming touches only the end and stops at the first character, so leading spaces stay and
	// an all-blank string shrinks to one space.
	struct Case
	{
		const char* raw;
		const char* expected;
	} cases[] = {
		{"                                               ", " "},
		{"Example CPU 9000 @ 3.20GHz", "Example CPU 9000 "},
		{"Example CPU 9000 @ 3.20GHz   ", "Example CPU 9000 "},
		{"   Example CPU 9000      ", "   Example CPU 9000"},
		{"A@B@C", "A"},
		{"@ first position stays", "@ first position stays"},
		{"", ""},
	};
	for(const Case& c : cases)
	{
		// The copy leaves out the terminator; the zeroed rest of the buffer supplies it, so each
		// raw string must be shorter than CPU_BRAND_LENGTH.
		char brand[CPU_BRAND_LENGTH] = {};
		std::memcpy(brand, c.raw, std::strlen(c.raw));
		tidyCpuBrandString(brand);
		EXPECT_STREQ(brand, c.expected) << "raw \"" << c.raw << "\"";
	}
	// A raw string filling all 48 bytes has no terminator of its own: trimming supplies one.
	char full[CPU_BRAND_LENGTH];
	std::memset(full, 'x', sizeof(full));
	// The single trailing space is the byte that trimming turns into the terminator, which leaves
	// 47 characters.
	full[CPU_BRAND_LENGTH - 1] = ' ';
	tidyCpuBrandString(full);
	EXPECT_EQ(std::string(full), std::string(CPU_BRAND_LENGTH - 1, 'x'));
}

#if defined(__x86_64__)
TEST(CpuFeatures, ProcessorTestsAgreeWithTheCompilersOwn)
{
	__builtin_cpu_init();
	const bool avx = SDL_HasAVX();
	// These three extensions work on AVX registers, so the processor's flag counts only together
	// with SDL's AVX test. SSSE3 below needs no such condition.
	EXPECT_EQ(cpuHasFma3(), avx && __builtin_cpu_supports("fma"));
	EXPECT_EQ(cpuHasFma4(), avx && __builtin_cpu_supports("fma4"));
	EXPECT_EQ(cpuHasXop(), avx && __builtin_cpu_supports("xop"));
	EXPECT_EQ(cpuHasSsse3(), bool(__builtin_cpu_supports("ssse3")));
	const std::string brand = getCpuBrandString();
	EXPECT_FALSE(brand.empty());
	EXPECT_LT(brand.size(), CPU_BRAND_LENGTH);
	EXPECT_EQ(brand.find('@'), std::string::npos);
}
#endif

#if defined(__linux__) && defined(__GLIBC__)
// The C library reads the same processor descriptions its own way; where it knows the caches, the
// largest one is the same.
TEST(CpuFeatures, LargestCacheAgreesWithTheSystemLibrary)
{
	// sysconf gives -1 or 0 for a cache level it cannot describe; starting from 0 lets such
	// answers drop out of the maximum.
	long largest = 0;
	for(int name : {_SC_LEVEL1_DCACHE_SIZE, _SC_LEVEL2_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE, _SC_LEVEL4_CACHE_SIZE})
		largest = std::max(largest, sysconf(name));
	if(largest <= 0)
		GTEST_SKIP() << "the C library does not know the caches";
	EXPECT_EQ(cpuLargestCacheBytes(), std::size_t(largest));
}
#endif
