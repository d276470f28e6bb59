#pragma once

#include "world/ThingType.h"

#include <cstdint>
#include <string>
#include <vector>

// One attribute of a type in the common numbering (the ThingFlag bit, or 252 to 254 for the
// three late ones) with its payload words.
struct WrittenAttribute
{
	std::uint8_t m_id = 0;
	std::vector<std::uint16_t> m_payload;
};

// One frame group as the classic thing-type file stores it; the animation block is written when
// the group has more than one phase and the layout carries animation blocks.
struct WrittenFrameGroup
{
	std::uint8_t m_type = 0;
	std::uint8_t m_width = 1, m_height = 1, m_exactSize = 32;
	std::uint8_t m_layers = 1, m_patternX = 1, m_patternY = 1, m_patternZ = 1, m_phases = 1;
	bool m_async = true;
	std::int32_t m_loopCount = 0;
	std::int8_t m_startPhase = 0;
	// Milliseconds of every phase.
	std::uint32_t m_phaseDuration = 300;
	std::vector<std::uint32_t> m_sprites;
};

struct WrittenThingType
{
	std::vector<WrittenAttribute> m_attributes;
	// The first group is the idle one; further groups are written only for outfits whose layout
	// lists groups.
	std::vector<WrittenFrameGroup> m_groups;
};

// The attribute byte that the client version's file uses for a common attribute id; false when
// that version has none for it.
bool classicAttributeByte(std::uint8_t commonId, std::uint32_t clientVersion, std::uint8_t& byte);

// Writes a classic thing-type file "Data3.bin" in the layout of a client version: the signature,
// the four highest ids and every record. `types[category]` lists the types from the first id of
// the category on (100 for items, 1 for the others). Attributes that the version cannot express
// are left out, and so is the displacement's payload before 755 and the pattern z before 755.
std::string writeThingTypeFile(std::uint32_t signature, const ClassicThingTypeLayout& layout,
	const std::vector<WrittenThingType> (&types)[4]);
