/*
 * Presents a computed range and a stored list as one sequence, with the range's places first.
 */
#include "game/OutfitChoices.h"

#include <utility>

void OutfitChoices::setRange(std::uint16_t first, std::uint16_t last, const std::string& name)
{
	m_rangeName = name;
	m_rangeFirst = first;
	// Widened before adding 1, because 0 to 65,535 makes 65,536 places, too many for 16 bits.
	m_rangeCount = first <= last ? std::size_t(last - first) + 1 : 0;
}

void OutfitChoices::push_back(OutfitDetail outfit)
{
	m_listed.push_back(std::move(outfit));
}

void OutfitChoices::clear()
{
	*this = OutfitChoices();
}

OutfitDetail OutfitChoices::operator[](std::size_t place) const
{
	if(place < m_rangeCount)
		return {m_rangeName, std::uint16_t(m_rangeFirst + place), 0};
	// With a range of 10 look types, place 12 is m_listed[2].
	return m_listed[place - m_rangeCount];
}

std::size_t OutfitChoices::find(std::uint16_t lookType) const
{
	if(lookType >= m_rangeFirst && std::size_t(lookType - m_rangeFirst) < m_rangeCount)
		return std::size_t(lookType - m_rangeFirst);
	for(std::size_t place = 0; place < m_listed.size(); ++place)
		if(m_listed[place].m_lookType == lookType)
			return m_rangeCount + place;
	return size();
}
