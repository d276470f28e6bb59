#pragma once

#include "render/GpuTextureSize.h"
#include "render_native/VulkanFunctions.h"

#include <cstdint>
#include <utility>

// A texture of the Vulkan back end: a blue-green-red-alpha image with its memory and view, its own
// descriptor pool and the one set that binds it with its sampler, and for render targets a
// framebuffer. It holds a texture while image is set. Records move, never copy, so each handle has
// one owner; SurfaceVulkan::releaseTexture releases them.
struct VulkanTexture : GpuTextureSize
{
	VkImage image = VK_NULL_HANDLE;
	VkImageView view = VK_NULL_HANDLE;
	VkDeviceMemory memory = VK_NULL_HANDLE;
	VkFramebuffer framebuffer = VK_NULL_HANDLE;
	VkDescriptorPool descriptorPool = VK_NULL_HANDLE;
	VkDescriptorSet descriptorSet = VK_NULL_HANDLE;

	VulkanTexture() = default;
	VulkanTexture(const VulkanTexture&) = delete;
	VulkanTexture& operator=(const VulkanTexture&) = delete;
	VulkanTexture(VulkanTexture&& other) noexcept { *this = std::move(other); }
	VulkanTexture& operator=(VulkanTexture&& other) noexcept
	{
		if(this != &other)
		{
			image = std::exchange(other.image, VK_NULL_HANDLE);
			view = std::exchange(other.view, VK_NULL_HANDLE);
			memory = std::exchange(other.memory, VK_NULL_HANDLE);
			framebuffer = std::exchange(other.framebuffer, VK_NULL_HANDLE);
			descriptorPool = std::exchange(other.descriptorPool, VK_NULL_HANDLE);
			descriptorSet = std::exchange(other.descriptorSet, VK_NULL_HANDLE);
			static_cast<GpuTextureSize&>(*this) = other;
		}
		return *this;
	}
};
