/*
 * Finds creatures by id and remembers the order they arrived in. Erasing touches only the map, so
 * m_order may hold outdated entries; isCurrent recognises them by arrival number and compact
 * sweeps them out.
 */
#include "world/KnownCreatures.h"

#include <algorithm>
#include <vector>

Creature* KnownCreatures::find(std::uint32_t id) const
{
	auto found = m_byId.find(id);
	return found == m_byId.end() ? nullptr : found->second.creature;
}

void KnownCreatures::add(std::uint32_t id, Creature* creature)
{
	// Adding a known id again replaces its creature and gives it a new arrival, which outdates its
	// earlier entry in m_order.
	m_byId[id] = Known{creature, m_nextArrival};
	m_order.emplace_back(id, m_nextArrival++);
	compact();
}

void KnownCreatures::erase(std::uint32_t id)
{
	m_byId.erase(id);
}

// Made anew rather than emptied: a map's clear walks every bucket it ever grew.
void KnownCreatures::clear()
{
	*this = KnownCreatures();
}

bool KnownCreatures::isCurrent(const std::pair<std::uint32_t, std::uint64_t>& entry) const
{
	auto found = m_byId.find(entry.first);
	return found != m_byId.end() && found->second.arrival == entry.second;
}

void KnownCreatures::compact()
{
	// Lets outdated entries pile up so that sweeps stay rare: with 10 creatures known, the 85th
	// entry starts one.
	if(m_order.size() <= 2 * m_byId.size() + 64)
		return;
	std::vector<std::pair<std::uint64_t, std::uint32_t>> current;
	current.reserve(m_byId.size());
	for(const auto& [id, known] : m_byId)
		current.emplace_back(known.arrival, id);
	// The arrival comes first in each pair, so sorting restores arrival order whatever order the
	// map gave.
	std::sort(current.begin(), current.end());
	m_order.clear();
	for(const auto& [arrival, id] : current)
		m_order.emplace_back(id, arrival);
}
