#pragma once

#include <cstdint>

class ThingType;

// A light: its reach in squares and its colour as an index of the 216-colour table.
struct LightSource
{
	std::uint16_t m_intensity = 0;
	std::uint8_t m_color = 0;
};

// The light of each square of the map window (18 columns, 14 rows) for the frame being drawn:
// every cell starts at the ambient colour, and light sources raise the cells around them.
class LightMap
{
public:
	static constexpr std::int32_t COLUMNS = 18;
	static constexpr std::int32_t ROWS = 14;

	// Stores the server's world light and works out the ambient colour for the floor.
	void setWorldLight(std::uint16_t level, std::uint16_t color, std::uint8_t floor);
	void updateAmbientLight(std::uint8_t floor);
	// Starts a frame: every cell at the ambient colour, with the view offsets of the frame.
	void reset(std::int32_t offsetX, std::int32_t offsetY, std::uint8_t floor);
	// Spreads a light drawn at (x, y), the game-view pixels of its square's top-left corner.
	void addLightSource(std::int32_t x, std::int32_t y, const LightSource& light);
	void setCellToAmbient(std::int32_t column, std::int32_t row);
	void scaleCell(std::int32_t column, std::int32_t row, float factor);
	std::uint16_t getWorldLightLevel() const { return m_worldLightLevel; }
	std::uint32_t getCellLuminance(std::int32_t column, std::int32_t row) const;
	// 252 red, green, blue triples, row after row.
	const std::uint8_t* getCells() const { return &m_cells[0][0][0]; }

private:
	std::uint8_t m_cells[ROWS][COLUMNS][3] = {};
	std::int32_t m_offsetX = 0;
	std::int32_t m_offsetY = 0;
	std::uint16_t m_worldLightLevel = 0;
	std::uint16_t m_worldLightColor = 0;
	std::uint8_t m_ambientOption = 0;
	std::uint8_t m_ambient[3] = {255, 255, 255};
};

extern LightMap g_lightMap;

// The light map's frame start and light sources as the drawing code calls them.
void resetLightMap(std::int32_t offsetX, std::int32_t offsetY, std::uint8_t floor);
void addLightSource(std::int32_t x, std::int32_t y, const LightSource& light);
// The light of a thing of the type drawn at (x, y), when lighting is on and the type has one; a
// null type has none.
void addThingLight(const ThingType* type, std::int32_t x, std::int32_t y);
