#include "support/GameInput.h"
#include "support/WorldInvariants.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The game protocol's whole receive path at every version of the test matrix: the first input byte
// picks the version, the rest is one packet. After each input the world must still hold together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const bool ready = [] {
		prepareGameInputs();
		return true;
	}();
	(void)ready;
	if(!parseGameInput(data, size))
		return 0;
	const std::string fault = findWorldFault();
	if(!fault.empty())
	{
		std::fprintf(stderr, "%s\n", fault.c_str());
		std::abort();
	}
	resetAfterGameInput();
	return 0;
}
