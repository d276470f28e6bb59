/*
 * Records one frame's drawing into the current frame's command buffer. beginTarget chooses where
 * drawing goes and resets the clip and scale, while drawQuads reopens a closed pass, binds what it
 * needs and records an indexed draw. Vertices only gather in m_vertices here; they reach the GPU
 * when the frame or a part of it is submitted, so m_drawBase must keep pace with them. Clip and
 * target changes flush the batch first, because they act on whatever is recorded after them.
 */
#include "render_native/SurfaceVulkan.h"

#include <algorithm>

// Recording a frame: render passes over the screen and the targets, pipelines, clipping and the
// quad batch's draws.

namespace
{
// Vulkan wants a scissor inside the target with a non-negative offset.
VkRect2D clipToTarget(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t targetWidth,
	std::int32_t targetHeight)
{
	std::int64_t left = std::clamp<std::int64_t>(x, 0, targetWidth);
	std::int64_t top = std::clamp<std::int64_t>(y, 0, targetHeight);
	// The sum is 64-bit so a huge x plus w cannot overflow, and left as lower bound keeps the
	// width from going negative. With x = -10, w = 50 and a target 640 wide, left is 0 and right
	// is 40; with x = 700 both are 640 and the scissor is empty.
	std::int64_t right = std::clamp<std::int64_t>(std::int64_t(x) + std::max(w, 0), left, targetWidth);
	std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t(y) + std::max(h, 0), top, targetHeight);
	return {{std::int32_t(left), std::int32_t(top)}, {std::uint32_t(right - left), std::uint32_t(bottom - top)}};
}
}

void SurfaceVulkan::endRenderPass()
{
	if(m_passOpen)
		m_vk.vkCmdEndRenderPass(m_frames[m_currentFrame].commands);
	m_passOpen = false;
}

void SurfaceVulkan::ensureRenderPass()
{
	if(m_passOpen)
		return;
	// Reopened after an upload closed it: the pass loads what was drawn before.
	VkRenderPassBeginInfo passInfo = {};
	passInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
	passInfo.renderPass = m_currentTarget ? m_targetPass : m_screenPass;
	passInfo.framebuffer = m_currentTarget ? m_currentTarget->framebuffer : m_framebuffers[m_imageIndex];
	passInfo.renderArea = {{0, 0}, {std::uint32_t(m_targetWidth), std::uint32_t(m_targetHeight)}};
	m_vk.vkCmdBeginRenderPass(m_frames[m_currentFrame].commands, &passInfo, VK_SUBPASS_CONTENTS_INLINE);
	m_passOpen = true;
	m_boundPipeline = Pipeline::None;
}

void SurfaceVulkan::beginTarget(VulkanTexture* target, bool clear)
{
	// Between two passes is where the writes waiting for a draw cost nothing more.
	issuePendingCopies();
	endRenderPass();
	VkCommandBuffer commands = m_frames[m_currentFrame].commands;
	// Null stands for the swap-chain image. bindPipeline and ensureRenderPass choose by this
	// field, so it has to change before anything is drawn.
	m_currentTarget = target;
	m_targetWidth = target ? target->width : std::int32_t(m_swapchainExtent.width);
	m_targetHeight = target ? target->height : std::int32_t(m_swapchainExtent.height);
	VkRenderPassBeginInfo passInfo = {};
	passInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
	passInfo.renderPass = target ? (clear ? m_targetClearPass : m_targetPass) : m_screenPass;
	passInfo.framebuffer = target ? target->framebuffer : m_framebuffers[m_imageIndex];
	passInfo.renderArea = {{0, 0}, {std::uint32_t(m_targetWidth), std::uint32_t(m_targetHeight)}};
	VkClearValue clearValue = {};
	clearValue.color = {{0.0f, 0.0f, 0.0f, 1.0f}};
	if(clear)
	{
		passInfo.clearValueCount = 1;
		passInfo.pClearValues = &clearValue;
	}
	m_vk.vkCmdBeginRenderPass(commands, &passInfo, VK_SUBPASS_CONTENTS_INLINE);
	m_passOpen = true;
	// m_boundPipeline holds only the kind, not whether its screen or target variant is bound.
	// Without this reset, a switch of target could go on drawing with the other variant.
	m_boundPipeline = Pipeline::None;
	m_clip = {{0, 0}, {std::uint32_t(m_targetWidth), std::uint32_t(m_targetHeight)}};
	// Clip space runs from -1 to 1, so one pixel of a 640 wide target spans 2 / 640 = 0.003125.
	m_pushConstants.vkSize[0] = 2.0f / float(m_targetWidth);
	m_pushConstants.vkSize[1] = 2.0f / float(m_targetHeight);
	applyTargetState();
}

void SurfaceVulkan::applyTargetState()
{
	// A freshly begun command buffer has no viewport, scissor or push constants, so
	// submitFramePart also calls this; m_clip carries the clip across the split.
	VkViewport viewport = {0.0f, 0.0f, float(m_targetWidth), float(m_targetHeight), 0.0f, 1.0f};
	m_vk.vkCmdSetViewport(m_frames[m_currentFrame].commands, 0, 1, &viewport);
	applyScissor();
	pushConstants();
}

void SurfaceVulkan::bindPipeline(Pipeline pipeline)
{
	if(pipeline == m_boundPipeline)
		return;
	m_boundPipeline = pipeline;
	m_vk.vkCmdBindPipeline(m_frames[m_currentFrame].commands, VK_PIPELINE_BIND_POINT_GRAPHICS,
		m_pipelines[m_currentTarget ? 1 : 0][std::size_t(pipeline)]);
}

void SurfaceVulkan::pushConstants()
{
	m_vk.vkCmdPushConstants(m_frames[m_currentFrame].commands, m_pipelineLayout, VK_SHADER_STAGE_VERTEX_BIT, 0,
		sizeof(m_pushConstants), &m_pushConstants);
}

void SurfaceVulkan::applyScissor()
{
	m_vk.vkCmdSetScissor(m_frames[m_currentFrame].commands, 0, 1, &m_clip);
}

void SurfaceVulkan::appendVertices(const BatchVertex* vertices, std::size_t count)
{
	m_vertices.insert(m_vertices.end(), vertices, vertices + count);
}

void SurfaceVulkan::drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
	std::int32_t vertexCount, std::int32_t indexCount)
{
	if(!m_recording)
		return;
	// Issuing copies can close the render pass, so the pass is ensured only afterwards.
	issuePendingCopies();
	ensureRenderPass();
	TextureHandle texture = textureCount > 0 ? textures[0] : 0;
	bindPipeline(texture ? m_texturedPipeline : Pipeline::Solid);
	VkCommandBuffer commands = m_frames[m_currentFrame].commands;
	if(texture)
		m_vk.vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, m_pipelineLayout, 0, 1,
			&textureOf(texture).descriptorSet, 0, nullptr);
	appendVertices(vertices, std::size_t(vertexCount));
	// The base is added to each index: after 400 vertices, index 0 reads vertex 400, which lets
	// every batch share the same 16-bit indices.
	m_vk.vkCmdDrawIndexed(commands, std::uint32_t(indexCount), 1, 0, std::int32_t(m_drawBase), 0);
	m_drawBase += std::uint32_t(vertexCount);
}

void SurfaceVulkan::beginScreen()
{
	if(!m_recording)
		return;
	// Quads still queued belong to the old target and must be recorded before it changes.
	m_batch.flush();
	beginTarget(nullptr, false);
}

void SurfaceVulkan::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	if(!m_recording)
		return;
	// Quads queued so far were meant for the old clip.
	m_batch.flush();
	m_clip = clipToTarget(x, y, w, h, m_targetWidth, m_targetHeight);
	applyScissor();
}

void SurfaceVulkan::resetClipRect()
{
	if(!m_recording)
		return;
	m_batch.flush();
	// The whole current target, which need not be the screen.
	m_clip = {{0, 0}, {std::uint32_t(m_targetWidth), std::uint32_t(m_targetHeight)}};
	applyScissor();
}
