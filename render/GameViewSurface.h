#pragma once

#include "render/BatchedSurface.h"
#include "render/LightMapQuads.h"
#include "render/TexturedQuads.h"

#include <cstdint>
#include <vector>

// The game view as every GPU back end draws it. The world is drawn at 480 x 352 into the game-view
// target, which is painted black as drawing into it begins, and then scaled onto the screen: with
// the target's own filter (nearest, or linear in filter mode 1), or in filter mode 2 first enlarged
// by whole factors into the prescale target and scaled from there linearly; sharpening, where the
// back end has it, steps one destination pixel. The light maps multiply what is drawn. All of that
// is decided here; a back end only creates its targets, binds them and draws.
class GameViewSurface : public BatchedSurface
{
public:
	static constexpr std::int32_t gameViewWidth = 480;
	static constexpr std::int32_t gameViewHeight = 352;

	void beginGameView() final;
	void drawGameView(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH, std::int32_t dstX,
		std::int32_t dstY, std::int32_t dstW, std::int32_t dstH) final;
	void drawLightMap(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
		std::int32_t columns, std::int32_t rows) final;
	void drawLightMapSmooth(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
		std::int32_t columns, std::int32_t rows) final;

	// The size the prescale target was last made with; 0 while there is none.
	std::int32_t getPrescaleWidth() const { return m_prescaleWidth; }
	std::int32_t getPrescaleHeight() const { return m_prescaleHeight; }

protected:
	GameViewSurface(const char* engineName, std::int32_t textureSlots, bool bgra, LightMapRightEdge smoothRightEdge);

	// The two render targets of the game view.
	enum class ViewTarget
	{
		GameView,
		Prescale,
	};

	// Makes the game-view target, linear exactly in filter mode 1 (modes 0 and 2 scale it by whole
	// pixels); false when video memory ran out.
	bool createGameViewTarget();
	// A back end that releases its targets says so here; they are then made anew when needed.
	void forgetGameViewTargets();

	// The hooks below that change the target or the blend find the batch drawn: a back end need
	// not flush in them.

	// Makes the target anew at width x height as a render target, releasing the old one; its
	// handle is 0 when it cannot be had.
	virtual BatchTexture createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear) = 0;
	// Makes the game-view target current. True when it is then to be painted black; false when
	// the device cleared it in binding it, or there is nothing to draw into.
	virtual bool bindGameViewTarget() = 0;
	// Makes the prescale target current with a viewport over all of it.
	virtual void bindPrescaleTarget() = 0;
	// True when the game-view texture holds the view bottom row first (a copy of the window).
	virtual bool gameViewUpsideDown() const { return false; }

	// Blending off while the game view replaces what is below it (true), and on again (false).
	virtual void replacePixels(bool replace) = 0;
	// Sharpens the textured quads drawn next, sampling the neighbours (stepX, stepY) texture
	// coordinates away; false when the back end has no sharpening.
	virtual bool beginSharpening(float stepX, float stepY) = 0;
	virtual void endSharpening() = 0;

	// The multiplying blend of the light maps around their draws; beginLightMap is false when
	// nothing can be drawn now.
	virtual bool beginLightMap() = 0;
	virtual void endLightMap() = 0;
	// Triangle strips of stripLength vertices each, one after the other.
	virtual void drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength) = 0;
	// Untextured quads of four vertices each in the batch's corner order; by default through the
	// batch with one flush at the end.
	virtual void drawLightMapQuads(const std::vector<BatchVertex>& vertices);

private:
	bool drawGameViewPrescaled(const BatchTexture& view, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH);
	// Sharpening for a source of srcW x srcH game-view pixels shown dstW x dstH large, when the
	// engine asks for it; true when it is on.
	bool beginSharpeningFor(const BatchTexture& view, std::int32_t srcW, std::int32_t srcH, std::int32_t dstW,
		std::int32_t dstH);
	// Draws what is queued, then beginLightMap.
	bool beginLightMapBlend();
	void addGameViewQuad(const BatchTexture& view, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
		std::int32_t srcH, float dstX, float dstY, float dstW, float dstH);

	const LightMapRightEdge m_smoothRightEdge;
	BatchTexture m_gameView = {};
	BatchTexture m_prescale = {};
	std::int32_t m_prescaleWidth = 0;
	std::int32_t m_prescaleHeight = 0;
	// The light maps' vertices, kept between frames so that steady frames allocate nothing.
	std::vector<BatchVertex> m_lightVertices;
};
