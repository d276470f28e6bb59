#include "render/GameViewSurface.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/NumberHelpers.h"

namespace
{
const VertexColor OPAQUE_WHITE = {255, 255, 255, 255};
}

GameViewSurface::GameViewSurface(const char* engineName, std::int32_t textureSlots, bool bgra,
	LightMapRightEdge smoothRightEdge) :
	BatchedSurface(engineName, textureSlots, bgra), m_smoothRightEdge(smoothRightEdge)
{
}

bool GameViewSurface::createGameViewTarget()
{
	forgetGameViewTargets();
	m_gameView = createTarget(ViewTarget::GameView, gameViewWidth, gameViewHeight, g_engine.getAntialiasing() == 1);
	return m_gameView.handle != 0;
}

void GameViewSurface::forgetGameViewTargets()
{
	m_gameView = {};
	m_prescale = {};
	m_prescaleWidth = 0;
	m_prescaleHeight = 0;
}

void GameViewSurface::beginGameView()
{
	// What is queued belongs to the target being left.
	m_batch.flush();
	// The target keeps its contents between frames; this clears it.
	if(bindGameViewTarget())
		fillRect(0, 0, gameViewWidth, gameViewHeight, 0, 0, 0, 255);
}

void GameViewSurface::addGameViewQuad(const BatchTexture& view, std::int32_t srcX, std::int32_t srcY,
	std::int32_t srcW, std::int32_t srcH, float dstX, float dstY, float dstW, float dstH)
{
	float v0 = float(srcY) * view.inverseHeight;
	float v1 = float(srcY + srcH) * view.inverseHeight;
	if(gameViewUpsideDown())
	{
		// Row r of the view sits at texture row 351 - r. Measuring from the bottom keeps any source
		// region (the outfit window's too) the right way up.
		v0 = float(gameViewHeight - srcY) * view.inverseHeight;
		v1 = float(gameViewHeight - srcY - srcH) * view.inverseHeight;
	}
	m_batch.addRectangle(view.handle, dstX, dstY, dstX + dstW, dstY + dstH, float(srcX) * view.inverseWidth, v0,
		float(srcX + srcW) * view.inverseWidth, v1, OPAQUE_WHITE);
}

bool GameViewSurface::beginSharpeningFor(const BatchTexture& view, std::int32_t srcW, std::int32_t srcH,
	std::int32_t dstW, std::int32_t dstH)
{
	// One destination pixel, measured in the game-view texture's coordinates; the same step in
	// both paths of filter mode 2, since the neighbours that matter are those of the game view.
	return g_engine.getSharpening() &&
		beginSharpening(float(srcW) * view.inverseWidth / float(dstW), float(srcH) * view.inverseHeight / float(dstH));
}

void GameViewSurface::drawGameView(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
	std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	const BatchTexture view = m_gameView;
	// An empty destination shows nothing, and the sharpening step would divide by its size.
	if(dstW <= 0 || dstH <= 0 || !view.handle || !acceptsDrawing())
		return;
	if(g_engine.getAntialiasing() == 2)
	{
		if(drawGameViewPrescaled(view, srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH))
			return;
		// Without a prescale target the view is scaled from now on by the filter the game-view
		// target was made with.
		g_engine.setAntialiasing(1);
	}
	m_batch.flush();
	const bool sharpened = beginSharpeningFor(view, srcW, srcH, dstW, dstH);
	replacePixels(true);
	addGameViewQuad(view, srcX, srcY, srcW, srcH, float(dstX), float(dstY), float(dstW), float(dstH));
	m_batch.flush();
	replacePixels(false);
	if(sharpened)
		endSharpening();
}

bool GameViewSurface::drawGameViewPrescaled(const BatchTexture& view, std::int32_t srcX, std::int32_t srcY,
	std::int32_t srcW, std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	std::int32_t width = gameViewWidth;
	std::int32_t height = gameViewHeight;
	fitScaledSize(width, height, dstW, dstH, m_maxTextureSize, m_maxTextureSize);
	// What is queued belongs to the current target, drawn before the prescale target is made or bound.
	m_batch.flush();
	// A target large enough is kept, even when larger than needed: only its corner is used.
	if(!m_prescale.handle || m_prescaleWidth < width || m_prescaleHeight < height)
	{
		m_prescaleWidth = 0;
		m_prescaleHeight = 0;
		m_prescale = createTarget(ViewTarget::Prescale, width, height, true);
		if(!m_prescale.handle)
			return false;
		m_prescaleWidth = width;
		m_prescaleHeight = height;
	}

	// Whole-factor enlargement first: the game view's nearest filter turns each of its pixels into
	// a block of whole pixels...
	bindPrescaleTarget();
	replacePixels(true);
	addGameViewQuad(view, srcX, srcY, srcW, srcH, 0.0f, 0.0f, float(width), float(height));
	m_batch.flush();

	// ...then the prescale target's linear filter does the rest onto the screen.
	beginScreen();
	const bool sharpened = beginSharpeningFor(view, srcW, srcH, dstW, dstH);
	m_batch.addRectangle(m_prescale.handle, float(dstX), float(dstY), float(dstX) + float(dstW),
		float(dstY) + float(dstH), 0.0f, 0.0f, float(width) * m_prescale.inverseWidth,
		float(height) * m_prescale.inverseHeight, OPAQUE_WHITE);
	m_batch.flush();
	replacePixels(false);
	if(sharpened)
		endSharpening();
	return true;
}

void GameViewSurface::drawLightMap(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows)
{
	// An empty grid has no sample to repeat into the extra row and column.
	if(columns <= 0 || rows <= 0 || !beginLightMapBlend())
		return;
	m_lightVertices.clear();
	appendLightMapStrips(light, x, y, cellSize, columns, rows, m_lightVertices);
	drawLightMapStrips(m_lightVertices, 2 * (columns + 1));
	m_lightVertices.clear();
	endLightMap();
}

void GameViewSurface::drawLightMapSmooth(const std::uint8_t* light, std::int32_t x, std::int32_t y,
	std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	// A cell of no area has no barycentric weights.
	if(columns <= 0 || rows <= 0 || cellSize <= 0 || !beginLightMapBlend())
		return;
	m_lightVertices.clear();
	appendSmoothLightMapQuads(light, x, y, cellSize, columns, rows, m_smoothRightEdge, m_lightVertices);
	drawLightMapQuads(m_lightVertices);
	m_lightVertices.clear();
	endLightMap();
}

bool GameViewSurface::beginLightMapBlend()
{
	// What is queued was meant to be blended normally.
	m_batch.flush();
	return beginLightMap();
}

void GameViewSurface::drawLightMapQuads(const std::vector<BatchVertex>& vertices)
{
	for(std::size_t first = 0; first + 4 <= vertices.size(); first += 4)
	{
		const BatchVertex quad[4] = {vertices[first], vertices[first + 1], vertices[first + 2], vertices[first + 3]};
		m_batch.addQuad(0, quad);
	}
	m_batch.flush();
}
