#include "engine/Engine.h"

#include "world/ThingType.h"

#include <algorithm>

namespace
{
const std::int32_t SPRITE_SIZE = 32;

// One square of a type's sprite as it lands in the box: where it is drawn and which part of the
// 32 x 32 sprite is shown.
struct ScaledSquare
{
	std::uint8_t x, y;
	std::int32_t dstX, dstY, dstW, dstH;
	std::int32_t srcX, srcY, srcW, srcH;
};

// Cuts one axis of a square at the box's near edge: a square starting `cut` pixels before it
// shows only the rest of its sprite.
void clipToBoxEdge(std::int32_t boxStart, std::int32_t cell, std::int32_t& dst, std::int32_t& dstSize,
	std::int32_t& src, std::int32_t& srcSize)
{
	if(dst >= boxStart)
		return;
	std::int32_t cut = boxStart - dst;
	src = std::int32_t(float(cut) / float(cell) * float(SPRITE_SIZE));
	dst = boxStart;
	dstSize = cell - cut;
	srcSize = SPRITE_SIZE - src;
}

// Calls draw for every square of the idle look that shows in the size x size box at x, y. A type
// of one square fills the box. A larger one is shrunk so that its exact size fills the box, its
// anchor square at the bottom-right corner and the others growing leftwards and upwards; squares
// beyond the exact size are left out.
template<typename DrawSquare>
void forEachScaledSquare(const FrameGroup& frames, std::int32_t x, std::int32_t y, std::int32_t size, DrawSquare draw)
{
	if(frames.m_width == 1 && frames.m_height == 1)
	{
		draw(ScaledSquare{0, 0, x, y, size, size, 0, 0, SPRITE_SIZE, SPRITE_SIZE});
		return;
	}
	// An exact size below one square would blow the squares up past the box, and 0 would divide by
	// zero: such a type is drawn as one square's size.
	std::int32_t exactSize = std::max<std::int32_t>(frames.m_exactSize, SPRITE_SIZE);
	std::int32_t cell = std::int32_t(float(size) / (float(exactSize) / float(SPRITE_SIZE)));
	if(cell <= 0)
		return; // a box too small to show anything
	std::int32_t squares = (exactSize + SPRITE_SIZE - 1) / SPRITE_SIZE;
	std::int32_t columns = std::min<std::int32_t>(squares, frames.m_width);
	std::int32_t rows = std::min<std::int32_t>(squares, frames.m_height);
	for(std::int32_t sy = 0; sy < rows; ++sy)
	{
		for(std::int32_t sx = 0; sx < columns; ++sx)
		{
			ScaledSquare square{std::uint8_t(sx), std::uint8_t(sy), x + size - cell * (sx + 1),
				y + size - cell * (sy + 1), cell, cell, 0, 0, SPRITE_SIZE, SPRITE_SIZE};
			clipToBoxEdge(x, cell, square.dstX, square.dstW, square.srcX, square.srcW);
			clipToBoxEdge(y, cell, square.dstY, square.dstH, square.srcY, square.srcH);
			draw(square);
		}
	}
}
}

void Engine::drawThingTypeScaled(const ThingType* type, std::int32_t x, std::int32_t y, std::int32_t size,
	std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase)
{
	if(!m_surface || !type)
		return;
	const FrameGroup& frames = type->m_frameGroups[0];
	for(std::uint8_t layer = 0; layer < frames.m_layers; ++layer)
	{
		forEachScaledSquare(frames, x, y, size, [&](const ScaledSquare& square)
		{
			std::uint32_t spriteId = type->getSpriteId(0, square.x, square.y, layer, patternX, patternY, patternZ, phase);
			if(spriteId != 0)
				m_surface->drawSpriteScaled(spriteId, square.dstX, square.dstY, square.dstW, square.dstH, square.srcX,
					square.srcY, square.srcW, square.srcH);
		});
	}
}

void Engine::drawOutfitScaled(const ThingType* type, std::int32_t x, std::int32_t y, std::int32_t size,
	std::uint8_t patternX, std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phase,
	std::uint32_t outfitColors)
{
	if(!m_surface || !type)
		return;
	const FrameGroup& frames = type->m_frameGroups[0];
	if(frames.m_layers < 2)
	{
		drawThingTypeScaled(type, x, y, size, patternX, patternY, patternZ, phase);
		return;
	}
	forEachScaledSquare(frames, x, y, size, [&](const ScaledSquare& square)
	{
		std::uint32_t baseId = type->getSpriteId(0, square.x, square.y, 0, patternX, patternY, patternZ, phase);
		if(baseId == 0)
			return;
		std::uint32_t maskId = type->getSpriteId(0, square.x, square.y, 1, patternX, patternY, patternZ, phase);
		if(maskId != 0)
			m_surface->drawColoredSpriteScaled(baseId, maskId, square.dstX, square.dstY, square.dstW, square.dstH,
				square.srcX, square.srcY, square.srcW, square.srcH, outfitColors);
		else
			m_surface->drawSpriteScaled(baseId, square.dstX, square.dstY, square.dstW, square.dstH, square.srcX,
				square.srcY, square.srcW, square.srcH);
	});
}
