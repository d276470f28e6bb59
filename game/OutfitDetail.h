#pragma once

#include <cstdint>
#include <string>

// One outfit the server offers in its outfit window.
struct OutfitDetail
{
	std::string m_name;
	std::uint16_t m_lookType = 0;
	std::uint8_t m_addons = 0;
};

// One mount the server offers in its outfit window.
struct MountDetail
{
	std::string m_name;
	std::uint16_t m_lookType = 0;
};
