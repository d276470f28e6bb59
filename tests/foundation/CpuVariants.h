#pragma once

#include "foundation/CpuDispatch.h"

#include <cstdio>
#include <gtest/gtest.h>

// Every variant of each primitive, by the name installCpuVariant knows. The tests install them one
// after another and call through the table, so the table's slots are exercised as well.
const char* const SEARCH_VARIANTS[] = {"findSubstringSwar",
#if defined(__x86_64__)
                                       "findSubstringSse2", "findSubstringAvx2"
#endif
};

const char* const COPY_VARIANTS[] = {"copyMemoryPlain",
#if defined(__x86_64__)
                                     "copyMemorySse", "copyMemorySse41"
#endif
};

const char* const XTEA_VARIANTS[][2] = {{"xteaEncryptScalar", "xteaDecryptScalar"},
#if defined(__x86_64__)
                                        {"xteaEncryptSse2", "xteaDecryptSse2"},
                                        {"xteaEncryptAvx2", "xteaDecryptAvx2"}
#endif
};

const char* const ADLER32_VARIANTS[] = {"computeAdler32Scalar",
#if defined(__x86_64__)
                                        "computeAdler32Sse2", "computeAdler32Avx2",
                                        "computeAdler32Avx512"
#endif
};

// Installs the variant; a variant this processor cannot run is reported and skipped by the caller.
inline bool useCpuVariant(const char* name)
{
	if(installCpuVariant(name))
		return true;
	std::printf("  (this processor cannot run %s; not tested here)\n", name);
	return false;
}
