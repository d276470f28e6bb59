/*
 * Builds the light of the view on a grid of one colour per square. A frame starts with reset,
 * which fills the grid with the ambient colour and stores the view offsets that addLightSource
 * subtracts, so it has to run before the first light. Lights then raise cells, and single cells
 * can be put back to ambient or scaled before the grid is read. The ambient colour is kept between
 * frames.
 */
#include "world/LightMap.h"

#include "engine/Engine.h"
#include "foundation/ColorHelpers.h"
#include "world/ThingType.h"

#include <algorithm>
#include <cmath>

LightMap g_lightMap;

namespace
{
const float BYTE_FRACTION = 0.003921569f;

// 342 / 1024 stands in for a third, and white still fits a byte: 765 * 342 >> 10 is 255.
std::uint32_t luminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
	return (red + green + blue) * 342 >> 10;
}

}

void LightMap::setWorldLight(std::uint16_t level, std::uint16_t color, std::uint8_t floor)
{
	m_worldLightLevel = level;
	m_worldLightColor = color;
	updateAmbientLight(floor);
}

void LightMap::updateAmbientLight(std::uint8_t floor)
{
	std::uint8_t base[3] = {0, 0, 0};
	float weights[3] = {255.0f, 255.0f, 255.0f};
	if(floor <= 7)
	{
		std::uint8_t color[3];
		colorIndexToRgb(std::uint8_t(m_worldLightColor), color[0], color[1], color[2]);
		float f = float(m_worldLightLevel) * BYTE_FRACTION;
		for(int channel = 0; channel < 3; ++channel)
			base[channel] = std::uint8_t(std::min(255.0f, float(color[channel]) * f));
		weights[0] = 200.0f;
		weights[1] = 200.0f;
	}
	std::uint8_t option = g_engine.getAmbientLightLevel();
	float lum = float(luminance(base[0], base[1], base[2]));
	// The brighter the base, the less the option adds. On floors 0 to 7 a black base with option
	// 128 gives k of about 0.5, which adds 100 to red and green and about 128 to blue.
	float k = float(option) * (1.0f - lum * BYTE_FRACTION) * BYTE_FRACTION;
	for(int channel = 0; channel < 3; ++channel)
		m_ambient[channel] = std::uint8_t(std::min<std::int32_t>(base[channel] + std::int32_t(weights[channel] * k), 255));
	m_ambientOption = option;
}

void LightMap::reset(std::int32_t offsetX, std::int32_t offsetY, std::uint8_t floor)
{
	// Only a changed option is noticed here; a new floor needs its own call of updateAmbientLight.
	if(g_engine.getAmbientLightLevel() != m_ambientOption)
		updateAmbientLight(floor);
	for(auto& row : m_cells)
		for(auto& cell : row)
			std::copy(m_ambient, m_ambient + 3, cell);
	m_offsetX = offsetX;
	m_offsetY = offsetY;
}

void LightMap::addLightSource(std::int32_t x, std::int32_t y, const LightSource& light)
{
	std::uint8_t color[3];
	colorIndexToRgb(light.m_color, color[0], color[1], color[2]);
	std::int32_t viewX = x - m_offsetX;
	std::int32_t viewY = y - m_offsetY;
	std::int32_t fractionX = viewX % 32;
	std::int32_t fractionY = viewY % 32;
	std::int32_t cellX = viewX / 32 + 1;
	std::int32_t cellY = viewY / 32 + 1;
	std::int32_t intensity = light.m_intensity;
	float sourceX = float(cellX) + float(fractionX) * 0.03125f;
	float sourceY = float(cellY) + float(fractionY) * 0.03125f;
	// A cell at a distance of the full intensity gets nothing, so the end is exclusive. With cell
	// 5 and intensity 3 the columns are 2 to 7; half a square further right the source is at 5.5
	// and column 8, now 2.5 away, is lit too.
	std::int32_t firstColumn = std::max(cellX - intensity, 0);
	std::int32_t endColumn = std::min(cellX + intensity + (fractionX > 0 ? 1 : 0), COLUMNS);
	std::int32_t firstRow = std::max(cellY - intensity, 0);
	std::int32_t endRow = std::min(cellY + intensity + (fractionY > 0 ? 1 : 0), ROWS);
	for(std::int32_t row = firstRow; row < endRow; ++row)
		for(std::int32_t column = firstColumn; column < endColumn; ++column)
		{
			float dx = float(column) - sourceX;
			// Full strength holds up to 5 squares short of the intensity, then fades evenly:
			// intensity 8 gives 1 up to distance 3 and 0.4 at distance 6.
			float dy = float(row) - sourceY;
			// An exact root: the fast estimate lights once used is within one step per channel of it.
			float strength = (float(intensity) - std::sqrt(dx * dx + dy * dy)) * 0.2f;
			if(strength <= 0.0f)
				continue;
			strength = std::min(strength, 1.0f);
			std::uint8_t* cell = m_cells[row][column];
			// The larger value wins per channel, so overlapping lights never add up and their
			// order does not matter.
			for(int channel = 0; channel < 3; ++channel)
				cell[channel] = std::max(cell[channel], std::uint8_t(std::int32_t(float(color[channel]) * strength)));
		}
}

void LightMap::setCellToAmbient(std::int32_t column, std::int32_t row)
{
	if(column >= 0 && column < COLUMNS && row >= 0 && row < ROWS)
		std::copy(m_ambient, m_ambient + 3, m_cells[row][column]);
}

void LightMap::scaleCell(std::int32_t column, std::int32_t row, float factor)
{
	if(column < 0 || column >= COLUMNS || row < 0 || row >= ROWS)
		return;
	for(std::uint8_t& channel : m_cells[row][column])
		channel = std::uint8_t(std::clamp(float(channel) * factor, 0.0f, 255.0f));
}

std::uint32_t LightMap::getCellLuminance(std::int32_t column, std::int32_t row) const
{
	if(column < 0 || column >= COLUMNS || row < 0 || row >= ROWS)
		return 0;
	const std::uint8_t* cell = m_cells[row][column];
	return luminance(cell[0], cell[1], cell[2]);
}

void resetLightMap(std::int32_t offsetX, std::int32_t offsetY, std::uint8_t floor)
{
	g_lightMap.reset(offsetX, offsetY, floor);
}

void addLightSource(std::int32_t x, std::int32_t y, const LightSource& light)
{
	g_lightMap.addLightSource(x, y, light);
}

void addThingLight(const ThingType* type, std::int32_t x, std::int32_t y)
{
	if(type && type->m_lightLevel != 0 && g_engine.isLightingEnabled())
		addLightSource(x, y, {type->m_lightLevel, std::uint8_t(type->m_lightColor)});
}
