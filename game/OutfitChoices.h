#pragma once

#include "game/OutfitDetail.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The outfits an outfit window offers, in the order they are stepped through: a range of look
// types under one name, then the listed outfits. Servers before outfit lists name only the first
// and the last look type, and a range of up to 65,536 look types stays two numbers here, so that a
// message costs no more than its bytes however wide the range it names.
class OutfitChoices
{
public:
	// Every look type from first to last, both included, under the name; none when first is above last.
	void setRange(std::uint16_t first, std::uint16_t last, const std::string& name);
	void push_back(OutfitDetail outfit);
	void clear();

	std::size_t size() const { return m_rangeCount + m_listed.size(); }
	bool empty() const { return size() == 0; }
	// The outfit at the place, 0 to size() - 1; a range's outfits carry no addons.
	OutfitDetail operator[](std::size_t place) const;
	// The first place with the look type, or size() when none has it.
	std::size_t find(std::uint16_t lookType) const;

private:
	std::string m_rangeName;
	std::uint16_t m_rangeFirst = 0;
	std::size_t m_rangeCount = 0;
	std::vector<OutfitDetail> m_listed;
};
