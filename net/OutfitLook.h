#pragma once

#include <cstdint>

class NetworkMessage;

// An outfit as creature records, outfit changes and the outfit window send it: a look type with
// four colours and the addons, or an item look type when the look type is 0; then the mount.
struct OutfitLook
{
	std::uint16_t m_lookType = 0;
	std::uint16_t m_itemLook = 0;
	std::uint16_t m_mount = 0;
	std::uint8_t m_head = 0;
	std::uint8_t m_body = 0;
	std::uint8_t m_legs = 0;
	std::uint8_t m_feet = 0;
	std::uint8_t m_addons = 0;
};

// The fields at the session's features.
OutfitLook readOutfitLook(NetworkMessage& message);
