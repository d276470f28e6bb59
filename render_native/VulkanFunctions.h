#pragma once

// Prototypes are left out: the program links no Vulkan library and calls only through the
// pointers fetched at run time.
#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan.h>

// The entry points of the Vulkan back end after vkCreateInstance, fetched through the instance in
// this order. All are required, also those that no operation calls, so every driver is judged by
// the same list.
#define VULKAN_INSTANCE_FUNCTIONS(X) \
	X(vkDestroyInstance) X(vkDestroySurfaceKHR) X(vkEnumeratePhysicalDevices) X(vkGetPhysicalDeviceProperties) \
	X(vkGetPhysicalDeviceFeatures) X(vkGetPhysicalDeviceQueueFamilyProperties) X(vkCreateDevice) \
	X(vkGetPhysicalDeviceSurfaceSupportKHR) X(vkDestroyDevice) X(vkGetDeviceQueue) X(vkCreateSemaphore) \
	X(vkDestroySemaphore) X(vkCreateFence) X(vkWaitForFences) X(vkResetFences) X(vkDestroyFence) \
	X(vkResetCommandBuffer) X(vkBeginCommandBuffer) X(vkCreateCommandPool) X(vkAllocateCommandBuffers) \
	X(vkCmdBeginRenderPass) X(vkCmdSetViewport) X(vkCmdSetScissor) X(vkCmdEndRenderPass) X(vkEndCommandBuffer) \
	X(vkCmdExecuteCommands) X(vkDeviceWaitIdle) X(vkQueueSubmit) X(vkQueueWaitIdle) X(vkQueuePresentKHR) \
	X(vkAcquireNextImageKHR) X(vkGetBufferMemoryRequirements) X(vkGetImageMemoryRequirements) \
	X(vkGetPhysicalDeviceMemoryProperties) X(vkGetPhysicalDeviceFormatProperties) \
	X(vkGetPhysicalDeviceSurfaceCapabilitiesKHR) X(vkGetPhysicalDeviceSurfaceFormatsKHR) \
	X(vkGetPhysicalDeviceSurfacePresentModesKHR) X(vkCreateFramebuffer) X(vkDestroyFramebuffer) \
	X(vkFreeCommandBuffers) X(vkDestroyCommandPool) X(vkCreateRenderPass) X(vkDestroyRenderPass) \
	X(vkCreateSwapchainKHR) X(vkGetSwapchainImagesKHR) X(vkMapMemory) X(vkUnmapMemory) X(vkCreateBuffer) \
	X(vkDestroyBuffer) X(vkCmdCopyBuffer) X(vkCreateSampler) X(vkDestroySampler) X(vkCreateDescriptorPool) \
	X(vkDestroyDescriptorPool) X(vkCreateDescriptorSetLayout) X(vkDestroyDescriptorSetLayout) \
	X(vkAllocateDescriptorSets) X(vkUpdateDescriptorSets) X(vkCmdBindDescriptorSets) X(vkResetDescriptorPool) \
	X(vkCreateImage) X(vkDestroyImage) X(vkCreateImageView) X(vkDestroyImageView) X(vkAllocateMemory) \
	X(vkBindBufferMemory) X(vkBindImageMemory) X(vkFreeMemory) X(vkDestroySwapchainKHR) X(vkCreateShaderModule) \
	X(vkDestroyShaderModule) X(vkCreatePipelineLayout) X(vkDestroyPipelineLayout) X(vkCreateGraphicsPipelines) \
	X(vkDestroyPipeline) X(vkCmdPipelineBarrier) X(vkCmdBindPipeline) X(vkCmdPushConstants) \
	X(vkCmdBindVertexBuffers) X(vkCmdBindIndexBuffer) X(vkCmdDraw) X(vkCmdDrawIndexed) X(vkCmdCopyImage) \
	X(vkCmdCopyBufferToImage) X(vkFlushMappedMemoryRanges) \
	X(vkCmdCopyImageToBuffer)

struct VulkanFunctions
{
	PFN_vkCreateInstance vkCreateInstance = nullptr;
#define VULKAN_DECLARE(name) PFN_##name name = nullptr;
	VULKAN_INSTANCE_FUNCTIONS(VULKAN_DECLARE)
#undef VULKAN_DECLARE

	// Fetches every entry point of the list through the instance. Returns the name of the first one
	// that is missing, or null when all were found.
	const char* loadInstanceFunctions(PFN_vkGetInstanceProcAddr getProcAddr, VkInstance instance);
};

// Where the back end takes vkGetInstanceProcAddr from: SDL's loader unless a test wraps or
// withholds entry points. Null restores SDL's; returns the previous source.
typedef PFN_vkGetInstanceProcAddr (*VulkanProcAddrSource)();
VulkanProcAddrSource setVulkanProcAddrSource(VulkanProcAddrSource source);
PFN_vkGetInstanceProcAddr getVulkanProcAddr();
