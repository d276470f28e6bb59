#pragma once

#include "foundation/MixedHash.h"
#include "foundation/SeededHash.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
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
// The list also counts the entries under each key of its view (each group, no group, every entry),
// kept by the changes, so that the view is laid out without going through the entries; and it keeps
// at most MAX_BYTES: past them the entries set longest ago go.
class VipEntries
{
public:
	// A server may send entries without end, each with a name and a description of 64 KiB: what the
	// entries take (their texts, groups and bookkeeping) is kept below this, some 70,000 entries of
	// usual names.
	static constexpr std::size_t MAX_BYTES = 16u << 20;
	// The keys of the view an entry has rows under: its group ids 0 to 255, IN_NO_GROUP for an
	// entry without groups, and EVERY_ENTRY for every entry.
	static constexpr std::size_t IN_NO_GROUP = 256;
	static constexpr std::size_t EVERY_ENTRY = 257;
	static constexpr std::size_t KEYS = 258;
	using Keys = std::bitset<KEYS>;

	// In the order shown once sorted; set entries wait at the end for the next sort.
	const std::vector<VipPlayers>& list() const { return m_entries; }
	// The entry with the id, or null; it stays at this address until the next change of the list.
	const VipPlayers* find(std::uint32_t id) const;
	// Exact, case-sensitive.
	bool hasName(const std::string& name) const { return m_names.count(name) != 0; }
	// An entry with a new id goes to the end, one with a listed id replaces that one where it
	// stands; either waits there for the next sort. True when older entries went to keep MAX_BYTES.
	bool set(VipPlayers entry);
	// The entry must be one of the list's.
	void remove(const VipPlayers& entry);
	void setStatus(const VipPlayers& entry, std::uint8_t status);
	void clear();
	// The entry's key for the sort may have changed: the next sort places it again.
	void markUnsorted(const VipPlayers& entry);
	// Orders the entries by the method: by name byte by byte as unsigned values, a prefix first; by
	// status, the highest first; by icon type. Entries with equal keys keep no defined order.
	void sort(std::uint8_t method);
	// Sorted by the method with nothing set or marked since.
	bool isSortedBy(std::uint8_t method) const { return method == m_sortedBy && m_unsortedCount == 0; }
	// How many entries have rows under the key: all, or only those not offline (status 0).
	std::size_t countUnder(std::size_t key, bool onlineOnly) const { return m_counts[onlineOnly][key]; }
	// The keys of the entry at the place (a group listed twice counts once).
	const Keys& keysAt(std::size_t place) const { return m_keys[m_handleAt[place]]; }

private:
	using Handle = std::uint32_t;
	// Takes the unsorted entries out, closes the gaps and puts each back behind the last of the
	// others that is not later by the sort's order.
	template<typename Earlier>
	void placeUnsorted(Earlier earlier);
	void setUnsorted(Handle handle);
	void uncountName(const std::string& name);
	// Adds (by 1) or takes (by -1) the entry of the handle to or from the counts of its keys.
	void count(Handle handle, std::int32_t by);
	static std::size_t bytesOf(const VipPlayers& entry);
	// Drops the entries set longest ago while the rest take more than MAX_BYTES, the newest never.
	bool keepWithinBytes();
	void compactSetOrder();
	// Takes out the entries of the handles marked.
	void dropHandles(const std::vector<bool>& dropped);

	std::vector<VipPlayers> m_entries;
	// By place, the handle of the entry there; by handle, its place; handles run from 0 to the
	// number of entries.
	std::vector<Handle> m_handleAt;
	std::vector<std::uint32_t> m_placeOf;
	// By handle: set or marked since the last sort; the keys; when it was set.
	std::vector<bool> m_unsorted;
	std::vector<Keys> m_keys;
	std::vector<std::uint64_t> m_setAt;
	std::size_t m_unsortedCount = 0;
	// The method of the last sort; none at first.
	std::int32_t m_sortedBy = -1;
	std::array<std::array<std::uint32_t, KEYS>, 2> m_counts{};
	std::size_t m_bytes = 0;
	// The ids in the order they were set, each with when; an id set again, or gone, leaves an entry
	// that no longer matches, skipped when it comes to the front.
	std::deque<std::pair<std::uint32_t, std::uint64_t>> m_setOrder;
	std::uint64_t m_nextSet = 0;
	// Open addressing: a message about an entry the list has not touched for a while finds it with
	// a miss or two of the processor's cache, not with one per link of a bucket's chain.
	tsl::robin_map<std::uint32_t, Handle, MixedHash> m_handles;
	// How many entries carry each name; with each name's hash, so that a probe compares names only
	// when their hashes agree.
	tsl::robin_map<std::string, std::uint32_t, SeededHash, std::equal_to<std::string>,
		std::allocator<std::pair<std::string, std::uint32_t>>, true>
		m_names;
};
