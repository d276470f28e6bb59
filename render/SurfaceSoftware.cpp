/*
 * Draws the game's frames in system memory with SDL surfaces and a software rasterizer, then shows
 * them in the window. createDevice picks the pixel format that later images are made in, so it has
 * to run before Init and before any drawing. Within a frame, beginFrame fetches the screen image,
 * beginGameView and beginScreen switch the shared target m_target, the draw methods write to that
 * target, and endFrame presents the result. Pictures, skin regions, automap areas, sprites and
 * scaled images are made on first use and kept for later frames.
 */
#include "render/SurfaceSoftware.h"

// [SECTION] Construction, device and frame
// [SECTION] Images and pictures
// [SECTION] Shapes and text
// [SECTION] Sprites
// [SECTION] Automap areas
// [SECTION] Game view and light maps
// [SECTION] Read-back

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/ColorHelpers.h"
#include "foundation/CpuDispatch.h"
#include "foundation/CpuFeatures.h"
#include "foundation/DebugLog.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberHelpers.h"
#include "render/RoundUpToPowerOfTwo.h"
#include "render/SoftwareRasterizer.h"
#include "render/SurfaceFailure.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace
{
// 480 x 352 holds 15 x 11 sprites of 32 pixels.
const std::int32_t GAME_VIEW_WIDTH = 480;
const std::int32_t GAME_VIEW_HEIGHT = 352;
const std::int32_t SPRITE_SIZE = 32;
const std::int32_t AUTOMAP_AREA_SIZE = 256;
// Must equal the capacity in the type of m_automapQueue, which holds one key for each kept area
// image.
const std::int32_t AUTOMAP_CAPACITY = 16;
// Upper bound passed for both sides of the intermediate image in drawGameViewPrescaled.
const std::int32_t PRESCALE_LIMIT = 16384;
const std::uint16_t SKIN_SHEET = 3;

// The image format that matches a window surface's 32-bit format; 0 for any other format, which
// the back end draws through an ARGB8888 back buffer.
std::uint32_t imageFormatForWindow(std::uint32_t windowFormat)
{
	// The formats are paired by channel position: RGB888 keeps red, green and blue in the same
	// bits as ARGB8888 and merely leaves the top byte unused, so images with alpha can be drawn to
	// it without moving channels.
	switch(windowFormat)
	{
		case SDL_PIXELFORMAT_RGB888:
		case SDL_PIXELFORMAT_ARGB8888:
			return SDL_PIXELFORMAT_ARGB8888;
		case SDL_PIXELFORMAT_RGBX8888:
		case SDL_PIXELFORMAT_RGBA8888:
			return SDL_PIXELFORMAT_RGBA8888;
		case SDL_PIXELFORMAT_BGR888:
		case SDL_PIXELFORMAT_ABGR8888:
			return SDL_PIXELFORMAT_ABGR8888;
		case SDL_PIXELFORMAT_BGRX8888:
		case SDL_PIXELFORMAT_BGRA8888:
			return SDL_PIXELFORMAT_BGRA8888;
		default:
			return 0;
	}
}

// Copies a region of one image into another, scaled to the nearest pixel when asked. Blending onto
// a fresh, empty image would darken the translucent pixels by their own alpha before they are ever
// drawn, so the source's blend mode is set aside for the copy.
void copyImage(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect,
	bool scaled)
{
	// NONE is the value put back if the query fails.
	SDL_BlendMode blendMode = SDL_BLENDMODE_NONE;
	SDL_GetSurfaceBlendMode(source, &blendMode);
	SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
	if(scaled)
		SDL_UpperBlitScaled(source, sourceRect, destination, destinationRect);
	else
		SDL_UpperBlit(source, sourceRect, destination, destinationRect);
	// The source is often a sheet shared by other drawing, which relies on its own blend mode
	// being back in place.
	SDL_SetSurfaceBlendMode(source, blendMode);
}

// Copies the top-left width x height pixels of one 32-bit image into another, row by row with
// each image's own pitch. The rest of the frame is drawn over these pixels at once: when both images
// fit the processor's cache, ordinary stores keep them there, where the dispatched copy's
// cache-bypassing stores would send every pixel to memory and fetch it back for the next drawing.
void copyPixelRows(std::uint8_t* destination, std::int32_t destinationPitch, const std::uint8_t* source,
	std::int32_t sourcePitch, std::int32_t width, std::int32_t height)
{
	// Width and height must not be negative, since the conversion to an unsigned size would turn
	// them into huge counts. The factor 2 in the test below counts source and destination
	// together: 1920 x 1080 pixels give 7680 bytes a row and 16,588,800 bytes for both images.
	const std::size_t rowBytes = std::size_t(width) * 4;
	const CopyMemoryFunction copy =
		2 * rowBytes * std::size_t(height) <= cpuLargestCacheBytes() ? copyMemoryPlain : g_cpuDispatch.copyMemory;
	for(std::int32_t y = 0; y < height; ++y)
		copy(destination + std::ptrdiff_t(y) * destinationPitch, source + std::ptrdiff_t(y) * sourcePitch, rowBytes);
}
}

// [SECTION] Construction, device and frame

SurfaceSoftware::SurfaceSoftware() : m_sprites(m_making, engineSpritePixelSource(true)), m_texts(m_making)
{
	// A window made for OpenGL or Vulkan cannot hand out a plain surface.
	g_engine.recreateWindow(false, false);
	// Room is reserved up front to avoid rehashing while drawing. Insertions can still move
	// entries, so a pointer from findSkinRegion holds only until the next region is added.
	m_skinRegions.reserve(256);
	// acquireAutomapImage evicts before it inserts, so the map does not outgrow this reservation.
	m_automapImages.reserve(AUTOMAP_CAPACITY);
	startRasterizerThreads();
}

// Frees what this object owns. The window surface belongs to SDL and m_target only points at an
// image held elsewhere, so neither is freed here.
SurfaceSoftware::~SurfaceSoftware()
{
	SDL_free(m_adapterName);
	if(m_pictures)
	{
		// Sheets that were never loaded are null entries, which SDL_FreeSurface accepts.
		for(std::uint16_t sheet = 0; sheet < m_pictureCount; ++sheet)
			SDL_FreeSurface(m_pictures[sheet]);
		SDL_free(m_pictures);
	}
	for(auto& area : m_automapImages)
		SDL_FreeSurface(area.second);
	for(auto& region : m_skinRegions)
		SDL_FreeSurface(region.second.m_image);
	m_sprites.clear();
	SDL_FreeSurface(m_backBuffer);
	SDL_FreeSurface(m_prescale);
	SDL_FreeSurface(m_gameView);
	SDL_FreeSurface(m_background);
	stopRasterizerThreads();
}

// Settles the image format and whether a back buffer is needed, and returns false when the window
// has no surface or the buffer cannot be made. Images created before this would stay ARGB8888,
// because m_imageFormat is still 0 then.
bool SurfaceSoftware::createDevice()
{
	SDL_Surface* screen = SDL_GetWindowSurface(g_engine.getWindow());
	if(!screen)
	{
		std::snprintf(g_formatBuffer, FORMAT_BUFFER_SIZE, "SDL_GetWindowSurface failed: %s", SDL_GetError());
		showErrorMessageBox(false, g_formatBuffer);
		return false;
	}
	// The rasterizer and the row copies work on 32-bit pixels; a window surface of another depth,
	// or one whose rows are padded, is drawn through a packed back buffer instead.
	m_imageFormat = imageFormatForWindow(screen->format->format);
	// A window 100 pixels wide passes with a pitch of 400 bytes; a pitch of 432 means padding and
	// selects the back buffer.
	if(m_imageFormat == 0 || screen->pitch != screen->w * 4)
	{
		m_imageFormat = SDL_PIXELFORMAT_ARGB8888;
		m_usesBackBuffer = true;
		if(!createBackBuffer(g_engine.getWindowWidth(), g_engine.getWindowHeight()))
			return refuseDevice("Software", "Out of system memory.");
	}
	// The sprite cache makes its own images, so it needs the format before the first sprite is
	// drawn.
	m_sprites.setImageFormat(m_imageFormat);
	m_adapterName = SDL_strdup(getCpuBrandString());
	// SDL reports the memory in megabytes. Clamping at 0 keeps a negative result from becoming a
	// huge unsigned number: -1 would turn into 4294967295.
	m_memoryMB = roundUpToPowerOfTwo(std::uint32_t(std::max(SDL_GetSystemRAM(), 0)));
	return true;
}

// The old buffer is freed first, so two full-size buffers are never held at once. On failure
// m_backBuffer is null, which the drawing methods and endFrame check for.
bool SurfaceSoftware::createBackBuffer(std::int32_t width, std::int32_t height)
{
	SDL_FreeSurface(m_backBuffer);
	m_backBuffer = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	return m_backBuffer != nullptr;
}

// Sets up the picture table and the game view image. It relies on createDevice having chosen the
// image format.
void SurfaceSoftware::Init()
{
	m_pictureCount = g_pictureCount;
	// Zeroed entries mean "not loaded yet" to getPictureImage. At least one entry is requested, so
	// a picture count of 0 still yields a table.
	m_pictures = static_cast<SDL_Surface**>(SDL_calloc(std::max<size_t>(m_pictureCount, 1), sizeof(SDL_Surface*)));
	if(!m_pictures)
	{
		// Sets SDL's error text, which the next line reads.
		SDL_OutOfMemory();
		failSurface("Surface::Init() Failed", SDL_GetError());
		// With the count at 0 and the table null, getPictureImage refuses each sheet instead of
		// reading a missing table.
		m_pictureCount = 0;
		return;
	}
	m_gameView = createImage(GAME_VIEW_WIDTH, GAME_VIEW_HEIGHT);
	if(!m_gameView)
	{
		failSurface("Software", "Out of system memory.");
		return;
	}
	// beginGameView clears the image with alpha 0. Blended, those pixels would let the old screen
	// show through; with NONE they are copied as black.
	SDL_SetSurfaceBlendMode(m_gameView, SDL_BLENDMODE_NONE);
}

void SurfaceSoftware::onResize(std::int32_t width, std::int32_t height)
{
	// The window surface follows the window by itself; a failed back buffer leaves frames undrawn until
	// the next resize makes one. It is reported without a system box, which would hold the game's
	// frames, and the pings with them, until it is closed.
	if(m_usesBackBuffer && !createBackBuffer(width, height))
		DebugLog::addLogLineAndPrint(DEBUG_LOG_ERROR, "Software: Out of system memory.");
}

// Drops the automap and sprite images, to be made again on demand. The loaded pictures, skin
// regions and scaled background stay.
void SurfaceSoftware::flushCaches()
{
	for(auto& area : m_automapImages)
		SDL_FreeSurface(area.second);
	// The map and the queue are emptied together: acquireAutomapImage expects the key at the front
	// of the queue to have an image in the map.
	m_automapImages.clear();
	m_automapQueue.clear();
	m_sprites.clear();
}

SDL_Surface* SurfaceSoftware::getScreenImage() const
{
	// The window surface is asked for each time, because SDL invalidates the old pointer when the
	// window changes size.
	return m_usesBackBuffer ? m_backBuffer : SDL_GetWindowSurface(g_engine.getWindow());
}

// Starts the frame's making budget before the two caches that draw on it, then replaces the target
// of the last frame, which a resize may have freed.
void SurfaceSoftware::beginFrame()
{
	m_making.beginFrame();
	m_sprites.beginFrame();
	m_texts.beginFrame();
	m_target = getScreenImage();
}

void SurfaceSoftware::endFrame()
{
	SDL_Window* window = g_engine.getWindow();
	// After a failed resize there is no back buffer, and nothing new is copied to the window.
	if(m_usesBackBuffer && m_backBuffer)
	{
		SDL_Surface* screen = SDL_GetWindowSurface(window);
		if(screen)
			SDL_UpperBlit(m_backBuffer, nullptr, screen, nullptr);
	}
	SDL_UpdateWindowSurface(window);
}

// Later drawing goes to the 480 x 352 image until beginScreen is called; drawGameView then scales
// that image onto the screen.
void SurfaceSoftware::beginGameView()
{
	m_target = m_gameView;
	if(m_gameView)
		SDL_FillRect(m_gameView, nullptr, 0);
}

void SurfaceSoftware::beginScreen()
{
	m_target = getScreenImage();
}

// The clip is stored in the target surface itself, so the game view and the screen each keep their
// own. It stays in force until resetClipRect is called with the same target selected.
void SurfaceSoftware::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	SDL_Rect clip = {x, y, w, h};
	if(m_target)
		SDL_SetClipRect(m_target, &clip);
}

void SurfaceSoftware::resetClipRect()
{
	if(m_target)
		SDL_SetClipRect(m_target, nullptr);
}

// [SECTION] Images and pictures

SDL_Surface* SurfaceSoftware::convertToImageFormat(SDL_Surface* image)
{
	// Null also comes back when the conversion fails, so callers keep using the image they passed
	// in. A converted copy is a separate surface, and the caller still has to free the original.
	if(m_imageFormat == 0 || image->format->format == m_imageFormat)
		return nullptr;
	return SDL_ConvertSurfaceFormat(image, m_imageFormat, 0);
}

SDL_Surface* SurfaceSoftware::createImage(std::int32_t width, std::int32_t height)
{
	SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
	if(!image)
		return nullptr;
	SDL_Surface* converted = convertToImageFormat(image);
	if(converted)
	{
		SDL_FreeSurface(image);
		image = converted;
	}
	return image;
}

// Takes ownership of the pixels in every outcome, so the caller must not touch or free them
// afterwards. They have to come from SDL's allocator, since SDL_free releases them.
SDL_Surface* SurfaceSoftware::wrapPixels(std::uint8_t* pixels, std::int32_t width, std::int32_t height)
{
	// Blue, green, red, alpha bytes read as one little-endian word are ARGB8888.
	SDL_Surface* image =
		SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
	if(!image)
	{
		SDL_free(pixels);
		return nullptr;
	}
	// The image owns the pixels from now on: freeing it frees them.
	image->flags &= ~SDL_PREALLOC;
	SDL_Surface* converted = convertToImageFormat(image);
	if(converted)
	{
		// The converted copy has its own pixels, so this also releases the buffer passed in.
		SDL_FreeSurface(image);
		image = converted;
	}
	return image;
}

// Expects the table to exist and the sheet number to be in range, which getPictureImage has
// checked. A failed load leaves the entry null, so the next request tries again.
SDL_Surface* SurfaceSoftware::loadPictureImage(std::uint16_t sheet, SDL_BlendMode blendMode)
{
	std::uint32_t width = 0;
	std::uint32_t height = 0;
	std::uint8_t* pixels = g_engine.loadPicture(sheet, true, width, height);
	if(!pixels)
		return nullptr;
	SDL_Surface* image = wrapPixels(pixels, std::int32_t(width), std::int32_t(height));
	if(!image)
		return nullptr;
	SDL_SetSurfaceBlendMode(image, blendMode);
	m_pictures[sheet] = image;
	return image;
}

// The blend mode counts only for the request that loads the sheet; later requests get the kept
// image with the mode it already has.
SDL_Surface* SurfaceSoftware::getPictureImage(std::uint16_t sheet, SDL_BlendMode blendMode)
{
	if(!m_pictures || sheet >= m_pictureCount)
		return nullptr;
	SDL_Surface* image = m_pictures[sheet];
	return image ? image : loadPictureImage(sheet, blendMode);
}

// Cuts a rectangle out of the sheet and keeps it under its source position. Returns null when no
// image can be made, and the caller then draws from the sheet.
SDL_Surface* SurfaceSoftware::createSkinRegion(SDL_Surface* sheetImage, std::int32_t x, std::int32_t y, std::int32_t w,
	std::int32_t h)
{
	// x fills the upper 16 bits and y the lower: (2, 5) gives 0x00020005. Both must lie in 0 to
	// 65535 for different positions to get different keys. findSkinRegion has to pack them the
	// same way.
	std::uint32_t key = (std::uint32_t(x) << 16) | std::uint32_t(y);
	SkinRegion& region = m_skinRegions[key];
	// The entry is stored before the image exists, so a failed attempt is remembered with a null
	// image and not repeated at each draw.
	region = SkinRegion{nullptr, x, y, w, h};
	SDL_Surface* image = createImage(w, h);
	if(!image)
		return nullptr;
	SDL_Rect source = {x, y, w, h};
	copyImage(sheetImage, &source, image, nullptr, false);
	SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
	// Run-length encoding lets SDL skip runs of transparent pixels. It is switched on after the
	// copy, once the pixels are final.
	SDL_SetSurfaceRLE(image, 1);
	region.m_image = image;
	return image;
}

const SkinRegion* SurfaceSoftware::findSkinRegion(std::int32_t srcX, std::int32_t srcY) const
{
	auto it = m_skinRegions.find((std::uint32_t(srcX) << 16) | std::uint32_t(srcY));
	return it == m_skinRegions.end() ? nullptr : &it->second;
}

// Chooses the image to blit from and may rewrite the source rectangle to match it, so callers must
// use both results together. If the first request at a position was 32 x 32, a later 16 x 16 one
// uses the cut-out and a 64 x 32 one uses the sheet.
SDL_Surface* SurfaceSoftware::pictureSource(std::uint16_t sheet, SDL_Surface* sheetImage, SDL_Rect& source)
{
	if(sheet != SKIN_SHEET)
		return sheetImage;
	// A region keeps the size of its first request; a larger request later draws from the sheet.
	SDL_Surface* regionImage = nullptr;
	const SkinRegion* region = findSkinRegion(source.x, source.y);
	if(!region)
		regionImage = createSkinRegion(sheetImage, source.x, source.y, source.w, source.h);
	else if(region->m_image && region->m_image->w >= source.w && region->m_image->h >= source.h)
		regionImage = region->m_image;
	if(!regionImage)
		return sheetImage;
	// The cut-out starts at its own top-left corner; width and height stay as requested.
	source.x = 0;
	source.y = 0;
	return regionImage;
}

void SurfaceSoftware::drawPicture(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t dstX,
	std::int32_t dstY, std::int32_t w, std::int32_t h)
{
	SDL_Surface* sheetImage = getPictureImage(sheet, SDL_BLENDMODE_BLEND);
	if(!sheetImage || !m_target)
		return;
	SDL_Rect source = {srcX, srcY, w, h};
	SDL_Surface* image = pictureSource(sheet, sheetImage, source);
	// SDL_UpperBlit takes only the position from this rectangle, does not scale, and writes the
	// clipped result back into it.
	SDL_Rect destination = {dstX, dstY, w, h};
	SDL_UpperBlit(image, &source, m_target, &destination);
}

void SurfaceSoftware::drawPictureTiled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t tileW,
	std::int32_t tileH, std::int32_t dstX, std::int32_t dstY, std::int32_t areaW, std::int32_t areaH)
{
	// An empty tile would never advance across the area.
	if(tileW <= 0 || tileH <= 0)
		return;
	SDL_Surface* sheetImage = getPictureImage(sheet, SDL_BLENDMODE_BLEND);
	if(!sheetImage || !m_target)
		return;
	SDL_Rect tile = {srcX, srcY, tileW, tileH};
	// Resolved once for the whole area. It may move tile to (0, 0), which is why the loop reads
	// its position from tile and not from srcX and srcY.
	SDL_Surface* image = pictureSource(sheet, sheetImage, tile);
	for(std::int32_t y = 0; y < areaH; y += tileH)
	{
		std::int32_t rowHeight = std::min(tileH, areaH - y);
		for(std::int32_t x = 0; x < areaW; x += tileW)
		{
			// The last column and row are cut to what is left: tiles 32 wide over an area of 80
			// start at 0, 32 and 64 and are 32, 32 and 16 wide. Both rectangles are built anew for
			// each tile because the blit changes the destination.
			SDL_Rect source = {tile.x, tile.y, std::min(tileW, areaW - x), rowHeight};
			SDL_Rect destination = {dstX + x, dstY + y, source.w, source.h};
			SDL_UpperBlit(image, &source, m_target, &destination);
		}
	}
}

// Keeps a ready-scaled copy in m_background, so frames of the same size cost only a row copy. That
// copy writes the target's pixels directly, so it neither blends nor obeys the clip rectangle, and
// it needs both images in the same 32-bit layout.
void SurfaceSoftware::drawPictureScaled(std::uint16_t sheet, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	SDL_Surface* sheetImage = getPictureImage(sheet, SDL_BLENDMODE_NONE);
	if(!sheetImage || !m_target)
		return;
	// The background is scaled once per destination size; a change of sheet or region at the same
	// size keeps the image made before (the engine only ever draws one background).
	if(!m_background || m_background->w != dstW || m_background->h != dstH)
	{
		// If the new image cannot be made, m_background is left null and the next call tries
		// again.
		SDL_FreeSurface(m_background);
		m_background = createImage(dstW, dstH);
		if(!m_background)
			return;
		SDL_SetSurfaceBlendMode(m_background, SDL_BLENDMODE_NONE);
		SDL_Rect source = {srcX, srcY, srcW, srcH};
		SDL_Rect destination = {dstX, dstY, dstW, dstH};
		if(g_engine.isAntialiasingOn())
			blitSmooth(sheetImage, &source, m_background, &destination);
		else
			copyImage(sheetImage, &source, m_background, &destination, true);
	}
	// One copy over the start of the target, kept within the target when the window is smaller.
	copyPixelRows(static_cast<std::uint8_t*>(m_target->pixels), m_target->pitch,
		static_cast<const std::uint8_t*>(m_background->pixels), m_background->pitch,
		std::min(m_background->w, m_target->w), std::min(m_background->h, m_target->h));
}

// [SECTION] Shapes and text

void SurfaceSoftware::fillBar(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r,
	std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	// Only the low byte counts: 255 is opaque, while 256 becomes 0 and draws nothing.
	std::uint8_t alpha = std::uint8_t(a);
	if(alpha == 0 || !m_target)
		return;
	SDL_Rect rect = {x, y, w, h};
	// An opaque fill needs no reading of the target, so it takes SDL's plain fill instead of the
	// blending one.
	if(alpha == 255)
	{
		SDL_FillRect(m_target, &rect, SDL_MapRGBA(m_target->format, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255));
		return;
	}
	fillRectBlended(m_target, &rect,
		SDL_MapRGBA(m_target->format, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), alpha), alpha);
}

void SurfaceSoftware::fillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t r,
	std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	fillBar(x, y, w, h, r, g, b, a);
}

// Four bars that do not overlap. For 100 x 50 at (0, 0) with thickness 2, the sides are 2 x 50 at
// x = 0 and x = 98, and the top and bottom are 96 x 2 starting at x = 2.
void SurfaceSoftware::drawRectOutline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
	std::int32_t thickness, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
	// The left and right bars take the corners, so a translucent outline has one even tint.
	fillBar(x, y, thickness, h, r, g, b, a);
	fillBar(x + w - thickness, y, thickness, h, r, g, b, a);
	fillBar(x + thickness, y, w - 2 * thickness, thickness, r, g, b, a);
	fillBar(x + thickness, y + h - thickness, w - 2 * thickness, thickness, r, g, b, a);
}

// Draws the bytes from begin up to but not including end, one blit per glyph. The glyph tables are
// indexed by the byte value, so they need 256 entries; entry 0 holds settings instead of a glyph,
// with glyphX[0] as the extra space after each character and glyphHeight[0] as the line height.
void SurfaceSoftware::drawText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text, size_t begin,
	size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	SDL_Surface* font = getPictureImage(sheet, SDL_BLENDMODE_BLEND);
	if(!font || !m_target)
		return;
	// The colour is a state of the shared font image and may be left over from an earlier text, so
	// it is set before the first glyph.
	SDL_SetSurfaceColorMod(font, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
	std::int32_t penX = x;
	std::int32_t penY = y;
	for(size_t i = begin; i < end; ++i)
	{
		// The unsigned conversion keeps bytes above 127 from becoming negative table indices.
		std::uint8_t character = std::uint8_t(text[i]);
		switch(character)
		{
			// A zero byte is skipped and does not end the text; only end does.
			case 0:
				break;
			case '\n':
				penX = x;
				penY += glyphHeight[0];
				break;
			case '\r':
				penX = x;
				break;
			case 14:
				// A colour cut short by the end of the text ends the drawing.
				if(end - i < 4)
					return;
				SDL_SetSurfaceColorMod(font, std::uint8_t(text[i + 1]), std::uint8_t(text[i + 2]),
					std::uint8_t(text[i + 3]));
				// Steps over the three colour bytes, and the loop's own increment passes the
				// marker. With the marker at 5, the colour is read from 6, 7 and 8 and drawing
				// goes on at 9, so a colour byte equal to a control code is never taken for one.
				i += 3;
				break;
			case 15:
				// Returns to the colour the call was made with, however many colour changes came
				// before.
				SDL_SetSurfaceColorMod(font, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
				break;
			// A space only moves the pen, which saves a blit.
			case ' ':
				penX += glyphX[0] + glyphWidth[std::uint8_t(' ')];
				break;
			default:
			{
				SDL_Rect source = {glyphX[character], glyphY[character], glyphWidth[character], glyphHeight[character]};
				SDL_Rect destination = {penX, penY, source.w, source.h};
				SDL_UpperBlit(font, &source, m_target, &destination);
				penX += glyphX[0] + glyphWidth[character];
				break;
			}
		}
	}
}

// Draws the text from an image in the text cache when there is one, and otherwise falls back to
// drawText, which gives the text glyph by glyph.
void SurfaceSoftware::drawKeptText(std::uint16_t sheet, std::int32_t x, std::int32_t y, const char* text,
	size_t begin, size_t end, std::uint32_t r, std::uint32_t g, std::uint32_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	SDL_Surface* font = getPictureImage(sheet, SDL_BLENDMODE_BLEND);
	if(!font || !m_target)
		return;
	VertexColor color = {};
	const TextImage* kept = m_texts.find(font, sheet, text, begin, end, std::uint8_t(r), std::uint8_t(g),
		std::uint8_t(b), glyphX, glyphY, glyphWidth, glyphHeight, color);
	if(kept)
	{
		drawTextImage(*kept, m_target, x, y, color);
		return;
	}
	// This object lives to the end of the function, so it spans the drawText call below. The
	// length it is given counts control and colour bytes as well.
	MakingBudget::GlyphByGlyph glyphByGlyph(m_making, end - begin);
	drawText(sheet, x, y, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
}

// [SECTION] Sprites

void SurfaceSoftware::drawCachedSprite(const SpriteRequest& request, std::int32_t dstX, std::int32_t dstY,
	std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH)
{
	if(m_target)
		m_sprites.draw(request, m_target, {dstX, dstY, dstW, dstH}, {srcX, srcY, srcW, srcH});
}

void SurfaceSoftware::drawSprite(std::uint32_t spriteId, std::int32_t x, std::int32_t y)
{
	drawCachedSprite(SpriteRequest::plain(spriteId), x, y, SPRITE_SIZE, SPRITE_SIZE, 0, 0, SPRITE_SIZE, SPRITE_SIZE);
}

void SurfaceSoftware::drawSpriteScaled(std::uint32_t spriteId, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW,
	std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH)
{
	drawCachedSprite(SpriteRequest::plain(spriteId), dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH);
}

void SurfaceSoftware::drawColoredSprite(std::uint32_t baseId, std::uint32_t maskId, std::int32_t x, std::int32_t y,
	const OutfitColouring& colouring)
{
	drawCachedSprite(SpriteRequest::coloredSprite(baseId, maskId, colouring), x, y, SPRITE_SIZE, SPRITE_SIZE, 0, 0,
		SPRITE_SIZE, SPRITE_SIZE);
}

void SurfaceSoftware::drawColoredSpriteScaled(std::uint32_t baseId, std::uint32_t maskId, std::int32_t dstX,
	std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, const OutfitColouring& colouring)
{
	drawCachedSprite(SpriteRequest::coloredSprite(baseId, maskId, colouring), dstX, dstY, dstW, dstH, srcX, srcY,
		srcW, srcH);
}

// [SECTION] Automap areas

SDL_Surface* SurfaceSoftware::acquireAutomapImage(std::int32_t areaKey)
{
	// Created before anything is evicted, so running out of memory leaves the kept areas
	// untouched.
	SDL_Surface* image = createImage(AUTOMAP_AREA_SIZE, AUTOMAP_AREA_SIZE);
	if(!image)
		return nullptr;
	SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
	if(m_automapImages.size() >= size_t(AUTOMAP_CAPACITY))
	{
		// Map and queue should hold the same keys. An empty queue, or a front key without an
		// image, means they have come apart and is reported as a failure.
		auto oldest = m_automapQueue.empty() ? m_automapImages.end() : m_automapImages.find(m_automapQueue.front());
		if(oldest == m_automapImages.end())
		{
			SDL_FreeSurface(image);
			failSurface("Software", "Sprite Manager failure.");
			return nullptr;
		}
		SDL_FreeSurface(oldest->second);
		m_automapImages.erase(oldest);
		m_automapQueue.pop();
	}
	m_automapImages[areaKey] = image;
	m_automapQueue.push(areaKey);
	return image;
}

// Turns 256 x 256 colour indices into pixels in the image's own channel order. It writes without
// locking the surface, which works because these images are not run-length encoded.
void SurfaceSoftware::uploadAutomapArea(SDL_Surface* image, const std::uint8_t* pixels)
{
	const SDL_PixelFormat* format = image->format;
	// Full alpha in place for the format, such as 0xFF000000 for ARGB8888; without an alpha
	// channel nothing is added.
	std::uint32_t opaque = format->Amask ? (255u << format->Ashift) : 0;
	for(std::int32_t y = 0; y < AUTOMAP_AREA_SIZE; ++y)
	{
		// The pitch is in bytes, so the row is found with a byte pointer before the cast to 32-bit
		// pixels.
		std::uint32_t* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) +
			std::ptrdiff_t(y) * image->pitch);
		for(std::int32_t x = 0; x < AUTOMAP_AREA_SIZE; ++x)
		{
			std::uint8_t red;
			std::uint8_t green;
			std::uint8_t blue;
			// The index data is stored column by column: the pixel at x = 3, y = 5 comes from
			// entry 3 * 256 + 5 = 773.
			colorIndexToRgb(pixels[x * AUTOMAP_AREA_SIZE + y], red, green, blue);
			row[x] = (std::uint32_t(red) << format->Rshift) | (std::uint32_t(green) << format->Gshift) |
				(std::uint32_t(blue) << format->Bshift) | opaque;
		}
	}
}

// Draws one map area from its kept image. New pixels are uploaded when the image was just made or
// the caller marks the area dirty; the flag is cleared only after an upload, so a failed attempt
// leaves it set.
void SurfaceSoftware::drawAutomapArea(std::int32_t areaKey, bool& dirty, const std::uint8_t* pixels,
	std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH, std::int32_t srcX, std::int32_t srcY,
	std::int32_t srcW, std::int32_t srcH)
{
	if(!m_target)
		return;
	SDL_Surface* image;
	auto it = m_automapImages.find(areaKey);
	if(it == m_automapImages.end())
	{
		image = acquireAutomapImage(areaKey);
		if(!image)
			return;
		uploadAutomapArea(image, pixels);
		dirty = false;
	}
	else
	{
		image = it->second;
		// Only the area next in line for eviction is moved to the back. With A, B, C queued,
		// drawing A gives B, C, A, while drawing B leaves the order alone and so costs no search
		// through the queue.
		if(!m_automapQueue.empty() && m_automapQueue.front() == areaKey)
		{
			m_automapQueue.pop();
			m_automapQueue.push(areaKey);
		}
		if(dirty)
		{
			uploadAutomapArea(image, pixels);
			dirty = false;
		}
	}
	SDL_Rect source = {srcX, srcY, srcW, srcH};
	SDL_Rect destination = {dstX, dstY, dstW, dstH};
	SDL_UpperBlitScaled(image, &source, m_target, &destination);
}

// [SECTION] Game view and light maps

bool SurfaceSoftware::drawGameViewPrescaled(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW,
	std::int32_t srcH, std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	std::int32_t width = GAME_VIEW_WIDTH;
	std::int32_t height = GAME_VIEW_HEIGHT;
	// Starts from the game view's size and adjusts it to the destination, within the limit on each
	// side.
	fitScaledSize(width, height, dstW, dstH, PRESCALE_LIMIT, PRESCALE_LIMIT);
	// The image is reused until the fitted size changes, which normally takes a change of
	// destination size.
	if(!m_prescale || std::uint32_t(width) != m_prescaleWidth || std::uint32_t(height) != m_prescaleHeight)
	{
		SDL_FreeSurface(m_prescale);
		m_prescale = createImage(width, height);
		if(!m_prescale)
			return false;
		m_prescaleWidth = std::uint32_t(width);
		m_prescaleHeight = std::uint32_t(height);
	}
	SDL_Rect source = {srcX, srcY, srcW, srcH};
	// A null destination rectangle fills the whole intermediate image, so the next blit can read
	// all of it.
	SDL_UpperBlitScaled(m_gameView, &source, m_prescale, nullptr);
	SDL_Rect destination = {dstX, dstY, dstW, dstH};
	blitSmoothThreaded(m_prescale, nullptr, m_target, &destination);
	return true;
}

void SurfaceSoftware::drawGameView(std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
	std::int32_t dstX, std::int32_t dstY, std::int32_t dstW, std::int32_t dstH)
{
	if(!m_gameView || !m_target)
		return;
	// Mode 0 scales to the nearest pixel, mode 2 goes through the intermediate image, and other
	// values use the bilinear filter.
	std::uint8_t mode = g_engine.getAntialiasing();
	if(mode == 2)
	{
		if(drawGameViewPrescaled(srcX, srcY, srcW, srcH, dstX, dstY, dstW, dstH))
			return;
		// Without memory for the intermediate image the bilinear filter is the nearest choice, and
		// it stays chosen.
		g_engine.setAntialiasing(1);
		// Changing the local copy too lets this same frame be drawn by the filter below.
		mode = 1;
	}
	SDL_Rect source = {srcX, srcY, srcW, srcH};
	SDL_Rect destination = {dstX, dstY, dstW, dstH};
	if(mode == 0)
		SDL_UpperBlitScaled(m_gameView, &source, m_target, &destination);
	else
		blitSmoothThreaded(m_gameView, &source, m_target, &destination);
}

void SurfaceSoftware::drawLightMap(const std::uint8_t* light, std::int32_t x, std::int32_t y, std::int32_t cellSize,
	std::int32_t columns, std::int32_t rows)
{
	// The light goes onto the current target, so whether it lands on the game view or the screen
	// depends on which was selected last.
	if(m_target)
		drawLightMapThreaded(m_target, light, x, y, cellSize, columns, rows);
}

void SurfaceSoftware::drawLightMapSmooth(const std::uint8_t* light, std::int32_t x, std::int32_t y,
	std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	if(m_target)
		drawLightMapSmoothThreaded(m_target, light, x, y, cellSize, columns, rows);
}

// [SECTION] Read-back

std::uint8_t* SurfaceSoftware::readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra)
{
	SDL_Surface* source = getScreenImage();
	if(!source)
		return nullptr;
	width = source->w;
	height = source->h;
	// Widened before multiplying, so the product is not formed in 32-bit signed arithmetic; 1920 x
	// 1080 needs 8,294,400 bytes.
	std::uint8_t* pixels = static_cast<std::uint8_t*>(SDL_malloc(size_t(width) * size_t(height) * 4));
	if(!pixels)
		return nullptr;
	const std::uint8_t* sourcePixels = static_cast<const std::uint8_t*>(source->pixels);
	switch(source->format->format)
	{
		case SDL_PIXELFORMAT_RGB888:
		case SDL_PIXELFORMAT_ARGB8888:
		case SDL_PIXELFORMAT_BGR888:
		case SDL_PIXELFORMAT_ABGR8888:
			// These layouts already have their colour bytes in one of the two reported orders, so
			// only row padding is dropped. For the formats without alpha, the fourth byte is
			// copied as it is found.
			copyPixelRows(pixels, width * 4, sourcePixels, source->pitch, width, height);
			// On a little-endian machine, ARGB8888 and RGB888 have blue first in memory, and the
			// other two have red first.
			bgra = source->format->format == SDL_PIXELFORMAT_RGB888 || source->format->format == SDL_PIXELFORMAT_ARGB8888;
			return pixels;
		default:
			// Other layouts are converted to ABGR8888, which is red, green, blue, alpha in
			// little-endian memory, hence bgra is false below.
			if(SDL_ConvertPixels(width, height, source->format->format, sourcePixels, source->pitch,
				   SDL_PIXELFORMAT_ABGR8888, pixels, width * 4) != 0)
			{
				SDL_free(pixels);
				return nullptr;
			}
			bgra = false;
			return pixels;
	}
}
