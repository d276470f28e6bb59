#include "render_native/SurfaceVulkan.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "render/SurfaceFailure.h"
#include "render_native/VulkanChoices.h"

#include <SDL.h>
#include <SDL_vulkan.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "vulkan_shaders/plain_frag.h"
#include "vulkan_shaders/plain_vert.h"
#include "vulkan_shaders/sharpen_frag.h"
#include "vulkan_shaders/sharpen_vert.h"
#include "vulkan_shaders/textured_frag.h"
#include "vulkan_shaders/textured_vert.h"

// [SECTION] Construction, device and destruction
// [SECTION] Swap chain, render passes and pipelines
// [SECTION] Buffers and memory
// [SECTION] Textures and caches
// [SECTION] Frames
// [SECTION] Recording
// [SECTION] Read-back
// [SECTION] Game view
// [SECTION] Light maps

namespace
{
const char ENGINE_NAME[] = "Vulkan";
const std::int32_t MINIMUM_TEXTURE_SIZE = 1024;
const std::uint32_t PACKED_VERSION_1_0_0 = 0x400000;
// Room for this many vertices in each frame's vertex buffer before it has to grow.
const std::size_t INITIAL_VERTEX_CAPACITY = 1048576;
const std::uint64_t NO_TIMEOUT = std::numeric_limits<std::uint64_t>::max();
const VkFormat TEXTURE_FORMAT = VK_FORMAT_B8G8R8A8_UNORM;
const char* const DEVICE_EXTENSIONS[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};

VulkanTexture& textureOf(TextureHandle handle)
{
	return *reinterpret_cast<VulkanTexture*>(handle);
}

TextureHandle handleOf(VulkanTexture& texture)
{
	return TextureHandle(reinterpret_cast<std::uintptr_t>(&texture));
}

// Vulkan wants a scissor inside the target with a non-negative offset.
VkRect2D clipToTarget(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t targetWidth,
	std::int32_t targetHeight)
{
	std::int64_t left = std::clamp<std::int64_t>(x, 0, targetWidth);
	std::int64_t top = std::clamp<std::int64_t>(y, 0, targetHeight);
	std::int64_t right = std::clamp<std::int64_t>(std::int64_t(x) + std::max(w, 0), left, targetWidth);
	std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t(y) + std::max(h, 0), top, targetHeight);
	return {{std::int32_t(left), std::int32_t(top)}, {std::uint32_t(right - left), std::uint32_t(bottom - top)}};
}
}

// [SECTION] Construction, device and destruction

SurfaceVulkan::SurfaceVulkan() : TextureRecordSurface(ENGINE_NAME, 1, true)
{
	m_vertices.reserve(INITIAL_VERTEX_CAPACITY);
}

SurfaceVulkan::~SurfaceVulkan()
{
	if(m_device)
	{
		m_vk.vkDeviceWaitIdle(m_device);
		m_pictures.releaseAll([this](VulkanTexture& texture) { releaseTexture(texture); });
		m_automap.release();
		m_atlas.release();
		for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
			releaseDeferred(frame);
		destroySwapchain();
		for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
		{
			destroyBuffer(m_stagingBuffers[frame]);
			destroyBuffer(m_vertexBuffers[frame]);
		}
		destroyBuffer(m_indexBuffer);
		for(VkSampler& sampler : m_samplers)
			if(sampler)
				m_vk.vkDestroySampler(m_device, sampler, nullptr);
		if(m_pipelineLayout)
			m_vk.vkDestroyPipelineLayout(m_device, m_pipelineLayout, nullptr);
		if(m_descriptorSetLayout)
			m_vk.vkDestroyDescriptorSetLayout(m_device, m_descriptorSetLayout, nullptr);
		if(m_commandPool)
			m_vk.vkDestroyCommandPool(m_device, m_commandPool, nullptr);
		for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
		{
			if(m_imageAvailable[frame])
				m_vk.vkDestroySemaphore(m_device, m_imageAvailable[frame], nullptr);
			if(m_renderFinished[frame])
				m_vk.vkDestroySemaphore(m_device, m_renderFinished[frame], nullptr);
			if(m_inFlight[frame])
				m_vk.vkDestroyFence(m_device, m_inFlight[frame], nullptr);
		}
		m_vk.vkDestroyDevice(m_device, nullptr);
	}
	if(m_surface)
		m_vk.vkDestroySurfaceKHR(m_instance, m_surface, nullptr);
	if(m_instance)
		m_vk.vkDestroyInstance(m_instance, nullptr);
}

bool SurfaceVulkan::createDevice()
{
	if(!g_engine.recreateWindow(true, false))
	{
		refuseDevice(ENGINE_NAME, "Failed to create Vulkan window.");
		return false;
	}
	return createInstanceAndDevice() && createDeviceObjects();
}

bool SurfaceVulkan::createInstanceAndDevice()
{
	PFN_vkGetInstanceProcAddr getProcAddr = getVulkanProcAddr();
	if(!getProcAddr)
	{
		refuseDevice(ENGINE_NAME, "Failed to fetch 'vkGetInstanceProcAddr' function.");
		return false;
	}
	m_vk.vkCreateInstance = reinterpret_cast<PFN_vkCreateInstance>(getProcAddr(VK_NULL_HANDLE, "vkCreateInstance"));
	if(!m_vk.vkCreateInstance)
	{
		refuseDevice(ENGINE_NAME, "Failed to fetch 'vkCreateInstance' function.");
		return false;
	}

	SDL_Window* window = g_engine.getWindow();
	unsigned int extensionCount = 0;
	std::vector<const char*> extensions;
	bool counted = SDL_Vulkan_GetInstanceExtensions(window, &extensionCount, nullptr) == SDL_TRUE;
	if(counted)
		extensions.resize(extensionCount);
	if(!counted || SDL_Vulkan_GetInstanceExtensions(window, &extensionCount, extensions.data()) != SDL_TRUE)
	{
		refuseDevice(ENGINE_NAME, "Failed to fetch Vulkan extensions.");
		return false;
	}

	VkApplicationInfo application = {};
	application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
	application.pApplicationName = "Velun";
	application.applicationVersion = PACKED_VERSION_1_0_0;
	application.pEngineName = "Vulkan Renderer";
	application.engineVersion = PACKED_VERSION_1_0_0;
	application.apiVersion = PACKED_VERSION_1_0_0;
	VkInstanceCreateInfo instanceInfo = {};
	instanceInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
	instanceInfo.pApplicationInfo = &application;
	instanceInfo.enabledExtensionCount = std::uint32_t(extensions.size());
	instanceInfo.ppEnabledExtensionNames = extensions.data();
	if(m_vk.vkCreateInstance(&instanceInfo, nullptr, &m_instance) != VK_SUCCESS)
	{
		m_instance = VK_NULL_HANDLE;
		refuseDevice(ENGINE_NAME, "Failed to create Vulkan instance.");
		return false;
	}
	if(const char* missing = m_vk.loadInstanceFunctions(getProcAddr, m_instance))
	{
		char reason[128];
		std::snprintf(reason, sizeof(reason), "Failed to fetch '%s' function.", missing);
		refuseDevice(ENGINE_NAME, reason);
		// Without vkDestroyInstance the instance cannot be released; it is left to the loader.
		if(!m_vk.vkDestroyInstance)
			m_instance = VK_NULL_HANDLE;
		return false;
	}
	if(SDL_Vulkan_CreateSurface(window, m_instance, &m_surface) != SDL_TRUE)
	{
		m_surface = VK_NULL_HANDLE;
		refuseDevice(ENGINE_NAME, "Failed to create surface.");
		return false;
	}

	std::uint32_t deviceCount = 0;
	m_vk.vkEnumeratePhysicalDevices(m_instance, &deviceCount, nullptr);
	std::vector<VkPhysicalDevice> devices(deviceCount);
	if(deviceCount > 0)
		m_vk.vkEnumeratePhysicalDevices(m_instance, &deviceCount, devices.data());
	devices.resize(deviceCount);
	if(devices.empty())
	{
		refuseDevice(ENGINE_NAME, "Failed to get graphical device.");
		return false;
	}
	std::vector<std::uint32_t> scores;
	for(VkPhysicalDevice device : devices)
	{
		VkPhysicalDeviceProperties properties = {};
		m_vk.vkGetPhysicalDeviceProperties(device, &properties);
		scores.push_back(rateDevice(properties));
	}
	std::int32_t chosen = pickDevice(scores);
	if(chosen < 0)
	{
		refuseDevice(ENGINE_NAME, "Failed to get sufficient graphical device.");
		return false;
	}
	m_physicalDevice = devices[std::size_t(chosen)];

	std::uint32_t familyCount = 0;
	m_vk.vkGetPhysicalDeviceQueueFamilyProperties(m_physicalDevice, &familyCount, nullptr);
	std::vector<VkQueueFamilyProperties> families(familyCount);
	if(familyCount > 0)
		m_vk.vkGetPhysicalDeviceQueueFamilyProperties(m_physicalDevice, &familyCount, families.data());
	families.resize(familyCount);
	if(families.empty())
	{
		refuseDevice(ENGINE_NAME, "Failed to get graphical device.");
		return false;
	}
	std::vector<bool> canPresent(families.size(), false);
	for(std::uint32_t family = 0; family < familyCount; ++family)
	{
		VkBool32 supported = VK_FALSE;
		if(families[family].queueCount > 0 &&
			m_vk.vkGetPhysicalDeviceSurfaceSupportKHR(m_physicalDevice, family, m_surface, &supported) == VK_SUCCESS)
			canPresent[family] = supported == VK_TRUE;
	}
	QueueFamilies roles = chooseQueueFamilies(families, canPresent);
	m_graphicsFamily = roles.graphics;
	m_presentFamily = roles.present;
	if(m_graphicsFamily == NO_QUEUE_FAMILY || m_presentFamily == NO_QUEUE_FAMILY)
	{
		refuseDevice(ENGINE_NAME, "Failed to get sufficient graphical device.");
		return false;
	}

	const float priority = 1.0f;
	std::vector<VkDeviceQueueCreateInfo> queues;
	for(std::uint32_t family : {std::min(m_graphicsFamily, m_presentFamily), std::max(m_graphicsFamily, m_presentFamily)})
	{
		if(!queues.empty() && queues.back().queueFamilyIndex == family)
			continue;
		VkDeviceQueueCreateInfo queue = {};
		queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
		queue.queueFamilyIndex = family;
		queue.queueCount = 1;
		queue.pQueuePriorities = &priority;
		queues.push_back(queue);
	}
	VkPhysicalDeviceFeatures features = {};
	VkDeviceCreateInfo deviceInfo = {};
	deviceInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
	deviceInfo.queueCreateInfoCount = std::uint32_t(queues.size());
	deviceInfo.pQueueCreateInfos = queues.data();
	deviceInfo.enabledExtensionCount = std::uint32_t(std::size(DEVICE_EXTENSIONS));
	deviceInfo.ppEnabledExtensionNames = DEVICE_EXTENSIONS;
	deviceInfo.pEnabledFeatures = &features;
	if(m_vk.vkCreateDevice(m_physicalDevice, &deviceInfo, nullptr, &m_device) != VK_SUCCESS)
	{
		m_device = VK_NULL_HANDLE;
		refuseDevice(ENGINE_NAME, "Failed to create graphics device.");
		return false;
	}
	m_vk.vkGetDeviceQueue(m_device, m_graphicsFamily, 0, &m_graphicsQueue);
	m_vk.vkGetDeviceQueue(m_device, m_presentFamily, 0, &m_presentQueue);
	return true;
}

bool SurfaceVulkan::createDeviceObjects()
{
	VkFormatProperties formatProperties = {};
	m_vk.vkGetPhysicalDeviceFormatProperties(m_physicalDevice, TEXTURE_FORMAT, &formatProperties);
	if(!(formatProperties.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT))
	{
		refuseDevice(ENGINE_NAME, "Failed to get sufficient texture support.");
		return false;
	}

	VkDescriptorSetLayoutBinding binding = {};
	binding.binding = 0;
	binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
	binding.descriptorCount = 1;
	binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
	VkDescriptorSetLayoutCreateInfo layoutInfo = {};
	layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
	layoutInfo.bindingCount = 1;
	layoutInfo.pBindings = &binding;
	if(m_vk.vkCreateDescriptorSetLayout(m_device, &layoutInfo, nullptr, &m_descriptorSetLayout) != VK_SUCCESS)
	{
		m_descriptorSetLayout = VK_NULL_HANDLE;
		refuseDevice(ENGINE_NAME, "Failed to create descriptor set layout.");
		return false;
	}
	// One layout serves every pipeline: the projection and, for sharpening, the neighbour offset.
	VkPushConstantRange pushRange = {VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(m_pushConstants)};
	VkPipelineLayoutCreateInfo pipelineLayoutInfo = {};
	pipelineLayoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
	pipelineLayoutInfo.setLayoutCount = 1;
	pipelineLayoutInfo.pSetLayouts = &m_descriptorSetLayout;
	pipelineLayoutInfo.pushConstantRangeCount = 1;
	pipelineLayoutInfo.pPushConstantRanges = &pushRange;
	if(m_vk.vkCreatePipelineLayout(m_device, &pipelineLayoutInfo, nullptr, &m_pipelineLayout) != VK_SUCCESS)
	{
		m_pipelineLayout = VK_NULL_HANDLE;
		refuseDevice(ENGINE_NAME, "Failed to create descriptor set layout.");
		return false;
	}

	VkCommandPoolCreateInfo poolInfo = {};
	poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
	poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
	poolInfo.queueFamilyIndex = m_graphicsFamily;
	if(m_vk.vkCreateCommandPool(m_device, &poolInfo, nullptr, &m_commandPool) != VK_SUCCESS)
	{
		m_commandPool = VK_NULL_HANDLE;
		refuseDevice(ENGINE_NAME, "Failed to create command pool.");
		return false;
	}
	VkCommandBufferAllocateInfo allocateInfo = {};
	allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
	allocateInfo.commandPool = m_commandPool;
	allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
	allocateInfo.commandBufferCount = 1;
	bool allocated = m_vk.vkAllocateCommandBuffers(m_device, &allocateInfo, &m_uploadCommandBuffer) == VK_SUCCESS;
	allocateInfo.commandBufferCount = FRAMES_IN_FLIGHT;
	if(!allocated || m_vk.vkAllocateCommandBuffers(m_device, &allocateInfo, m_commandBuffers) != VK_SUCCESS)
	{
		refuseDevice(ENGINE_NAME, "Failed to allocate commandbuffers.");
		return false;
	}

	for(std::int32_t linear = 0; linear < 2; ++linear)
	{
		VkFilter filter = linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
		VkSamplerCreateInfo samplerInfo = {};
		samplerInfo.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
		samplerInfo.magFilter = filter;
		samplerInfo.minFilter = filter;
		samplerInfo.mipmapMode = linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
		samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
		samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
		samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
		samplerInfo.maxAnisotropy = 1.0f;
		samplerInfo.compareOp = VK_COMPARE_OP_NEVER;
		samplerInfo.maxLod = 1.0f;
		samplerInfo.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK;
		if(m_vk.vkCreateSampler(m_device, &samplerInfo, nullptr, &m_samplers[linear]) != VK_SUCCESS)
		{
			m_samplers[linear] = VK_NULL_HANDLE;
			refuseDevice(ENGINE_NAME, linear ? "Failed to create texture sampler(LINEAR)." :
				"Failed to create texture sampler(NEAREST).");
			return false;
		}
	}

	for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
	{
		VkSemaphoreCreateInfo semaphoreInfo = {};
		semaphoreInfo.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
		VkFenceCreateInfo fenceInfo = {};
		fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
		fenceInfo.flags = VK_FENCE_CREATE_SIGNALED_BIT;
		bool created =
			m_vk.vkCreateSemaphore(m_device, &semaphoreInfo, nullptr, &m_imageAvailable[frame]) == VK_SUCCESS &&
			m_vk.vkCreateSemaphore(m_device, &semaphoreInfo, nullptr, &m_renderFinished[frame]) == VK_SUCCESS &&
			m_vk.vkCreateFence(m_device, &fenceInfo, nullptr, &m_inFlight[frame]) == VK_SUCCESS;
		if(!created)
		{
			refuseDevice(ENGINE_NAME, "Failed to create synchronization object.");
			return false;
		}
	}
	m_currentFrame = 0;

	VkPhysicalDeviceProperties properties = {};
	m_vk.vkGetPhysicalDeviceProperties(m_physicalDevice, &properties);
	m_maxTextureSize = std::int32_t(std::min<std::uint32_t>(properties.limits.maxImageDimension2D, 0x7FFFFFFF));
	if(m_maxTextureSize < MINIMUM_TEXTURE_SIZE)
	{
		refuseDevice(ENGINE_NAME, "Your device doesn't meet minimum requirement for texture dimension.");
		return false;
	}
	m_apiText = formatApiText(properties.apiVersion);
	m_adapterName.assign(properties.deviceName, strnlen(properties.deviceName, sizeof(properties.deviceName)));
	m_vk.vkGetPhysicalDeviceMemoryProperties(m_physicalDevice, &m_memoryProperties);
	m_videoMemoryMB = sumDeviceLocalMemoryMB(m_memoryProperties);
	return true;
}

// [SECTION] Swap chain, render passes and pipelines

void SurfaceVulkan::onResize(std::int32_t, std::int32_t)
{
	// The extent comes from the surface itself; the engine's numbers may lag behind it.
	rebuildSwapchain();
}

void SurfaceVulkan::rebuildSwapchain()
{
	if(!m_device)
		return;
	m_vk.vkDeviceWaitIdle(m_device);
	createSwapchain();
	if(m_swapchain)
		remakeGameViewTarget();
}

void SurfaceVulkan::createSwapchain()
{
	destroySwapchain();
	VkSurfaceCapabilitiesKHR capabilities = {};
	m_vk.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(m_physicalDevice, m_surface, &capabilities);
	std::uint32_t count = 0;
	m_vk.vkGetPhysicalDeviceSurfaceFormatsKHR(m_physicalDevice, m_surface, &count, nullptr);
	std::vector<VkSurfaceFormatKHR> formats(count);
	if(count > 0)
		m_vk.vkGetPhysicalDeviceSurfaceFormatsKHR(m_physicalDevice, m_surface, &count, formats.data());
	formats.resize(count);
	count = 0;
	m_vk.vkGetPhysicalDeviceSurfacePresentModesKHR(m_physicalDevice, m_surface, &count, nullptr);
	std::vector<VkPresentModeKHR> modes(count);
	if(count > 0)
		m_vk.vkGetPhysicalDeviceSurfacePresentModesKHR(m_physicalDevice, m_surface, &count, modes.data());
	modes.resize(count);

	VkSurfaceFormatKHR format = chooseSurfaceFormat(formats);
	VkExtent2D extent = chooseSwapExtent(capabilities, g_engine.getWindowWidth(), g_engine.getWindowHeight());
	// A minimised window has nothing to show; the swap chain is made again when it has a size.
	if(extent.width == 0 || extent.height == 0)
		return;

	m_screenCopySupported = (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0;
	VkSwapchainCreateInfoKHR swapchainInfo = {};
	swapchainInfo.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
	swapchainInfo.surface = m_surface;
	swapchainInfo.minImageCount = chooseImageCount(capabilities);
	swapchainInfo.imageFormat = format.format;
	swapchainInfo.imageColorSpace = format.colorSpace;
	swapchainInfo.imageExtent = extent;
	swapchainInfo.imageArrayLayers = 1;
	swapchainInfo.imageUsage =
		VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | (m_screenCopySupported ? VK_IMAGE_USAGE_TRANSFER_SRC_BIT : 0);
	const std::uint32_t families[] = {m_graphicsFamily, m_presentFamily};
	if(m_graphicsFamily == m_presentFamily)
		swapchainInfo.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
	else
	{
		swapchainInfo.imageSharingMode = VK_SHARING_MODE_CONCURRENT;
		swapchainInfo.queueFamilyIndexCount = 2;
		swapchainInfo.pQueueFamilyIndices = families;
	}
	swapchainInfo.preTransform = (capabilities.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR) ?
		VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR : capabilities.currentTransform;
	swapchainInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
	swapchainInfo.presentMode = choosePresentMode(modes, g_engine.getVerticalSync());
	swapchainInfo.clipped = VK_TRUE;
	if(m_vk.vkCreateSwapchainKHR(m_device, &swapchainInfo, nullptr, &m_swapchain) != VK_SUCCESS)
	{
		m_swapchain = VK_NULL_HANDLE;
		failSurface(ENGINE_NAME, "Failed to create swapchain.");
		return;
	}
	count = 0;
	m_vk.vkGetSwapchainImagesKHR(m_device, m_swapchain, &count, nullptr);
	if(count == 0)
	{
		failSurface(ENGINE_NAME, "Failed to create swapchain.");
		return;
	}
	m_swapchainImages.resize(count);
	m_vk.vkGetSwapchainImagesKHR(m_device, m_swapchain, &count, m_swapchainImages.data());
	m_swapchainImages.resize(count);
	m_swapchainFormat = format.format;
	m_swapchainExtent = extent;

	for(VkImage image : m_swapchainImages)
	{
		VkImageViewCreateInfo viewInfo = {};
		viewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
		viewInfo.image = image;
		viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
		viewInfo.format = m_swapchainFormat;
		viewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
		VkImageView view = VK_NULL_HANDLE;
		if(m_vk.vkCreateImageView(m_device, &viewInfo, nullptr, &view) != VK_SUCCESS)
		{
			failSurface(ENGINE_NAME, "Failed to create imageview.");
			return;
		}
		m_swapchainImageViews.push_back(view);
	}

	if(!createRenderPasses())
	{
		failSurface(ENGINE_NAME, "Failed to create render pass.");
		return;
	}

	// The screen pass and the target passes differ in format only when the swap chain is not
	// B8G8R8A8; then the targets get pipelines of their own.
	m_separateTargetPipelines = m_swapchainFormat != TEXTURE_FORMAT;
	const std::int32_t sets = m_separateTargetPipelines ? 2 : 1;
	for(std::int32_t set = 0; set < sets; ++set)
	{
		VkRenderPass pass = set == 0 ? m_screenPass : m_targetPass;
		for(std::int32_t number = 0; number < PIPELINE_COUNT; ++number)
			m_pipelines[set][number] = createPipeline(number, pass);
		if(!m_pipelines[set][PIPELINE_SOLID] || !m_pipelines[set][PIPELINE_MULTIPLY])
		{
			failSurface(ENGINE_NAME, "Failed to create graphic pipeline(SOLID COLORS).");
			return;
		}
		if(!m_pipelines[set][PIPELINE_TEXTURED])
		{
			failSurface(ENGINE_NAME, "Failed to create graphic pipeline(TEXTURE).");
			return;
		}
	}
	if(!m_separateTargetPipelines)
		std::copy(std::begin(m_pipelines[0]), std::end(m_pipelines[0]), std::begin(m_pipelines[1]));
	// Without the sharpen pipeline the game view is scaled unsharpened.
	m_sharpenAvailable = m_pipelines[0][PIPELINE_SHARPEN] && m_pipelines[1][PIPELINE_SHARPEN];

	for(VkImageView view : m_swapchainImageViews)
	{
		VkFramebufferCreateInfo framebufferInfo = {};
		framebufferInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
		framebufferInfo.renderPass = m_screenPass;
		framebufferInfo.attachmentCount = 1;
		framebufferInfo.pAttachments = &view;
		framebufferInfo.width = m_swapchainExtent.width;
		framebufferInfo.height = m_swapchainExtent.height;
		framebufferInfo.layers = 1;
		VkFramebuffer framebuffer = VK_NULL_HANDLE;
		if(m_vk.vkCreateFramebuffer(m_device, &framebufferInfo, nullptr, &framebuffer) != VK_SUCCESS)
		{
			failSurface(ENGINE_NAME, "Failed to create framebuffers.");
			return;
		}
		m_framebuffers.push_back(framebuffer);
	}

	// The screen pass loads what is there, so every image starts in the layout it leaves them in.
	if(!beginUploadCommands())
	{
		failSurface(ENGINE_NAME, "Failed to create swapchain.");
		return;
	}
	for(VkImage image : m_swapchainImages)
		recordImageBarrier(m_uploadCommandBuffer, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, 0,
			0, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
	submitUploadCommands();

	if(m_screenCopySupported && !createScreenCopies())
		m_screenCopySupported = false;
}

bool SurfaceVulkan::createScreenCopies()
{
	VkDeviceSize size = VkDeviceSize(m_swapchainExtent.width) * m_swapchainExtent.height * 4;
	for(VulkanBuffer& copy : m_screenCopies)
		if(!createBuffer(copy, size, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
			   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
			return false;
	return true;
}

void SurfaceVulkan::destroySwapchain()
{
	releaseTexture(m_prescaleTarget);
	releaseTexture(m_gameViewTarget);
	forgetGameViewTargets();
	for(VkFramebuffer framebuffer : m_framebuffers)
		m_vk.vkDestroyFramebuffer(m_device, framebuffer, nullptr);
	m_framebuffers.clear();
	for(std::int32_t number = 0; number < PIPELINE_COUNT; ++number)
	{
		if(m_pipelines[0][number])
			m_vk.vkDestroyPipeline(m_device, m_pipelines[0][number], nullptr);
		if(m_separateTargetPipelines && m_pipelines[1][number])
			m_vk.vkDestroyPipeline(m_device, m_pipelines[1][number], nullptr);
		m_pipelines[0][number] = VK_NULL_HANDLE;
		m_pipelines[1][number] = VK_NULL_HANDLE;
	}
	m_sharpenAvailable = false;
	for(VkRenderPass* pass : {&m_targetClearPass, &m_targetPass, &m_screenPass})
	{
		if(*pass)
			m_vk.vkDestroyRenderPass(m_device, *pass, nullptr);
		*pass = VK_NULL_HANDLE;
	}
	for(VkImageView view : m_swapchainImageViews)
		m_vk.vkDestroyImageView(m_device, view, nullptr);
	m_swapchainImageViews.clear();
	m_swapchainImages.clear();
	for(VulkanBuffer& copy : m_screenCopies)
		destroyBuffer(copy);
	m_lastScreenCopy = -1;
	if(m_swapchain)
		m_vk.vkDestroySwapchainKHR(m_device, m_swapchain, nullptr);
	m_swapchain = VK_NULL_HANDLE;
	m_swapchainExtent = {0, 0};
	// Nothing recorded may point at the textures just released.
	m_batch.flush();
}

bool SurfaceVulkan::createRenderPasses()
{
	// The screen keeps its picture between passes of one frame; a target pass leaves its texture
	// ready to be sampled, and the clearing one starts from nothing.
	m_screenPass = createRenderPass(m_swapchainFormat, VK_ATTACHMENT_LOAD_OP_LOAD, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
		VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
	m_targetPass = createRenderPass(TEXTURE_FORMAT, VK_ATTACHMENT_LOAD_OP_LOAD,
		VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
	m_targetClearPass = createRenderPass(TEXTURE_FORMAT, VK_ATTACHMENT_LOAD_OP_CLEAR, VK_IMAGE_LAYOUT_UNDEFINED,
		VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
	return m_screenPass && m_targetPass && m_targetClearPass;
}

VkRenderPass SurfaceVulkan::createRenderPass(VkFormat format, VkAttachmentLoadOp loadOp, VkImageLayout initialLayout,
	VkImageLayout finalLayout)
{
	VkAttachmentDescription attachment = {};
	attachment.format = format;
	attachment.samples = VK_SAMPLE_COUNT_1_BIT;
	attachment.loadOp = loadOp;
	attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
	attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
	attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
	attachment.initialLayout = initialLayout;
	attachment.finalLayout = finalLayout;
	VkAttachmentReference reference = {0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
	VkSubpassDescription subpass = {};
	subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
	subpass.colorAttachmentCount = 1;
	subpass.pColorAttachments = &reference;

	// Before: earlier drawing, sampling, copies and uploads that touched the image. After: a target
	// is sampled by later draws; the screen is copied for screenshots. The dependencies are the same
	// in every pass, so that one set of pipelines can serve passes of the same format.
	VkSubpassDependency dependencies[2] = {};
	dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
	dependencies[0].dstSubpass = 0;
	dependencies[0].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT |
		VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
	dependencies[0].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
	dependencies[0].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
	dependencies[0].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
	dependencies[0].dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
	dependencies[1].srcSubpass = 0;
	dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
	dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
	dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
	dependencies[1].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
	dependencies[1].dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_TRANSFER_READ_BIT;
	dependencies[1].dependencyFlags = 0;

	VkRenderPassCreateInfo passInfo = {};
	passInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
	passInfo.attachmentCount = 1;
	passInfo.pAttachments = &attachment;
	passInfo.subpassCount = 1;
	passInfo.pSubpasses = &subpass;
	passInfo.dependencyCount = 2;
	passInfo.pDependencies = dependencies;
	VkRenderPass pass = VK_NULL_HANDLE;
	if(m_vk.vkCreateRenderPass(m_device, &passInfo, nullptr, &pass) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	return pass;
}

VkShaderModule SurfaceVulkan::createShaderModule(const std::uint32_t* code, std::size_t size)
{
	VkShaderModuleCreateInfo moduleInfo = {};
	moduleInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
	moduleInfo.codeSize = size;
	moduleInfo.pCode = code;
	VkShaderModule module = VK_NULL_HANDLE;
	if(m_vk.vkCreateShaderModule(m_device, &moduleInfo, nullptr, &module) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	return module;
}

VkPipeline SurfaceVulkan::createPipeline(std::int32_t number, VkRenderPass renderPass)
{
	struct ShaderPair
	{
		const std::uint32_t* vertex;
		std::size_t vertexSize;
		const std::uint32_t* fragment;
		std::size_t fragmentSize;
	};
	const ShaderPair plain = {plainVertexShader, sizeof(plainVertexShader), plainFragmentShader,
		sizeof(plainFragmentShader)};
	const ShaderPair textured = {texturedVertexShader, sizeof(texturedVertexShader), texturedFragmentShader,
		sizeof(texturedFragmentShader)};
	const ShaderPair sharpen = {sharpenVertexShader, sizeof(sharpenVertexShader), sharpenFragmentShader,
		sizeof(sharpenFragmentShader)};
	const ShaderPair& shaders = number == PIPELINE_TEXTURED ? textured : number == PIPELINE_SHARPEN ? sharpen : plain;

	VkShaderModule vertexModule = createShaderModule(shaders.vertex, shaders.vertexSize);
	VkShaderModule fragmentModule = createShaderModule(shaders.fragment, shaders.fragmentSize);
	VkPipeline pipeline = VK_NULL_HANDLE;
	if(vertexModule && fragmentModule)
	{
		VkPipelineShaderStageCreateInfo stages[2] = {};
		stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
		stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
		stages[0].module = vertexModule;
		stages[0].pName = "main";
		stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
		stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
		stages[1].module = fragmentModule;
		stages[1].pName = "main";

		// The shared batch's vertices as they lie in memory; the texture slot is not read.
		VkVertexInputBindingDescription binding = {0, sizeof(BatchVertex), VK_VERTEX_INPUT_RATE_VERTEX};
		VkVertexInputAttributeDescription attributes[3] = {
			{0, 0, VK_FORMAT_R32G32_SFLOAT, std::uint32_t(offsetof(BatchVertex, x))},
			{1, 0, VK_FORMAT_R32G32_SFLOAT, std::uint32_t(offsetof(BatchVertex, u))},
			{2, 0, VK_FORMAT_R8G8B8A8_UNORM, std::uint32_t(offsetof(BatchVertex, color))}};
		VkPipelineVertexInputStateCreateInfo vertexInput = {};
		vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
		vertexInput.vertexBindingDescriptionCount = 1;
		vertexInput.pVertexBindingDescriptions = &binding;
		vertexInput.vertexAttributeDescriptionCount = 3;
		vertexInput.pVertexAttributeDescriptions = attributes;

		VkPipelineInputAssemblyStateCreateInfo assembly = {};
		assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
		assembly.topology =
			number == PIPELINE_MULTIPLY ? VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP : VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;

		VkPipelineViewportStateCreateInfo viewport = {};
		viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
		viewport.viewportCount = 1;
		viewport.scissorCount = 1;
		const VkDynamicState dynamicStates[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
		VkPipelineDynamicStateCreateInfo dynamic = {};
		dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
		dynamic.dynamicStateCount = 2;
		dynamic.pDynamicStates = dynamicStates;

		VkPipelineRasterizationStateCreateInfo rasterization = {};
		rasterization.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
		rasterization.polygonMode = VK_POLYGON_MODE_FILL;
		rasterization.cullMode = VK_CULL_MODE_NONE;
		rasterization.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
		rasterization.lineWidth = 1.0f;
		VkPipelineMultisampleStateCreateInfo multisample = {};
		multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
		multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
		multisample.minSampleShading = 1.0f;

		VkPipelineColorBlendAttachmentState blend = {};
		blend.colorWriteMask =
			VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
		blend.colorBlendOp = VK_BLEND_OP_ADD;
		blend.alphaBlendOp = VK_BLEND_OP_ADD;
		if(number == PIPELINE_MULTIPLY)
		{
			// The target's colour times the vertex colour; its alpha stays.
			blend.blendEnable = VK_TRUE;
			blend.srcColorBlendFactor = VK_BLEND_FACTOR_ZERO;
			blend.dstColorBlendFactor = VK_BLEND_FACTOR_SRC_COLOR;
			blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
			blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
		}
		else if(number == PIPELINE_SHARPEN)
		{
			blend.blendEnable = VK_FALSE;
			blend.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
			blend.dstColorBlendFactor = VK_BLEND_FACTOR_ZERO;
			blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
			blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
		}
		else
		{
			blend.blendEnable = VK_TRUE;
			blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
			blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
			blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
			blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
		}
		VkPipelineColorBlendStateCreateInfo blending = {};
		blending.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
		blending.logicOp = VK_LOGIC_OP_COPY;
		blending.attachmentCount = 1;
		blending.pAttachments = &blend;

		VkGraphicsPipelineCreateInfo pipelineInfo = {};
		pipelineInfo.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
		pipelineInfo.stageCount = 2;
		pipelineInfo.pStages = stages;
		pipelineInfo.pVertexInputState = &vertexInput;
		pipelineInfo.pInputAssemblyState = &assembly;
		pipelineInfo.pViewportState = &viewport;
		pipelineInfo.pRasterizationState = &rasterization;
		pipelineInfo.pMultisampleState = &multisample;
		pipelineInfo.pColorBlendState = &blending;
		pipelineInfo.pDynamicState = &dynamic;
		pipelineInfo.layout = m_pipelineLayout;
		pipelineInfo.renderPass = renderPass;
		pipelineInfo.subpass = 0;
		pipelineInfo.basePipelineIndex = -1;
		if(m_vk.vkCreateGraphicsPipelines(m_device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, &pipeline) !=
			VK_SUCCESS)
			pipeline = VK_NULL_HANDLE;
	}
	if(vertexModule)
		m_vk.vkDestroyShaderModule(m_device, vertexModule, nullptr);
	if(fragmentModule)
		m_vk.vkDestroyShaderModule(m_device, fragmentModule, nullptr);
	return pipeline;
}

void SurfaceVulkan::remakeGameViewTarget()
{
	// A frame in flight may still sample the old targets.
	if(m_prescaleTarget.image)
		deferTexture(m_prescaleTarget);
	if(!createGameViewTarget())
		failSurface(ENGINE_NAME, "Out of video memory.");
}

// [SECTION] Buffers and memory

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
	if(buffer.memory)
		m_vk.vkFreeMemory(m_device, buffer.memory, nullptr);
	if(buffer.buffer)
		m_vk.vkDestroyBuffer(m_device, buffer.buffer, nullptr);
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
	const std::int32_t frame = m_currentFrame;
	if(size == 0)
		return true;
	if(m_vertexBuffers[frame].size < size || !m_vertexBuffers[frame].buffer || !m_stagingBuffers[frame].buffer)
	{
		// The frame's buffers grow to exactly what this frame needs, and the frame is recorded
		// again: the draws already recorded address vertices the old buffers cannot hold.
		destroyBuffer(m_stagingBuffers[frame]);
		destroyBuffer(m_vertexBuffers[frame]);
		if(!createBuffer(m_vertexBuffers[frame], size,
			   VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT) ||
			!createBuffer(m_stagingBuffers[frame], size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
				VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
			return false;
		redraw = true;
		return true;
	}
	void* mapped = nullptr;
	if(m_vk.vkMapMemory(m_device, m_stagingBuffers[frame].memory, 0, size, 0, &mapped) != VK_SUCCESS)
		return false;
	g_cpuDispatch.copyMemory(mapped, data, size);
	m_vk.vkUnmapMemory(m_device, m_stagingBuffers[frame].memory);
	if(!beginUploadCommands())
		return false;
	VkBufferCopy region = {0, 0, size};
	m_vk.vkCmdCopyBuffer(m_uploadCommandBuffer, m_stagingBuffers[frame].buffer, m_vertexBuffers[frame].buffer, 1,
		&region);
	VkMemoryBarrier barrier = {};
	barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
	barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
	barrier.dstAccessMask = VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT;
	m_vk.vkCmdPipelineBarrier(m_uploadCommandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT,
		VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
	submitUploadCommands();
	return true;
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
	void* mapped = nullptr;
	if(!createBuffer(staging, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
		   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) ||
		m_vk.vkMapMemory(m_device, staging.memory, 0, size, 0, &mapped) != VK_SUCCESS || !beginUploadCommands())
	{
		destroyBuffer(staging);
		return false;
	}
	g_cpuDispatch.copyMemory(mapped, data, size);
	m_vk.vkUnmapMemory(m_device, staging.memory);
	VkBufferCopy region = {0, 0, size};
	m_vk.vkCmdCopyBuffer(m_uploadCommandBuffer, staging.buffer, m_indexBuffer.buffer, 1, &region);
	VkMemoryBarrier barrier = {};
	barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
	barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
	barrier.dstAccessMask = VK_ACCESS_INDEX_READ_BIT;
	m_vk.vkCmdPipelineBarrier(m_uploadCommandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT,
		VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
	submitUploadCommands();
	destroyBuffer(staging);
	return true;
}

// [SECTION] Textures and caches

void SurfaceVulkan::Init()
{
	m_pictures.allocate(g_pictureCount);
	if(m_swapchain)
		remakeGameViewTarget();
	std::vector<std::uint16_t> indices = QuadBatch::buildIndices();
	if(!updateIndexBuffer(indices.data(), indices.size() * sizeof(std::uint16_t)))
	{
		showErrorMessageBox(true, "SurfaceVulkan::updateIndexBuffer: Failed to upload buffer to gpu.");
		std::exit(-1);
	}
	const VkDeviceSize size = INITIAL_VERTEX_CAPACITY * sizeof(BatchVertex);
	for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
		if(!createBuffer(m_vertexBuffers[frame], size,
			   VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT) ||
			!createBuffer(m_stagingBuffers[frame], size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
				VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
		{
			failSurface(ENGINE_NAME, "Out of video memory.");
			return;
		}
}

void SurfaceVulkan::flushCaches()
{
	if(!m_device)
		return;
	// The caches' textures may still be sampled by a frame in flight.
	m_batch.flush();
	m_vk.vkDeviceWaitIdle(m_device);
	m_automap.release();
	m_atlas.release();
	for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
		releaseDeferred(frame);
	m_atlas.rebuild(m_maxTextureSize);
}

BatchTexture SurfaceVulkan::createTexture(VulkanTexture& texture, std::int32_t width, std::int32_t height, bool linear,
	bool renderTarget, const std::uint8_t* pixels)
{
	releaseTexture(texture);
	if(width <= 0 || height <= 0)
		return {};
	texture.setSize(width, height, width, height);

	VkImageCreateInfo imageInfo = {};
	imageInfo.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
	imageInfo.imageType = VK_IMAGE_TYPE_2D;
	imageInfo.format = TEXTURE_FORMAT;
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
	bool made = allocateMemory(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, texture.memory) &&
		m_vk.vkBindImageMemory(m_device, texture.image, texture.memory, 0) == VK_SUCCESS;

	VkImageViewCreateInfo viewInfo = {};
	viewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
	viewInfo.image = texture.image;
	viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
	viewInfo.format = TEXTURE_FORMAT;
	viewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
	made = made && m_vk.vkCreateImageView(m_device, &viewInfo, nullptr, &texture.view) == VK_SUCCESS;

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
		VkFramebufferCreateInfo framebufferInfo = {};
		framebufferInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
		framebufferInfo.renderPass = m_targetPass;
		framebufferInfo.attachmentCount = 1;
		framebufferInfo.pAttachments = &texture.view;
		framebufferInfo.width = std::uint32_t(width);
		framebufferInfo.height = std::uint32_t(height);
		framebufferInfo.layers = 1;
		made = m_vk.vkCreateFramebuffer(m_device, &framebufferInfo, nullptr, &texture.framebuffer) == VK_SUCCESS;
	}
	if(!made)
	{
		releaseTexture(texture);
		return {};
	}

	VkDescriptorImageInfo imageDescriptor = {};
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
	std::vector<std::uint8_t> clear;
	if(!pixels)
	{
		clear.assign(std::size_t(width) * std::size_t(height) * 4, 0);
		pixels = clear.data();
	}
	if(!uploadRegion(texture, 0, 0, width, height, pixels, true))
	{
		releaseTexture(texture);
		return {};
	}
	return texture.drawnAs(handleOf(texture));
}

void SurfaceVulkan::recordImageBarrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to,
	VkAccessFlags fromAccess, VkAccessFlags toAccess, VkPipelineStageFlags fromStage, VkPipelineStageFlags toStage)
{
	VkImageMemoryBarrier barrier = {};
	barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
	barrier.oldLayout = from;
	barrier.newLayout = to;
	barrier.srcAccessMask = fromAccess;
	barrier.dstAccessMask = toAccess;
	barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
	barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
	barrier.image = image;
	barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
	m_vk.vkCmdPipelineBarrier(commands, fromStage, toStage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

bool SurfaceVulkan::uploadRegion(VulkanTexture& texture, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, const std::uint8_t* pixels, bool fresh)
{
	const VkDeviceSize size = VkDeviceSize(width) * VkDeviceSize(height) * 4;
	VulkanBuffer staging;
	void* mapped = nullptr;
	if(!createBuffer(staging, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
		   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) ||
		m_vk.vkMapMemory(m_device, staging.memory, 0, size, 0, &mapped) != VK_SUCCESS)
	{
		destroyBuffer(staging);
		return false;
	}
	g_cpuDispatch.copyMemory(mapped, pixels, std::size_t(size));
	m_vk.vkUnmapMemory(m_device, staging.memory);

	// Inside a frame a texture that may already be drawn from is written in the frame's own
	// command buffer, between the draws before and after it; a new texture, and any texture
	// between frames, is written at once.
	const bool inFrame = m_recording && !fresh;
	VkCommandBuffer commands = inFrame ? m_commandBuffers[m_currentFrame] : m_uploadCommandBuffer;
	if(inFrame)
		endRenderPass();
	else if(!beginUploadCommands())
	{
		destroyBuffer(staging);
		return false;
	}
	if(fresh)
		recordImageBarrier(commands, texture.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
			VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
	else
		recordImageBarrier(commands, texture.image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
			VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_TRANSFER_WRITE_BIT,
			VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
	VkBufferImageCopy region = {};
	region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
	region.imageOffset = {x, y, 0};
	region.imageExtent = {std::uint32_t(width), std::uint32_t(height), 1};
	m_vk.vkCmdCopyBufferToImage(commands, staging.buffer, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
		&region);
	recordImageBarrier(commands, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
		VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT,
		VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
	if(inFrame)
	{
		m_deferredBuffers[m_currentFrame].push_back(staging);
		m_frameUploads = true;
		return true;
	}
	submitUploadCommands();
	destroyBuffer(staging);
	return true;
}

void SurfaceVulkan::releaseTexture(VulkanTexture& texture)
{
	if(texture.descriptorPool)
		m_vk.vkDestroyDescriptorPool(m_device, texture.descriptorPool, nullptr);
	if(texture.framebuffer)
		m_vk.vkDestroyFramebuffer(m_device, texture.framebuffer, nullptr);
	if(texture.view)
		m_vk.vkDestroyImageView(m_device, texture.view, nullptr);
	if(texture.memory)
		m_vk.vkFreeMemory(m_device, texture.memory, nullptr);
	if(texture.image)
		m_vk.vkDestroyImage(m_device, texture.image, nullptr);
	texture = VulkanTexture();
}

void SurfaceVulkan::deferTexture(VulkanTexture& texture)
{
	// The frame in flight may still sample it: it goes when this frame index comes round again.
	m_deferredTextures[m_currentFrame].push_back(std::make_unique<VulkanTexture>(std::move(texture)));
}

void SurfaceVulkan::releaseDeferred(std::int32_t frame)
{
	for(std::unique_ptr<VulkanTexture>& texture : m_deferredTextures[frame])
		releaseTexture(*texture);
	m_deferredTextures[frame].clear();
	for(VulkanBuffer& buffer : m_deferredBuffers[frame])
		destroyBuffer(buffer);
	m_deferredBuffers[frame].clear();
}

BatchTexture SurfaceVulkan::createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear)
{
	// A frame in flight may still sample the old one.
	if(viewTarget(target).image)
		deferTexture(viewTarget(target));
	return TextureRecordSurface::createTarget(target, width, height, linear);
}
TextureHandle SurfaceVulkan::createCacheTexture(std::int32_t width, std::int32_t height)
{
	auto texture = std::make_unique<VulkanTexture>();
	if(!createTexture(*texture, width, height, false, false, nullptr).handle)
		return 0;
	return handleOf(*texture.release());
}

void SurfaceVulkan::deleteCacheTexture(TextureHandle handle)
{
	std::unique_ptr<VulkanTexture> texture(&textureOf(handle));
	m_deferredTextures[m_currentFrame].push_back(std::move(texture));
}

bool SurfaceVulkan::uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, const std::uint8_t* pixels)
{
	return uploadRegion(textureOf(texture), x, y, width, height, pixels, false);
}

// [SECTION] Frames

void SurfaceVulkan::beginFrame()
{
	if(!m_device || m_recording)
		return;
	const std::int32_t frame = m_currentFrame;
	if(m_redrawFrame)
	{
		// The first recording of this frame was thrown away: its image is still held and its
		// fence waited for. Texels it meant to write into the caches were never written, so the
		// caches start again. What waits for release may still be used by the other frame in
		// flight, so it waits on unless the device is idle anyway.
		m_redrawFrame = false;
		if(m_frameUploads)
		{
			m_vk.vkDeviceWaitIdle(m_device);
			m_automap.release();
			m_atlas.rebuild(m_maxTextureSize);
			releaseDeferred(frame);
		}
	}
	else
	{
		if(!m_swapchain)
		{
			rebuildSwapchain();
			if(!m_swapchain)
				return;
		}
		m_vk.vkWaitForFences(m_device, 1, &m_inFlight[frame], VK_TRUE, NO_TIMEOUT);
		VkResult acquired = m_vk.vkAcquireNextImageKHR(m_device, m_swapchain, NO_TIMEOUT, m_imageAvailable[frame],
			VK_NULL_HANDLE, &m_imageIndex);
		if(acquired == VK_ERROR_OUT_OF_DATE_KHR)
		{
			rebuildSwapchain();
			if(!m_swapchain)
				return;
			acquired = m_vk.vkAcquireNextImageKHR(m_device, m_swapchain, NO_TIMEOUT, m_imageAvailable[frame],
				VK_NULL_HANDLE, &m_imageIndex);
		}
		// Suboptimal still gives an image; the swap chain is rebuilt after presenting it.
		m_rebuildAfterPresent = acquired == VK_SUBOPTIMAL_KHR;
		if(acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR)
		{
			// No image: this frame is not drawn, and the fence stays signalled for the next try.
			m_vk.vkDeviceWaitIdle(m_device);
			return;
		}
		m_vk.vkResetFences(m_device, 1, &m_inFlight[frame]);
		releaseDeferred(frame);
	}
	m_frameUploads = false;
	m_vertices.clear();
	m_drawBase = 0;

	VkCommandBuffer commands = m_commandBuffers[frame];
	VkCommandBufferBeginInfo beginInfo = {};
	beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
	beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
	m_vk.vkResetCommandBuffer(commands, VK_COMMAND_BUFFER_RESET_RELEASE_RESOURCES_BIT);
	m_vk.vkBeginCommandBuffer(commands, &beginInfo);
	VkDeviceSize offset = 0;
	m_vk.vkCmdBindVertexBuffers(commands, 0, 1, &m_vertexBuffers[frame].buffer, &offset);
	m_vk.vkCmdBindIndexBuffer(commands, m_indexBuffer.buffer, 0, VK_INDEX_TYPE_UINT16);
	m_recording = true;
	m_atlas.beginFrame();
	beginTarget(nullptr, false);
}

void SurfaceVulkan::endFrame()
{
	if(!m_recording)
		return;
	m_batch.flush();
	endRenderPass();
	const std::int32_t frame = m_currentFrame;
	const bool keepFrame = m_keepFrames && m_screenCopySupported;
	if(keepFrame)
		recordScreenCopy();
	m_vk.vkEndCommandBuffer(m_commandBuffers[frame]);
	m_recording = false;
	m_currentTarget = nullptr;

	bool redraw = false;
	if(!updateVertexBuffer(m_vertices.data(), m_vertices.size() * sizeof(BatchVertex), redraw))
	{
		showErrorMessageBox(true, "SurfaceVulkan::updateVertexBuffer: Failed to upload buffer to gpu.");
		std::exit(-1);
	}
	if(redraw)
	{
		m_redrawFrame = true;
		g_engine.renderFrame();
		return;
	}

	VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
	VkSubmitInfo submitInfo = {};
	submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
	submitInfo.waitSemaphoreCount = 1;
	submitInfo.pWaitSemaphores = &m_imageAvailable[frame];
	submitInfo.pWaitDstStageMask = &waitStage;
	submitInfo.commandBufferCount = 1;
	submitInfo.pCommandBuffers = &m_commandBuffers[frame];
	submitInfo.signalSemaphoreCount = 1;
	submitInfo.pSignalSemaphores = &m_renderFinished[frame];
	m_vk.vkQueueSubmit(m_graphicsQueue, 1, &submitInfo, m_inFlight[frame]);
	m_lastScreenCopy = keepFrame ? frame : -1;

	VkPresentInfoKHR presentInfo = {};
	presentInfo.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
	presentInfo.waitSemaphoreCount = 1;
	presentInfo.pWaitSemaphores = &m_renderFinished[frame];
	presentInfo.swapchainCount = 1;
	presentInfo.pSwapchains = &m_swapchain;
	presentInfo.pImageIndices = &m_imageIndex;
	VkResult presented = m_vk.vkQueuePresentKHR(m_presentQueue, &presentInfo);
	m_currentFrame = (frame + 1) % FRAMES_IN_FLIGHT;
	if(presented == VK_ERROR_OUT_OF_DATE_KHR || presented == VK_SUBOPTIMAL_KHR || m_rebuildAfterPresent)
	{
		m_rebuildAfterPresent = false;
		rebuildSwapchain();
	}
}

// [SECTION] Recording

void SurfaceVulkan::endRenderPass()
{
	if(m_passOpen)
		m_vk.vkCmdEndRenderPass(m_commandBuffers[m_currentFrame]);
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
	m_vk.vkCmdBeginRenderPass(m_commandBuffers[m_currentFrame], &passInfo, VK_SUBPASS_CONTENTS_INLINE);
	m_passOpen = true;
	m_boundPipeline = PIPELINE_NONE;
}

void SurfaceVulkan::beginTarget(VulkanTexture* target, bool clear)
{
	m_batch.flush();
	endRenderPass();
	VkCommandBuffer commands = m_commandBuffers[m_currentFrame];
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
	m_boundPipeline = PIPELINE_NONE;
	VkViewport viewport = {0.0f, 0.0f, float(m_targetWidth), float(m_targetHeight), 0.0f, 1.0f};
	m_vk.vkCmdSetViewport(commands, 0, 1, &viewport);
	m_clip = {{0, 0}, {std::uint32_t(m_targetWidth), std::uint32_t(m_targetHeight)}};
	applyScissor();
	m_pushConstants[0] = 2.0f / float(m_targetWidth);
	m_pushConstants[1] = 2.0f / float(m_targetHeight);
	pushConstants();
}

void SurfaceVulkan::bindPipeline(std::int32_t number)
{
	if(number == m_boundPipeline)
		return;
	m_boundPipeline = number;
	m_vk.vkCmdBindPipeline(m_commandBuffers[m_currentFrame], VK_PIPELINE_BIND_POINT_GRAPHICS,
		m_pipelines[m_currentTarget ? 1 : 0][number]);
}

void SurfaceVulkan::pushConstants()
{
	m_vk.vkCmdPushConstants(m_commandBuffers[m_currentFrame], m_pipelineLayout, VK_SHADER_STAGE_VERTEX_BIT, 0,
		sizeof(m_pushConstants), m_pushConstants);
}

void SurfaceVulkan::applyScissor()
{
	m_vk.vkCmdSetScissor(m_commandBuffers[m_currentFrame], 0, 1, &m_clip);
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
	ensureRenderPass();
	TextureHandle texture = textureCount > 0 ? textures[0] : 0;
	bindPipeline(texture ? m_texturedPipeline : PIPELINE_SOLID);
	VkCommandBuffer commands = m_commandBuffers[m_currentFrame];
	if(texture)
		m_vk.vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, m_pipelineLayout, 0, 1,
			&textureOf(texture).descriptorSet, 0, nullptr);
	appendVertices(vertices, std::size_t(vertexCount));
	m_vk.vkCmdDrawIndexed(commands, std::uint32_t(indexCount), 1, 0, std::int32_t(m_drawBase), 0);
	m_drawBase += std::uint32_t(vertexCount);
}

bool SurfaceVulkan::bindGameViewTarget()
{
	// The clearing pass paints the target black.
	if(m_recording)
		beginTarget(&m_gameViewTarget, true);
	return false;
}

void SurfaceVulkan::beginScreen()
{
	if(!m_recording)
		return;
	beginTarget(nullptr, false);
}

void SurfaceVulkan::setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
	if(!m_recording)
		return;
	m_batch.flush();
	m_clip = clipToTarget(x, y, w, h, m_targetWidth, m_targetHeight);
	applyScissor();
}

void SurfaceVulkan::resetClipRect()
{
	if(!m_recording)
		return;
	m_batch.flush();
	m_clip = {{0, 0}, {std::uint32_t(m_targetWidth), std::uint32_t(m_targetHeight)}};
	applyScissor();
}

// [SECTION] Read-back

void SurfaceVulkan::recordScreenCopy()
{
	// The frame's picture is copied before it is presented: once presented the image belongs to
	// the presentation engine.
	VkCommandBuffer commands = m_commandBuffers[m_currentFrame];
	VkImage image = m_swapchainImages[m_imageIndex];
	recordImageBarrier(commands, image, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
		VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
		VK_PIPELINE_STAGE_TRANSFER_BIT);
	VkBufferImageCopy region = {};
	region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
	region.imageExtent = {m_swapchainExtent.width, m_swapchainExtent.height, 1};
	m_vk.vkCmdCopyImageToBuffer(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
		m_screenCopies[m_currentFrame].buffer, 1, &region);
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
	const VulkanBuffer& copy = m_screenCopies[m_lastScreenCopy];
	m_vk.vkWaitForFences(m_device, 1, &m_inFlight[m_lastScreenCopy], VK_TRUE, NO_TIMEOUT);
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
	// A swap chain in red-green-blue order is turned into the blue-green-red order of every other
	// read-back.
	const bool redFirst = m_swapchainFormat == VK_FORMAT_R8G8B8A8_UNORM || m_swapchainFormat == VK_FORMAT_R8G8B8A8_SRGB;
	if(redFirst)
		for(std::size_t pixel = 0; pixel < size; pixel += 4)
			std::swap(pixels[pixel], pixels[pixel + 2]);
	width = std::int32_t(m_swapchainExtent.width);
	height = std::int32_t(m_swapchainExtent.height);
	bgra = true;
	return pixels;
}

// [SECTION] Game view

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
	m_pushConstants[2] = stepX;
	m_pushConstants[3] = stepY;
	pushConstants();
	m_texturedPipeline = PIPELINE_SHARPEN;
	return true;
}

void SurfaceVulkan::endSharpening()
{
	m_texturedPipeline = PIPELINE_TEXTURED;
}

// [SECTION] Light maps

bool SurfaceVulkan::beginLightMap()
{
	if(!m_recording)
		return false;
	m_batch.flush();
	ensureRenderPass();
	bindPipeline(PIPELINE_MULTIPLY);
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
	VkCommandBuffer commands = m_commandBuffers[m_currentFrame];
	appendVertices(vertices.data(), vertices.size());
	for(std::size_t first = 0; first + stripLength <= vertices.size(); first += stripLength)
	{
		m_vk.vkCmdDraw(commands, stripLength, 1, m_drawBase, 0);
		m_drawBase += stripLength;
	}
}
