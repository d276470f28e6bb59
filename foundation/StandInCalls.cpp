/*
 * Holds the one list of recorded calls, created on first use.
 */
#include "foundation/StandInCalls.h"

std::vector<std::string>& standInCalls()
{
	static std::vector<std::string> calls;
	return calls;
}
