#pragma once

#include "render/TexturedQuads.h"

#include <cstdint>

// What the texture records of the GPU back ends share: the size a texture was made with, and the
// factors that turn its pixels into texture coordinates. Those follow the allocation, which a
// driver without non-power-of-two textures makes larger than asked.
struct GpuTextureSize
{
	std::int32_t width = 0;
	std::int32_t height = 0;
	float inverseWidth = 0.0f;
	float inverseHeight = 0.0f;

	void setSize(std::int32_t madeWidth, std::int32_t madeHeight, std::int32_t allocatedWidth,
		std::int32_t allocatedHeight)
	{
		width = madeWidth;
		height = madeHeight;
		inverseWidth = 1.0f / float(allocatedWidth);
		inverseHeight = 1.0f / float(allocatedHeight);
	}

	// The texture as the batch draws it, named to the batch by handle.
	BatchTexture drawnAs(TextureHandle handle) const { return {handle, inverseWidth, inverseHeight}; }
};
