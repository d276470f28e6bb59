/*
 * Keeps the stack of things on one square and answers questions about the square from it. Things
 * arrive through addThing or addThingAt, which sort them into ground, top items, creatures and
 * common items and then push one out when the count passes MAX_THINGS. getThing turns a stack
 * position into a thing by walking those four groups in that order, and limitThings relies on it.
 * Creatures in mid-step have a list of their own, which the stack count leaves out. draw has to
 * run before redrawTopLayer and drawOverlays, since both lift creatures by the elevation it
 * stored.
 */
#include "world/Tile.h"

#include "engine/Globals.h"
#include "world/Creature.h"
#include "world/Effect.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/ThingType.h"

#include <algorithm>

namespace
{
// Null and an item without a type both count as having no flag, so m_ground can be passed
// unchecked.
bool itemHas(const Item* item, std::uint64_t flags)
{
	return item && item->getThingType() && item->getThingType()->hasFlag(flags);
}

// An item the look or the pick may land on: one without a type, or one without IgnoreLook.
bool lookable(const Item* item)
{
	return !item->getThingType() || !item->getThingType()->hasFlag(ThingFlag::IgnoreLook);
}

// An item that can be moved: one with a type that lacks Bit13.
bool movable(const Item* item)
{
	return item->getThingType() && !item->getThingType()->hasFlag(ThingFlag::Bit13);
}

// Erases one match and leaves later duplicates. The result lets removeThing go on to the next list
// when the first has no match.
template<typename List, typename Value>
bool eraseFirst(List& list, Value value)
{
	auto found = std::find(list.begin(), list.end(), value);
	if(found == list.end())
		return false;
	list.erase(found);
	return true;
}
}

Tile::~Tile()
{
	for(Creature* creature : m_steppingCreatures)
		creature->resetWalk();
	m_steppingCreatures.clear();
	clear();
}

// The stepping list is left alone here, so a tile that is filled anew still draws the steps it was
// given.
void Tile::clear()
{
	for(Effect* effect : m_effects)
		delete effect;
	for(Item* item : m_topItems)
		delete item;
	for(Item* item : m_commonItems)
		delete item;
	delete m_ground;
	m_ground = nullptr;
	m_effects.clear();
	m_topItems.clear();
	m_commonItems.clear();
	m_creatures.clear();
	m_translucent = false;
	m_overlapping = false;
}

void Tile::addSteppingCreature(Creature* creature)
{
	m_steppingCreatures.push_back(creature);
}

void Tile::removeSteppingCreature(Creature* creature)
{
	eraseFirst(m_steppingCreatures, creature);
}

void Tile::addEffect(Effect* effect)
{
	effect->setTile(this);
	// draw queues the effects in list order, so top effects are queued ahead of the others, and of
	// two top effects the newer one comes first.
	if(effect->isTopEffect())
		m_effects.insert(m_effects.begin(), effect);
	else
		m_effects.push_back(effect);
}

void Tile::removeEffect(Effect* effect)
{
	eraseFirst(m_effects, effect);
	delete effect;
}

void Tile::removeEffectsById(std::uint16_t id)
{
	// The partition keeps the order of the remaining effects and leaves the matching pointers
	// intact behind them, so they can still be deleted before the erase.
	auto kept = std::stable_partition(m_effects.begin(), m_effects.end(),
		[id](const Effect* effect) { return effect->getTypeId() != id; });
	for(auto it = kept; it != m_effects.end(); ++it)
		delete *it;
	m_effects.erase(kept, m_effects.end());
}

// Only raises the flags. Lowering them is left to clear and to the update methods that removeThing
// calls.
void Tile::markFlags(const Item& item)
{
	if(itemHas(&item, ThingFlag::LyingObject))
		m_overlapping = true;
	if(itemHas(&item, ThingFlag::Translucent))
		m_translucent = true;
}

// A new ground replaces the old one, which is deleted: nothing else refers to it.
void Tile::placeItem(Item* item, bool prepend)
{
	if(itemHas(item, ThingFlag::Ground))
	{
		// Placing the ground that is already here must not delete it, or m_ground would point at
		// freed memory.
		if(m_ground != item)
			delete m_ground;
		m_ground = item;
	}
	else if(item->getThingType() && item->getTopOrder() != 0)
	{
		std::uint32_t order = item->getTopOrder();
		// Expects the list to ascend by order. With orders 1, 2, 2, 3 a new 2 goes to index 1 when
		// prepended, before its equals, and to index 3 otherwise, behind them.
		auto place = std::find_if(m_topItems.begin(), m_topItems.end(), [&](const Item* other) {
			return prepend ? other->getTopOrder() >= order : other->getTopOrder() > order;
		});
		m_topItems.insert(place, item);
	}
	else if(prepend)
		m_commonItems.insert(m_commonItems.begin(), item);
	else
		m_commonItems.push_back(item);
}

// The thing at stack position 10 goes, or the first one below it that may: a creature stepping
// on is kept, as it would otherwise stand on no tile and every later move of it would fail, and
// the local player is never pushed out of the world.
bool Tile::limitThings(const Thing* stepping)
{
	if(getThingCount() <= MAX_THINGS)
		return true;
	// The count is at least 11 here, so position 10 exists and getThing does not return null.
	std::uint32_t stackPos = MAX_THINGS;
	Thing* out = getThing(stackPos);
	auto kept = [stepping](const Thing* thing) {
		const Creature* creature = thing->getCreatureConst();
		return thing == stepping || (creature && creature->isLocalPlayer());
	};
	while(stackPos > 0 && kept(out))
		out = getThing(--stackPos);
	// An item pushed out is deleted, and it can be the one just added: a common item appended as
	// the eleventh thing lands on position 10 itself. A creature is only unlisted and its walk
	// stopped.
	return removeThing(out, false);
}

bool Tile::addThing(Thing* thing, bool prepend, bool keepWalk)
{
	if(!thing)
		return false;
	if(Creature* creature = thing->getCreature())
	{
		// The front creature is the one getFirstCreature returns and drawCreatures paints on top.
		if(prepend)
			m_creatures.insert(m_creatures.begin(), creature);
		else
			m_creatures.push_back(creature);
		if(!keepWalk)
			creature->stopWalk();
		creature->setPosition(m_position);
	}
	else
	{
		Item* item = thing->getItem();
		placeItem(item, prepend);
		markFlags(*item);
	}
	return limitThings(keepWalk ? thing : nullptr);
}

bool Tile::addThingAt(Thing* thing, std::uint32_t stackPos)
{
	if(!thing)
		return false;
	Item* item = thing->getItem();
	// Tested before anything changes, so that a refusal leaves the tile as it was.
	if(itemHas(item, ThingFlag::Ground) && stackPos != 0)
		return false;
	// A position from the server beyond the stack means the end of it.
	stackPos = std::min(stackPos, getThingCount());
	std::uint32_t ground = m_ground ? 1 : 0;
	std::uint32_t tops = std::uint32_t(m_topItems.size());
	if(Creature* creature = thing->getCreature())
	{
		// Turns the stack position into an index among the creatures. A position that falls within
		// the ground or top items wraps to a huge unsigned number, fails the size test and so
		// means the end: with a ground, two top items and position 1, 1 - 2 - 1 gives 4294967294.
		std::uint32_t index = stackPos - tops - ground;
		m_creatures.insert(index < m_creatures.size() ? m_creatures.begin() + index : m_creatures.end(), creature);
		creature->stopWalk();
		creature->setPosition(m_position);
		limitThings(nullptr);
		return true;
	}
	if(itemHas(item, ThingFlag::Ground))
	{
		if(m_ground != item)
			delete m_ground;
		m_ground = item;
	}
	else if(item->getThingType() && item->getTopOrder() != 0)
	{
		// The given position decides here, not the top order as in placeItem. Position 0 on a tile
		// with a ground wraps and appends.
		std::uint32_t index = stackPos - ground;
		m_topItems.insert(index < m_topItems.size() ? m_topItems.begin() + index : m_topItems.end(), item);
	}
	else
	{
		// With a ground, two top items and one creature, position 5 gives 5 - 1 - 2 - 1 = 1, the
		// second place among the common items.
		std::uint32_t index = stackPos - ground - tops - std::uint32_t(m_creatures.size());
		m_commonItems.insert(index < m_commonItems.size() ? m_commonItems.begin() + index : m_commonItems.end(), item);
	}
	markFlags(*item);
	// Whatever the push-out does, the thing was taken: a false here would make the caller free it.
	limitThings(nullptr);
	return true;
}

bool Tile::removeThing(Thing* thing, bool keepWalk)
{
	if(!thing)
		return false;
	if(Creature* creature = thing->getCreature())
	{
		auto found = std::find(m_creatures.begin(), m_creatures.end(), creature);
		// A creature that is not listed here is left untouched, its walk included.
		if(found == m_creatures.end())
			return false;
		if(!keepWalk)
		{
			creature->removeFromDrawTile();
			creature->stopWalk();
		}
		m_creatures.erase(found);
		return true;
	}
	Item* item = thing->getItem();
	bool found = true;
	if(item == m_ground)
		m_ground = nullptr;
	else if(!eraseFirst(m_topItems, item))
		found = eraseFirst(m_commonItems, item);
	// The item is already off the lists, so the updates do not find it, but its flags are still
	// read. That is why the delete comes last.
	if(itemHas(item, ThingFlag::LyingObject))
		updateOverlapping();
	if(itemHas(item, ThingFlag::Translucent))
		updateTranslucent();
	if(found)
		delete item;
	return found;
}

void Tile::updateOverlapping()
{
	auto lying = [](const Item* item) { return itemHas(item, ThingFlag::LyingObject); };
	m_overlapping = std::any_of(m_topItems.begin(), m_topItems.end(), lying) ||
		std::any_of(m_commonItems.begin(), m_commonItems.end(), lying);
}

void Tile::updateTranslucent()
{
	m_translucent = m_position.z == 7 && anyItemHas(ThingFlag::Translucent);
}

std::uint32_t Tile::getThingCount() const
{
	return (m_ground ? 1 : 0) + std::uint32_t(m_topItems.size() + m_creatures.size() + m_commonItems.size());
}

// Takes the size of each group off the position until the rest falls inside one. With a ground,
// two top items and one creature, position 3 becomes 2 and then 0, the creature, while position 4
// ends as 0 among the common items.
Thing* Tile::getThing(std::uint32_t stackPos) const
{
	if(m_ground)
	{
		if(stackPos == 0)
			return m_ground;
		--stackPos;
	}
	if(stackPos < m_topItems.size())
		return m_topItems[stackPos];
	stackPos -= std::uint32_t(m_topItems.size());
	if(stackPos < m_creatures.size())
		return m_creatures[stackPos];
	stackPos -= std::uint32_t(m_creatures.size());
	if(stackPos < m_commonItems.size())
		return m_commonItems[stackPos];
	return nullptr;
}

// A thing that is not here yields the thing count, one past the last valid position.
std::uint32_t Tile::getStackPos(const Thing* thing) const
{
	for(std::uint32_t position = 0; position < getThingCount(); ++position)
		if(getThing(position) == thing)
			return position;
	return getThingCount();
}

// With a ground, one top item and two creatures, the first common item is at 4 in the older
// numbering and at 2 in the newer one. In the newer one a creature is never matched and yields the
// number of items.
std::uint32_t Tile::getItemStackPos(const Thing* thing) const
{
	if(g_clientVersion < 1230)
		return getStackPos(thing);
	std::uint32_t position = 0;
	if(m_ground)
	{
		if(m_ground == thing)
			return 0;
		++position;
	}
	for(const std::vector<Item*>* items : {&m_topItems, &m_commonItems})
		for(const Item* item : *items)
		{
			if(item == thing)
				return position;
			++position;
		}
	return position;
}

// Searches from the top of the pile down: common items from the front, top items from the back.
// The ground is the last resort even when it has IgnoreLook, and the result is null without one.
Thing* Tile::getTopLookItem() const
{
	for(Item* item : m_commonItems)
		if(lookable(item))
			return item;
	for(auto it = m_topItems.rbegin(); it != m_topItems.rend(); ++it)
		if(lookable(*it))
			return *it;
	return m_ground;
}

// ForceUse wins wherever it sits on the ground or a top item, the ground first. Without it the
// front common item is taken, then the last top item, then the ground, which may be null.
Thing* Tile::getTopUseItem() const
{
	if(itemHas(m_ground, ThingFlag::ForceUse))
		return m_ground;
	for(auto it = m_topItems.rbegin(); it != m_topItems.rend(); ++it)
		if(itemHas(*it, ThingFlag::ForceUse))
			return *it;
	if(!m_commonItems.empty())
		return m_commonItems.front();
	if(m_topItems.empty())
		return m_ground;
	return m_topItems.back();
}

// A movable common item goes before a creature, and a creature before the top items. The ground is
// returned without asking movable, so a result does not mean the thing can be moved.
Thing* Tile::getThingToMove() const
{
	for(Item* item : m_commonItems)
		if(movable(item))
			return item;
	if(!m_creatures.empty())
		return m_creatures.front();
	for(auto it = m_topItems.rbegin(); it != m_topItems.rend(); ++it)
		if(movable(*it))
			return *it;
	return m_ground;
}

Creature* Tile::getCreatureAtPoint(std::int32_t px, std::int32_t py, const Rect& cell, float scale) const
{
	// Stepping creatures are painted after the standing ones and in list order, so the search
	// starts with the last, which lies on top.
	for(auto it = m_steppingCreatures.rbegin(); it != m_steppingCreatures.rend(); ++it)
	{
		Creature* creature = *it;
		if(!creature->isMoving())
			continue;
		std::int32_t dx = 0, dy = 0;
		creature->getDisplacement(dx, dy);
		Rect area = cell;
		// Moves the square's area to where the creature is painted. At scale 2, with walk offset
		// 8, draw offset 0 and displacement 4, it shifts by 2 * (8 - 0 - 4) = 8 screen pixels.
		area.x += std::int32_t(scale * float(creature->getWalkOffsetX(false) - creature->getDrawOffsetX() - dx));
		area.y += std::int32_t(scale * float(creature->getWalkOffsetY(false) - creature->getDrawOffsetY() - dy));
		if(area.contains(px, py))
			return creature;
	}
	// Here the front creature is the topmost, so the search runs forward.
	for(Creature* creature : m_creatures)
	{
		if(creature->isMoving())
			continue;
		std::int32_t dx = 0, dy = 0;
		creature->getDisplacement(dx, dy);
		Rect area = cell;
		area.x -= std::int32_t(scale * float(dx));
		area.y -= std::int32_t(scale * float(dy));
		if(area.contains(px, py))
			return creature;
	}
	return nullptr;
}

bool Tile::anyItemHas(std::uint64_t flags) const
{
	auto has = [flags](const Item* item) { return itemHas(item, flags); };
	return has(m_ground) || std::any_of(m_topItems.begin(), m_topItems.end(), has) ||
		std::any_of(m_commonItems.begin(), m_commonItems.end(), has);
}

bool Tile::hasFullGround() const
{
	return itemHas(m_ground, ThingFlag::FullGround);
}

std::uint16_t Tile::getGroundSpeed() const
{
	// 150 stands in when there is no ground or the ground has no type.
	return m_ground && m_ground->getThingType() ? m_ground->getThingType()->m_groundSpeed : 150;
}

std::uint16_t Tile::getMinimapSpeed() const
{
	return isWalkable() ? getGroundSpeed() : 0;
}

// The last colour other than 0 wins, taken from the ground, the lower top items, the common items
// and then the order-3 top items. Ground 24, common item 129 and an order-3 item with 0 give 129.
std::uint16_t Tile::getMinimapColor() const
{
	auto colorOf = [](const Item* item) {
		return item && item->getThingType() ? item->getThingType()->m_minimapColor : std::uint16_t(0);
	};
	std::uint16_t color = colorOf(m_ground);
	auto take = [&](const Item* item) {
		if(colorOf(item) != 0)
			color = colorOf(item);
	};
	for(const Item* item : m_topItems)
		if(item->getTopOrder() != 3)
			take(item);
	for(const Item* item : m_commonItems)
		take(item);
	for(const Item* item : m_topItems)
		if(item->getTopOrder() == 3)
			take(item);
	return color;
}

bool Tile::isWalkable() const
{
	// A square without a ground cannot be walked on, even when nothing blocks it.
	if(!m_ground || itemHas(m_ground, ThingFlag::NotWalkable))
		return false;
	for(const Creature* creature : m_creatures)
		if(creature->isUnpassable())
			return false;
	return !anyItemHas(ThingFlag::NotWalkable);
}

bool Tile::isPathable() const
{
	// Creatures and a missing ground do not matter here, unlike in isWalkable, so an empty tile is
	// pathable.
	return !anyItemHas(ThingFlag::NotPathable);
}

bool Tile::isLookThrough() const
{
	return !anyItemHas(ThingFlag::BlockSight);
}

bool Tile::isPickable() const
{
	// lookable reads the item without a null test, so the ground has to be checked first.
	if(m_ground && lookable(m_ground))
		return true;
	return std::any_of(m_topItems.begin(), m_topItems.end(), lookable) ||
		std::any_of(m_commonItems.begin(), m_commonItems.end(), lookable);
}

bool Tile::blocksLowerPicks() const
{
	return anyItemHas(ThingFlag::Hangable);
}

bool Tile::hasHookKind1() const
{
	return anyItemHas(ThingFlag::HookKind1);
}

bool Tile::hasHookKind2() const
{
	return anyItemHas(ThingFlag::HookKind2);
}

bool Tile::coversView(bool looseRule) const
{
	// Only the thing at position 0 decides: the ground, or without one the first top item. An
	// empty tile covers nothing.
	Thing* bottom = getThing(0);
	const Item* item = bottom ? bottom->getItemConst() : nullptr;
	const ThingType* type = item ? item->getThingType() : nullptr;
	if(!type || type->hasFlag(ThingFlag::DontHide))
		return false;
	if(type->hasFlag(ThingFlag::Ground))
		return true;
	return looseRule ? type->hasFlag(ThingFlag::TopOrder2)
					 : type->hasFlag(ThingFlag::TopOrder2) && type->hasFlag(ThingFlag::BlockSight);
}

// [SECTION] Drawing

namespace
{
const std::int32_t MAX_ELEVATION = 24;

// Draws an item lifted by the elevation so far; an elevated item lifts what follows it and makes
// the following items draw their base cells.
void drawLifted(Item* item, std::int32_t x, std::int32_t y, std::int32_t& elevation, bool& drawBaseCell)
{
	item->draw(x - elevation, y - elevation, drawBaseCell);
	if(item->hasElevation())
	{
		// The lift is capped: at 20, an item of elevation 8 brings it to 24, not 28.
		elevation = std::min(MAX_ELEVATION, elevation + item->getElevation());
		drawBaseCell = true;
	}
}
}

void Tile::draw(std::int32_t x, std::int32_t y, bool drawBaseCell)
{
	std::int32_t elevation = 0;
	if(m_ground)
	{
		if(drawBaseCell)
			m_ground->draw(x, y, true);
		// A ground that is not painted still lifts what stands on it, and the lifted items then
		// draw their base cells.
		if(m_ground->hasElevation())
		{
			elevation = std::min(MAX_ELEVATION, std::int32_t(m_ground->getElevation()));
			drawBaseCell = true;
		}
	}
	for(Item* item : m_topItems)
		if(item->getTopOrder() != 3)
			drawLifted(item, x, y, elevation, drawBaseCell);
	// Painted from the back, so that the front item, which getTopLookItem tries first, ends up on
	// top.
	for(auto it = m_commonItems.rbegin(); it != m_commonItems.rend(); ++it)
		drawLifted(*it, x, y, elevation, drawBaseCell);
	// Stored before the creatures are painted; order-3 top items add nothing to it.
	m_stackElevation = elevation;
	std::int32_t ex = x - elevation, ey = y - elevation;
	drawCreatures(ex, ey);
	// Pending effects wait, finished ones are deleted, and the others are queued while the tile
	// still owns them. The erase already yields the next position, so that branch does not
	// advance.
	for(auto it = m_effects.begin(); it != m_effects.end();)
	{
		Effect* effect = *it;
		if(effect->isPending())
			++it;
		else if(effect->isFinished())
		{
			delete effect;
			it = m_effects.erase(it);
		}
		else
		{
			effect->setDrawX(ex);
			effect->setDrawY(ey);
			g_pendingEffects.push_back(effect);
			++it;
		}
	}
	// These items are painted at the square's own point, without the lift of the stack.
	for(Item* item : m_topItems)
		if(item->getTopOrder() == 3)
			item->draw(x, y, drawBaseCell);
}

void Tile::redrawTopLayer(std::int32_t x, std::int32_t y)
{
	drawCreatures(x - m_stackElevation, y - m_stackElevation);
	for(Item* item : m_topItems)
		if(item->getTopOrder() == 3)
			item->draw(x, y, true);
}

void Tile::drawCreatures(std::int32_t x, std::int32_t y)
{
	// The first creature is drawn last, on top of the others.
	for(auto it = m_creatures.rbegin(); it != m_creatures.rend(); ++it)
		if(!(*it)->isMoving())
			(*it)->draw(x, y, *it != m_creatures.front());
	// Drawing the local player can end its step and start the next one, which moves it between the
	// tiles' stepping lists: walk a copy, so that no creature is skipped or drawn twice.
	const std::vector<Creature*> stepping = m_steppingCreatures;
	for(Creature* creature : stepping)
		if(creature->isMoving())
			creature->draw(x - creature->getDrawOffsetX(), y - creature->getDrawOffsetY(), false);
}

void Tile::drawOverlays(std::int32_t viewX, std::int32_t viewY, std::int32_t x, std::int32_t y, float scale,
	bool visible)
{
	std::int32_t ex = x - m_stackElevation, ey = y - m_stackElevation;
	// Follows the order of drawCreatures, so the front creature's overlay also comes last among
	// the standing ones.
	for(auto it = m_creatures.rbegin(); it != m_creatures.rend(); ++it)
		if(!(*it)->isMoving())
			(*it)->drawOverlay(viewX, viewY, ex, ey, scale, visible);
	for(Creature* creature : m_steppingCreatures)
		if(creature->isMoving())
			creature->drawOverlay(viewX, viewY, ex - creature->getDrawOffsetX(), ey - creature->getDrawOffsetY(), scale,
				visible);
}
