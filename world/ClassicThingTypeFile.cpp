#include "world/ClassicThingTypeFile.h"

#include "engine/Globals.h"
#include "foundation/BinaryReader.h"
#include "foundation/WholeFile.h"
#include "game/GameFeature.h"
#include "world/Animator.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <algorithm>

std::uint32_t g_datSignature = 0x645A4D4B;

namespace
{
const std::uint8_t ATTRIBUTE_END = 255;
const std::uint32_t MAX_GROUP_SPRITES = 16384;
// The signature and the four highest ids.
const std::uint64_t HEADER_BYTES = 12;
// The types read between two looks at the stop.
const std::size_t TYPES_BETWEEN_STOPS = 1024;

// Older versions numbered the attributes differently. Each row maps the ids of a range of
// versions onto the common numbering: ids from `shiftFrom` to `shiftTo` move up by `shift`,
// the listed ids take fixed new values, and some rows swap 6 and 7 afterwards.
struct AttributeMove
{
	std::uint8_t from, to;
};

struct AttributeRemapping
{
	std::uint32_t firstVersion;
	std::vector<std::pair<std::uint8_t, std::uint8_t>> shifts;  // (last id of a range, amount)
	std::vector<AttributeMove> moves;
	bool swapSixAndSeven;
};

// Ranges of shifted ids start where the previous one ended; (15, 1) shifts ids 1 to 15 by one.
const AttributeRemapping REMAPPINGS[] = {
	{740, {{15, 1}},
		{{16, 21}, {17, 23}, {18, 30}, {19, 25}, {20, 24}, {22, 28}, {23, 20}, {24, 26}, {25, 17}, {26, 18},
			{27, 19}, {28, 27}},
		true},
	{710, {{15, 1}},
		{{16, 21}, {17, 23}, {18, 30}, {19, 25}, {20, 24}, {22, 28}, {23, 20}, {24, 26}, {25, 27}, {26, 29}}, true},
	{700, {{7, 1}, {14, 2}},
		{{15, 21}, {16, 23}, {17, 30}, {18, 25}, {19, 24}, {21, 28}, {22, 20}, {23, 26}, {24, 27}, {25, 29}}, true},
};

std::uint8_t remapOldAttribute(std::uint8_t id, const AttributeRemapping& remapping)
{
	std::uint8_t result = id;
	std::uint8_t first = 1;
	bool shifted = false;
	for(const auto& [last, amount] : remapping.shifts)
	{
		if(id >= first && id <= last)
		{
			result = std::uint8_t(id + amount);
			shifted = true;
		}
		first = std::uint8_t(last + 1);
	}
	if(!shifted)
		for(const AttributeMove& move : remapping.moves)
			if(move.from == id)
				result = move.to;
	if(remapping.swapSixAndSeven && (result == 6 || result == 7))
		result = result == 6 ? 7 : 6;
	return result;
}

// Reads the payload of a remapped attribute and sets its flag; ids of no meaning are skipped.
void readAttribute(ThingType& type, std::uint8_t id, BinaryReader& reader, const ClassicThingTypeLayout& layout)
{
	if(id == 252 || id == 253 || id == 254)
	{
		const std::uint8_t bits[] = {38, 40, 39};
		type.m_flags |= std::uint64_t(1) << bits[id - 252];
		return;
	}
	if(id > 37)
		return;
	type.m_flags |= std::uint64_t(1) << id;
	switch(id)
	{
		case 0: type.m_groundSpeed = reader.readU16(); break;
		case 8:
		case 9: type.m_maxTextLength = reader.readU16(); break;
		case 21:
			type.m_lightLevel = reader.readU16();
			type.m_lightColor = reader.readU16();
			break;
		case 24:
			if(layout.m_clientVersion >= 755)
			{
				type.m_displacementX = reader.readU16();
				type.m_displacementY = reader.readU16();
			}
			else
			{
				type.m_displacementX = 8;
				type.m_displacementY = 8;
			}
			break;
		case 25: type.m_elevation = reader.readU16(); break;
		case 28: type.m_minimapColor = reader.readU16(); break;
		case 29: type.m_bit29Value = reader.readU16(); break;
		case 32: type.m_bit32Value = reader.readU16(); break;
		case 33:
			type.m_marketData.m_word1 = reader.readU16();
			type.m_marketData.m_word2 = reader.readU16();
			type.m_marketData.m_word3 = reader.readU16();
			type.m_marketData.m_name = reader.readStringU16();
			type.m_marketData.m_vocations = reader.readU16();
			type.m_marketData.m_word6 = reader.readU16();
			break;
		case 34: type.m_bit34Value = reader.readU16(); break;
		default: break;
	}
}

// Gives the group its Animator, deleting the one it replaces unless the other group shares it.
void replaceAnimator(FrameGroup& group, const FrameGroup& other, Animator* animator)
{
	if(group.m_animator != other.m_animator)
		delete group.m_animator;
	group.m_animator = animator;
}

bool readFrameGroup(ThingType& type, std::uint8_t groupType, BinaryReader& reader,
	const ClassicThingTypeLayout& layout)
{
	FrameGroup& group = type.m_frameGroups[groupType];
	group.m_width = reader.readU8();
	group.m_height = reader.readU8();
	group.m_exactSize = group.m_width > 1 || group.m_height > 1 ? reader.readU8() : 32;
	group.m_layers = reader.readU8();
	group.m_patternX = reader.readU8();
	group.m_patternY = reader.readU8();
	group.m_patternZ = layout.m_clientVersion >= 755 ? reader.readU8() : 1;
	group.m_phases = reader.readU8();
	if(group.m_phases > 1 && layout.m_animationBlocks)
	{
		Animator* animator = new Animator();
		animator->unserialize(group.m_phases, reader);
		replaceAnimator(group, type.m_frameGroups[1 - groupType], animator);
	}
	std::uint64_t count = std::uint64_t(group.m_width) * group.m_height * group.m_layers * group.m_patternX *
		group.m_patternY * group.m_patternZ * group.m_phases;
	if(count > MAX_GROUP_SPRITES)
		return false;
	group.m_sprites.resize(std::size_t(count));
	for(std::uint32_t& sprite : group.m_sprites)
		sprite = layout.m_u32Sprites ? reader.readU32() : reader.readU16();
	return true;
}

std::uint32_t firstId(std::int32_t category)
{
	return category == THING_CATEGORY_ITEM ? 100 : 1;
}

// The fewest bytes a record can take: the end of its attribute list, then an outfit's count of
// frame groups where it has one (it may be 0), else the counts of one frame group with no sprites.
std::uint64_t smallestRecord(std::int32_t category, const ClassicThingTypeLayout& layout)
{
	if(category == THING_CATEGORY_OUTFIT && layout.m_outfitGroups)
		return 2;
	return layout.m_clientVersion >= 755 ? 8 : 7;
}

// Whether the file is long enough for the records its header declares, before room is made for
// them: a few bytes of noise must not make the client allocate tens of megabytes of types.
bool recordsFit(const std::uint32_t (&sizes)[ThingTypeDatabase::CATEGORY_COUNT], Sint64 fileSize,
	const ClassicThingTypeLayout& layout)
{
	std::uint64_t least = HEADER_BYTES;
	for(std::int32_t category = 0; category < ThingTypeDatabase::CATEGORY_COUNT; ++category)
		if(sizes[category] > firstId(category))
			least += (sizes[category] - firstId(category)) * smallestRecord(category, layout);
	return fileSize >= 0 && least <= std::uint64_t(fileSize);
}
}

ClassicThingTypeLayout currentClassicThingTypeLayout()
{
	ClassicThingTypeLayout layout;
	layout.m_clientVersion = g_clientVersion;
	layout.m_u32Sprites = hasFeature(FeatureSpriteIdsU32);
	layout.m_animationBlocks = hasFeature(FeatureAnimationDurations);
	layout.m_outfitGroups = hasFeature(FeatureFrameGroups);
	return layout;
}

std::uint8_t remapClassicAttribute(std::uint8_t id, std::uint32_t clientVersion)
{
	if(id == 0 || id == ATTRIBUTE_END)
		return id;
	if(clientVersion >= 1000)
		return id == 16 ? 252 : id > 16 ? std::uint8_t(id - 1) : id;
	if(clientVersion >= 860)
		return id;
	if(clientVersion >= 780)
		return id == 8 ? 254 : id > 8 ? std::uint8_t(id - 1) : id;
	if(clientVersion >= 755)
		return id;
	for(const AttributeRemapping& remapping : REMAPPINGS)
		if(clientVersion >= remapping.firstVersion)
			return remapOldAttribute(id, remapping);
	return id;
}

bool ThingType::unserialize(std::uint16_t id, std::int32_t category, BinaryReader& reader,
	const ClassicThingTypeLayout& layout)
{
	m_id = id;
	m_category = category;
	std::int32_t attributes = 0;
	for(;;)
	{
		std::uint8_t attribute = reader.readU8();
		if(attribute == ATTRIBUTE_END)
			break;
		if(++attributes >= 255)
			return false;
		readAttribute(*this, remapClassicAttribute(attribute, layout.m_clientVersion), reader, layout);
	}
	bool groupsListed = category == THING_CATEGORY_OUTFIT && layout.m_outfitGroups;
	std::uint8_t groupCount = groupsListed ? reader.readU8() : 1;
	std::uint8_t lastGroupType = 0;
	for(std::uint8_t i = 0; i < groupCount; ++i)
	{
		// Only an idle (0) and a moving (1) group exist; any other type byte is taken as idle.
		lastGroupType = groupsListed ? reader.readU8() : 0;
		if(lastGroupType > 1)
			lastGroupType = 0;
		if(!readFrameGroup(*this, lastGroupType, reader, layout))
			return false;
	}
	if(groupCount == 1 && lastGroupType == 1)
	{
		replaceAnimator(m_frameGroups[0], m_frameGroups[1], nullptr);
		m_frameGroups[0] = m_frameGroups[1];
	}
	return !reader.overrun();
}

bool readThingTypes(ThingTypeDatabase& database, const std::string& path, const ClassicThingTypeLayout& layout,
	std::uint32_t& signature, const std::atomic<bool>& stop)
{
	database.clear();
	database.m_loaded = false;
	void* buffer = nullptr;
	SDL_RWops* stream = openWholeFile(path, buffer);
	if(!stream)
		return false;
	BinaryReader reader(stream);
	signature = reader.readU32();
	// A highest id of 65535 is an id like any other: that category has 65,536 entries.
	std::uint32_t sizes[ThingTypeDatabase::CATEGORY_COUNT];
	for(std::uint32_t& size : sizes)
		size = std::uint32_t(reader.readU16()) + 1;
	bool complete = !reader.overrun() && recordsFit(sizes, SDL_RWsize(stream), layout);
	for(std::int32_t category = 0; complete && category < ThingTypeDatabase::CATEGORY_COUNT; ++category)
		database.m_types[category].resize(sizes[category]);
	for(std::int32_t category = 0; complete && category < ThingTypeDatabase::CATEGORY_COUNT; ++category)
	{
		std::vector<ThingType>& types = database.m_types[category];
		for(std::size_t id = firstId(category); complete && id < types.size(); ++id)
			complete = types[id].unserialize(std::uint16_t(id), category, reader, layout)
				&& (id % TYPES_BETWEEN_STOPS != 0 || !stop.load(std::memory_order_relaxed));
	}
	SDL_RWclose(stream);
	SDL_free(buffer);
	database.m_loaded = complete;
	return complete;
}

bool loadThingTypes(ThingTypeDatabase& database, const std::string& path)
{
	const std::atomic<bool> never(false);
	return readThingTypes(database, path, currentClassicThingTypeLayout(), g_datSignature, never);
}
