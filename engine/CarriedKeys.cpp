#include "engine/CarriedKeys.h"

#include <algorithm>

CarriedKeys g_carriedKeys;

namespace
{
// Desktops repeat a held key every 30 to 100 ms and wait 200 ms and more before the first repeat.
const std::int32_t REPEAT_FOLLOWS_WITHIN_MS = 150;
}

void CarriedKeys::onLetGo(SDL_Keycode key)
{
	if(std::find(m_letGo.begin(), m_letGo.end(), key) == m_letGo.end())
		m_letGo.push_back(key);
}

bool CarriedKeys::holdBack(const SDL_KeyboardEvent& press)
{
	auto found = std::find(m_letGo.begin(), m_letGo.end(), press.keysym.sym);
	if(found == m_letGo.end())
		return false;
	m_letGo.erase(found);
	m_heldBack = press;
	return true;
}

bool CarriedKeys::continues(SDL_Keycode key)
{
	if(!m_heldBack || m_heldBack->keysym.sym != key)
		return false;
	m_heldBack.reset();
	return true;
}

std::optional<SDL_KeyboardEvent> CarriedKeys::giveUpFor(SDL_Keycode key)
{
	std::optional<SDL_KeyboardEvent> press;
	if(m_heldBack && (key == SDLK_UNKNOWN || m_heldBack->keysym.sym == key))
		press.swap(m_heldBack);
	return press;
}

// SDL's stamps are the low 32 bits of the clock. The difference is taken in those bits, signed: an
// event read after the frame's clock was taken is stamped later than it.
std::optional<SDL_KeyboardEvent> CarriedKeys::giveUpAfterWait(TickStamp now)
{
	if(!m_heldBack || std::int32_t(std::uint32_t(now) - m_heldBack->timestamp) <= REPEAT_FOLLOWS_WITHIN_MS)
		return std::nullopt;
	return giveUpFor(SDLK_UNKNOWN);
}
