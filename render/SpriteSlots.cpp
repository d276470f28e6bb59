#include "render/SpriteSlots.h"

#include "world/SpriteCatalog.h"

SpriteSlots::SpriteSlots(std::int32_t capacity, MakingBudget& budget, SpritePixelSource source, SlotWriter write) :
	m_budget(budget), m_source(std::move(source)), m_write(std::move(write)), m_pixels(SPRITE_BYTES),
	m_slots(std::size_t(capacity))
{
	m_keys.reserve(std::size_t(capacity));
	m_free.reserve(std::size_t(capacity));
	clear();
}

void SpriteSlots::beginFrame()
{
	++m_frame;
	m_leftOut = 0;
	m_standIns[0] = m_standIns[1] = StandIns();
}

std::int32_t SpriteSlots::standInsInFrame() const
{
	std::int32_t count = 0;
	for(const StandIns& standIns : m_standIns)
		count += standIns.previousLooks + standIns.bases;
	return count;
}

std::int32_t SpriteSlots::obtain(const SpriteRequest& request)
{
	if(!request.colored)
		return obtain(request, MakingBudget::SPRITES);
	return obtain(request,
		request.colouring.underneath ? MakingBudget::COLOURINGS_UNDERNEATH : MakingBudget::COLOURINGS_ON_TOP);
}

std::int32_t SpriteSlots::obtain(const SpriteRequest& request, MakingBudget::Maker maker)
{
	std::uint32_t spriteCount = m_source.spriteCount();
	if(request.spriteId > spriteCount || (request.colored && request.maskId > spriteCount))
		return -1;
	std::int32_t slot = cached(request.key());
	if(slot >= 0)
		return slot;
	if(hasRoom() && m_budget.allows(maker))
	{
		MakingBudget::Making making(m_budget, maker);
		return make(request, maker);
	}
	// A colouring that must wait shows a look the creature had before in this outfit, the latest
	// still cached, which a recolouring usually leaves so, else the outfit's base sprite uncoloured,
	// rather than no creature at all; a plain sprite that must wait is left out. The stand-in is
	// used in this frame like any sprite drawn, so that no sprite made later in the frame takes its
	// slot from under the draw. The base is made within an allowance of its own (see MakingBudget):
	// every creature of that outfit shares it.
	if(request.colored)
	{
		const OutfitColouring& colouring = request.colouring;
		StandIns& standIns = m_standIns[colouring.underneath ? 1 : 0];
		for(std::int32_t before = 0; before < colouring.looksBefore; ++before)
		{
			slot = cached(coloredSpriteKey(request.spriteId, colouring.colorsBefore[before]));
			if(slot >= 0)
			{
				++standIns.previousLooks;
				return slot;
			}
		}
		slot = obtain(SpriteRequest::plain(request.spriteId), MakingBudget::STAND_INS);
		standIns.bases += slot >= 0 ? 1 : 0;
		return slot;
	}
	++m_leftOut;
	return -1;
}

std::int32_t SpriteSlots::cached(std::uint64_t key)
{
	auto found = m_keys.find(key);
	if(found == m_keys.end())
		return -1;
	const std::int32_t slot = found->second;
	if(slot != m_newest)
	{
		unlink(slot);
		append(slot);
	}
	m_slots[std::size_t(slot)].lastUsedFrame = m_frame;
	return slot;
}

std::int32_t SpriteSlots::make(const SpriteRequest& request, MakingBudget::Maker maker)
{
	if(!m_source.read(request, m_pixels.data()))
		return -1;
	std::int32_t slot = claim(request.key());
	if(m_write(slot, m_pixels.data(), maker))
		return slot;
	release(slot);
	return -1;
}

void SpriteSlots::clear()
{
	m_keys.clear();
	m_free.clear();
	for(std::int32_t slot = capacity() - 1; slot >= 0; --slot)
		m_free.push_back(slot);
	m_oldest = -1;
	m_newest = -1;
}

bool SpriteSlots::hasRoom() const
{
	return !m_free.empty() || (m_oldest >= 0 && m_slots[std::size_t(m_oldest)].lastUsedFrame != m_frame);
}

std::int32_t SpriteSlots::claim(std::uint64_t key)
{
	std::int32_t slot;
	if(!m_free.empty())
	{
		slot = m_free.back();
		m_free.pop_back();
	}
	else
	{
		slot = m_oldest;
		m_keys.erase(m_slots[std::size_t(slot)].key);
		unlink(slot);
	}
	m_slots[std::size_t(slot)].key = key;
	m_slots[std::size_t(slot)].lastUsedFrame = m_frame;
	m_keys.emplace(key, slot);
	append(slot);
	return slot;
}

void SpriteSlots::release(std::int32_t slot)
{
	m_keys.erase(m_slots[std::size_t(slot)].key);
	unlink(slot);
	m_free.push_back(slot);
}

void SpriteSlots::append(std::int32_t slot)
{
	Slot& entry = m_slots[std::size_t(slot)];
	entry.older = m_newest;
	entry.newer = -1;
	if(m_newest >= 0)
		m_slots[std::size_t(m_newest)].newer = slot;
	else
		m_oldest = slot;
	m_newest = slot;
}

void SpriteSlots::unlink(std::int32_t slot)
{
	Slot& entry = m_slots[std::size_t(slot)];
	if(entry.older >= 0)
		m_slots[std::size_t(entry.older)].newer = entry.newer;
	else
		m_oldest = entry.newer;
	if(entry.newer >= 0)
		m_slots[std::size_t(entry.newer)].older = entry.older;
	else
		m_newest = entry.older;
}
