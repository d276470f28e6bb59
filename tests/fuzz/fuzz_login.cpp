#include "support/LoginInput.h"

#include <cstdint>

// The login protocol's reply parser: the first input byte picks the client version, the rest is one
// packet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const bool ready = [] {
		prepareLoginInputs();
		return true;
	}();
	(void)ready;
	if(parseLoginInput(data, size))
		resetAfterLoginInput();
	return 0;
}
