#include "foundation/CpuFeatures.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace
{
struct CpuidResult
{
	std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// All zero when the processor does not have the leaf.
CpuidResult cpuid(std::uint32_t leaf, std::uint32_t subLeaf = 0)
{
	CpuidResult result;
#if defined(__x86_64__)
	__get_cpuid_count(leaf, subLeaf, &result.eax, &result.ebx, &result.ecx, &result.edx);
#else
	(void)leaf;
	(void)subLeaf;
#endif
	return result;
}

bool bitSet(std::uint32_t word, int bit)
{
	return (word >> bit & 1) != 0;
}

// The largest cache that a leaf of cache descriptions lists, one cache per sub-leaf until one of
// type 0: ways, partitions, line size and sets, each stored less one.
std::size_t largestListedCache(std::uint32_t leaf)
{
	std::size_t largest = 0;
	for(std::uint32_t subLeaf = 0; subLeaf < 16; ++subLeaf)
	{
		const CpuidResult cache = cpuid(leaf, subLeaf);
		if((cache.eax & 0x1F) == 0)
			break;
		const std::size_t ways = (cache.ebx >> 22) + 1;
		const std::size_t partitions = ((cache.ebx >> 12) & 0x3FF) + 1;
		const std::size_t lineSize = (cache.ebx & 0xFFF) + 1;
		const std::size_t sets = std::size_t(cache.ecx) + 1;
		largest = std::max(largest, ways * partitions * lineSize * sets);
	}
	return largest;
}

std::size_t largestCacheBytes()
{
	// Intel lists its caches in leaf 4, AMD in leaf 0x8000001D; AMD's older leaf 0x80000006 gives the
	// third level in units of 512 KiB.
	std::size_t largest = 0;
	if(cpuid(0).eax >= 4)
		largest = largestListedCache(4);
	const std::uint32_t highestExtended = cpuid(0x80000000u).eax;
	if(highestExtended >= 0x8000001Du && bitSet(cpuid(0x80000001u).ecx, 22))
		largest = std::max(largest, largestListedCache(0x8000001Du));
	if(highestExtended >= 0x80000006u)
		largest = std::max(largest, std::size_t(cpuid(0x80000006u).edx >> 18) * 512 * 1024);
	return largest;
}
}

bool cpuHasFma3()
{
	return SDL_HasAVX() && bitSet(cpuid(1).ecx, 12);
}

bool cpuHasFma4()
{
	return SDL_HasAVX() && bitSet(cpuid(0x80000001u).ecx, 16);
}

bool cpuHasXop()
{
	return SDL_HasAVX() && bitSet(cpuid(0x80000001u).ecx, 11);
}

bool cpuHasSsse3()
{
	return bitSet(cpuid(1).ecx, 9);
}

bool cpuHasAvx512BwVnni()
{
	// SDL's AVX-512 test includes the system's saving of the registers.
	const CpuidResult features = cpuid(7);
	return SDL_HasAVX512F() && bitSet(features.ebx, 30) && bitSet(features.ecx, 11);
}

std::size_t cpuLargestCacheBytes()
{
	// Asked once: the drawing asks every frame, and a virtual machine's processor answers the
	// identification instruction slowly.
	static const std::size_t bytes = largestCacheBytes();
	return bytes;
}

void tidyCpuBrandString(char brand[CPU_BRAND_LENGTH])
{
	for(std::size_t i = CPU_BRAND_LENGTH - 1; i > 0; --i)
		if(brand[i] == '@')
			brand[i] = '\0';
	for(std::size_t i = CPU_BRAND_LENGTH - 1; i > 0 && (brand[i] == '\0' || brand[i] == ' '); --i)
		brand[i] = '\0';
}

const char* getCpuBrandString()
{
	// One byte more than the brand, so that the text always ends.
	static char brand[CPU_BRAND_LENGTH + 1];
	std::memset(brand, 0, sizeof(brand));
	// The three brand leaves exist when the highest extended leaf (compared as a signed number, as
	// the extended leaves all have the top bit set) reaches them.
	const std::int32_t highest = std::int32_t(cpuid(0x80000000u).eax);
	for(std::uint32_t part = 0; part < 3; ++part)
	{
		const std::uint32_t leaf = 0x80000002u + part;
		if(std::int32_t(leaf) > highest)
			break;
		const CpuidResult result = cpuid(leaf);
		const std::uint32_t words[4] = {result.eax, result.ebx, result.ecx, result.edx};
		for(std::size_t word = 0; word < 4; ++word)
			for(std::size_t byte = 0; byte < 4; ++byte)
				brand[16 * part + 4 * word + byte] = char(words[word] >> (8 * byte));
	}
	tidyCpuBrandString(brand);
	return brand;
}
