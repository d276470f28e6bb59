#pragma once

#include <cstdint>

// The age order of a back end's cache: keys in a fixed ring, oldest at the front. The ring is
// empty when head equals tail, so it holds at most Capacity - 1 keys; a push into a full ring drops
// the oldest key, whose cache entry then stays cached, unordered, until the cache is flushed.
template<typename Key, std::int32_t Capacity>
class KeyRingQueue
{
	static_assert(Capacity >= 2, "a ring needs a slot beyond its keys");

public:
	void push(Key key)
	{
		m_keys[m_tail] = key;
		m_tail = advance(m_tail);
		if(m_tail == m_head)
			m_head = advance(m_head);
	}

	// The oldest key; read it only when the queue is not empty.
	Key front() const { return m_keys[m_head]; }
	void pop() { m_head = advance(m_head); }
	void clear() { m_head = m_tail; }
	bool empty() const { return m_head == m_tail; }
	std::int32_t capacity() const { return Capacity; }

private:
	static std::int32_t advance(std::int32_t index) { return index + 1 == Capacity ? 0 : index + 1; }

	Key m_keys[Capacity] = {};
	std::int32_t m_head = 0;
	std::int32_t m_tail = 0;
};
