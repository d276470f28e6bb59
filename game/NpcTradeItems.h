#pragma once

#include <cstdint>
#include <string>

// One offer of an NPC's trade message.
struct NPCTradeItems
{
	std::string m_name;
	// In hundredths of an ounce.
	std::uint32_t m_weight = 0;
	std::uint32_t m_buyPrice = 0;
	std::uint32_t m_sellPrice = 0;
	std::uint16_t m_itemId = 0;
	std::uint8_t m_subtype = 0;
};
