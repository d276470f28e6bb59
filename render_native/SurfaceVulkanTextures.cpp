/*
 * Makes textures complete with memory, view, descriptor set and, for render targets, a
 * framebuffer, and takes them apart again. createTexture finishes with a first upload, which
 * leaves the texture in the sampling layout the rest of the renderer expects. releaseTexture
 * destroys at once, while deferTexture and deleteCacheTexture park a texture in the slot chosen by
 * releasingFrame until releaseDeferred empties it. Cache textures live on the heap and are known
 * to their users only by handle.
 */
#include "render_native/SurfaceVulkan.h"

#include <memory>

// Textures, their release when no frame in flight uses them any more, and the textures of the
// shared caches.

BatchTexture SurfaceVulkan::createTexture(VulkanTexture& texture, std::int32_t width, std::int32_t height, bool linear,
	bool renderTarget, const std::uint8_t* pixels)
{
	// The old contents are destroyed at once, even when the new size turns out to be empty. A
	// texture that a frame in flight may still use has to be deferred before this call.
	releaseTexture(texture);
	if(width <= 0 || height <= 0)
		return {};
	texture.setSize(width, height, width, height);

	VkImageCreateInfo imageInfo = {};
	imageInfo.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
	imageInfo.imageType = VK_IMAGE_TYPE_2D;
	imageInfo.format = textureFormat;
	imageInfo.extent = {std::uint32_t(width), std::uint32_t(height), 1};
	imageInfo.mipLevels = 1;
	imageInfo.arrayLayers = 1;
	imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
	imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
	// Every texture is written once when it is made, render targets too, so that it is in the
	// layout for sampling before anything draws into it or from it.
	imageInfo.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
		(renderTarget ? VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT : 0);
	imageInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
	imageInfo.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
	if(m_vk.vkCreateImage(m_device, &imageInfo, nullptr, &texture.image) != VK_SUCCESS)
	{
		texture.image = VK_NULL_HANDLE;
		return {};
	}
	VkMemoryRequirements requirements = {};
	m_vk.vkGetImageMemoryRequirements(m_device, texture.image, &requirements);
	// From here on, made carries the first failure forward: each later step is skipped once it is
	// false, and a single cleanup below releases whatever exists.
	bool made = allocateMemory(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, texture.memory) &&
		m_vk.vkBindImageMemory(m_device, texture.image, texture.memory, 0) == VK_SUCCESS;

	if(made)
		texture.view = createImageView(texture.image, textureFormat);
	made = made && texture.view;

	// Each texture has a pool with room for just its own set, so destroying the pool frees the set
	// and no shared pool can run out.
	VkDescriptorPoolSize poolSize = {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1};
	VkDescriptorPoolCreateInfo poolInfo = {};
	poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
	poolInfo.maxSets = 1;
	poolInfo.poolSizeCount = 1;
	poolInfo.pPoolSizes = &poolSize;
	made = made && m_vk.vkCreateDescriptorPool(m_device, &poolInfo, nullptr, &texture.descriptorPool) == VK_SUCCESS;
	VkDescriptorSetAllocateInfo setInfo = {};
	setInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
	setInfo.descriptorPool = texture.descriptorPool;
	setInfo.descriptorSetCount = 1;
	setInfo.pSetLayouts = &m_descriptorSetLayout;
	made = made && m_vk.vkAllocateDescriptorSets(m_device, &setInfo, &texture.descriptorSet) == VK_SUCCESS;
	if(made && renderTarget)
	{
		// Needs m_targetPass, so render targets can be made only after createRenderPasses has run.
		texture.framebuffer = createFramebuffer(m_targetPass, texture.view, std::uint32_t(width), std::uint32_t(height));
		made = texture.framebuffer != VK_NULL_HANDLE;
	}
	if(!made)
	{
		releaseTexture(texture);
		return {};
	}

	VkDescriptorImageInfo imageDescriptor = {};
	// The filter is fixed in the descriptor set when the texture is made: sampler 1 for linear,
	// sampler 0 otherwise.
	imageDescriptor.sampler = m_samplers[linear ? 1 : 0];
	imageDescriptor.imageView = texture.view;
	imageDescriptor.imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
	VkWriteDescriptorSet write = {};
	write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
	write.dstSet = texture.descriptorSet;
	write.dstBinding = 0;
	write.descriptorCount = 1;
	write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
	write.pImageInfo = &imageDescriptor;
	m_vk.vkUpdateDescriptorSets(m_device, 1, &write, 0, nullptr);

	// A new texture starts transparent (or with its picture) and ready to be sampled.
	if(!uploadRegion(texture, 0, 0, width, height, pixels, true))
	{
		releaseTexture(texture);
		return {};
	}
	return texture.drawnAs(handleOf(texture));
}

// Moves the whole image from one layout to another and orders the accesses on either side. Passing
// an undefined old layout allows the contents to be discarded.
void SurfaceVulkan::recordImageBarrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to,
	VkAccessFlags fromAccess, VkAccessFlags toAccess, VkPipelineStageFlags fromStage, VkPipelineStageFlags toStage)
{
	const VkImageMemoryBarrier barrier = {VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER, nullptr, fromAccess, toAccess, from, to,
		VK_QUEUE_FAMILY_IGNORED, VK_QUEUE_FAMILY_IGNORED, image, {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
	m_vk.vkCmdPipelineBarrier(commands, fromStage, toStage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

// The descriptor pool and framebuffer go before the view they refer to. The final assignment
// clears the size and remaining fields, so the object can be filled again by createTexture.
void SurfaceVulkan::releaseTexture(VulkanTexture& texture)
{
	destroyHandle(m_vk.vkDestroyDescriptorPool, texture.descriptorPool);
	destroyHandle(m_vk.vkDestroyFramebuffer, texture.framebuffer);
	destroyHandle(m_vk.vkDestroyImageView, texture.view);
	destroyHandle(m_vk.vkFreeMemory, texture.memory);
	destroyHandle(m_vk.vkDestroyImage, texture.image);
	texture = VulkanTexture();
}

SurfaceVulkan::Frame& SurfaceVulkan::releasingFrame()
{
	// Between frames the current index names the next frame's slot, whose fence is the one before
	// the last frame's: the last may still run once it has been waited for.
	return m_frames[m_recording ? m_currentFrame : (m_currentFrame + FRAMES_IN_FLIGHT - 1) % FRAMES_IN_FLIGHT];
}

// Moves the contents to a heap object owned by the frame slot, so the caller's object can be given
// a new texture straight away.
void SurfaceVulkan::deferTexture(VulkanTexture& texture)
{
	releasingFrame().deferredTextures.push_back(std::make_unique<VulkanTexture>(std::move(texture)));
}

// Destroys at once, so call it only when the work that could use this slot's entries has finished.
void SurfaceVulkan::releaseDeferred(Frame& frame)
{
	for(std::unique_ptr<VulkanTexture>& texture : frame.deferredTextures)
		releaseTexture(*texture);
	frame.deferredTextures.clear();
	for(VulkanBuffer& buffer : frame.deferredBuffers)
		destroyBuffer(buffer);
	frame.deferredBuffers.clear();
}

// On success the handle takes over ownership from the unique_ptr and must be given back through
// deleteCacheTexture. On failure the object is freed here and 0 is returned.
TextureHandle SurfaceVulkan::createCacheTexture(std::int32_t width, std::int32_t height)
{
	auto texture = std::make_unique<VulkanTexture>();
	if(!createTexture(*texture, width, height, false, false, nullptr).handle)
		return 0;
	return handleOf(*texture.release());
}

void SurfaceVulkan::deleteCacheTexture(TextureHandle handle)
{
	// Takes back the ownership that createCacheTexture gave away, so the handle must come from
	// there and be passed in only once. The object itself lives on until its slot is emptied.
	std::unique_ptr<VulkanTexture> texture(&textureOf(handle));
	releasingFrame().deferredTextures.push_back(std::move(texture));
}

bool SurfaceVulkan::uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, const std::uint8_t* pixels)
{
	// The false marks the texture as not fresh: its other texels are kept, and inside a frame the
	// copy may be queued instead of run at once.
	return uploadRegion(textureOf(texture), x, y, width, height, pixels, false);
}
