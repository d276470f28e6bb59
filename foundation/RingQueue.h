#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// A first-in first-out queue in one block of storage: the oldest entry leaves from the front without
// moving the others, and the block doubles when the queue is full. A queue that never held anything
// holds no storage, where a std::deque takes two allocations as it is made: a chat tab's console has
// one, and a server may open tens of thousands of tabs it never writes to.
template<typename T>
class RingQueue
{
public:
	class Iterator
	{
	public:
		using iterator_category = std::forward_iterator_tag;
		using value_type = T;
		using difference_type = std::ptrdiff_t;
		using pointer = const T*;
		using reference = const T&;

		Iterator(const RingQueue* queue, std::size_t index) : m_queue(queue), m_index(index) {}
		const T& operator*() const { return (*m_queue)[m_index]; }
		const T* operator->() const { return &(*m_queue)[m_index]; }
		Iterator& operator++()
		{
			++m_index;
			return *this;
		}
		bool operator==(const Iterator& other) const { return m_index == other.m_index; }
		bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

	private:
		const RingQueue* m_queue;
		std::size_t m_index;
	};

	std::size_t size() const { return m_count; }
	bool empty() const { return m_count == 0; }
	// Counted from the oldest entry.
	const T& operator[](std::size_t index) const { return m_slots[(m_first + index) & (m_slots.size() - 1)]; }
	const T& front() const { return (*this)[0]; }
	const T& back() const { return (*this)[m_count - 1]; }
	Iterator begin() const { return {this, 0}; }
	Iterator end() const { return {this, m_count}; }

	void push_back(T entry)
	{
		if(m_count == m_slots.size())
			grow();
		m_slots[(m_first + m_count) & (m_slots.size() - 1)] = std::move(entry);
		++m_count;
	}
	void pop_front()
	{
		// What the entry held goes with it.
		m_slots[m_first] = T();
		m_first = (m_first + 1) & (m_slots.size() - 1);
		--m_count;
	}
	void clear() { *this = RingQueue(); }

private:
	// Twice the slots, the entries from the oldest on at the start; the number of slots stays a power
	// of two, so that a place wraps with a mask.
	void grow()
	{
		std::vector<T> slots(m_slots.empty() ? 1 : m_slots.size() * 2);
		for(std::size_t index = 0; index < m_count; ++index)
			slots[index] = std::move(m_slots[(m_first + index) & (m_slots.size() - 1)]);
		m_slots = std::move(slots);
		m_first = 0;
	}

	std::vector<T> m_slots;
	std::size_t m_first = 0;
	std::size_t m_count = 0;
};
