#pragma once

#include "foundation/MixedHash.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

class Creature;

// The creatures the client knows, by the id the server gave each, and the order they came in. It
// does not own them: the map does. A server may keep sending creatures new to the client and never
// take one back; the map then lets the oldest it does not show make way (MAX_KNOWN_CREATURES).
class KnownCreatures
{
public:
	// Far more than a server keeps known to a client in real play, and more than the map window
	// can hold (16 floors of 18 x 14 squares of at most 10 things each): the creatures the player
	// sees always find room.
	static constexpr std::size_t MAX_KNOWN_CREATURES = 50000;

	Creature* find(std::uint32_t id) const;
	// The id must not be known.
	void add(std::uint32_t id, Creature* creature);
	void erase(std::uint32_t id);
	void clear();
	std::size_t size() const { return m_byId.size(); }
	template<typename Visit>
	void forEach(Visit visit) const
	{
		for(const auto& [id, known] : m_byId)
			visit(known.creature);
	}
	// The creature that came first among those keep() is false for, or null when it is true for
	// all. Those it is true for move behind the others, so that a later call passes them only once
	// the others ahead of them have gone.
	template<typename Keep>
	Creature* oldest(Keep keep);

private:
	// A benchmark picks ids that fall into one bucket.
	friend struct MapTestAccess;
	struct Known
	{
		Creature* creature;
		std::uint64_t arrival;
	};
	// Whether the entry of the order still names the creature that came then.
	bool isCurrent(const std::pair<std::uint32_t, std::uint64_t>& entry) const;
	// Drops the entries of creatures gone or come again once they outnumber the creatures.
	void compact();

	// The server picks the ids; ids that are multiples of the bucket count must not share a bucket.
	std::unordered_map<std::uint32_t, Known, MixedHash> m_byId;
	// Ids in the order the creatures came, each with its arrival.
	std::deque<std::pair<std::uint32_t, std::uint64_t>> m_order;
	std::uint64_t m_nextArrival = 0;
};

template<typename Keep>
Creature* KnownCreatures::oldest(Keep keep)
{
	for(std::size_t looked = m_order.size(); looked > 0; --looked)
	{
		const auto entry = m_order.front();
		m_order.pop_front();
		if(!isCurrent(entry))
			continue;
		m_order.push_back(entry);
		Creature* creature = m_byId.at(entry.first).creature;
		if(!keep(*creature))
			return creature;
	}
	return nullptr;
}
