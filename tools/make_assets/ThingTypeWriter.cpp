/*
 * Serialises thing types into the classic file layout: the header, then each type as attributes
 * closed by an end byte, followed by its frame groups. The layout argument decides which fields
 * appear, so the same input can give different bytes for different versions. Attribute ids become
 * version bytes by searching remapClassicAttribute for a byte that maps to them.
 */
#include "ThingTypeWriter.h"

#include "Bytes.h"
#include "world/ClassicThingTypeFile.h"

namespace
{
void writeGroup(std::string& out, const WrittenFrameGroup& group, const ClassicThingTypeLayout& layout)
{
	appendU8(out, group.m_width);
	appendU8(out, group.m_height);
	if(group.m_width > 1 || group.m_height > 1)
		appendU8(out, group.m_exactSize);
	appendU8(out, group.m_layers);
	appendU8(out, group.m_patternX);
	appendU8(out, group.m_patternY);
	if(layout.m_clientVersion >= 755)
		appendU8(out, group.m_patternZ);
	appendU8(out, group.m_phases);
	if(group.m_phases > 1 && layout.m_animationBlocks)
	{
		appendU8(out, group.m_async ? 0 : 1);
		appendU32(out, std::uint32_t(group.m_loopCount));
		appendU8(out, std::uint8_t(group.m_startPhase));
		for(std::uint8_t phase = 0; phase < group.m_phases; ++phase)
		{
			appendU32(out, group.m_phaseDuration);
			appendU32(out, group.m_phaseDuration);
		}
	}
	// No count precedes the sprite ids, so their number has to match the sizes, layers, patterns
	// and phases written above.
	for(std::uint32_t sprite : group.m_sprites)
	{
		if(layout.m_u32Sprites)
			appendU32(out, sprite);
		else
			appendU16(out, sprite);
	}
}

void writeType(std::string& out, const WrittenThingType& type, bool outfit, const ClassicThingTypeLayout& layout)
{
	for(const WrittenAttribute& attribute : type.m_attributes)
	{
		std::uint8_t byte = 0;
		if(!classicAttributeByte(attribute.m_id, layout.m_clientVersion, byte))
			continue;
		appendU8(out, byte);
		if(attribute.m_id == 24 && layout.m_clientVersion < 755)
			continue;
		for(std::uint16_t word : attribute.m_payload)
			appendU16(out, word);
	}
	// 255 ends the attribute list, which is why classicAttributeByte never offers it as an
	// attribute.
	appendU8(out, 255);
	bool listed = outfit && layout.m_outfitGroups;
	// Without a listed count exactly one group is written, so m_groups must not be empty then.
	std::size_t count = listed ? type.m_groups.size() : 1;
	if(listed)
		appendU8(out, std::uint32_t(count));
	for(std::size_t i = 0; i < count; ++i)
	{
		if(listed)
			appendU8(out, type.m_groups[i].m_type);
		writeGroup(out, type.m_groups[i], layout);
	}
}
}

bool classicAttributeByte(std::uint8_t commonId, std::uint32_t clientVersion, std::uint8_t& byte)
{
	// The lowest matching byte wins; `byte` stays untouched when none matches.
	for(std::uint32_t candidate = 0; candidate < 255; ++candidate)
	{
		if(remapClassicAttribute(std::uint8_t(candidate), clientVersion) == commonId)
		{
			byte = std::uint8_t(candidate);
			return true;
		}
	}
	return false;
}

std::string writeThingTypeFile(std::uint32_t signature, const ClassicThingTypeLayout& layout,
	const std::vector<WrittenThingType> (&types)[4])
{
	std::string out;
	appendU32(out, signature);
	const std::uint32_t firstIds[4] = {100, 1, 1, 1};
	// Each value is the last id in use: three items give 100 + 3 - 1 = 102, and an empty category
	// gives 99 or 0.
	for(int category = 0; category < 4; ++category)
		appendU16(out, firstIds[category] + std::uint32_t(types[category].size()) - 1);
	for(int category = 0; category < 4; ++category)
		for(const WrittenThingType& type : types[category])
			writeType(out, type, category == THING_CATEGORY_OUTFIT, layout);
	return out;
}
