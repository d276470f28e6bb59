/*
 * Reads the server's messages about world light, magic effects, missiles and animated text and
 * passes the results to the global map, light map and game. Single effects and the packed effect
 * list both end in placeEffect or launchMissile, which first drop finished effects and then add
 * the new one. Feature flags decide how wide an id is on the wire, so fields have to be read in
 * exactly the order they are sent.
 */
#include "net/ProtocolGame.h"

#include "game/Game.h"
#include "game/GameFeature.h"
#include "world/DistanceEffect.h"
#include "world/Effect.h"
#include "world/LightMap.h"
#include "world/Map.h"
#include "world/Tile.h"

#include <algorithm>

namespace
{
// The effect list of newer servers walks the 18-square-wide map window row by row.
const std::uint32_t WINDOW_WIDTH = 18;

enum EffectListCode : std::uint8_t
{
	LIST_END = 0,
	LIST_STEP = 1,
	LIST_DELAY = 2,
	LIST_EFFECT = 3,
	LIST_MISSILE_OUT = 4,
	LIST_MISSILE_IN = 5
};

std::uint16_t readId(NetworkMessage& message, GameFeature wideIds)
{
	return hasFeature(wideIds) ? message.getU16() : message.getU8();
}

void placeEffect(const Position& position, std::uint16_t delay, std::uint16_t effectId)
{
	g_map.removeFinishedEffects();
	Tile* tile = g_map.getOrCreateTile(position);
	// No effect is created before the tile is known, so leaving here has nothing to free.
	if(!tile)
		return;
	if(Effect* effect = createEffect(position, delay, effectId))
		tile->addEffect(effect);
}

void launchMissile(const Position& from, const Position& to, std::uint16_t delay, std::uint16_t missileId)
{
	g_map.removeFinishedDistanceEffects();
	// The missile is filed under the floor it starts from, even when its target lies on another.
	if(DistanceEffect* missile = createDistanceEffect(from, to, delay, missileId))
		g_map.addDistanceEffect(missile, from.z);
}

// Older servers send the light level without the time of day; the level stands for it, from
// 9:40 at full light through the night to 1:10 at the darkest.
std::uint16_t worldTimeFromLight(std::uint8_t level)
{
	// The clamp keeps darkness between 0 and 1. Level 145 gives 0.5, so 465 minutes past 9:40,
	// which is 1045 or 17:25; the modulo carries level 40 past midnight, from 1510 to 70.
	const std::int32_t clamped = std::clamp<std::int32_t>(level, 40, 250);
	const float darkness = 1.0f - static_cast<float>(clamped - 40) / 210.0f;
	const std::uint16_t minutes = static_cast<std::uint16_t>(930.0f * darkness);
	return static_cast<std::uint16_t>((minutes + 580) % 1440);
}
}

void ProtocolGame::parseWorldLight(NetworkMessage& message)
{
	const std::uint8_t level = message.getU8();
	const std::uint8_t colour = message.getU8();
	g_lightMap.setWorldLight(level, colour, g_map.getCenterPosition().z);
	if(!hasFeature(FeatureWorldTime))
		g_game.setWorldTime(worldTimeFromLight(level));
}

void ProtocolGame::parseMagicEffect(NetworkMessage& message)
{
	// A server that still shows effects to the player counts as activity for the away check.
	g_game.setContinueCounting(true);
	const Position position = message.getPosition();
	const std::uint16_t effectId = readId(message, FeatureEffectIdsU16);
	placeEffect(position, 0, effectId);
}

void ProtocolGame::parseMagicEffects(NetworkMessage& message)
{
	const Position base = message.getPosition();
	Position current = base;
	std::uint32_t steps = 0;
	// Holds for the next effect or missile only; both set it back to 0.
	std::uint16_t delay = 0;
	while(!message.eof())
	{
		const std::uint8_t code = message.getU8();
		if(code == LIST_END)
			return;
		if(code == LIST_STEP)
		{
			// Steps add up from base, not from the last square: a total of 20 lands 2 squares
			// further in x and 1 row further in y.
			steps += message.getU8();
			current.x = static_cast<std::uint16_t>(base.x + steps % WINDOW_WIDTH);
			current.y = static_cast<std::uint16_t>(base.y + steps / WINDOW_WIDTH);
		}
		else if(code == LIST_DELAY)
			delay = message.getU16();
		else if(code == LIST_EFFECT)
		{
			placeEffect(current, delay, readId(message, FeatureEffectIdsU16));
			delay = 0;
		}
		else if(code == LIST_MISSILE_OUT || code == LIST_MISSILE_IN)
		{
			const std::uint16_t missileId = readId(message, FeatureMissileIdsU16);
			// Signed offsets from the current square: the byte 0xFE means 2 squares back.
			const auto dx = static_cast<std::int8_t>(message.getU8());
			const auto dy = static_cast<std::int8_t>(message.getU8());
			const Position target{static_cast<std::uint16_t>(current.x + dx), static_cast<std::uint16_t>(current.y + dy),
				current.z};
			if(code == LIST_MISSILE_OUT)
				launchMissile(current, target, delay, missileId);
			else
				launchMissile(target, current, delay, missileId);
			delay = 0;
		}
	}
}

void ProtocolGame::parseAnimatedText(NetworkMessage& message)
{
	const Position position = message.getPosition();
	const std::uint8_t colour = message.getU8();
	const std::string text = message.getString();
	g_map.addAnimatedText(position, colour, text);
}

void ProtocolGame::parseRemoveMagicEffect(NetworkMessage& message)
{
	const Position position = message.getPosition();
	// Either feature widens the id here, whereas readId asks about a single one.
	const bool wide = hasFeature(FeatureEffectIdsU16) || hasFeature(FeatureMissileIdsU16);
	const std::uint16_t effectId = wide ? message.getU16() : message.getU8();
	g_map.removeMagicEffect(position, effectId);
}

void ProtocolGame::parseDistanceEffect(NetworkMessage& message)
{
	const Position from = message.getPosition();
	const Position to = message.getPosition();
	launchMissile(from, to, 0, readId(message, FeatureMissileIdsU16));
}
