/*
 * Fills go through one replaceable function pointer, which starts out at a loop over the system's
 * getrandom.
 */
#include "net/SecureRandom.h"

#include <cerrno>
#include <cstdint>
#include <sys/random.h>

namespace
{
bool fillFromSystem(void* bytes, std::size_t size)
{
	auto* out = static_cast<std::uint8_t*>(bytes);
	std::size_t filled = 0;
	while(filled < size)
	{
		// A call may deliver fewer bytes than asked, so the next one continues behind those
		// already filled.
		const ssize_t result = getrandom(out + filled, size - filled, 0);
		if(result < 0)
		{
			// A signal interrupted the call before it gave any bytes: try again.
			if(errno == EINTR)
				continue;
			return false;
		}
		filled += std::size_t(result);
	}
	return true;
}

SecureRandomSource g_source = fillFromSystem;
}

bool fillSecureRandom(void* bytes, std::size_t size)
{
	return g_source(bytes, size);
}

void replaceSecureRandomSource(SecureRandomSource source)
{
	g_source = source ? source : fillFromSystem;
}
