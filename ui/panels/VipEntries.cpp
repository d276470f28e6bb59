#include "ui/panels/VipEntries.h"

#include <algorithm>

namespace
{
// The place behind the last of the sorted range that is not later than the value, found by steps
// of 1, 2, 4 and so on back from the end and a binary search within the last step: values put in
// one after another from the last land near each other, and the search stays near them.
template<typename Iterator, typename Value, typename Earlier>
Iterator upperBoundFromEnd(Iterator begin, Iterator end, const Value& value, Earlier earlier)
{
	std::ptrdiff_t step = 1;
	for(Iterator high = end; high != begin; step *= 2)
	{
		const Iterator probe = high - begin > step ? high - step : begin;
		if(!earlier(value, *probe))
			return std::upper_bound(probe + 1, high, value, earlier);
		high = probe;
	}
	return begin;
}
}

const VipPlayers* VipEntries::find(std::uint32_t id) const
{
	auto found = m_handles.find(id);
	return found == m_handles.end() ? nullptr : &m_entries[m_placeOf[found->second]];
}

// The entry's texts (its name twice, as the index of names holds it too) and groups, and what a
// place in the list and its index take.
std::size_t VipEntries::bytesOf(const VipPlayers& entry)
{
	return 2 * entry.name.size() + entry.description.size() + entry.groups.size() + sizeof(VipPlayers) +
		sizeof(Keys) + 64;
}

bool VipEntries::set(VipPlayers entry)
{
	++m_names[entry.name];
	m_bytes += bytesOf(entry);
	auto [found, added] = m_handles.emplace(entry.id, Handle(m_entries.size()));
	const Handle handle = found->second;
	if(added)
	{
		m_handleAt.push_back(handle);
		m_placeOf.push_back(std::uint32_t(m_entries.size()));
		m_unsorted.push_back(false);
		m_keys.emplace_back();
		m_setAt.push_back(0);
		m_entries.push_back(std::move(entry));
	}
	else
	{
		VipPlayers& listed = m_entries[m_placeOf[handle]];
		// The old name leaves the index unless another entry still carries it.
		uncountName(listed.name);
		count(handle, -1);
		m_bytes -= bytesOf(listed);
		listed = std::move(entry);
	}
	const VipPlayers& listed = m_entries[m_placeOf[handle]];
	Keys& keys = m_keys[handle];
	keys.reset();
	keys.set(EVERY_ENTRY);
	if(listed.groups.empty())
		keys.set(IN_NO_GROUP);
	for(const std::uint8_t id : listed.groups)
		keys.set(id);
	count(handle, 1);
	m_setAt[handle] = m_nextSet;
	m_setOrder.emplace_back(listed.id, m_nextSet++);
	setUnsorted(handle);
	const bool dropped = keepWithinBytes();
	compactSetOrder();
	return dropped;
}

// Down to seven eighths of the bytes at once, so that a flood of entries pays one pass over the
// list for thousands of them.
bool VipEntries::keepWithinBytes()
{
	if(m_bytes <= MAX_BYTES)
		return false;
	std::vector<bool> dropped(m_entries.size(), false);
	std::size_t bytes = m_bytes;
	std::size_t left = m_entries.size();
	while(bytes > MAX_BYTES - MAX_BYTES / 8 && left > 1 && !m_setOrder.empty())
	{
		const auto [id, setAt] = m_setOrder.front();
		m_setOrder.pop_front();
		auto found = m_handles.find(id);
		if(found == m_handles.end() || m_setAt[found->second] != setAt)
			continue;
		dropped[found->second] = true;
		bytes -= bytesOf(m_entries[m_placeOf[found->second]]);
		--left;
	}
	dropHandles(dropped);
	return true;
}

// Ids set again or gone leave their old places in the order; once those outnumber the entries, the
// order is made anew from the entries. An entry set again and again would otherwise leave a place
// each time, however few entries there are.
void VipEntries::compactSetOrder()
{
	if(m_setOrder.size() <= 2 * m_entries.size() + 64)
		return;
	m_setOrder.clear();
	for(std::size_t place = 0; place < m_entries.size(); ++place)
		m_setOrder.emplace_back(m_entries[place].id, m_setAt[m_handleAt[place]]);
	std::sort(m_setOrder.begin(), m_setOrder.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

void VipEntries::count(Handle handle, std::int32_t by)
{
	const Keys& keys = m_keys[handle];
	const bool online = m_entries[m_placeOf[handle]].status != 0;
	for(std::size_t key = 0; key < KEYS; ++key)
		if(keys.test(key))
		{
			m_counts[0][key] += std::uint32_t(by);
			if(online)
				m_counts[1][key] += std::uint32_t(by);
		}
}

void VipEntries::setStatus(const VipPlayers& entry, std::uint8_t status)
{
	const Handle handle = m_handleAt[std::size_t(&entry - m_entries.data())];
	count(handle, -1);
	m_entries[m_placeOf[handle]].status = status;
	count(handle, 1);
}

void VipEntries::remove(const VipPlayers& entry)
{
	std::vector<bool> dropped(m_entries.size(), false);
	dropped[m_handleAt[std::size_t(&entry - m_entries.data())]] = true;
	dropHandles(dropped);
}

// In one pass over the list: the entries left keep their order, and their handles are numbered anew
// without gaps, also in their order.
void VipEntries::dropHandles(const std::vector<bool>& dropped)
{
	std::vector<Handle> renumbered(dropped.size());
	Handle next = 0;
	for(Handle handle = 0; handle < dropped.size(); ++handle)
	{
		if(dropped[handle])
		{
			const VipPlayers& entry = m_entries[m_placeOf[handle]];
			uncountName(entry.name);
			count(handle, -1);
			m_bytes -= bytesOf(entry);
			m_handles.erase(entry.id);
			if(m_unsorted[handle])
				--m_unsortedCount;
			continue;
		}
		renumbered[handle] = next;
		m_unsorted[next] = m_unsorted[handle];
		m_keys[next] = m_keys[handle];
		m_setAt[next] = m_setAt[handle];
		++next;
	}
	std::size_t kept = 0;
	for(std::size_t place = 0; place < m_entries.size(); ++place)
	{
		const Handle handle = m_handleAt[place];
		if(dropped[handle])
			continue;
		if(kept != place)
			m_entries[kept] = std::move(m_entries[place]);
		m_handleAt[kept] = renumbered[handle];
		m_placeOf[renumbered[handle]] = std::uint32_t(kept);
		m_handles[m_entries[kept].id] = renumbered[handle];
		++kept;
	}
	m_entries.resize(kept);
	m_handleAt.resize(kept);
	m_placeOf.resize(kept);
	m_unsorted.resize(kept);
	m_keys.resize(kept);
	m_setAt.resize(kept);
}

// Made anew rather than emptied: a map's clear walks every bucket it ever grew, and a server can end
// and begin a session in every message of a packet after tens of thousands of entries.
void VipEntries::clear()
{
	*this = VipEntries();
}

void VipEntries::markUnsorted(const VipPlayers& entry)
{
	setUnsorted(m_handleAt[std::size_t(&entry - m_entries.data())]);
}

void VipEntries::setUnsorted(Handle handle)
{
	if(m_unsorted[handle])
		return;
	m_unsorted[handle] = true;
	++m_unsortedCount;
}

void VipEntries::uncountName(const std::string& name)
{
	auto counted = m_names.find(name);
	if(counted != m_names.end() && --counted.value() == 0)
		m_names.erase(counted);
}

void VipEntries::sort(std::uint8_t method)
{
	if(isSortedBy(method))
		return;
	// Another method places every entry anew.
	if(method != m_sortedBy)
	{
		m_unsorted.assign(m_unsorted.size(), true);
		m_unsortedCount = m_unsorted.size();
	}
	switch(method)
	{
		case VIP_SORT_BY_NAME:
			placeUnsorted([](const VipPlayers& a, const VipPlayers& b) { return a.name < b.name; });
			break;
		case VIP_SORT_BY_STATUS:
			placeUnsorted([](const VipPlayers& a, const VipPlayers& b) { return a.status > b.status; });
			break;
		case VIP_SORT_BY_TYPE:
			placeUnsorted([](const VipPlayers& a, const VipPlayers& b) { return a.icon < b.icon; });
			break;
		default:
			break;
	}
	m_sortedBy = method;
	m_unsorted.assign(m_unsorted.size(), false);
	m_unsortedCount = 0;
}

template<typename Earlier>
void VipEntries::placeUnsorted(Earlier earlier)
{
	std::vector<std::pair<VipPlayers, Handle>> moving;
	moving.reserve(m_unsortedCount);
	std::size_t kept = 0;
	for(std::size_t place = 0; place < m_entries.size(); ++place)
	{
		const Handle handle = m_handleAt[place];
		if(m_unsorted[handle])
			moving.emplace_back(std::move(m_entries[place]), handle);
		else
		{
			if(kept != place)
			{
				m_entries[kept] = std::move(m_entries[place]);
				m_handleAt[kept] = handle;
			}
			++kept;
		}
	}
	std::sort(moving.begin(), moving.end(), [&earlier](const auto& a, const auto& b) { return earlier(a.first, b.first); });
	// From the last: the others behind the place found move up by the entries still to come, and
	// each place is searched for near the one found before it.
	auto end = m_entries.begin() + std::ptrdiff_t(kept);
	for(std::size_t still = moving.size(); still-- > 0;)
	{
		auto& [entry, handle] = moving[still];
		const auto at = upperBoundFromEnd(m_entries.begin(), end, entry, earlier);
		const std::size_t from = std::size_t(at - m_entries.begin());
		const std::size_t count = std::size_t(end - at);
		std::move_backward(at, end, end + std::ptrdiff_t(still + 1));
		std::move_backward(m_handleAt.begin() + std::ptrdiff_t(from), m_handleAt.begin() + std::ptrdiff_t(from + count),
			m_handleAt.begin() + std::ptrdiff_t(from + count + still + 1));
		m_entries[from + still] = std::move(entry);
		m_handleAt[from + still] = handle;
		end = at;
	}
	for(std::size_t place = 0; place < m_entries.size(); ++place)
		m_placeOf[m_handleAt[place]] = std::uint32_t(place);
}
