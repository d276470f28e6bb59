/*
 * Reads the appearances file, nested messages in the protocol buffers wire format, into a
 * ThingTypeDatabase. Messages are handed on by value but share one stream, so reading one moves
 * them all, and readFields leaves the stream behind its message for the parent to go on.
 * readAppearances first gathers the types of each category, then sizes the tables by the highest
 * id and moves the types to the places of their ids. Animators are held by raw pointers that both
 * frame groups of a type may share, so code that overwrites one must first settle who frees it.
 */
#include "world/AppearancesFile.h"

#include "foundation/StreamHelpers.h"
#include "foundation/WholeFile.h"
#include "world/Animator.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"

#include <SDL.h>
#include <algorithm>
#include <memory>

// [SECTION] Reading messages
// [SECTION] Flags, market and sale records
// [SECTION] Frame groups and animations
// [SECTION] Appearances and the file

namespace
{
// [SECTION] Reading messages

const std::uint32_t WIRE_VARINT = 0;
const std::uint32_t WIRE_FIXED64 = 1;
const std::uint32_t WIRE_LENGTH = 2;
const std::uint32_t WIRE_FIXED32 = 5;

// One message of the file: the stream and where the message ends, never past the end of its
// parent. Every field read moves the stream on, so each loop over the fields ends with its data,
// however the lengths inside lie.
class Message
{
public:
	Message(SDL_RWops* stream, Sint64 end) : m_stream(stream), m_end(end) {}

	// The next field's number and wire type; false at the end of the message.
	bool next(std::uint32_t& field, std::uint32_t& wireType)
	{
		// The reads of single values take no notice of m_end and may carry the stream past it,
		// hence >= and not ==.
		if(SDL_RWtell(m_stream) >= m_end)
			return false;
		// The low three bits are the wire type, the rest the field number: a tag of 18 is field 2
		// with wire type 2.
		std::uint32_t tag = readVarint32(m_stream);
		field = tag >> 3;
		wireType = tag & 7;
		return true;
	}
	std::uint64_t varint() { return readVarint64(m_stream); }
	std::string string() { return readVarintString(m_stream); }
	// The message of a length-delimited field.
	Message nested()
	{
		// The length must be read first, since SDL_RWtell then gives the start of the content. The
		// sum is made in 64 bits and cannot wrap.
		std::uint32_t length = readVarintLength(m_stream);
		return Message(m_stream, std::min<Sint64>(SDL_RWtell(m_stream) + length, m_end));
	}
	// Steps over a field the reader does not use. False for the wire types that carry no length
	// (groups and the undefined ones): the message ends there.
	bool skip(std::uint32_t wireType)
	{
		switch(wireType)
		{
		case WIRE_VARINT:
			readVarint64(m_stream);
			return true;
		case WIRE_FIXED64:
			return seekForward(8);
		case WIRE_LENGTH:
			return seekForward(readVarintLength(m_stream));
		case WIRE_FIXED32:
			return seekForward(4);
		default:
			return false;
		}
	}
	// Goes on behind the message, whatever of it was read.
	void finish() { SDL_RWseek(m_stream, m_end, RW_SEEK_SET); }
	SDL_RWops* stream() const { return m_stream; }
	Sint64 end() const { return m_end; }

private:
	bool seekForward(Sint64 bytes)
	{
		// Clamped to the message's end, so a length that is too great cannot lead into the
		// parent's next fields.
		SDL_RWseek(m_stream, std::min(SDL_RWtell(m_stream) + bytes, m_end), RW_SEEK_SET);
		return true;
	}

	SDL_RWops* m_stream;
	Sint64 m_end;
};

// Reads the fields of a message with `read`, which returns false for a field it does not know;
// such fields are skipped. Leaves the stream behind the message.
template<typename Reader>
void readFields(Message& message, Reader read)
{
	std::uint32_t field = 0, wireType = 0;
	// A reader must consume the field's value when it returns true and leave it untouched when it
	// returns false, since skip then reads it. Otherwise the next tag would be taken from the
	// middle of a value.
	while(message.next(field, wireType))
		if(!read(field, wireType) && !message.skip(wireType))
			break;
	message.finish();
}

// [SECTION] Flags, market and sale records

// Flags that are a bool field.
struct BoolFlag
{
	std::uint32_t field;
	std::uint64_t bit;
};

// Fields 1 to 44 each have one place: here, in VALUE_FLAGS or in a FLAG_ constant below. readFlags
// searches this table only for varint fields.
const BoolFlag BOOL_FLAGS[] = {
	{2, ThingFlag::TopOrder1}, {3, ThingFlag::TopOrder2}, {4, ThingFlag::TopOrder3}, {5, ThingFlag::Container},
	{6, ThingFlag::Stackable}, {7, ThingFlag::Bit40}, {8, ThingFlag::ForceUse}, {9, ThingFlag::MultiUse},
	{12, ThingFlag::Splash}, {13, ThingFlag::NotWalkable}, {14, ThingFlag::Bit13}, {15, ThingFlag::BlockSight},
	{16, ThingFlag::NotPathable}, {17, ThingFlag::Bit38}, {18, ThingFlag::Pickupable},
	{19, ThingFlag::FluidContainer}, {20, ThingFlag::Hangable}, {22, ThingFlag::Rotatable},
	{24, ThingFlag::DontHide}, {25, ThingFlag::Translucent}, {28, ThingFlag::LyingObject},
	{29, ThingFlag::AnimateAlways}, {32, ThingFlag::FullGround}, {33, ThingFlag::IgnoreLook},
	{37, ThingFlag::Wrappable}, {38, ThingFlag::Unwrappable}, {39, ThingFlag::TopEffect}, {42, ThingFlag::Bit41},
	{43, ThingFlag::Bit42},
};

// Flags that are a message of one or two values: its field 1 fills the first member, field 2 the
// second; each value read sets the bit.
struct ValueFlag
{
	std::uint32_t field;
	std::uint64_t bit;
	std::uint16_t ThingType::*first;
	// Null when the message has a single value; a field 2 in it is then skipped.
	std::uint16_t ThingType::*second;
};

const ValueFlag VALUE_FLAGS[] = {
	{1, ThingFlag::Ground, &ThingType::m_groundSpeed, nullptr},
	{10, ThingFlag::Writable, &ThingType::m_maxTextLength, nullptr},
	{11, ThingFlag::WritableOnce, &ThingType::m_maxTextLength, nullptr},
	{23, ThingFlag::Light, &ThingType::m_lightLevel, &ThingType::m_lightColor},
	{26, ThingFlag::Displacement, &ThingType::m_displacementX, &ThingType::m_displacementY},
	{27, ThingFlag::Elevation, &ThingType::m_elevation, nullptr},
	{30, ThingFlag::MinimapColor, &ThingType::m_minimapColor, nullptr},
	{31, ThingFlag::Bit29, &ThingType::m_bit29Value, nullptr},
	{34, ThingFlag::Bit32, &ThingType::m_bit32Value, nullptr},
	{35, ThingFlag::Bit34, &ThingType::m_bit34Value, nullptr},
	{41, ThingFlag::Bit44, &ThingType::m_bit44Value, nullptr},
	{44, ThingFlag::Bit45, &ThingType::m_bit45Value, nullptr},
};

const std::uint32_t FLAG_HOOK = 21;
const std::uint32_t FLAG_MARKET = 36;
const std::uint32_t FLAG_SALE = 40;

// A light message with field 1 = 7 and field 2 = 215 sets m_lightLevel to 7, m_lightColor to 215
// and the Light bit. An empty message sets nothing, not even the bit.
void readValueFlag(Message message, ThingType& type, const ValueFlag& flag)
{
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		std::uint16_t ThingType::*member = field == 1 ? flag.first : field == 2 ? flag.second : nullptr;
		if(!member || wireType != WIRE_VARINT)
			return false;
		type.*member = std::uint16_t(message.varint());
		type.m_flags |= flag.bit;
		return true;
	});
}

void readHook(Message message, ThingType& type)
{
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(field != 1 || wireType != WIRE_VARINT)
			return false;
		// Other kinds set no bit but still count as read.
		std::uint64_t kind = message.varint();
		if(kind == 1)
			type.m_flags |= ThingFlag::HookKind1;
		else if(kind == 2)
			type.m_flags |= ThingFlag::HookKind2;
		return true;
	});
}

// The market's vocation numbers as bits; a number without a bit clears the whole mask.
std::uint16_t vocationMask(const std::vector<std::uint16_t>& vocations)
{
	std::uint16_t mask = 0;
	for(std::uint16_t vocation : vocations)
	{
		// Numbers 0 to 4 take the bits 1 to 16, and 10 takes 32: {1, 4} gives 2 + 16 = 18, while
		// {1, 7} gives 0.
		std::uint16_t bit = vocation <= 4 ? std::uint16_t(1u << vocation) : vocation == 10 ? 32 : 0;
		if(bit == 0)
			return 0;
		mask |= bit;
	}
	return mask;
}

void readMarket(Message message, ThingType& type)
{
	MarketData& market = type.m_marketData;
	std::uint16_t MarketData::*const words[] = {nullptr, &MarketData::m_word1, &MarketData::m_word2,
		&MarketData::m_word3, nullptr, nullptr, &MarketData::m_word6};
	std::vector<std::uint16_t> vocations;
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(field == 4 && wireType == WIRE_LENGTH)
			market.m_name = message.string();
		else if(field == 5 && wireType == WIRE_VARINT)
			vocations.push_back(std::uint16_t(message.varint()));
		else if(field == 5 && wireType == WIRE_LENGTH)
		{
			// The numbers may come one per field or packed into one length-delimited field; both
			// forms fill the same list.
			Message packed = message.nested();
			while(SDL_RWtell(packed.stream()) < packed.end())
				vocations.push_back(std::uint16_t(packed.varint()));
			packed.finish();
		}
		else if(field < 7 && words[field] && wireType == WIRE_VARINT)
			market.*words[field] = std::uint16_t(message.varint());
		else
			return false;
		// Reached for each field that was known, so an empty message does not set the Market bit.
		type.m_flags |= ThingFlag::Market;
		return true;
	});
	// The mask waits for the whole list, since one unknown number clears it. Without any number
	// the member keeps its value.
	if(!vocations.empty())
		market.m_vocations = vocationMask(vocations);
}

void readSale(Message message, ThingType& type)
{
	SaleData sale;
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(wireType == WIRE_LENGTH && (field == 1 || field == 2 || field == 6))
		{
			// Field 6 is read only to move the stream on; its text is dropped.
			std::string text = message.string();
			if(field != 6)
				(field == 1 ? sale.m_text1 : sale.m_text2) = text;
		}
		else if(wireType == WIRE_VARINT && field >= 3 && field <= 5)
		{
			auto value = std::uint32_t(message.varint());
			(field == 3 ? sale.m_value3 : field == 4 ? sale.m_value4 : sale.m_value5) = value;
		}
		else
			return false;
		return true;
	});
	// Each sale message adds a record of its own, so a type may hold several.
	type.m_saleData.push_back(sale);
	type.m_flags |= ThingFlag::HasSaleData;
}

void readFlags(Message message, ThingType& type)
{
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(wireType == WIRE_VARINT)
		{
			for(const BoolFlag& flag : BOOL_FLAGS)
				if(flag.field == field)
				{
					// Read even when it is 0, to consume the value. A false flag does not clear a
					// bit set earlier.
					if(message.varint() != 0)
						type.m_flags |= flag.bit;
					return true;
				}
			return false;
		}
		if(wireType != WIRE_LENGTH)
			return false;
		for(const ValueFlag& flag : VALUE_FLAGS)
			if(flag.field == field)
			{
				readValueFlag(message.nested(), type, flag);
				return true;
			}
		if(field == FLAG_HOOK)
			readHook(message.nested(), type);
		else if(field == FLAG_MARKET)
			readMarket(message.nested(), type);
		else if(field == FLAG_SALE)
			readSale(message.nested(), type);
		else
			return false;
		return true;
	});
}

// [SECTION] Frame groups and animations

std::unique_ptr<Animator> readAnimation(Message message)
{
	auto animator = std::make_unique<Animator>();
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(field == 6 && wireType == WIRE_LENGTH)
		{
			// A bound missing from the message counts as 0 ms.
			std::uint32_t minimum = 0, maximum = 0;
			Message phase = message.nested();
			readFields(phase, [&](std::uint32_t phaseField, std::uint32_t phaseWireType) {
				if(phaseWireType != WIRE_VARINT || (phaseField != 1 && phaseField != 2))
					return false;
				(phaseField == 1 ? minimum : maximum) = std::uint32_t(phase.varint());
				return true;
			});
			animator->addPhaseDuration(minimum, maximum);
			return true;
		}
		if(wireType != WIRE_VARINT || field < 1 || field > 5)
			return false;
		// Fields 1 and 3 set the same member, as do 4 and 5, so the later one in the message wins.
		// Field 4 gives endless repeats for 0, one pass for 1 and back and forth for anything
		// else. A positive field 5 gives the number of passes: field 4 = 1 followed by field 5 = 3
		// plays three times.
		std::uint64_t value = message.varint();
		if(field == 1)
			animator->setStartPhase(std::int32_t(value));
		else if(field == 2)
			animator->setAsynchronous(value == 0);
		else if(field == 3 && value != 0)
			animator->setStartPhase(ANIMATION_RANDOM_PHASE);
		else if(field == 4)
			animator->setLoopCount(value == 0 ? 0 : value == 1 ? 1 : -1);
		else if(field == 5 && std::int32_t(value) > 0)
			animator->setLoopCount(std::int32_t(value));
		return true;
	});
	return animator;
}

// A frame group as read, before it takes its place in the type.
struct ReadGroup
{
	FrameGroup group;
	// Frees the animator by itself if the group is never placed.
	std::unique_ptr<Animator> animator;
	std::vector<std::uint32_t> spriteIds;
	// The index into ThingType::m_frameGroups, 0 or 1.
	std::uint8_t type = 0;
};

void readSpriteInfo(Message message, ReadGroup& read)
{
	FrameGroup& group = read.group;
	std::uint8_t FrameGroup::*const counts[] = {nullptr, &FrameGroup::m_patternX, &FrameGroup::m_patternY,
		&FrameGroup::m_patternZ, &FrameGroup::m_layers};
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(field >= 1 && field <= 4 && wireType == WIRE_VARINT)
			group.*counts[field] = std::uint8_t(message.varint());
		else if(field == 5 && wireType == WIRE_VARINT)
			read.spriteIds.push_back(std::uint32_t(message.varint()));
		else if(field == 5 && wireType == WIRE_LENGTH)
		{
			Message packed = message.nested();
			while(SDL_RWtell(packed.stream()) < packed.end())
				read.spriteIds.push_back(std::uint32_t(packed.varint()));
			packed.finish();
		}
		else if(field == 6 && wireType == WIRE_LENGTH)
		{
			read.animator = readAnimation(message.nested());
			// The phase count is the number of phase messages in the animation, not a field of its
			// own.
			group.m_phases = std::uint8_t(read.animator->getPhaseCount());
		}
		else if(field == 9 && wireType == WIRE_LENGTH)
		{
			Message box = message.nested();
			readFields(box, [&](std::uint32_t boxField, std::uint32_t boxWireType) {
				if(boxWireType != WIRE_VARINT || boxField < 1 || boxField > 4)
					return false;
				// Read before the test so that fields 1 and 2 are consumed too. Sizes of 20 and 32
				// in one box and 40 and 28 in the next make m_exactSize 40.
				auto size = std::uint8_t(box.varint());
				if(boxField >= 3)
					group.m_exactSize = std::max(group.m_exactSize, size);
				return true;
			});
		}
		else
			return false;
		return true;
	});
}

ReadGroup readFrameGroup(Message message)
{
	ReadGroup read;
	FrameGroup& group = read.group;
	// Counts missing from the message stay at 1.
	group.m_width = group.m_height = group.m_layers = 1;
	group.m_patternX = group.m_patternY = group.m_patternZ = group.m_phases = 1;
	// Any type but 1 goes to group 0, so read.type is always a valid index. Field 2 is read and
	// dropped.
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(field == 1 && wireType == WIRE_VARINT)
			read.type = std::uint8_t(message.varint()) == 1 ? 1 : 0;
		else if(field == 2 && wireType == WIRE_VARINT)
			message.varint();
		else if(field == 3 && wireType == WIRE_LENGTH)
			readSpriteInfo(message.nested(), read);
		else
			return false;
		return true;
	});
	// A single phase never changes, so its animator is freed here.
	if(group.m_phases < 2)
		read.animator.reset();
	return read;
}

// Puts a frame group read into its place in the type, replacing what was there.
void placeFrameGroup(ThingType& type, ReadGroup& read, const AssetCatalog& catalog)
{
	FrameGroup& target = type.m_frameGroups[read.type];
	const FrameGroup& other = type.m_frameGroups[1 - read.type];
	// The old animator is freed only when the other group does not use it too, and before the
	// assignment overwrites its pointer.
	if(target.m_animator != other.m_animator)
		delete target.m_animator;
	target = read.group;
	// The type holds the animator from here on; release keeps ReadGroup from freeing it.
	target.m_animator = read.animator.release();
	target.m_sprites.clear();
	catalog.expandSpriteIds(read.spriteIds, target.m_sprites, target.m_width, target.m_height);
}
}

// [SECTION] Appearances and the file

bool ThingType::parseAppearance(SDL_RWops* stream, std::int64_t end, std::uint16_t& maximumId,
	const AssetCatalog& catalog)
{
	Message message(stream, end);
	bool valid = true;
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		// After an id of 0 the rest of the appearance is stepped over unread.
		if(!valid)
			return false;
		if(field == 1 && wireType == WIRE_VARINT)
		{
			m_id = std::uint16_t(message.varint());
			valid = m_id != 0;
			maximumId = std::max(maximumId, m_id);
		}
		else if(field == 2 && wireType == WIRE_LENGTH)
		{
			ReadGroup read = readFrameGroup(message.nested());
			placeFrameGroup(*this, read, catalog);
		}
		else if(field == 3 && wireType == WIRE_LENGTH)
			readFlags(message.nested(), *this);
		else if(field == 4 && wireType == WIRE_LENGTH)
			m_marketData.m_name = message.string();
		else
			return false;
		return true;
	});
	return valid;
}

namespace
{
// Fields 1 to 4 are the categories 0 to 3, field 5 the special ids.
const std::uint32_t TOP_SPECIAL_IDS = 5;
const std::size_t SPECIAL_ID_COUNT = 6;

// An outfit with only a moving look shows it standing too; both groups share its Animator.
void shareMovingGroup(ThingType& type)
{
	// Needs the whole appearance read, since either group may come first in the file.
	FrameGroup& idle = type.m_frameGroups[0];
	const FrameGroup& moving = type.m_frameGroups[1];
	if(type.m_category != THING_CATEGORY_OUTFIT || !idle.m_sprites.empty() || moving.m_sprites.empty())
		return;
	// Frees what the copy would otherwise lose. Afterwards both groups hold one pointer, which
	// must be deleted only once.
	if(idle.m_animator != moving.m_animator)
		delete idle.m_animator;
	idle = moving;
}

void readSpecialIds(Message message, ThingTypeDatabase& database)
{
	readFields(message, [&](std::uint32_t field, std::uint32_t wireType) {
		if(field < 1 || field > SPECIAL_ID_COUNT || wireType != WIRE_VARINT)
			return false;
		database.m_specialIds[field - 1] = std::uint16_t(message.varint());
		return true;
	});
}
}

bool readAppearances(ThingTypeDatabase& database, const std::string& path, const AssetCatalog& catalog,
	const std::atomic<bool>& stop)
{
	database.clear();
	// Set again only at the very end, so a failed or stopped read does not count as loaded.
	database.m_loaded = false;
	void* buffer = nullptr;
	SDL_RWops* stream = openWholeFile(path, buffer);
	if(!stream)
		return false;
	// Gathered apart because the table sizes are known only once all ids are read.
	std::vector<ThingType> read[ThingTypeDatabase::CATEGORY_COUNT];
	std::uint16_t maximumIds[ThingTypeDatabase::CATEGORY_COUNT] = {};
	Message file(stream, SDL_RWsize(stream));
	readFields(file, [&](std::uint32_t field, std::uint32_t wireType) {
		if(wireType != WIRE_LENGTH || field < 1 || field > TOP_SPECIAL_IDS)
			return false;
		if(field == TOP_SPECIAL_IDS)
		{
			readSpecialIds(file.nested(), database);
			return true;
		}
		// Returning false skips the appearance by its length, so after a stop the loop still walks
		// the file but parses no more appearances. Those read before are still placed below.
		if(stop.load(std::memory_order_relaxed))
			return false;
		std::int32_t category = std::int32_t(field - 1);
		ThingType& type = read[category].emplace_back();
		type.m_category = category;
		Message appearance = file.nested();
		type.parseAppearance(stream, appearance.end(), maximumIds[category], catalog);
		appearance.finish();
		shareMovingGroup(type);
		return true;
	});
	for(std::int32_t category = 0; category < ThingTypeDatabase::CATEGORY_COUNT; ++category)
	{
		std::vector<ThingType>& types = database.m_types[category];
		// One place more than the highest id lets the id be the index: a highest id of 500 makes
		// 501 places.
		if(maximumIds[category] > 0)
			types.resize(std::size_t(maximumIds[category]) + 1);
		for(ThingType& type : read[category])
		{
			// A later appearance of an id replaces an earlier one; types that find no place (id 0
			// in a category without ids) are freed.
			if(type.m_id < types.size())
			{
				types[type.m_id].deleteAnimators();
				types[type.m_id] = std::move(type);
				// Moving a raw pointer leaves it in the source as well; clearing it there leaves
				// the table's type as the one holder.
				type.m_frameGroups[0].m_animator = type.m_frameGroups[1].m_animator = nullptr;
			}
			else
				type.deleteAnimators();
		}
	}
	// The stream is closed before the buffer that came with it is freed.
	SDL_RWclose(stream);
	SDL_free(buffer);
	// The flag is asked once more, so a stop that comes after the last appearance also makes the
	// result false.
	database.m_loaded = !stop.load(std::memory_order_relaxed);
	return database.m_loaded;
}

bool loadAppearances(ThingTypeDatabase& database, const std::string& path)
{
	// Never set, so no stop cuts this read short.
	const std::atomic<bool> never(false);
	return readAppearances(database, path, g_spriteCatalog.catalog(), never);
}
