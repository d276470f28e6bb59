#include "world/Tile.h"

#include "world/Thing.h"

Tile::~Tile() = default;

void Tile::addThing(Thing* thing)
{
	thing->setPosition(m_position);
	m_things.emplace_back(thing);
}

Thing* Tile::getTopLookItem() const
{
	return m_things.empty() ? nullptr : m_things.back().get();
}

Thing* Tile::getTopUseItem() const
{
	for(auto it = m_things.rbegin(); it != m_things.rend(); ++it)
		if((*it)->isItem())
			return it->get();
	return nullptr;
}

std::uint8_t Tile::getStackPos(const Thing* thing) const
{
	for(size_t i = 0; i < m_things.size(); ++i)
		if(m_things[i].get() == thing)
			return std::uint8_t(i);
	return 0;
}
