#pragma once

#include "world/Thing.h"

#include <cstdint>
#include <string>

class ThingType;

// A creature on the map, as far as the engine's input reads one yet.
class Creature : public Thing
{
public:
	Creature(std::uint32_t id, std::string name, bool player) : m_name(std::move(name)), m_id(id), m_player(player) {}

	std::uint32_t getId() const { return m_id; }
	const std::string& getName() const { return m_name; }
	bool isPlayer() const { return m_player; }
	// The server's number for the creature's party state.
	std::uint8_t getPartyShield() const { return m_partyShield; }
	void setPartyShield(std::uint8_t shield) { m_partyShield = shield; }
	// The mount's type, or null when the creature rides none.
	const ThingType* getMountType() const { return m_mountType; }
	void setMountType(const ThingType* type) { m_mountType = type; }

private:
	std::string m_name;
	const ThingType* m_mountType = nullptr;
	std::uint32_t m_id;
	bool m_player;
	std::uint8_t m_partyShield = 0;
};
