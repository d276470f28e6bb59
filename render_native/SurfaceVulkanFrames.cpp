#include "render_native/SurfaceVulkan.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "foundation/DebugLog.h"
#include "render/SurfaceFailure.h"
#include "render_native/VulkanChoices.h"

#include <SDL.h>
#include <string>

// Buffers and their memory, the frames in flight, and the screen read back from a kept frame.

bool SurfaceVulkan::allocateMemory(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags,
	VkDeviceMemory& memory)
{
	std::uint32_t type = findMemoryType(m_memoryProperties, requirements.memoryTypeBits, flags);
	if(!memoryTypeFits(m_memoryProperties, type, requirements.memoryTypeBits, flags))
		return false;
	VkMemoryAllocateInfo allocateInfo = {};
	allocateInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
	allocateInfo.allocationSize = requirements.size;
	allocateInfo.memoryTypeIndex = type;
	if(m_vk.vkAllocateMemory(m_device, &allocateInfo, nullptr, &memory) != VK_SUCCESS)
	{
		memory = VK_NULL_HANDLE;
		return false;
	}
	return true;
}

bool SurfaceVulkan::createBuffer(VulkanBuffer& buffer, VkDeviceSize size, VkBufferUsageFlags usage,
	VkMemoryPropertyFlags flags)
{
	destroyBuffer(buffer);
	VkBufferCreateInfo bufferInfo = {};
	bufferInfo.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
	bufferInfo.size = size;
	bufferInfo.usage = usage;
	bufferInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
	if(m_vk.vkCreateBuffer(m_device, &bufferInfo, nullptr, &buffer.buffer) != VK_SUCCESS)
	{
		buffer.buffer = VK_NULL_HANDLE;
		return false;
	}
	VkMemoryRequirements requirements = {};
	m_vk.vkGetBufferMemoryRequirements(m_device, buffer.buffer, &requirements);
	if(!allocateMemory(requirements, flags, buffer.memory) ||
		m_vk.vkBindBufferMemory(m_device, buffer.buffer, buffer.memory, 0) != VK_SUCCESS)
	{
		destroyBuffer(buffer);
		return false;
	}
	buffer.size = size;
	return true;
}

void SurfaceVulkan::destroyBuffer(VulkanBuffer& buffer)
{
	destroyHandle(m_vk.vkFreeMemory, buffer.memory);
	destroyHandle(m_vk.vkDestroyBuffer, buffer.buffer);
	buffer = VulkanBuffer();
}

bool SurfaceVulkan::beginUploadCommands()
{
	VkCommandBufferBeginInfo beginInfo = {};
	beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
	beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
	return m_vk.vkResetCommandBuffer(m_uploadCommandBuffer, VK_COMMAND_BUFFER_RESET_RELEASE_RESOURCES_BIT) ==
		VK_SUCCESS &&
		m_vk.vkBeginCommandBuffer(m_uploadCommandBuffer, &beginInfo) == VK_SUCCESS;
}

void SurfaceVulkan::submitUploadCommands()
{
	// Waiting for the queue frees the upload command buffer and the staging memory at once.
	m_vk.vkEndCommandBuffer(m_uploadCommandBuffer);
	VkSubmitInfo submitInfo = {};
	submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
	submitInfo.commandBufferCount = 1;
	submitInfo.pCommandBuffers = &m_uploadCommandBuffer;
	m_vk.vkQueueSubmit(m_graphicsQueue, 1, &submitInfo, VK_NULL_HANDLE);
	m_vk.vkQueueWaitIdle(m_graphicsQueue);
}

bool SurfaceVulkan::updateVertexBuffer(const void* data, std::size_t size, bool& redraw)
{
	Frame& frame = m_frames[m_currentFrame];
	if(size == 0)
		return true;
	if(frame.vertexBuffer.size < size || !frame.vertexBuffer.buffer || !frame.stagingBuffer.buffer)
	{
		// The frame's buffers grow to exactly what this frame needs, and the frame is recorded
		// again: the draws already recorded address vertices the old buffers cannot hold.
		destroyBuffer(frame.stagingBuffer);
		destroyBuffer(frame.vertexBuffer);
		if(!createBuffer(frame.vertexBuffer, size,
			   VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT) ||
			!createBuffer(frame.stagingBuffer, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
				VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
			return false;
		redraw = true;
		return true;
	}
	return copyThroughStaging(frame.stagingBuffer, frame.vertexBuffer, data, size,
		VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT);
}

bool SurfaceVulkan::updateIndexBuffer(const void* data, std::size_t size)
{
	if(m_indexBuffer.size < size || !m_indexBuffer.buffer)
	{
		if(!createBuffer(m_indexBuffer, size, VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT,
			   VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT))
			return false;
	}
	VulkanBuffer staging;
	const bool copied = createBuffer(staging, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
							VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) &&
		copyThroughStaging(staging, m_indexBuffer, data, size, VK_ACCESS_INDEX_READ_BIT);
	destroyBuffer(staging);
	return copied;
}

bool SurfaceVulkan::copyThroughStaging(const VulkanBuffer& staging, const VulkanBuffer& target, const void* data,
	std::size_t size, VkAccessFlags readBy)
{
	void* mapped = nullptr;
	if(m_vk.vkMapMemory(m_device, staging.memory, 0, size, 0, &mapped) != VK_SUCCESS)
		return false;
	g_cpuDispatch.copyMemory(mapped, data, size);
	m_vk.vkUnmapMemory(m_device, staging.memory);
	if(!beginUploadCommands())
		return false;
	const VkBufferCopy region = {0, 0, size};
	m_vk.vkCmdCopyBuffer(m_uploadCommandBuffer, staging.buffer, target.buffer, 1, &region);
	// The vertex stage reads the buffer only after the copy has written it.
	const VkMemoryBarrier barrier = {VK_STRUCTURE_TYPE_MEMORY_BARRIER, nullptr, VK_ACCESS_TRANSFER_WRITE_BIT, readBy};
	m_vk.vkCmdPipelineBarrier(m_uploadCommandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT,
		VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
	submitUploadCommands();
	return true;
}

void SurfaceVulkan::Init()
{
	m_pictures.allocate(g_pictureCount);
	if(m_swapchain)
		remakeGameViewTarget();
	std::vector<std::uint16_t> indices = QuadBatch::buildIndices();
	if(!updateIndexBuffer(indices.data(), indices.size() * sizeof(std::uint16_t)))
	{
		failSurface("SurfaceVulkan::updateIndexBuffer", "Failed to upload buffer to gpu.");
		return;
	}
	const VkDeviceSize size = initialVertexCapacity * sizeof(BatchVertex);
	for(Frame& frame : m_frames)
		if(!createBuffer(frame.vertexBuffer, size,
			   VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT) ||
			!createBuffer(frame.stagingBuffer, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
				VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
		{
			failSurface(engineName, "Out of video memory.");
			return;
		}
}

void SurfaceVulkan::beginFrame()
{
	if(!m_device || m_recording)
		return;
	Frame& frame = m_frames[m_currentFrame];
	if(m_redrawFrame)
	{
		// The first recording of this frame was thrown away: its image is still held and its
		// fence waited for. Texels it meant to write into the caches were never written, or only
		// those of the parts that ran, so the caches start again. Each part that ran left every
		// texture ready for sampling, and one thrown away changed none, so their pages stay.
		m_redrawFrame = false;
		if(m_frameUploads)
			emptyCaches();
	}
	else
	{
		if(!m_swapchain)
		{
			rebuildSwapchain();
			if(!m_swapchain)
				return;
		}
		m_vk.vkWaitForFences(m_device, 1, &frame.inFlight, VK_TRUE, noTimeout);
		VkResult acquired = m_vk.vkAcquireNextImageKHR(m_device, m_swapchain, noTimeout, frame.imageAvailable,
			VK_NULL_HANDLE, &m_imageIndex);
		if(acquired == VK_ERROR_OUT_OF_DATE_KHR)
		{
			rebuildSwapchain();
			if(!m_swapchain)
				return;
			acquired = m_vk.vkAcquireNextImageKHR(m_device, m_swapchain, noTimeout, frame.imageAvailable,
				VK_NULL_HANDLE, &m_imageIndex);
		}
		// Suboptimal still gives an image; the swap chain is rebuilt after presenting it.
		m_rebuildAfterPresent = acquired == VK_SUBOPTIMAL_KHR;
		if(acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR)
		{
			// No image: this frame is not drawn, and the fence stays signalled for the next try.
			m_vk.vkDeviceWaitIdle(m_device);
			// Only a swap chain outdated again brings an image later. A lost device or surface never
			// does, so the engine makes the surface anew, as for Direct3D 11.
			if(acquired != VK_ERROR_OUT_OF_DATE_KHR)
			{
				DebugLog::addLogLine(DEBUG_LOG_ERROR,
					"[SurfaceVulkan::beginFrame] No swap-chain image (VkResult " + std::to_string(acquired) +
						"): the device or the window's surface is lost, and the surface is made anew.");
				g_surfaceLoopActive = false;
			}
			return;
		}
		m_vk.vkResetFences(m_device, 1, &frame.inFlight);
		releaseDeferred(frame);
		m_imageWaited = false;
	}
	m_frameUploads = false;
	m_frameDiscarded = false;
	if(frame.texels.buffer.size > texelStagingSize && frame.texels.used <= texelStagingSize)
	{
		frame.deferredBuffers.push_back(frame.texels.buffer);
		frame.texels = TexelStaging();
	}
	frame.texels.used = 0;
	m_vertices.clear();
	m_drawBase = 0;
	beginFrameCommands();
	m_recording = true;
	beginCacheFrame();
	beginTarget(nullptr, false);
}

std::size_t SurfaceVulkan::heldTexelBytes() const
{
	std::size_t bytes = 0;
	for(const Frame& frame : m_frames)
		bytes += std::size_t(frame.texels.buffer.size);
	return bytes;
}

void SurfaceVulkan::beginFrameCommands()
{
	Frame& frame = m_frames[m_currentFrame];
	VkCommandBufferBeginInfo beginInfo = {};
	beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
	beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
	m_vk.vkResetCommandBuffer(frame.commands, VK_COMMAND_BUFFER_RESET_RELEASE_RESOURCES_BIT);
	m_vk.vkBeginCommandBuffer(frame.commands, &beginInfo);
	VkDeviceSize offset = 0;
	m_vk.vkCmdBindVertexBuffers(frame.commands, 0, 1, &frame.vertexBuffer.buffer, &offset);
	m_vk.vkCmdBindIndexBuffer(frame.commands, m_indexBuffer.buffer, 0, VK_INDEX_TYPE_UINT16);
}

void SurfaceVulkan::submitFrameCommands(bool last)
{
	Frame& frame = m_frames[m_currentFrame];
	// The first part to run waits for the swap-chain image; the last signals that the frame is
	// drawn, for presenting it and for reusing what the frame owns.
	VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
	VkSubmitInfo submitInfo = {};
	submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
	if(!m_imageWaited)
	{
		submitInfo.waitSemaphoreCount = 1;
		submitInfo.pWaitSemaphores = &frame.imageAvailable;
		submitInfo.pWaitDstStageMask = &waitStage;
		m_imageWaited = true;
	}
	submitInfo.commandBufferCount = 1;
	submitInfo.pCommandBuffers = &frame.commands;
	if(last)
	{
		submitInfo.signalSemaphoreCount = 1;
		submitInfo.pSignalSemaphores = &frame.renderFinished;
	}
	m_vk.vkQueueSubmit(m_graphicsQueue, 1, &submitInfo, last ? frame.inFlight : VK_NULL_HANDLE);
}

void SurfaceVulkan::uploadFrameVertices(bool& grown)
{
	if(!updateVertexBuffer(m_vertices.data(), m_vertices.size() * sizeof(BatchVertex), grown))
	{
		failSurface("SurfaceVulkan::updateVertexBuffer", "Failed to upload buffer to gpu.");
	}
}

void SurfaceVulkan::submitFramePart()
{
	// The frame's texel staging is full at its cap. What the frame recorded so far runs now, and
	// once it has run the staging is written again from its start.
	issuePendingCopies();
	endRenderPass();
	m_vk.vkEndCommandBuffer(m_frames[m_currentFrame].commands);
	if(!m_frameDiscarded)
	{
		bool grown = false;
		uploadFrameVertices(grown);
		// A grown vertex buffer replaced the one the recording draws from: the frame is recorded
		// again at its end, and until then nothing of it runs.
		m_frameDiscarded = grown;
		if(!grown)
		{
			submitFrameCommands(false);
			m_vk.vkQueueWaitIdle(m_graphicsQueue);
		}
	}
	m_frames[m_currentFrame].texels.used = 0;
	beginFrameCommands();
	// The render pass opens again with the next draw.
	m_boundPipeline = Pipeline::None;
	applyTargetState();
}

void SurfaceVulkan::endFrame()
{
	if(!m_recording)
		return;
	m_batch.flush();
	issuePendingCopies();
	endRenderPass();
	const std::int32_t index = m_currentFrame;
	Frame& frame = m_frames[index];
	const bool keepFrame = m_keepFrames && m_screenCopySupported;
	if(keepFrame)
		recordScreenCopy();
	m_vk.vkEndCommandBuffer(frame.commands);
	m_recording = false;
	m_currentTarget = nullptr;

	bool redraw = m_frameDiscarded;
	uploadFrameVertices(redraw);
	if(redraw)
	{
		m_redrawFrame = true;
		g_engine.renderFrame();
		return;
	}

	submitFrameCommands(true);
	m_lastScreenCopy = keepFrame ? index : -1;

	VkPresentInfoKHR presentInfo = {};
	presentInfo.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
	presentInfo.waitSemaphoreCount = 1;
	presentInfo.pWaitSemaphores = &frame.renderFinished;
	presentInfo.swapchainCount = 1;
	presentInfo.pSwapchains = &m_swapchain;
	presentInfo.pImageIndices = &m_imageIndex;
	VkResult presented = m_vk.vkQueuePresentKHR(m_presentQueue, &presentInfo);
	m_currentFrame = (index + 1) % FRAMES_IN_FLIGHT;
	if(presented == VK_ERROR_OUT_OF_DATE_KHR || presented == VK_SUBOPTIMAL_KHR || m_rebuildAfterPresent)
	{
		m_rebuildAfterPresent = false;
		rebuildSwapchain();
	}
}

void SurfaceVulkan::recordScreenCopy()
{
	// The frame's picture is copied before it is presented: once presented the image belongs to
	// the presentation engine.
	VkCommandBuffer commands = m_frames[m_currentFrame].commands;
	VkImage image = m_swapchainImages[m_imageIndex];
	recordImageBarrier(commands, image, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
		VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
		VK_PIPELINE_STAGE_TRANSFER_BIT);
	VkBufferImageCopy region = {};
	region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
	region.imageExtent = {m_swapchainExtent.width, m_swapchainExtent.height, 1};
	m_vk.vkCmdCopyImageToBuffer(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
		m_frames[m_currentFrame].screenCopy.buffer, 1, &region);
	recordImageBarrier(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
		VK_ACCESS_TRANSFER_READ_BIT, 0, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
	VkMemoryBarrier hostRead = {};
	hostRead.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
	hostRead.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
	hostRead.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
	m_vk.vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &hostRead,
		0, nullptr, 0, nullptr);
}

std::uint8_t* SurfaceVulkan::readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra)
{
	if(!m_device || m_lastScreenCopy < 0 || m_recording)
		return nullptr;
	const VulkanBuffer& copy = m_frames[m_lastScreenCopy].screenCopy;
	m_vk.vkWaitForFences(m_device, 1, &m_frames[m_lastScreenCopy].inFlight, VK_TRUE, noTimeout);
	const std::size_t size = std::size_t(m_swapchainExtent.width) * m_swapchainExtent.height * 4;
	auto* pixels = static_cast<std::uint8_t*>(SDL_malloc(size));
	void* mapped = nullptr;
	if(!pixels || m_vk.vkMapMemory(m_device, copy.memory, 0, size, 0, &mapped) != VK_SUCCESS)
	{
		SDL_free(pixels);
		return nullptr;
	}
	g_cpuDispatch.copyMemory(pixels, mapped, size);
	m_vk.vkUnmapMemory(m_device, copy.memory);
	// Into the blue-green-red order of every other read-back.
	toBlueGreenRedAlpha(m_swapchainFormat, pixels, size / 4);
	width = std::int32_t(m_swapchainExtent.width);
	height = std::int32_t(m_swapchainExtent.height);
	bgra = true;
	return pixels;
}
