#include "world/Map.h"

#include "engine/Engine.h"
#include "world/AnimatedText.h"
#include "world/Creature.h"
#include "world/StaticText.h"
#include "world/Tile.h"

#include <cstdlib>

// The texts anchored to squares and the screen messages: placing them, and drawing them over the
// scaled game view.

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
	std::int32_t yOffset = 0;
	for(const auto& existing : m_animatedTexts)
	{
		if(existing->getPosition() != position)
			continue;
		if(existing->foldNumber(colorIndex, text))
			return;
		if(existing->isRecent())
			yOffset += 10;
	}
	if(!m_localPlayer || !getTile(position))
		return;
	const Position& player = m_localPlayer->getPosition();
	if(std::abs(std::int32_t(player.x) - std::int32_t(position.x)) > 8 ||
		std::abs(std::int32_t(player.y) - std::int32_t(position.y)) > 6 || !isTextVisibleFrom(player, position))
		return;
	m_animatedTexts.push_back(std::make_unique<AnimatedText>(position, colorIndex, yOffset, text));
}

void Map::addStaticText(const Position& position, const std::string& speaker, std::uint8_t mode,
	const std::string& text)
{
	for(const auto& bubble : m_staticTexts)
		if(bubble->getMode() == mode && bubble->getPosition() == position && bubble->getName() == speaker)
		{
			bubble->pushMessage(speaker, mode, text);
			return;
		}
	m_staticTexts.push_back(std::make_unique<StaticText>(position));
	m_staticTexts.back()->pushMessage(speaker, mode, text);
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
	for(auto it = m_staticTexts.begin(); it != m_staticTexts.end();)
	{
		screenPoint((*it)->getPosition(), sx, sy);
		(*it)->draw(sx, sy, view.left, view.top, view.right, view.bottom);
		it = (*it)->isFinished() ? m_staticTexts.erase(it) : it + 1;
	}
	for(auto it = m_animatedTexts.begin(); it != m_animatedTexts.end();)
	{
		if((*it)->isFinished())
		{
			it = m_animatedTexts.erase(it);
			continue;
		}
		screenPoint((*it)->getPosition(), sx, sy);
		(*it)->draw(sx, sy, view.left, view.top, view.right, view.bottom);
		++it;
	}
	for(ScreenText& screenText : m_screenTexts)
		screenText.draw(view.left, view.top, view.right, view.bottom);
}
