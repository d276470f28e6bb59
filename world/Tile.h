#pragma once

#include "foundation/Position.h"
#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

class Creature;
class Effect;
class Item;
class Thing;

// One square of the map window: its ground, top items, creatures, common items and magic effects
// in the order the game protocol counts them (the stack position), with the questions the rest of
// the client asks about a square. It owns its items and effects and only lists its creatures.
class Tile
{
public:
	static constexpr std::uint32_t MAX_THINGS = 10;

	explicit Tile(const Position& position) : m_position(position) {}
	~Tile();
	Tile(const Tile&) = delete;
	Tile& operator=(const Tile&) = delete;

	// Paints the square at the game-view point (x, y): ground, lower top items, common items, then
	// its creatures lifted by the elevation below them, its effects handed to the game view pass,
	// and the order-3 top items last. Without drawBaseCell the cells on the square itself are left
	// out (a full ground on a higher floor covers them).
	void draw(std::int32_t x, std::int32_t y, bool drawBaseCell);
	// Paints the creatures and order-3 top items again over a lying thing of a neighbour.
	void redrawTopLayer(std::int32_t x, std::int32_t y);
	// The names and bars of the creatures drawn on the square, over the scaled game view.
	void drawOverlays(std::int32_t viewX, std::int32_t viewY, std::int32_t x, std::int32_t y, float scale,
		bool visible);

	// Deletes the items and effects and forgets the creatures, to be filled anew.
	void clear();
	void addSteppingCreature(Creature* creature);
	void removeSteppingCreature(Creature* creature);
	const std::vector<Creature*>& getSteppingCreatures() const { return m_steppingCreatures; }
	// Takes ownership; top effects go in front of the others.
	void addEffect(Effect* effect);
	// Deletes the effect, also when it is not on this tile.
	void removeEffect(Effect* effect);
	void removeEffectsById(std::uint16_t id);
	const std::vector<Effect*>& getEffects() const { return m_effects; }

	// Puts a thing in its place of the stack order and takes ownership of an item; an eleventh
	// thing pushes out the one at stack position 10, never the local player and never a creature
	// stepping on (keepWalk), for which the next thing below goes instead. False for a null thing
	// or a failed push-out.
	bool addThing(Thing* thing, bool prepend, bool keepWalk);
	// Puts a thing at a stack position of the server's and takes ownership of an item. False only for
	// a null thing or a ground anywhere but 0: the tile took nothing, and the caller keeps the thing.
	bool addThingAt(Thing* thing, std::uint32_t stackPos);
	// Takes a thing off and deletes it when it is an item; false when it is not on the tile.
	bool removeThing(Thing* thing, bool keepWalk);

	std::uint32_t getThingCount() const;
	Thing* getThing(std::uint32_t stackPos) const;
	std::uint32_t getStackPos(const Thing* thing) const;
	// From client version 1230 on, item stack positions do not count creatures.
	std::uint32_t getItemStackPos(const Thing* thing) const;
	Creature* getFirstCreature() const { return m_creatures.empty() ? nullptr : m_creatures.front(); }
	Thing* getTopLookItem() const;
	Thing* getTopUseItem() const;
	Thing* getThingToMove() const;
	// The creature under a screen point; cell is the square's area on the screen, scale the screen
	// pixels per game-view pixel.
	Creature* getCreatureAtPoint(std::int32_t px, std::int32_t py, const Rect& cell, float scale) const;

	const Position& getPosition() const { return m_position; }
	std::int32_t getElevation() const { return m_stackElevation; }
	Item* getGround() const { return m_ground; }
	const std::vector<Item*>& getTopItems() const { return m_topItems; }
	const std::vector<Creature*>& getCreatures() const { return m_creatures; }
	const std::vector<Item*>& getCommonItems() const { return m_commonItems; }
	bool hasGround() const { return m_ground != nullptr; }
	bool hasFullGround() const;
	std::uint16_t getGroundSpeed() const;
	std::uint16_t getMinimapSpeed() const;
	std::uint16_t getMinimapColor() const;
	bool isWalkable() const;
	bool isPathable() const;
	bool isLookThrough() const;
	bool isPickable() const;
	bool blocksLowerPicks() const;
	bool hasHookKind1() const;
	bool hasHookKind2() const;
	bool coversView(bool looseRule) const;
	bool isTranslucent() const { return m_translucent; }
	bool hasOverlappingThing() const { return m_overlapping; }

private:
	// True when the ground, a top item or a common item has one of the flags.
	bool anyItemHas(std::uint64_t flags) const;
	void placeItem(Item* item, bool prepend);
	void markFlags(const Item& item);
	void updateOverlapping();
	void updateTranslucent();
	// The push-out of an eleventh thing, keeping the creature stepping on when there is one.
	bool limitThings(const Thing* stepping);
	// The standing creatures, then the creatures whose step this tile draws, at the square's
	// point lifted by the stack.
	void drawCreatures(std::int32_t x, std::int32_t y);

	Item* m_ground = nullptr;
	std::vector<Item*> m_topItems;
	std::vector<Item*> m_commonItems;
	std::vector<Creature*> m_creatures;
	std::vector<Creature*> m_steppingCreatures;
	std::vector<Effect*> m_effects;
	Position m_position;
	std::int32_t m_stackElevation = 0;
	bool m_translucent = false;
	bool m_overlapping = false;
};
