#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Animator;
struct AssetCatalog;
class BinaryReader;
struct SDL_RWops;

// Bit masks of a thing type's flag word, tested with ThingType::hasFlag. The bit numbers are the
// attribute ids of the classic thing-type file after its version remapping.
namespace ThingFlag
{
const std::uint64_t Ground = std::uint64_t(1) << 0;
const std::uint64_t TopOrder1 = std::uint64_t(1) << 1;
const std::uint64_t TopOrder2 = std::uint64_t(1) << 2;
const std::uint64_t TopOrder3 = std::uint64_t(1) << 3;
const std::uint64_t Container = std::uint64_t(1) << 4;
const std::uint64_t Stackable = std::uint64_t(1) << 5;
const std::uint64_t ForceUse = std::uint64_t(1) << 6;
const std::uint64_t MultiUse = std::uint64_t(1) << 7;
const std::uint64_t Writable = std::uint64_t(1) << 8;
const std::uint64_t WritableOnce = std::uint64_t(1) << 9;
const std::uint64_t FluidContainer = std::uint64_t(1) << 10;
const std::uint64_t Splash = std::uint64_t(1) << 11;
const std::uint64_t NotWalkable = std::uint64_t(1) << 12;
const std::uint64_t Bit13 = std::uint64_t(1) << 13;
const std::uint64_t BlockSight = std::uint64_t(1) << 14;
const std::uint64_t NotPathable = std::uint64_t(1) << 15;
const std::uint64_t Pickupable = std::uint64_t(1) << 16;
const std::uint64_t Hangable = std::uint64_t(1) << 17;
const std::uint64_t HookKind1 = std::uint64_t(1) << 18;
const std::uint64_t HookKind2 = std::uint64_t(1) << 19;
const std::uint64_t Rotatable = std::uint64_t(1) << 20;
const std::uint64_t Light = std::uint64_t(1) << 21;
const std::uint64_t DontHide = std::uint64_t(1) << 22;
const std::uint64_t Translucent = std::uint64_t(1) << 23;
const std::uint64_t Displacement = std::uint64_t(1) << 24;
const std::uint64_t Elevation = std::uint64_t(1) << 25;
const std::uint64_t LyingObject = std::uint64_t(1) << 26;
const std::uint64_t AnimateAlways = std::uint64_t(1) << 27;
const std::uint64_t MinimapColor = std::uint64_t(1) << 28;
const std::uint64_t Bit29 = std::uint64_t(1) << 29;
const std::uint64_t FullGround = std::uint64_t(1) << 30;
const std::uint64_t IgnoreLook = std::uint64_t(1) << 31;
const std::uint64_t Bit32 = std::uint64_t(1) << 32;
const std::uint64_t Market = std::uint64_t(1) << 33;
const std::uint64_t Bit34 = std::uint64_t(1) << 34;
const std::uint64_t Wrappable = std::uint64_t(1) << 35;
const std::uint64_t Unwrappable = std::uint64_t(1) << 36;
const std::uint64_t TopEffect = std::uint64_t(1) << 37;
const std::uint64_t Bit38 = std::uint64_t(1) << 38;
const std::uint64_t Chargeable = std::uint64_t(1) << 39;
const std::uint64_t Bit40 = std::uint64_t(1) << 40;
const std::uint64_t Bit41 = std::uint64_t(1) << 41;
const std::uint64_t Bit42 = std::uint64_t(1) << 42;
const std::uint64_t HasSaleData = std::uint64_t(1) << 43;
const std::uint64_t Bit44 = std::uint64_t(1) << 44;
const std::uint64_t Bit45 = std::uint64_t(1) << 45;
}

// Thing categories, the first index of the type database.
const std::int32_t THING_CATEGORY_ITEM = 0;
const std::int32_t THING_CATEGORY_OUTFIT = 1;
const std::int32_t THING_CATEGORY_EFFECT = 2;
const std::int32_t THING_CATEGORY_MISSILE = 3;
const std::int32_t THING_CATEGORY_NONE = 4;

// What the client version and its protocol features decide about the layout of the classic
// thing-type file.
struct ClassicThingTypeLayout
{
	std::uint32_t m_clientVersion = 0;
	bool m_u32Sprites = false;       // sprite ids are u32 rather than u16
	bool m_animationBlocks = false;  // groups of several phases carry their timing
	bool m_outfitGroups = false;     // outfits list an idle and a moving group
};

// One way of drawing a thing type: its size in squares, its drawn size and its sprites for every
// layer, pattern and animation phase.
struct FrameGroup
{
	// Sprite tile indices in the order getSpriteId computes: x fastest, then y, layer, the three
	// patterns, and the phase slowest.
	std::vector<std::uint32_t> m_sprites;
	// Owned by the type database; the two groups of one type may share it.
	Animator* m_animator = nullptr;
	std::uint8_t m_width = 0;
	std::uint8_t m_height = 0;
	// The drawn size in pixels; larger than 32 for types bigger than one square.
	std::uint8_t m_exactSize = 32;
	std::uint8_t m_layers = 0;
	std::uint8_t m_patternX = 0;
	std::uint8_t m_patternY = 0;
	std::uint8_t m_patternZ = 0;
	std::uint8_t m_phases = 0;
};

// The market record of a type, kept as read.
struct MarketData
{
	std::string m_name;
	std::uint16_t m_word1 = 0;
	std::uint16_t m_word6 = 0;
	std::uint16_t m_vocations = 0;
	std::uint16_t m_word3 = 0;
	std::uint16_t m_word2 = 0;
};

// A sale record of a type, kept as read.
struct SaleData
{
	std::string m_text1;
	std::string m_text2;
	std::uint32_t m_value4 = 0;
	std::uint32_t m_value3 = 0;
	std::uint32_t m_value5 = 3031;
};

// The description of one item, outfit, effect or missile type: group 0 is the idle look, group 1
// the moving one.
class ThingType
{
public:
	// The sprite of square (x, y) counted leftwards and upwards from the anchor square, or 0 when
	// the combination lies outside the sprite list or the group is neither 0 nor 1. The arguments
	// are not bounded one by one: one at or above its count runs into the next place, as the files
	// lay the sprites out.
	std::uint32_t getSpriteId(std::uint8_t group, std::uint8_t x, std::uint8_t y, std::uint8_t layer,
		std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase) const;

	// True when any bit of the mask is set.
	bool hasFlag(std::uint64_t mask) const { return (m_flags & mask) != 0; }

	// Reads one record of the classic thing-type file into this default-constructed type; false on
	// a format error. The Animators it makes belong to the type database from then on.
	bool unserialize(std::uint16_t id, std::int32_t category, BinaryReader& reader,
		const ClassicThingTypeLayout& layout);
	// Reads one appearance message of the appearances file, which ends at `end`, into this type,
	// whose category is set; raises `maximumId` to its id. False when the id is 0. Sprite ids
	// become tile indices of the catalog.
	bool parseAppearance(SDL_RWops* stream, std::int64_t end, std::uint16_t& maximumId, const AssetCatalog& catalog);
	// Deletes the Animators of both groups, once when they share one.
	void deleteAnimators();

	std::vector<SaleData> m_saleData;
	std::uint64_t m_flags = 0;
	FrameGroup m_frameGroups[2];
	MarketData m_marketData;
	std::int32_t m_category = THING_CATEGORY_NONE;
	std::uint16_t m_groundSpeed = 0;
	std::uint16_t m_maxTextLength = 0;
	std::uint16_t m_displacementX = 0;
	std::uint16_t m_displacementY = 0;
	std::uint16_t m_lightLevel = 0;
	std::uint16_t m_lightColor = 0;
	std::uint16_t m_elevation = 0;
	std::uint16_t m_minimapColor = 0;
	std::uint16_t m_bit29Value = 0;
	std::uint16_t m_bit32Value = 0;
	std::uint16_t m_bit34Value = 0;
	std::uint16_t m_bit44Value = 0;
	std::uint16_t m_bit45Value = 0;
	std::uint16_t m_id = 0;
};
