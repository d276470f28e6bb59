#pragma once

#include <cstddef>
#include <string>

// Hash for containers keyed by text a server chooses (names, channel titles, speech keys). Names
// that share one value of a fixed hash can be made offline, and a packet of them would turn every
// look-up into a scan of the whole container; a key drawn at random when the program starts makes
// such names impossible to prepare. Numeric ids take MixedHash instead.
struct SeededHash
{
	std::size_t operator()(const std::string& text) const;
};
