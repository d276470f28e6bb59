/*
 * Writes an engine's private pointer and layout fields directly, without its input or layout code.
 */
#include "EngineTestAccess.h"

#include <climits>

void EngineTestAccess::resetPointer(Engine& engine)
{
	engine.m_mouseMode = 0;
	engine.m_heldMouseButtons = 0;
	engine.m_dragStartX = INT32_MIN;
	engine.m_dragStartY = INT32_MIN;
	engine.m_autoClicks = 0;
	engine.m_mouseDownTime = 0;
	engine.m_mouseClicks.clear();
	engine.m_mouseClicksLastTwenty.clear();
	engine.m_clickPatternDetected = false;
}

void EngineTestAccess::setGameView(Engine& engine, std::int32_t x, std::int32_t y, std::uint32_t tileSize)
{
	auto size = std::int32_t(tileSize);
	engine.m_tileSize = tileSize;
	// 32 pixels a square is scale 1: a tileSize of 64 gives scale 2, a view of 960 x 704 and a
	// console starting 704 below y.
	engine.m_gameViewScale = float(tileSize) / 32.0f;
	engine.m_gameViewRect = Rect(x, y, 15 * size, 11 * size);
	engine.m_consoleRect = Rect(x, y + 11 * size, 15 * size, 140);
}
