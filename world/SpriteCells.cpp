/*
 * Forwards a sprite to the engine's current surface, or drops it while there is none.
 */
#include "world/SpriteCells.h"

#include "engine/Engine.h"

void drawSpriteAt(std::uint32_t spriteId, std::int32_t x, std::int32_t y)
{
	if(spriteId != 0 && g_engine.getSurface())
		g_engine.getSurface()->drawSprite(spriteId, x, y);
}
