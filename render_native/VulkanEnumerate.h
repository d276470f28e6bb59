#pragma once

#include <cstdint>
#include <vector>

// The two-call enumerations of Vulkan: enumerate(&count, nullptr) gives the count, then
// enumerate(&count, entries) as many entries, or fewer when the list shrank meanwhile.
template<class Entry, class Enumerate>
std::vector<Entry> enumerateVulkan(Enumerate enumerate)
{
	std::uint32_t count = 0;
	enumerate(&count, static_cast<Entry*>(nullptr));
	std::vector<Entry> entries(count);
	if(count > 0)
		enumerate(&count, entries.data());
	entries.resize(count);
	return entries;
}
