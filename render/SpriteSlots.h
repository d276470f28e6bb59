#pragma once

#include "foundation/MixedHash.h"
#include "render/MakingBudget.h"
#include "render/SpritePixelSource.h"
#include "render/SpriteRequest.h"

#include <cstdint>
#include <functional>
#include <tsl/robin_map.h>
#include <vector>

// Which sprite each slot of a back end's sprite cache holds, shared by the software back end's
// images and the GPU back ends' atlas cells; the cache keeps what a slot stores. Slots are kept in
// order of last use, so a hit and an eviction each cost the same however full the cache is. A new
// sprite takes a never used slot (in order from 0) while there is one, else the least recently
// used slot, but never one drawn in the current frame: its image may still be waiting to be drawn.
// A frame that needs more sprites than there are slots therefore draws what fits and leaves the
// rest out, every frame alike, until the view needs fewer.
class SpriteSlots
{
public:
	// Puts a new sprite's pixels into a slot's storage, which may still hold the image of the
	// sprite that had the slot before; maker is the budget's maker the making is charged to (a base
	// standing in for a colouring has its own), for storage whose making goes on later. False when
	// the storage could not take them.
	typedef std::function<bool(std::int32_t slot, const std::uint8_t* pixels, MakingBudget::Maker maker)> SlotWriter;

	// Sprites are made as the surface's making budget allows, which its owner fills every frame.
	SpriteSlots(std::int32_t capacity, MakingBudget& budget, SpritePixelSource source, SlotWriter write);

	// Starts a frame: no slot is yet drawn in it.
	void beginFrame();
	// The slot to draw the sprite from, or -1 to draw nothing. A sprite not cached is made when the
	// making budget allows its maker (plain sprites, colourings on top, colourings underneath) and a
	// slot is free to take, else it waits for a later frame: a plain sprite is drawn as nothing
	// meanwhile, an outfit sprite waiting for its colouring as the latest look before it that is
	// cached (see OutfitColouring), else as its base sprite uncoloured, made if need be whatever the
	// sprites' allowance, within the bases' own. Ids above the sprite count, and sprites whose pixels cannot
	// be had, draw nothing and take no slot.
	std::int32_t obtain(const SpriteRequest& request);
	// Forgets every sprite; the slots' storage stays the cache's to free or reuse.
	void clear();

	std::int32_t capacity() const { return std::int32_t(m_slots.size()); }
	std::int32_t size() const { return std::int32_t(m_keys.size()); }
	// What the draws of the current frame showed while their colouring waits: the previous look or
	// the base, for the creatures on top of their squares and for those underneath.
	struct StandIns
	{
		std::int32_t previousLooks = 0;
		std::int32_t bases = 0;
	};
	// How many draws of the current frame showed nothing while their sprite waits to be made, and
	// how many showed a stand-in while their colouring waits.
	std::int32_t leftOutInFrame() const { return m_leftOut; }
	std::int32_t standInsInFrame() const;
	const StandIns& standInsInFrame(bool underneath) const { return m_standIns[underneath ? 1 : 0]; }

private:
	struct Slot
	{
		std::uint64_t key;
		// Neighbours in the order of use, -1 at either end.
		std::int32_t older;
		std::int32_t newer;
		std::uint32_t lastUsedFrame;
	};

	// The maker is the one a new sprite's making is charged to: STAND_INS for a base shown while its
	// colouring waits.
	std::int32_t obtain(const SpriteRequest& request, MakingBudget::Maker maker);
	// The slot holding the sprite of the key, used in this frame; -1 when it is not cached.
	std::int32_t cached(std::uint64_t key);
	// Makes the sprite in a slot; -1 when it cannot be.
	std::int32_t make(const SpriteRequest& request, MakingBudget::Maker maker);
	bool hasRoom() const;
	std::int32_t claim(std::uint64_t key);
	void release(std::int32_t slot);
	// Puts a slot that is in no order at the newest end; takes one out of the order.
	void append(std::int32_t slot);
	void unlink(std::int32_t slot);

	MakingBudget& m_budget;
	SpritePixelSource m_source;
	SlotWriter m_write;
	// The pixels of the sprite being made, kept from one to the next: an allocation and a free
	// fewer per sprite.
	std::vector<std::uint8_t> m_pixels;
	std::vector<Slot> m_slots;
	tsl::robin_map<std::uint64_t, std::int32_t, MixedHash> m_keys;
	// Slots holding no sprite, the next to take at the back.
	std::vector<std::int32_t> m_free;
	std::int32_t m_oldest = -1;
	std::int32_t m_newest = -1;
	std::uint32_t m_frame = 0;
	std::int32_t m_leftOut = 0;
	StandIns m_standIns[2];
};
