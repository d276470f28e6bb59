#pragma once

#include "render/GameViewSurface.h"
#include "render/PictureTable.h"

#include <cstdint>

// What every GPU back end does alike with its own texture records (Texture, a GpuTextureSize with
// the device's objects): the pictures, the shared caches' textures and the game view's two targets
// are all made by the back end's createTexture.
template<class Texture>
class TextureRecordSurface : public GameViewSurface
{
protected:
	TextureRecordSurface(const char* engineName, std::int32_t textureSlots, bool bgra,
		LightMapRightEdge smoothRightEdge) :
		GameViewSurface(engineName, textureSlots, bgra, smoothRightEdge), m_bgra(bgra)
	{
	}

	// The texture made anew with the pixels (rows packed, top first, in the back end's byte order;
	// null leaves its texels undefined), releasing what the record held; handle 0 when it cannot
	// be made.
	virtual BatchTexture createTexture(Texture& texture, std::int32_t width, std::int32_t height, bool linear,
		bool renderTarget, const std::uint8_t* pixels) = 0;

	Texture& viewTarget(ViewTarget target)
	{
		return target == ViewTarget::GameView ? m_gameViewTarget : m_prescaleTarget;
	}

	BatchTexture createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear) override
	{
		return createTexture(viewTarget(target), width, height, linear, true, nullptr);
	}

	bool findPicture(std::uint16_t sheet, bool linear, BatchTexture& texture) override
	{
		return m_pictures.find(sheet, m_bgra, texture,
			[&](Texture& picture, std::int32_t width, std::int32_t height, const std::uint8_t* pixels)
			{ return createTexture(picture, width, height, linear, false, pixels); });
	}

	// GpuCacheDevice: a cache texture is named by the handle its record gives the batch.
	TextureHandle createCacheTexture(std::int32_t width, std::int32_t height) override
	{
		Texture texture;
		return createTexture(texture, width, height, false, false, nullptr).handle;
	}

	// The byte order of the back end's texels: blue, green, red, alpha when set.
	const bool m_bgra;
	PictureTable<Texture> m_pictures;
	Texture m_gameViewTarget;
	Texture m_prescaleTarget;
};
