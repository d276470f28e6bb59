#include "render_native/SurfaceVulkan.h"

// What the shared game-view flow asks of this device: its targets, sharpening and the light maps'
// own draws.

bool SurfaceVulkan::bindGameViewTarget()
{
	// The clearing pass paints the target black.
	if(m_recording)
		beginTarget(&m_gameViewTarget, true);
	return false;
}

BatchTexture SurfaceVulkan::createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear)
{
	// A frame in flight may still sample the old one.
	if(viewTarget(target).image)
		deferTexture(viewTarget(target));
	return TextureRecordSurface::createTarget(target, width, height, linear);
}

void SurfaceVulkan::bindPrescaleTarget()
{
	beginTarget(&m_prescaleTarget, false);
}

void SurfaceVulkan::replacePixels(bool)
{
	// The game view is opaque: the blending pipelines already leave nothing of what was below.
}

bool SurfaceVulkan::beginSharpening(float stepX, float stepY)
{
	if(!m_sharpenAvailable)
		return false;
	m_pushConstants.pxSize[0] = stepX;
	m_pushConstants.pxSize[1] = stepY;
	pushConstants();
	m_texturedPipeline = Pipeline::Sharpen;
	return true;
}

void SurfaceVulkan::endSharpening()
{
	m_texturedPipeline = Pipeline::Textured;
}

bool SurfaceVulkan::beginLightMap()
{
	if(!m_recording)
		return false;
	ensureRenderPass();
	bindPipeline(Pipeline::Multiply);
	return true;
}

void SurfaceVulkan::endLightMap()
{
}

void SurfaceVulkan::drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength)
{
	drawVertexStrips(vertices, std::uint32_t(stripLength));
}

void SurfaceVulkan::drawLightMapQuads(const std::vector<BatchVertex>& vertices)
{
	// Each quad is a triangle strip of its own: its corners lie in strip order already.
	drawVertexStrips(vertices, 4);
}

void SurfaceVulkan::drawVertexStrips(const std::vector<BatchVertex>& vertices, std::uint32_t stripLength)
{
	// The strips go into the frame's vertices, one draw each.
	VkCommandBuffer commands = m_frames[m_currentFrame].commands;
	appendVertices(vertices.data(), vertices.size());
	for(std::size_t first = 0; first + stripLength <= vertices.size(); first += stripLength)
	{
		m_vk.vkCmdDraw(commands, stripLength, 1, m_drawBase, 0);
		m_drawBase += stripLength;
	}
}
