/*
 * Fixture for tests that draw game things without a real window. SetUp installs a recording
 * surface in the global engine, the static helpers build thing types and place them in the global
 * database, and takeSprites reads back what was drawn. These globals outlive a test, so TearDown
 * puts them back.
 */
#include "WorldFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "game/Game.h"
#include "world/ThingTypeDatabase.h"

#include <memory>

void WorldTest::SetUp()
{
	m_surface = new RecordingSurface();
	// The engine owns the surface; m_surface is a plain pointer to it and dangles once TearDown
	// resets the owner.
	g_engine.getSurface() = std::unique_ptr<Surface>(m_surface);
	g_engine.setLightingEnabled(true);
	g_tickStamp = 0;
}

void WorldTest::TearDown()
{
	g_engine.getSurface().reset();
	g_thingTypes.unload();
	g_tickStamp = 0;
	g_clientVersion = 772;
	g_game.disableFeature(FeatureFluidTable);
	g_game.disableFeature(FeatureSpeedFormula);
}

ThingType WorldTest::makeType(std::uint8_t width, std::uint8_t height, std::uint8_t layers, std::uint8_t patternX,
	std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phases, std::uint64_t flags, std::uint32_t firstSprite)
{
	ThingType type;
	type.m_flags = flags;
	FrameGroup& frames = type.m_frameGroups[0];
	frames.m_width = width;
	frames.m_height = height;
	frames.m_layers = layers;
	frames.m_patternX = patternX;
	frames.m_patternY = patternY;
	frames.m_patternZ = patternZ;
	frames.m_phases = phases;
	// Sizes 2 x 1 with four x patterns and ones elsewhere give 8 sprites, ids 1 to 8 by default; a
	// zero factor gives none.
	std::size_t count = std::size_t(width) * height * layers * patternX * patternY * patternZ * phases;
	for(std::size_t i = 0; i < count; ++i)
		frames.m_sprites.push_back(firstSprite + std::uint32_t(i));
	return type;
}

const ThingType* WorldTest::registerType(std::int32_t category, std::uint16_t id, ThingType type)
{
	// Sized once, so that pointers to types registered earlier stay valid.
	const std::size_t TEST_IDS = 4096;
	std::vector<ThingType>& types = g_thingTypes.m_types[category];
	if(types.size() < TEST_IDS)
		types.resize(TEST_IDS);
	type.m_id = id;
	type.m_category = category;
	// Reusing an id overwrites the slot, so earlier pointers to it see the new type.
	types[id] = std::move(type);
	return &types[id];
}

std::vector<std::vector<std::int64_t>> WorldTest::takeSprites()
{
	std::vector<std::vector<std::int64_t>> sprites;
	for(const SurfaceCall& call : m_surface->callsTo("drawSprite"))
		sprites.push_back(call.arguments);
	// This drops calls of every kind, not just drawSprite.
	m_surface->m_calls.clear();
	return sprites;
}
