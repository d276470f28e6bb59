#pragma once

#include "foundation/MixedHash.h"
#include "foundation/SeededHash.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tsl/robin_map.h>
#include <utility>
#include <vector>

// How the list orders its entries; any other value keeps the order.
const std::uint8_t VIP_SORT_BY_NAME = 0;
const std::uint8_t VIP_SORT_BY_STATUS = 1;
const std::uint8_t VIP_SORT_BY_TYPE = 2;

struct VipPlayers
{
	std::vector<std::uint8_t> groups;
	std::string name;
	std::string description;
	std::uint32_t id = 0;
	std::uint32_t icon = 0;
	// 0 offline, 1 online, 2 a third state that is never announced.
	std::uint8_t status = 0;
	bool notify = false;
};

// The VIP entries in the order the list shows them, found by id and by name. A server may list
// tens of thousands of entries and send adds and status changes for them in every packet. The ids
// lead to handles that a sort does not change, and the handles to places, so that a sort moves
// entries without touching the index of ids; and a sort puts only the entries set or marked since
// the last one into their places among the others. Neither a message nor the sort after a burst of
// them goes through every entry's key again.
class VipEntries
{
public:
	// In the order shown once sorted; set entries wait at the end for the next sort.
	const std::vector<VipPlayers>& list() const { return m_entries; }
	// The entry with the id, or null; it stays at this address until the next change of the list.
	VipPlayers* find(std::uint32_t id);
	// Exact, case-sensitive.
	bool hasName(const std::string& name) const { return m_names.count(name) != 0; }
	// An entry with a new id goes to the end, one with a listed id replaces that one where it
	// stands; either waits there for the next sort.
	void set(VipPlayers entry);
	// The entry must be one of the list's.
	void remove(const VipPlayers& entry);
	void clear();
	// The entry's key for the sort may have changed: the next sort places it again.
	void markUnsorted(const VipPlayers& entry);
	// Orders the entries by the method: by name byte by byte as unsigned values, a prefix first; by
	// status, the highest first; by icon type. Entries with equal keys keep no defined order.
	void sort(std::uint8_t method);
	// Sorted by the method with nothing set or marked since.
	bool isSortedBy(std::uint8_t method) const { return method == m_sortedBy && m_unsortedCount == 0; }

private:
	using Handle = std::uint32_t;
	// Takes the unsorted entries out, closes the gaps and puts each back behind the last of the
	// others that is not later by the sort's order.
	template<typename Earlier>
	void placeUnsorted(Earlier earlier);
	void setUnsorted(Handle handle);
	void uncountName(const std::string& name);

	std::vector<VipPlayers> m_entries;
	// By place, the handle of the entry there; by handle, its place; handles run from 0 to the
	// number of entries.
	std::vector<Handle> m_handleAt;
	std::vector<std::uint32_t> m_placeOf;
	// By handle: set or marked since the last sort.
	std::vector<bool> m_unsorted;
	std::size_t m_unsortedCount = 0;
	// The method of the last sort; none at first.
	std::int32_t m_sortedBy = -1;
	// Open addressing: a message about an entry the list has not touched for a while finds it with
	// a miss or two of the processor's cache, not with one per link of a bucket's chain.
	tsl::robin_map<std::uint32_t, Handle, MixedHash> m_handles;
	// How many entries carry each name; with each name's hash, so that a probe compares names only
	// when their hashes agree.
	tsl::robin_map<std::string, std::uint32_t, SeededHash, std::equal_to<std::string>,
		std::allocator<std::pair<std::string, std::uint32_t>>, true>
		m_names;
};
