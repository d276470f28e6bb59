/*
 * Turns each drawing call into a SurfaceCall at the end of m_calls, so that a test can check what
 * was drawn and in which order. The overrides pass their name and numbers to record(), the one
 * place that appends; text and coloured sprites then fill further fields of the entry just added.
 * callsTo() and operations() read the list back as copies. Nothing here empties the list, so a
 * test that wants only later calls clears m_calls itself.
 */
#include "RecordingSurface.h"

// Compares the whole name, so "drawText" does not bring "drawKeptText" along. Later recording does
// not change the copies returned, but their glyph pointers still lead into the caller's tables.
std::vector<SurfaceCall> RecordingSurface::callsTo(const std::string& operation) const
{
	std::vector<SurfaceCall> found;
	for(const SurfaceCall& call : m_calls)
	{
		if(call.operation == operation)
			found.push_back(call);
	}
	return found;
}

// Repeats are kept: two fills after a beginFrame give "beginFrame", "fillRect", "fillRect".
std::vector<std::string> RecordingSurface::operations() const
{
	std::vector<std::string> names;
	for(const SurfaceCall& call : m_calls)
		names.push_back(call.operation);
	return names;
}

// Leaves the glyph tables null and the colouring at its default; callers that have them set them
// afterwards.
void RecordingSurface::record(const char* operation, std::vector<std::int64_t> arguments, std::string text)
{
	m_calls.push_back(SurfaceCall{operation, std::move(arguments), std::move(text)});
}

bool RecordingSurface::createDevice()
{
	record("createDevice", {});
	return true;
}

void RecordingSurface::Init()
{
	record("Init", {});
}

void RecordingSurface::onResize(std::int32_t width, std::int32_t height)
{
	record("onResize", {width, height});
}

void RecordingSurface::flushCaches()
{
	record("flushCaches", {});
}

// Leaves width, height and byte order as the caller had them, so they mean nothing once null comes
// back.
std::uint8_t* RecordingSurface::readScreenPixels(std::int32_t&, std::int32_t&, bool&)
{
	record("readScreenPixels", {});
	return nullptr;
}

void RecordingSurface::beginFrame()
{
	record("beginFrame", {});
}

void RecordingSurface::endFrame()
{
	record("endFrame", {});
}

void RecordingSurface::keepPresentedFrames(bool keep)
{
	record("keepPresentedFrames", {keep});
}

// The light values are not kept: a test sees where the map went and its grid, not how bright it
// was.
void RecordingSurface::drawLightMap(const std::uint8_t*, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows)
{
	record("drawLightMap", {x, y, cellSize, columns, rows});
}

void RecordingSurface::drawLightMapSmooth(const std::uint8_t*, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows)
{
	record("drawLightMapSmooth", {x, y, cellSize, columns, rows});
}

void RecordingSurface::drawGameView(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
	std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	// Source before destination: a 480 by 352 view doubled at the origin gives {0, 0, 480, 352, 0,
	// 0, 960, 704}.
	record("drawGameView", {srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH});
}

void RecordingSurface::beginGameView()
{
	record("beginGameView", {});
}

void RecordingSurface::beginScreen()
{
	record("beginScreen", {});
}

void RecordingSurface::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	record("setClipRect", {x, y, w, h});
}

void RecordingSurface::resetClipRect()
{
	record("resetClipRect", {});
}

void RecordingSurface::drawRectOutline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
	std::int32_t thickness, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	// The thickness stands before the colour, so red is argument 5 here (counted from 0) but
	// argument 4 in fillRect.
	record("drawRectOutline", {x, y, w, h, thickness, r, g, b, a});
}

void RecordingSurface::fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r,
	std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	record("fillRect", {x, y, w, h, r, g, b, a});
}

void RecordingSurface::recordText(const char* operation, std::uint16_t sheet, std::int32_t x, std::int32_t y,
	const char* text, size_t begin, size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b,
	const std::int16_t* glyphX, const std::int16_t* glyphY, const std::int16_t* glyphWidth,
	const std::int16_t* glyphHeight)
{
	// The end is exclusive: "Hello" from 1 to 3 records "el". An empty or reversed range gives an
	// empty text without reading the pointer, while begin and end are still recorded as passed.
	record(operation, {sheet, x, y, std::int64_t(begin), std::int64_t(end), r, g, b},
		end > begin ? std::string(text + begin, end - begin) : std::string());
	// Taken only after record() has appended, since a growing vector may move its entries.
	SurfaceCall& call = m_calls.back();
	call.glyphX = glyphX;
	call.glyphY = glyphY;
	call.glyphWidth = glyphWidth;
	call.glyphHeight = glyphHeight;
}

void RecordingSurface::drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin,
	size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	recordText("drawText", sheet, x, y, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
}

void RecordingSurface::drawKeptText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text,
	size_t begin, size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	recordText("drawKeptText", sheet, x, y, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
}

void RecordingSurface::drawPictureScaled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	record("drawPictureScaled", {sheet, srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH});
}

void RecordingSurface::drawPictureTiled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
	std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH)
{
	// One call whatever the number of tiles: filling 96 by 32 with a 32 by 32 tile adds a single
	// entry.
	record("drawPictureTiled", {sheet, srcX, srcY, tileW, tileH, dstX, dstY, areaW, areaH});
}

void RecordingSurface::drawPicture(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t dstX,
	std::int32_t dstY, std::int32_t w, std::int32_t h)
{
	// One size serves both source and destination, and it comes last, as arguments 5 and 6.
	record("drawPicture", {sheet, srcX, srcY, dstX, dstY, w, h});
}

void RecordingSurface::drawSpriteScaled(std::uint32_t spriteId, std::int32_t dstX, std::int32_t dstY,
	std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH)
{
	// The destination comes before the source, the reverse of drawPictureScaled: dstX is argument
	// 1 and srcX argument 5.
	record("drawSpriteScaled", {spriteId, dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH});
}

void RecordingSurface::drawSprite(std::uint32_t spriteId, std::int32_t x, std::int32_t y)
{
	record("drawSprite", {spriteId, x, y});
}

void RecordingSurface::drawColoredSpriteScaled(std::uint32_t baseId, std::uint32_t maskId, std::int32_t dstX,
	std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, const OutfitColouring& colouring)
{
	// The colours come last, as argument 10 here and argument 4 in drawColoredSprite.
	record("drawColoredSpriteScaled",
		{baseId, maskId, dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, colouring.colors});
	// A copy, so a test can read it after the caller's colouring is gone.
	m_calls.back().colouring = colouring;
}

void RecordingSurface::drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
	const OutfitColouring& colouring)
{
	record("drawColoredSprite", {baseId, maskId, x, y, colouring.colors});
	m_calls.back().colouring = colouring;
}

void RecordingSurface::drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t*, std::int32_t dstX,
	std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH)
{
	// The flag is recorded as it stood at the call and is not cleared, so an area that the caller
	// leaves marked records 1 again on its next draw. The pixels are left out.
	record("drawAutomapArea", {areaKey, dirty ? 1 : 0, dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH});
}
