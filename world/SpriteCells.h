#pragma once

#include "world/ThingType.h"

#include <array>
#include <cstdint>

// patternIndex (value, count): the pattern variant a coordinate or a number picks, both taken as
// bytes: 0 below two variants, else value mod count.
inline std::uint8_t patternIndex(std::uint32_t value, std::uint8_t count)
{
	return count < 2 ? 0 : std::uint8_t(std::uint8_t(value) % count);
}

// Draws one sprite through the engine's current surface; id 0 draws nothing.
void drawSpriteAt(std::uint32_t spriteId, std::int32_t x, std::int32_t y);

// A size of the classes with cached sprite ids, as a type: CellSize<2, 1> is 2 squares wide, 1 high.
template<std::uint8_t Width, std::uint8_t Height>
struct CellSize
{
	static const std::uint8_t WIDTH = Width;
	static const std::uint8_t HEIGHT = Height;
};

// Calls make with the CellSize of a frame group of 1 or 2 squares each way and answers what it
// made; null for any other size, which only the classes that look their ids up draw.
template<typename Make>
auto makeSized(const FrameGroup& frames, Make make) -> decltype(make(CellSize<1, 1>()))
{
	switch(std::uint32_t(frames.m_width) << 8 | frames.m_height)
	{
		case 1 << 8 | 1: return make(CellSize<1, 1>());
		case 2 << 8 | 1: return make(CellSize<2, 1>());
		case 1 << 8 | 2: return make(CellSize<1, 2>());
		case 2 << 8 | 2: return make(CellSize<2, 2>());
		default: return nullptr;
	}
}

// The sprite ids of a thing that is at most 2 x 2 squares, cached per phase when it is created so
// drawing costs a few array reads: for each phase the cells (0,0), (1,0), (0,1), (1,1) as far as
// the size reaches, each with its layers. Cell (cx, cy) is drawn 32 * cx pixels left of and
// 32 * cy pixels above the thing's own square.
template<std::uint8_t Width, std::uint8_t Height, std::uint8_t Layers, std::uint8_t Phases>
class SpriteCells
{
public:
	static const std::uint8_t CELLS = Width * Height;

	// Caches every phase below `phases` from frame group 0 with the given pattern.
	void fill(const ThingType& type, std::uint8_t phases, std::uint8_t patternX, std::uint8_t patternY,
		std::uint8_t patternZ)
	{
		for(std::uint8_t phase = 0; phase < phases && phase < Phases; ++phase)
			for(std::uint8_t cell = 0; cell < CELLS; ++cell)
				for(std::uint8_t layer = 0; layer < Layers; ++layer)
					m_ids[phase][cell * Layers + layer] = type.getSpriteId(0, cell % Width, cell / Width, layer, patternX,
						patternY, patternZ, phase);
	}

	// Draws the cells of a phase (brought into range first); the base cell (0,0) only when asked.
	void draw(std::uint32_t phase, std::int32_t x, std::int32_t y, bool drawBaseCell) const
	{
		const auto& ids = m_ids[phase % Phases];
		for(std::uint8_t cell = drawBaseCell ? 0 : 1; cell < CELLS; ++cell)
			for(std::uint8_t layer = 0; layer < Layers; ++layer)
				drawSpriteAt(ids[cell * Layers + layer], x - 32 * (cell % Width), y - 32 * (cell / Width));
	}

private:
	std::array<std::array<std::uint32_t, CELLS * Layers>, Phases> m_ids = {};
};
