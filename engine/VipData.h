#pragma once

#include <cstdint>
#include <string>

// The player's own note on a VIP entry: description, icon and whether logins are announced.
struct VipData
{
	std::string m_description;
	std::uint32_t m_icon = 0;
	bool m_notify = false;
};
