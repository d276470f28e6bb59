#include "world/Map.h"

#include "engine/Engine.h"
#include "world/AnimatedText.h"
#include "world/Creature.h"
#include "world/StaticText.h"
#include "world/Tile.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

// The texts anchored to squares and the screen messages: placing them, and drawing them over the
// scaled game view.

namespace
{
// Far more than a screen can show at once: without a limit, a server that keeps talking would make
// every frame draw all the bubbles and floating texts it ever sent. Beyond it a bubble makes way for
// the new speech (Map::bubbleToEvict), and a further floating text is dropped, as further effects are.
const size_t MAX_BUBBLES = 1000;
const size_t MAX_ANIMATED_TEXTS = 1000;
// A server may send texts of 64 KiB to each of them: longer texts are cut. A bubble shows ten lines of
// at most 275 pixels, fewer letters than this; a floating text is a number.
const size_t MAX_TEXT_LENGTH = 512;
}

bool Map::hasGroundAt(std::uint16_t x, std::uint16_t y, std::int32_t floor) const
{
	const Tile* tile = floor >= 0 && floor < FLOORS ? getTile(Position(x, y, std::uint8_t(floor))) : nullptr;
	return tile && tile->hasGround();
}

// Whether a floating text on another floor would be seen from the player's floor.
bool Map::isTextVisibleFrom(const Position& player, const Position& position) const
{
	const std::int32_t pz = player.z, tz = position.z;
	if(tz > pz)
	{
		for(std::int32_t z = pz; z < tz; ++z)
			if(hasGroundAt(position.x, position.y, z))
				return false;
	}
	else if(tz < pz)
	{
		for(std::int32_t z = tz; z < pz; ++z)
			if(hasGroundAt(player.x, player.y, z))
				return false;
		if(pz <= 7)
			for(std::int32_t z = tz - 1; z >= 1; --z)
				if(hasGroundAt(position.x, position.y, z))
					return false;
	}
	return true;
}

void Map::addAnimatedText(const Position& position, std::uint8_t colorIndex, const std::string& text)
{
	if(!g_engine.getTextualEffects())
		return;
	// The oldest number of the square and colour that takes the new one; else the new text goes
	// below those of the square still rising from their first quarter second.
	const std::string kept = text.substr(0, MAX_TEXT_LENGTH);
	if(m_textSquares.foldNumber(position, colorIndex, kept) || m_animatedTexts.size() >= MAX_ANIMATED_TEXTS)
		return;
	const std::int32_t yOffset = 10 * std::int32_t(m_textSquares.countRecent(position));
	if(!m_localPlayer || !getTile(position))
		return;
	const Position& player = m_localPlayer->getPosition();
	if(std::abs(std::int32_t(player.x) - std::int32_t(position.x)) > 8 ||
		std::abs(std::int32_t(player.y) - std::int32_t(position.y)) > 6 || !isTextVisibleFrom(player, position))
		return;
	m_animatedTexts.push_back(std::make_unique<AnimatedText>(position, colorIndex, yOffset, kept));
	m_textSquares.add(*m_animatedTexts.back());
}

// A message joins the bubble of the same mode, square and speaker; the key names exactly those.
std::string Map::bubbleKey(std::uint8_t mode, const Position& position, const std::string& speaker)
{
	std::string key;
	key.reserve(6 + speaker.size());
	key += char(mode);
	key += char(position.x & 0xFF);
	key += char(position.x >> 8);
	key += char(position.y & 0xFF);
	key += char(position.y >> 8);
	key += char(position.z);
	key += speaker;
	return key;
}

bool Map::isInView(const Position& position) const
{
	// A floor above the centre's is drawn one square further up and left per level.
	const std::int32_t dz = std::int32_t(position.z) - std::int32_t(m_centre.z);
	return std::abs(position.offsetX(m_centre) + dz) <= 8 && std::abs(position.offsetY(m_centre) + dz) <= 6;
}

// The oldest bubble out of view makes way, so that speech far off never pushes out what the player
// is reading; only when every bubble is in view does the oldest go. The bubbles found in view at the
// front stay counted while the view stays, so that a flood of speech far off does not look at them
// again for every line.
std::size_t Map::bubbleToEvict()
{
	if(m_bubblesSeenFrom != m_centre)
	{
		m_bubblesInView = 0;
		m_bubblesSeenFrom = m_centre;
	}
	while(m_bubblesInView < m_staticTexts.size() && isInView(m_staticTexts[m_bubblesInView]->getPosition()))
		++m_bubblesInView;
	if(m_bubblesInView < m_staticTexts.size())
		return m_bubblesInView;
	// The rest are still in view and still at the front.
	--m_bubblesInView;
	return 0;
}

void Map::addStaticText(const Position& position, const std::string& fullSpeaker, std::uint8_t mode,
	const std::string& text)
{
	const std::string speaker = fullSpeaker.substr(0, Creature::MAX_NAME_LENGTH);
	std::string key = bubbleKey(mode, position, speaker);
	if(m_staticTexts.size() >= MAX_BUBBLES && m_bubbles.find(key) == m_bubbles.end())
	{
		const auto leaving = m_staticTexts.begin() + std::ptrdiff_t(bubbleToEvict());
		m_bubbles.erase(bubbleKey((*leaving)->getMode(), (*leaving)->getPosition(), (*leaving)->getName()));
		m_staticTexts.erase(leaving);
	}
	StaticText*& bubble = m_bubbles[std::move(key)];
	if(!bubble)
	{
		m_staticTexts.push_back(std::make_unique<StaticText>(position));
		bubble = m_staticTexts.back().get();
	}
	bubble->pushMessage(speaker, mode, text.substr(0, MAX_TEXT_LENGTH));
}

void Map::addScreenMessage(std::uint32_t kind, std::uint8_t mode, const std::string& text)
{
	if(kind < SCREEN_TEXT_KINDS)
		m_screenTexts[kind].addMessage(mode, text);
}

void Map::drawTexts(const TextView& view)
{
	auto screenPoint = [&](const Position& position, std::int32_t& sx, std::int32_t& sy) {
		const std::int32_t dz = std::int32_t(position.z) - std::int32_t(m_centre.z);
		const std::int32_t gx = (std::int32_t(position.x) - std::int32_t(m_centre.x) + dz + 7) * 32 + view.offsetX;
		const std::int32_t gy = (std::int32_t(position.y) - std::int32_t(m_centre.y) + dz + 5) * 32 + view.offsetY;
		sx = view.left + std::int32_t(float(gx) * view.scale) + view.squareSize / 2;
		sy = view.top + std::int32_t(float(gy) * view.scale);
	};
	std::int32_t sx = 0, sy = 0;
	bool bubblesFinished = false;
	for(const auto& bubble : m_staticTexts)
	{
		screenPoint(bubble->getPosition(), sx, sy);
		bubble->draw(sx, sy, view.left, view.top, view.right, view.bottom);
		bubblesFinished = bubblesFinished || bubble->isFinished();
	}
	// Whatever finished goes in one pass over the index and one over the list, however many expire
	// in the same frame.
	if(bubblesFinished)
	{
		for(auto entry = m_bubbles.begin(); entry != m_bubbles.end();)
			entry = entry->second->isFinished() ? m_bubbles.erase(entry) : std::next(entry);
		m_staticTexts.erase(std::remove_if(m_staticTexts.begin(), m_staticTexts.end(),
			[](const std::unique_ptr<StaticText>& bubble) { return bubble->isFinished(); }), m_staticTexts.end());
		// The bubbles left moved up: what lies in view is looked at afresh.
		m_bubblesInView = 0;
	}
	auto textDone = [this](const std::unique_ptr<AnimatedText>& text) {
		if(!text->isFinished())
			return false;
		m_textSquares.remove(*text);
		return true;
	};
	m_animatedTexts.erase(std::remove_if(m_animatedTexts.begin(), m_animatedTexts.end(), textDone),
		m_animatedTexts.end());
	for(const auto& text : m_animatedTexts)
	{
		screenPoint(text->getPosition(), sx, sy);
		text->draw(sx, sy, view.left, view.top, view.right, view.bottom);
	}
	for(ScreenText& screenText : m_screenTexts)
		screenText.draw(view.left, view.top, view.right, view.bottom);
}
