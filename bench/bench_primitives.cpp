/*
 * Measures three byte-level routines, Adler-32, XTEA decryption and substring search, over
 * generated data. The dispatched benchmarks call initCpuDispatch() before they use the global
 * table g_cpuDispatch, while the references call zlib, libdeflate, memmem or the scalar XTEA
 * function directly. Shared runners hold the timed loops for Adler-32 and XTEA, so the competitors
 * differ only in the function passed in. The variant benchmark changes the global table for its
 * own run and sets it up again afterwards.
 */
#include "foundation/CpuDispatch.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <libdeflate.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

// Each primitive against its reference in the same run: compare the bytes per second of the pairs.

namespace
{
// The fixed seed gives the same bytes for the same length, so competing functions work on
// identical input.
std::vector<std::uint8_t> randomBytes(std::size_t length)
{
	std::mt19937 random(42);
	std::vector<std::uint8_t> bytes(length);
	for(std::uint8_t& byte : bytes)
		byte = std::uint8_t(random());
	return bytes;
}

// A server-list page of about 1 MiB: table rows of tags, attributes and text, with the searched
// pattern only in the last row.
const std::string& htmlPage()
{
	static const std::string page = [] {
		static const char* const names[] = {"Aurora", "Bastion", "Celestia", "Dawnfall", "Emberlight", "Frostmoor"};
		static const char* const kinds[] = {"Open PvP", "Optional PvP", "Hardcore PvP", "Retro PvP"};
		std::mt19937 random(7);
		std::string text = "<html><head><title>Servers</title></head><body><table class=\"servers\">\n";
		// Stops 512 bytes short of 1 MiB. A row takes at most about 220 bytes and the closing text
		// fewer than 100, so the finished page stays below 1 MiB.
		while(text.size() < (1u << 20) - 512)
		{
			text += "<tr class=\"row\"><td class=\"name\"><a href=\"https://example.org/server/";
			text += std::to_string(random() % 100000);
			text += "\">";
			text += names[random() % 6];
			text += "</a></td><td class=\"players\">" + std::to_string(random() % 2000) + "</td><td class=\"type\">";
			text += kinds[random() % 4];
			text += "</td><td class=\"rate\">x" + std::to_string(1 + random() % 50) + "</td><td class=\"version\">";
			text += std::to_string(7 + random() % 6) + "." + std::to_string(random() % 100) + "</td></tr>\n";
		}
		text += "<tr class=\"row featured\"><td class=\"name\">Zenith</td></tr>\n</table></body></html>\n";
		return text;
	}();
	return page;
}

// Ordinary rows share its first 14 characters, up to "row", so a search meets a near match in
// every row. As an array it includes the terminating zero, which the callers leave out with
// sizeof(NEEDLE) - 1.
const char NEEDLE[] = "<tr class=\"row featured\">";

const std::uint32_t KEY[4] = {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210};
}

// Adler-32 against two references: zlib, and libdeflate, which has vector forms of its own.
template <class Checksum>
static void runAdler32(benchmark::State& state, Checksum checksum)
{
	// The benchmark's argument is the buffer length in bytes; filling the buffer happens outside
	// the timed loop.
	const std::vector<std::uint8_t> bytes = randomBytes(std::size_t(state.range(0)));
	for(auto _ : state)
		benchmark::DoNotOptimize(checksum(bytes.data(), bytes.size()));
	state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

static void BM_Adler32Zlib(benchmark::State& state)
{
	// Adler-32 starts from 1, not 0; the libdeflate call below passes the same start value so both
	// compute the same checksum.
	runAdler32(state, [](const std::uint8_t* data, std::size_t length) { return adler32(1, data, uInt(length)); });
}
BENCHMARK(BM_Adler32Zlib)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

static void BM_Adler32Libdeflate(benchmark::State& state)
{
	runAdler32(state, [](const std::uint8_t* data, std::size_t length) { return libdeflate_adler32(1, data, length); });
}
BENCHMARK(BM_Adler32Libdeflate)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

static void BM_Adler32Dispatched(benchmark::State& state)
{
	// Must come first: the function pointer is copied out of the table when it is passed to the
	// runner.
	initCpuDispatch();
	runAdler32(state, g_cpuDispatch.computeAdler32);
}
BENCHMARK(BM_Adler32Dispatched)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

// Each vector form on its own, where the processor runs it.
static void BM_Adler32Variant(benchmark::State& state, const char* variant)
{
	// On success the named function stands in the global table, from where the runner receives it.
	if(!installCpuVariant(variant))
	{
		state.SkipWithError("the processor lacks what the variant needs");
		return;
	}
	runAdler32(state, g_cpuDispatch.computeAdler32);
	// Puts the regular choice back, so that benchmarks running later do not measure this variant.
	initCpuDispatch();
}
#if defined(__x86_64__)
BENCHMARK_CAPTURE(BM_Adler32Variant, sse2, "computeAdler32Sse2")->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(BM_Adler32Variant, avx2, "computeAdler32Avx2")->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(BM_Adler32Variant, avx512, "computeAdler32Avx512")->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
#endif

// Decrypting the same buffer over and over keeps it changing, as a real stream would.
static void runXteaDecrypt(benchmark::State& state, XteaFunction decrypt)
{
	// The buffer is decrypted in place, so its length must be a multiple of XTEA's 8-byte block.
	std::vector<std::uint8_t> bytes = randomBytes(std::size_t(state.range(0)));
	for(auto _ : state)
	{
		benchmark::DoNotOptimize(decrypt(bytes.data(), bytes.size(), KEY));
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}

static void BM_XteaDecryptScalar(benchmark::State& state)
{
	runXteaDecrypt(state, xteaDecryptScalar);
}
// These are 1, 3, 8 and 8,192 blocks: the short lengths show the cost of a call and of leftover
// blocks, the long one the steady speed.
BENCHMARK(BM_XteaDecryptScalar)->Arg(8)->Arg(24)->Arg(64)->Arg(64 << 10);

static void BM_XteaDecryptDispatched(benchmark::State& state)
{
	initCpuDispatch();
	runXteaDecrypt(state, g_cpuDispatch.xteaDecrypt);
}
BENCHMARK(BM_XteaDecryptDispatched)->Arg(8)->Arg(24)->Arg(64)->Arg(64 << 10);

static void BM_FindSubstringMemmem(benchmark::State& state)
{
	const std::string& page = htmlPage();
	for(auto _ : state)
		benchmark::DoNotOptimize(memmem(page.data(), page.size(), NEEDLE, sizeof(NEEDLE) - 1));
	// Counts the whole page, since the only match lies in its last row and the search has to pass
	// nearly everything before it.
	state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BM_FindSubstringMemmem);

static void BM_FindSubstringDispatched(benchmark::State& state)
{
	initCpuDispatch();
	const std::string& page = htmlPage();
	// Checks the offset against std::string::find before timing; after an error the loop below
	// does not run, so a wrong result yields no figure.
	if(g_cpuDispatch.findSubstring(page.data(), page.size(), NEEDLE, sizeof(NEEDLE) - 1) !=
	   std::int64_t(page.find(NEEDLE)))
		state.SkipWithError("wrong offset");
	for(auto _ : state)
		benchmark::DoNotOptimize(g_cpuDispatch.findSubstring(page.data(), page.size(), NEEDLE, sizeof(NEEDLE) - 1));
	state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}
BENCHMARK(BM_FindSubstringDispatched);
