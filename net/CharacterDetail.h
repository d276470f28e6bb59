#pragma once

#include <cstdint>
#include <string>

// One entry of the character list of a login reply; a new entry has empty texts and zero numbers.
struct CharacterDetail
{
	std::string m_name;
	std::string m_vocation;
	std::string m_worldName;
	std::string m_worldAddress;
	std::uint32_t m_health = 0;
	std::uint32_t m_healthMax = 0;
	std::uint32_t m_mana = 0;
	std::uint32_t m_manaMax = 0;
	std::uint16_t m_level = 0;
	std::uint16_t m_outfitId = 0;
	std::uint16_t m_worldPort = 0;
	std::uint8_t m_headColor = 0;
	std::uint8_t m_torsoColor = 0;
	std::uint8_t m_legsColor = 0;
	std::uint8_t m_detailColor = 0;
	std::uint8_t m_addons = 0;
	std::uint8_t m_previewState = 0;
	// A web login named the character, or its world, with a character Latin-1 lacks: the name shows
	// '?' in its place, and the game server cannot be given the name the login server wrote.
	bool m_nameBeyondLatin1 = false;
	bool m_worldNameBeyondLatin1 = false;
};
