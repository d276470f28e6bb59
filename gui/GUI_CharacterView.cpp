#include "gui/GUI_CharacterView.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/ThinFrame.h"
#include "world/ThingTypeDatabase.h"

#include <cstdio>
#include <string>

namespace
{
const std::int32_t OUTFIT_CATEGORY = 1;
const std::uint8_t FACING_SOUTH = 2;
const std::uint8_t TEXT_COLOR = 180;

// A whole cycle of phases takes about a second; a type with fewer than two phases stands still.
std::uint8_t currentPhase(const ThingType& type)
{
	std::uint32_t phases = type.m_frameGroups[0].m_phases;
	if(!type.hasFlag(ThingFlag::AnimateAlways) || phases < 2)
		return 0;
	std::uint32_t step = (g_tickStamp / (1000 / phases)) & 0xFF;
	return std::uint8_t(step % phases);
}

// The body, then each addon the character wears and the type has; every cell grows left and up
// from the first one. Two-layer outfits tint the body with their mask layer.
void drawOutfit(Surface& surface, const ThingType& type, const CharacterDetail& character, std::int32_t x,
	std::int32_t y)
{
	const FrameGroup& frames = type.m_frameGroups[0];
	std::uint8_t phase = currentPhase(type);
	std::int32_t offset = frames.m_exactSize / 2 + 9;
	std::uint32_t colors = std::uint32_t(character.m_detailColor) << 24 | std::uint32_t(character.m_legsColor) << 16 |
		std::uint32_t(character.m_torsoColor) << 8 | character.m_headColor;
	std::vector<std::uint8_t> patterns = {0};
	if(frames.m_patternY > 1)
	{
		if(character.m_addons & 1)
			patterns.push_back(1);
		if(character.m_addons & 2)
			patterns.push_back(2);
	}
	for(std::uint8_t row = 0; row < frames.m_height; ++row)
		for(std::uint8_t column = 0; column < frames.m_width; ++column)
		{
			std::int32_t cellX = x + offset - 32 * column;
			std::int32_t cellY = y + offset - 32 * row;
			for(std::uint8_t pattern : patterns)
			{
				std::uint32_t base = type.getSpriteId(0, column, row, 0, FACING_SOUTH, pattern, 0, phase);
				if(base == 0)
					continue;
				std::uint32_t mask = frames.m_layers >= 2 ?
					type.getSpriteId(0, column, row, 1, FACING_SOUTH, pattern, 0, phase) : 0;
				if(mask != 0)
					surface.drawColoredSprite(base, mask, cellX, cellY, colors);
				else
					surface.drawSprite(base, cellX, cellY);
			}
		}
}

void drawLine(std::int32_t x, std::int32_t y, const std::string& text)
{
	g_engine.drawText(0, x, y, text, TEXT_COLOR, TEXT_COLOR, TEXT_COLOR, 2);
}

std::string formatNumbers(const char* format, std::uint32_t first, std::uint32_t second)
{
	std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, format, first, second);
	return std::string(g_formatBuffer);
}
}

// A login reply may carry no characters: with nothing selected only the empty box is drawn.
void GUI_CharacterView::render()
{
	Surface* surface = g_engine.getSurface().get();
	if(!surface)
		return;
	std::int32_t x = m_rect.x;
	std::int32_t y = m_rect.y;
	drawThinFrame(m_rect);
	surface->fillRect(x + 1, y + 1, m_rect.w - 2, m_rect.h - 2, 64, 64, 64, 255);
	surface->setClipRect(x + 1, y + 1, m_rect.w - 2, m_rect.h - 2);
	if(g_engine.hasSelectedCharacter())
	{
		const CharacterDetail& character = g_engine.getSelectedCharacter();
		if(const ThingType* type = g_thingTypes.getThingType(OUTFIT_CATEGORY, character.m_outfitId))
			drawOutfit(*surface, *type, character, x, y);
		std::int32_t textX = x + 140;
		drawLine(textX, y + 16, formatNumbers("%u Level", character.m_level, 0));
		drawLine(textX, y + 30, formatNumbers("%u/%u HP", character.m_health, character.m_healthMax));
		drawLine(textX, y + 46, formatNumbers("%u/%u MP", character.m_mana, character.m_manaMax));
		drawLine(textX, y + 62, character.m_vocation);
	}
	surface->resetClipRect();
}
