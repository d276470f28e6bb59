#include "game/OpenContainer.h"

#include "world/ItemUI.h"

namespace
{
const std::uint16_t OFF_MAP = 0xFFFF;
const std::uint16_t FIRST_CONTAINER_ROW = 0x40;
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
