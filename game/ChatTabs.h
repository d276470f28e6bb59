#pragma once

#include "game/Channel.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

// A server may open a channel or a private tab in every message, each tab with a console of its
// own: beyond this many the chat lets the oldest tab go (Chat::openChannel).
const std::size_t MAX_CHAT_TABS = 64;

// The chat's tabs in the order they opened: found by id at once, and by place or the place of an id
// in steps that grow with the logarithm of their number. A server may open tens of thousands of tabs;
// a tab that closes must not cost the tabs behind it. So a tab keeps the slot it opened in, a closed
// tab leaves its slot empty, and a tab's place is the number of open slots in front of its own, which a
// binary indexed tree over the slots counts. Once the empty slots outnumber the open ones the open tabs
// move together, which the closes that emptied those slots pay for.
class ChatTabs
{
public:
	// The open tabs in tab order.
	template<typename Tab>
	class Walk
	{
	public:
		using iterator_category = std::forward_iterator_tag;
		using value_type = Channel;
		using difference_type = std::ptrdiff_t;
		using pointer = Tab*;
		using reference = Tab&;

		Walk(Tab* slot, Tab* end) : m_slot(slot), m_end(end) { skipEmpty(); }
		Tab& operator*() const { return *m_slot; }
		Tab* operator->() const { return m_slot; }
		Walk& operator++()
		{
			++m_slot;
			skipEmpty();
			return *this;
		}
		bool operator==(const Walk& other) const { return m_slot == other.m_slot; }
		bool operator!=(const Walk& other) const { return m_slot != other.m_slot; }

	private:
		void skipEmpty()
		{
			while(m_slot != m_end && m_slot->m_id == EMPTY)
				++m_slot;
		}
		Tab* m_slot;
		Tab* m_end;
	};

	ChatTabs();
	~ChatTabs();
	ChatTabs(ChatTabs&&) noexcept;
	ChatTabs& operator=(ChatTabs&&) noexcept;

	std::size_t size() const { return m_open; }
	bool empty() const { return m_open == 0; }
	// The tab at the place, which must be below size().
	Channel& operator[](std::size_t place) { return m_slots[slotAt(place)]; }
	const Channel& operator[](std::size_t place) const { return m_slots[slotAt(place)]; }
	Walk<Channel> begin() { return from(0); }
	Walk<Channel> end() { return from(m_open); }
	Walk<const Channel> begin() const { return from(0); }
	Walk<const Channel> end() const { return from(m_open); }
	// The tabs from the place on; the end when the place is not below size().
	Walk<Channel> from(std::size_t place) { return {m_slots.data() + slotFrom(place), m_slots.data() + m_slots.size()}; }
	Walk<const Channel> from(std::size_t place) const
	{
		return {m_slots.data() + slotFrom(place), m_slots.data() + m_slots.size()};
	}

	// Null when no tab has the id.
	Channel* find(std::int32_t id);
	// size() when no tab has the id.
	std::size_t placeOf(std::int32_t id) const;
	// A new tab behind the others, for an id no open tab has; null for an id that cannot be a tab's.
	Channel* append(const std::string& name, std::int32_t id, bool closable, bool isPrivate);
	void remove(std::int32_t id);
	void clear();

private:
	// An empty slot's id, which no tab can have.
	static const std::int32_t EMPTY = INT32_MIN;

	// The slot of the tab at the place, or the number of slots when the place is not below size().
	std::size_t slotFrom(std::size_t place) const { return place < m_open ? slotAt(place) : m_slots.size(); }
	// The slot of the id plus one; 0 when no tab has it or the id cannot be a tab's.
	std::uint32_t slotOf(std::int32_t id) const;
	// The number of open slots among the first count.
	std::size_t openBefore(std::size_t count) const;
	std::size_t slotAt(std::size_t place) const;
	void squeeze();

	std::vector<Channel> m_slots;
	// The binary indexed tree: entry i counts the open slots from i + 1 - lowest bit of (i + 1) to i.
	std::vector<std::uint32_t> m_tree;
	// Every id a tab can have, from CHANNEL_DEFAULT to LAST_PRIVATE_CHANNEL: its slot plus one, or 0.
	std::vector<std::uint32_t> m_slotsById;
	std::size_t m_open = 0;
};
