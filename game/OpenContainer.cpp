#include "game/OpenContainer.h"

#include "game/Game.h"
#include "world/ItemUI.h"

#include <algorithm>

namespace
{
const std::uint16_t FIRST_CONTAINER_ROW = 0x40;
// A listed item's slot position names its index in one byte.
const std::size_t NAMED_SLOTS = 256;
}

OpenContainer::OpenContainer(std::uint8_t id, std::unique_ptr<ItemUI> containerItem, std::string name,
	std::uint8_t capacity, bool hasParent, bool hasSearchButton, bool unlocked, bool hasPages, std::uint16_t size,
	std::uint16_t firstIndex)
	: m_containerItem(std::move(containerItem)), m_name(std::move(name)), m_size(size), m_firstIndex(firstIndex),
	  m_id(id), m_capacity(capacity), m_hasParent(hasParent), m_hasSearchButton(hasSearchButton),
	  m_unlocked(unlocked), m_hasPages(hasPages)
{
}

OpenContainer::~OpenContainer() = default;

void OpenContainer::setItems(std::vector<std::unique_ptr<ItemUI>> items)
{
	m_items = std::move(items);
	renumber();
}

ItemUI* OpenContainer::getItem(std::size_t index) const
{
	return index < m_items.size() ? m_items[index].get() : nullptr;
}

void OpenContainer::renumber()
{
	for(std::size_t i = 0; i < m_items.size(); ++i)
		m_items[i]->setPosition(Position(OFF_MAP, std::uint16_t(FIRST_CONTAINER_ROW + m_id), std::uint8_t(i)));
}

void OpenContainer::addItem(std::uint16_t slot, std::unique_ptr<ItemUI> item)
{
	if(slot < m_firstIndex)
		return;
	const std::size_t index = slot - m_firstIndex;
	++m_size;
	if(m_hasPages)
	{
		m_needsRefresh = true;
		if(index >= m_capacity)
			return;
	}
	// An item the client does not know is counted but never listed.
	if(!item)
		return;
	// An unpaged list that a server keeps adding to holds no more items than slot positions can name:
	// the one pushed past the last goes, as off a full page.
	const std::size_t at = std::min(index, m_items.size());
	if(at >= NAMED_SLOTS)
		return;
	m_items.insert(m_items.begin() + std::ptrdiff_t(at), std::move(item));
	if(m_items.size() > NAMED_SLOTS)
		m_items.pop_back();
	renumber();
}

void OpenContainer::updateItem(std::uint16_t slot, std::unique_ptr<ItemUI> item)
{
	if(!item || slot < m_firstIndex)
		return;
	const std::size_t index = slot - m_firstIndex;
	if(index >= m_items.size())
		return;
	item->setPosition(m_items[index]->getPosition());
	m_items[index] = std::move(item);
}

void OpenContainer::removeItem(std::uint16_t slot, std::unique_ptr<ItemUI> movedIntoView)
{
	const std::size_t index = slot - std::size_t(m_firstIndex);
	if(slot < m_firstIndex || index >= m_items.size())
	{
		if(m_hasPages)
		{
			shrink();
			m_needsRefresh = true;
		}
		return;
	}
	if(m_hasPages)
		m_needsRefresh = true;
	// Servers without pages do not send the item that moves up, so a full page would lose one.
	const bool refresh = !hasFeature(FeatureContainerPages) && m_items.size() >= m_capacity;
	const std::unique_ptr<ItemUI> removed = std::move(m_items[index]);
	m_items.erase(m_items.begin() + std::ptrdiff_t(index));
	if(movedIntoView)
	{
		addItem(std::uint16_t(m_firstIndex + m_capacity - 1), std::move(movedIntoView));
		shrink();
	}
	shrink();
	renumber();
	if(refresh)
		g_game.sendRefreshContainer(m_id);
}

void OpenContainer::shrink()
{
	if(m_size > 0)
		--m_size;
}
