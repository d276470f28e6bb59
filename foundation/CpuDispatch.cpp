/*
 * Chooses one implementation per primitive by comparing the processor's feature bits with the
 * needs listed beside each variant. initCpuDispatch fills every slot of the shared table with the
 * best match, and installCpuVariant can later replace a single slot by name. Both detect the
 * features afresh and apply the same test, so neither installs a variant whose listed needs are
 * unmet. Callers see the table only through a const reference.
 */
#include "foundation/CpuDispatch.h"

#include "foundation/CpuFeatures.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>

namespace
{
// Single bits, so that a variant's needs can be combined with | and tested in one step.
enum CpuFeature : std::uint32_t
{
	CPU_SSE = 1,
	CPU_SSE2 = 2,
	CPU_SSE41 = 4,
	CPU_AVX2 = 8,
	CPU_AVX512_BW_VNNI = 16
};

// The later extensions are asked about only once their base, SSE or SSE2, is present, so their
// bits never appear without it.
std::uint32_t detectCpuFeatures()
{
	std::uint32_t features = 0;
	if(SDL_HasSSE())
	{
		features |= CPU_SSE;
		if(SDL_HasSSE41())
			features |= CPU_SSE41;
	}
	if(SDL_HasSSE2())
	{
		features |= CPU_SSE2;
		if(SDL_HasAVX2())
			features |= CPU_AVX2;
		if(cpuHasAvx512BwVnni())
			features |= CPU_AVX512_BW_VNNI;
	}
	return features;
}

// One list entry; m_needs holds the CpuFeature bits that must all be present, and 0 means it runs
// anywhere.
template<typename Function> struct Variant
{
	const char* m_name;
	std::uint32_t m_needs;
	Function m_function;
};

// Each list runs from the portable variant to the best; start-up takes the last one whose needs the
// processor meets.
const Variant<FindSubstringFunction> SEARCH_VARIANTS[] = {
	{"findSubstringSwar", 0, findSubstringSwar},
#if defined(__x86_64__)
	{"findSubstringSse2", CPU_SSE2, findSubstringSse2},
	{"findSubstringAvx2", CPU_SSE2 | CPU_AVX2, findSubstringAvx2},
#endif
};

const Variant<CopyMemoryFunction> COPY_VARIANTS[] = {
	{"copyMemoryPlain", 0, copyMemoryPlain},
#if defined(__x86_64__)
	{"copyMemorySse", CPU_SSE, copyMemorySse},
	{"copyMemorySse41", CPU_SSE | CPU_SSE41, copyMemorySse41},
#endif
};

// Decryption and encryption share one function type, so the compiler would not notice an entry
// placed in the wrong one of these two lists.
const Variant<XteaFunction> XTEA_DECRYPT_VARIANTS[] = {
	{"xteaDecryptScalar", 0, xteaDecryptScalar},
#if defined(__x86_64__)
	{"xteaDecryptSse2", CPU_SSE2, xteaDecryptSse2},
	{"xteaDecryptAvx2", CPU_SSE2 | CPU_AVX2, xteaDecryptAvx2},
#endif
};

const Variant<XteaFunction> XTEA_ENCRYPT_VARIANTS[] = {
	{"xteaEncryptScalar", 0, xteaEncryptScalar},
#if defined(__x86_64__)
	{"xteaEncryptSse2", CPU_SSE2, xteaEncryptSse2},
	{"xteaEncryptAvx2", CPU_SSE2 | CPU_AVX2, xteaEncryptAvx2},
#endif
};

const Variant<ComputeAdler32Function> ADLER32_VARIANTS[] = {
	{"computeAdler32Scalar", 0, computeAdler32Scalar},
#if defined(__x86_64__)
	{"computeAdler32Sse2", CPU_SSE2, computeAdler32Sse2},
	{"computeAdler32Avx2", CPU_SSE2 | CPU_AVX2, computeAdler32Avx2},
	{"computeAdler32Avx512", CPU_SSE2 | CPU_AVX2 | CPU_AVX512_BW_VNNI, computeAdler32Avx512},
#endif
};

// The writable table, private to this file. As a static object it starts with null pointers, so a
// call through it before initCpuDispatch has no function to reach.
CpuDispatchTable g_table;

bool meets(std::uint32_t features, std::uint32_t needs)
{
	// Every needed bit must be present: with features 3 (SSE, SSE2), needs 2 passes, but needs 10
	// (SSE2, AVX2) leaves only 2 and fails.
	return (features & needs) == needs;
}

template<typename Function, std::size_t COUNT>
Function bestVariant(const Variant<Function> (&variants)[COUNT], std::uint32_t features)
{
	// The first entry is taken without a test, so it must have no needs. Later matches overwrite
	// earlier ones, which makes list order the ranking.
	Function best = variants[0].m_function;
	for(const Variant<Function>& variant : variants)
		if(meets(features, variant.m_needs))
			best = variant.m_function;
	return best;
}

template<typename Function, std::size_t COUNT>
bool installNamed(const Variant<Function> (&variants)[COUNT], const char* name, std::uint32_t features,
                  Function& slot)
{
	// The slot is written only when both name and needs match, so a failed call leaves it as it
	// was.
	for(const Variant<Function>& variant : variants)
		if(std::strcmp(variant.m_name, name) == 0 && meets(features, variant.m_needs))
		{
			slot = variant.m_function;
			return true;
		}
	return false;
}
}

const CpuDispatchTable& g_cpuDispatch = g_table;

void initCpuDispatch()
{
	const std::uint32_t features = detectCpuFeatures();
	g_table.findSubstring = bestVariant(SEARCH_VARIANTS, features);
	g_table.copyMemory = bestVariant(COPY_VARIANTS, features);
	g_table.xteaDecrypt = bestVariant(XTEA_DECRYPT_VARIANTS, features);
	g_table.xteaEncrypt = bestVariant(XTEA_ENCRYPT_VARIANTS, features);
	g_table.computeAdler32 = bestVariant(ADLER32_VARIANTS, features);
}

bool installCpuVariant(const char* name)
{
	const std::uint32_t features = detectCpuFeatures();
	// The || chain stops at the first list that installs the name. Names are unique across the
	// lists, so at most one slot changes; a new variant needs a distinct name too.
	return installNamed(SEARCH_VARIANTS, name, features, g_table.findSubstring) ||
	       installNamed(COPY_VARIANTS, name, features, g_table.copyMemory) ||
	       installNamed(XTEA_DECRYPT_VARIANTS, name, features, g_table.xteaDecrypt) ||
	       installNamed(XTEA_ENCRYPT_VARIANTS, name, features, g_table.xteaEncrypt) ||
	       installNamed(ADLER32_VARIANTS, name, features, g_table.computeAdler32);
}
