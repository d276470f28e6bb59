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

VipPlayers* VipEntries::find(std::uint32_t id)
{
	auto found = m_handles.find(id);
	return found == m_handles.end() ? nullptr : &m_entries[m_placeOf[found->second]];
}

void VipEntries::set(VipPlayers entry)
{
	++m_names[entry.name];
	auto [found, added] = m_handles.emplace(entry.id, Handle(m_entries.size()));
	const Handle handle = found->second;
	if(added)
	{
		m_handleAt.push_back(handle);
		m_placeOf.push_back(std::uint32_t(m_entries.size()));
		m_unsorted.push_back(false);
		m_entries.push_back(std::move(entry));
	}
	else
	{
		VipPlayers& listed = m_entries[m_placeOf[handle]];
		// The old name leaves the index unless another entry still carries it.
		uncountName(listed.name);
		listed = std::move(entry);
	}
	setUnsorted(handle);
}

void VipEntries::remove(const VipPlayers& entry)
{
	const std::size_t place = std::size_t(&entry - m_entries.data());
	const Handle handle = m_handleAt[place];
	uncountName(entry.name);
	m_handles.erase(entry.id);
	if(m_unsorted[handle])
		--m_unsortedCount;
	m_entries.erase(m_entries.begin() + std::ptrdiff_t(place));
	m_handleAt.erase(m_handleAt.begin() + std::ptrdiff_t(place));
	for(std::size_t after = place; after < m_entries.size(); ++after)
		m_placeOf[m_handleAt[after]] = std::uint32_t(after);
	// The last handle takes the free one, so that the handles stay without gaps.
	const Handle last = Handle(m_entries.size());
	if(handle != last)
	{
		const std::size_t lastPlace = m_placeOf[last];
		m_handles[m_entries[lastPlace].id] = handle;
		m_handleAt[lastPlace] = handle;
		m_placeOf[handle] = std::uint32_t(lastPlace);
		m_unsorted[handle] = m_unsorted[last];
	}
	m_placeOf.pop_back();
	m_unsorted.pop_back();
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
