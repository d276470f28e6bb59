/*
 * Keeps chat tabs in slots that stay put while other tabs close, beside an id table and a tree of
 * open counts. Appending and removing update all three together, so lookups by id and by place
 * agree. A removal may end by compacting the slots, after which Channel pointers handed out
 * earlier no longer hold.
 */
#include "game/ChatTabs.h"

#include "gui/GUI_Console.h"

namespace
{
const std::size_t ID_COUNT = std::size_t(LAST_PRIVATE_CHANNEL - CHANNEL_DEFAULT + 1);

std::size_t lowestBit(std::size_t number)
{
	// Unsigned negation isolates the lowest set bit: 12 gives 4. Zero gives 0, so tree walks
	// number their nodes from 1.
	return number & (~number + 1);
}
}

ChatTabs::ChatTabs() = default;
ChatTabs::~ChatTabs() = default;
ChatTabs::ChatTabs(ChatTabs&&) noexcept = default;
ChatTabs& ChatTabs::operator=(ChatTabs&&) noexcept = default;

std::uint32_t ChatTabs::slotOf(std::int32_t id) const
{
	if(id < CHANNEL_DEFAULT || id > LAST_PRIVATE_CHANNEL || m_slotsById.empty())
		return 0;
	return m_slotsById[std::size_t(id - CHANNEL_DEFAULT)];
}

Channel* ChatTabs::find(std::int32_t id)
{
	const std::uint32_t slot = slotOf(id);
	return slot == 0 ? nullptr : &m_slots[slot - 1];
}

std::size_t ChatTabs::placeOf(std::int32_t id) const
{
	const std::uint32_t slot = slotOf(id);
	return slot == 0 ? m_open : openBefore(slot - 1);
}

std::size_t ChatTabs::openBefore(std::size_t count) const
{
	std::size_t open = 0;
	// Count 6 adds entry 6, covering slots 5 and 6, then entry 4, covering slots 1 to 4.
	for(std::size_t node = count; node > 0; node -= lowestBit(node))
		open += m_tree[node - 1];
	return open;
}

std::size_t ChatTabs::slotAt(std::size_t place) const
{
	// Down the tree from its widest entry: the most slots holding no more than place open tabs; the
	// slot behind them holds the tab.
	std::size_t slot = 0;
	std::size_t before = place;
	std::size_t step = 1;
	while(step * 2 <= m_tree.size())
		step *= 2;
	// With slots open, empty, open and place 1, step 2 passes two slots and leaves before at 0;
	// step 1 then fails, so index 2 results.
	for(; step != 0; step /= 2)
		if(slot + step <= m_tree.size() && m_tree[slot + step - 1] <= before)
		{
			slot += step;
			before -= m_tree[slot - 1];
		}
	return slot;
}

Channel* ChatTabs::append(const std::string& name, std::int32_t id, bool closable, bool isPrivate)
{
	if(id < CHANNEL_DEFAULT || id > LAST_PRIVATE_CHANNEL)
		return nullptr;
	if(m_slotsById.empty())
		m_slotsById.assign(ID_COUNT, 0);
	const std::size_t node = m_slots.size() + 1;
	// The new entry counts its own slot and the open ones it spans in front of it.
	m_tree.push_back(std::uint32_t(1 + openBefore(node - 1) - openBefore(node - lowestBit(node))));
	m_slots.emplace_back(name, id, closable, isPrivate);
	m_slotsById[std::size_t(id - CHANNEL_DEFAULT)] = std::uint32_t(node);
	++m_open;
	return &m_slots.back();
}

void ChatTabs::remove(std::int32_t id)
{
	const std::uint32_t slot = slotOf(id);
	if(slot == 0)
		return;
	m_slotsById[std::size_t(id - CHANNEL_DEFAULT)] = 0;
	// The slot keeps nothing of the tab.
	Channel& empty = m_slots[slot - 1];
	empty.m_id = EMPTY;
	empty.m_console.reset();
	std::string().swap(empty.m_name);
	// In a tree of 8, slot 5 lowers entries 5, 6 and 8, whose spans include it.
	for(std::size_t node = slot; node <= m_tree.size(); node += lowestBit(node))
		--m_tree[node - 1];
	--m_open;
	if(m_slots.size() - m_open > m_open)
		squeeze();
}

void ChatTabs::squeeze()
{
	std::vector<Channel> open;
	open.reserve(m_open);
	for(Channel& tab : *this)
		open.push_back(std::move(tab));
	m_slots = std::move(open);
	m_tree.resize(m_slots.size());
	for(std::size_t node = 1; node <= m_tree.size(); ++node)
	{
		// With no empty slots left, an entry equals its span. Closed ids were zeroed on removal,
		// so only the surviving tabs need new numbers.
		m_tree[node - 1] = std::uint32_t(lowestBit(node));
		m_slotsById[std::size_t(m_slots[node - 1].m_id - CHANNEL_DEFAULT)] = std::uint32_t(node);
	}
}

void ChatTabs::clear()
{
	*this = ChatTabs();
}
