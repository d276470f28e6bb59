/*
 * Takes the Vulkan back end from an empty object to a device ready for use, and down again.
 * createDevice makes the window, then createInstanceAndDevice the instance, surface, physical
 * device, logical device and queues, and createDeviceObjects what depends on the device but not on
 * the window's size. Each step reads handles that the one before it left in members, so the order
 * is fixed. A step that fails returns false at once and cleans up almost nothing itself: the
 * handles made so far stay in their members, and the destructor releases them. No swap chain is
 * made at this stage; only the presence of a usable surface format is checked.
 */
#include "render_native/SurfaceVulkan.h"

#include "engine/Engine.h"
#include "render/SurfaceFailure.h"
#include "render_native/VulkanChoices.h"
#include "render_native/VulkanEnumerate.h"

#include <SDL.h>
#include <SDL_vulkan.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

// Construction, loading, instance, device and the objects that live as long as the device.

namespace
{
const std::int32_t MINIMUM_TEXTURE_SIZE = 1024;
// Vulkan packs the major version from bit 22 upwards, the minor from bit 12 and the patch below
// that, so 1 << 22 = 0x400000 is 1.0.0.
const std::uint32_t PACKED_VERSION_1_0_0 = 0x400000;
// vkCreateDevice fails on a device that lacks an extension listed here, so each entry is a hard
// requirement.
const char* const DEVICE_EXTENSIONS[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
}

SurfaceVulkan::SurfaceVulkan() : TextureRecordSurface(engineName, 1, true, LightMapRightEdge::BeyondLastColumn)
{
	// Reserved once, so that collecting a frame's vertices does not reallocate the list before it
	// passes 1,048,576 entries. No Vulkan call is made in the constructor; failures can then be
	// reported by createDevice's result.
	m_vertices.reserve(initialVertexCapacity);
}

// Also runs after a createDevice that stopped halfway, so each level is tested before it is torn
// down. Vulkan wants children destroyed before their parents: device objects, then the device,
// then the surface, then the instance.
SurfaceVulkan::~SurfaceVulkan()
{
	if(m_device)
	{
		// Frames submitted earlier may still be reading the buffers and textures below. Once the
		// device is idle, the deferred objects can go too, without waiting for each frame's fence.
		m_vk.vkDeviceWaitIdle(m_device);
		m_pictures.releaseAll([this](VulkanTexture& texture) { releaseTexture(texture); });
		releaseCaches();
		// Emptied after the pictures and caches, so that a texture they put on a frame's deferred
		// list is still released while the device exists.
		for(Frame& frame : m_frames)
			releaseDeferred(frame);
		destroySwapchain();
		for(Frame& frame : m_frames)
		{
			destroyBuffer(frame.stagingBuffer);
			destroyBuffer(frame.vertexBuffer);
			destroyBuffer(frame.texels.buffer);
		}
		destroyBuffer(m_uploadStaging.buffer);
		destroyBuffer(m_indexBuffer);
		// destroyHandle skips null handles, so a sampler that was never made does no harm.
		for(VkSampler& sampler : m_samplers)
			destroyHandle(m_vk.vkDestroySampler, sampler);
		destroyHandle(m_vk.vkDestroyPipelineLayout, m_pipelineLayout);
		destroyHandle(m_vk.vkDestroyDescriptorSetLayout, m_descriptorSetLayout);
		// Destroying the pool also frees the upload and frame command buffers allocated from it,
		// which is why none is freed singly.
		destroyHandle(m_vk.vkDestroyCommandPool, m_commandPool);
		for(Frame& frame : m_frames)
		{
			destroyHandle(m_vk.vkDestroySemaphore, frame.imageAvailable);
			destroyHandle(m_vk.vkDestroySemaphore, frame.renderFinished);
			destroyHandle(m_vk.vkDestroyFence, frame.inFlight);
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
	// The window comes first because both the list of instance extensions and the surface are
	// obtained from it.
	if(!g_engine.recreateWindow(true, false))
		return refuseDevice(engineName, "Failed to create Vulkan window.");
	return createInstanceAndDevice() && createDeviceObjects();
}

bool SurfaceVulkan::createInstanceAndDevice()
{
	PFN_vkGetInstanceProcAddr getProcAddr = getVulkanProcAddr();
	if(!getProcAddr)
		return refuseDevice(engineName, "Failed to fetch 'vkGetInstanceProcAddr' function.");
	// Only a few global functions, vkCreateInstance among them, can be looked up with a null
	// instance; the rest are loaded once the instance exists.
	m_vk.vkCreateInstance = reinterpret_cast<PFN_vkCreateInstance>(getProcAddr(VK_NULL_HANDLE, "vkCreateInstance"));
	if(!m_vk.vkCreateInstance)
		return refuseDevice(engineName, "Failed to fetch 'vkCreateInstance' function.");

	SDL_Window* window = g_engine.getWindow();
	unsigned int extensionCount = 0;
	std::vector<const char*> extensions;
	// Asked twice: with a null array SDL gives only the count, and the second call fills the array
	// sized from it.
	bool counted = SDL_Vulkan_GetInstanceExtensions(window, &extensionCount, nullptr) == SDL_TRUE;
	if(counted)
		extensions.resize(extensionCount);
	if(!counted || SDL_Vulkan_GetInstanceExtensions(window, &extensionCount, extensions.data()) != SDL_TRUE)
		return refuseDevice(engineName, "Failed to fetch Vulkan extensions.");

	VkApplicationInfo application = {};
	application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
	application.pApplicationName = "Velun";
	application.applicationVersion = PACKED_VERSION_1_0_0;
	application.pEngineName = "Vulkan Renderer";
	application.engineVersion = PACKED_VERSION_1_0_0;
	// Asking for 1.0 keeps the oldest implementations usable, since a Vulkan 1.0 one may refuse an
	// instance that wants more.
	application.apiVersion = PACKED_VERSION_1_0_0;
	VkInstanceCreateInfo instanceInfo = {};
	instanceInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
	instanceInfo.pApplicationInfo = &application;
	instanceInfo.enabledExtensionCount = std::uint32_t(extensions.size());
	instanceInfo.ppEnabledExtensionNames = extensions.data();
	if(!created(m_vk.vkCreateInstance(&instanceInfo, nullptr, &m_instance), m_instance))
		return refuseDevice(engineName, "Failed to create Vulkan instance.");
	if(const char* missing = m_vk.loadInstanceFunctions(getProcAddr, m_instance))
	{
		char reason[128];
		std::snprintf(reason, sizeof(reason), "Failed to fetch '%s' function.", missing);
		refuseDevice(engineName, reason);
		// Without vkDestroyInstance the instance cannot be released; it is left to the loader.
		if(!m_vk.vkDestroyInstance)
			m_instance = VK_NULL_HANDLE;
		return false;
	}
	if(SDL_Vulkan_CreateSurface(window, m_instance, &m_surface) != SDL_TRUE)
	{
		// Keeps the destructor from destroying a surface that was never made.
		m_surface = VK_NULL_HANDLE;
		refuseDevice(engineName, "Failed to create surface.");
		return false;
	}

	// The lambda drops the call's result, so a failure to enumerate is noticed only through an
	// empty list.
	const std::vector<VkPhysicalDevice> devices = enumerateVulkan<VkPhysicalDevice>(
		[&](std::uint32_t* count, VkPhysicalDevice* entries)
		{ m_vk.vkEnumeratePhysicalDevices(m_instance, count, entries); });
	if(devices.empty())
		return refuseDevice(engineName, "Failed to get graphical device.");
	// Both lists run parallel to devices, so the one index from pickDevice selects the handle and
	// its type alike.
	std::vector<std::uint32_t> scores;
	std::vector<VkPhysicalDeviceType> types;
	for(VkPhysicalDevice device : devices)
	{
		VkPhysicalDeviceProperties properties = {};
		m_vk.vkGetPhysicalDeviceProperties(device, &properties);
		scores.push_back(rateDevice(properties));
		types.push_back(properties.deviceType);
	}
	std::int32_t chosen = pickDevice(scores);
	if(chosen < 0)
		return refuseDevice(engineName, "Failed to get sufficient graphical device.");
	m_physicalDevice = devices[std::size_t(chosen)];
	m_softwareDevice = types[std::size_t(chosen)] == VK_PHYSICAL_DEVICE_TYPE_CPU;

	const std::vector<VkQueueFamilyProperties> families = enumerateVulkan<VkQueueFamilyProperties>(
		[&](std::uint32_t* count, VkQueueFamilyProperties* entries)
		{ m_vk.vkGetPhysicalDeviceQueueFamilyProperties(m_physicalDevice, count, entries); });
	const std::uint32_t familyCount = std::uint32_t(families.size());
	if(families.empty())
		return refuseDevice(engineName, "Failed to get graphical device.");
	// Presentation is asked of each family for this very surface. A family without queues, or one
	// whose query fails, stays false and cannot be chosen for presenting.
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
		return refuseDevice(engineName, "Failed to get sufficient graphical device.");
	// A swap chain in a format the surface does not offer shows nothing: the back end cannot start.
	VkSurfaceFormatKHR format = {};
	// Only the answer matters here; the format found is dropped.
	if(!chooseSwapchainFormat(format))
		return refuseDevice(engineName, "Failed to get sufficient surface format.");

	const float priority = 1.0f;
	std::vector<VkDeviceQueueCreateInfo> queues;
	// Vulkan forbids naming a queue family twice in one device. Graphics 2 and present 0 give two
	// entries, 0 then 2; when both are 0, the second pass finds 0 at the back of the list and
	// skips it.
	for(std::uint32_t family : {std::min(m_graphicsFamily, m_presentFamily), std::max(m_graphicsFamily, m_presentFamily)})
	{
		if(!queues.empty() && queues.back().queueFamilyIndex == family)
			continue;
		VkDeviceQueueCreateInfo queue = {};
		queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
		queue.queueFamilyIndex = family;
		queue.queueCount = 1;
		// Holds a pointer, not a copy, so priority has to live until vkCreateDevice returns.
		queue.pQueuePriorities = &priority;
		queues.push_back(queue);
	}
	// Every optional feature stays off, so no pipeline or sampler may rely on one without enabling
	// it here.
	VkPhysicalDeviceFeatures features = {};
	VkDeviceCreateInfo deviceInfo = {};
	deviceInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
	deviceInfo.queueCreateInfoCount = std::uint32_t(queues.size());
	deviceInfo.pQueueCreateInfos = queues.data();
	deviceInfo.enabledExtensionCount = std::uint32_t(std::size(DEVICE_EXTENSIONS));
	deviceInfo.ppEnabledExtensionNames = DEVICE_EXTENSIONS;
	deviceInfo.pEnabledFeatures = &features;
	if(!created(m_vk.vkCreateDevice(m_physicalDevice, &deviceInfo, nullptr, &m_device), m_device))
		return refuseDevice(engineName, "Failed to create graphics device.");
	m_vk.vkGetDeviceQueue(m_device, m_graphicsFamily, 0, &m_graphicsQueue);
	// When one family does both jobs, this yields the same queue as the line before, since one
	// queue per family was requested.
	m_vk.vkGetDeviceQueue(m_device, m_presentFamily, 0, &m_presentQueue);
	return true;
}

// Needs m_device, m_physicalDevice and m_graphicsFamily from createInstanceAndDevice.
bool SurfaceVulkan::createDeviceObjects()
{
	VkFormatProperties formatProperties = {};
	m_vk.vkGetPhysicalDeviceFormatProperties(m_physicalDevice, textureFormat, &formatProperties);
	if(!(formatProperties.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT))
		return refuseDevice(engineName, "Failed to get sufficient texture support.");

	// One combined image and sampler, visible to the fragment stage: a draw sees a single texture,
	// with its filter bound alongside it.
	VkDescriptorSetLayoutBinding binding = {};
	binding.binding = 0;
	binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
	binding.descriptorCount = 1;
	binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
	VkDescriptorSetLayoutCreateInfo layoutInfo = {};
	layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
	layoutInfo.bindingCount = 1;
	layoutInfo.pBindings = &binding;
	if(!created(m_vk.vkCreateDescriptorSetLayout(m_device, &layoutInfo, nullptr, &m_descriptorSetLayout),
		   m_descriptorSetLayout))
		return refuseDevice(engineName, "Failed to create descriptor set layout.");
	// One layout serves every pipeline: the projection and, for sharpening, the neighbour offset.
	VkPushConstantRange pushRange = {VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof(m_pushConstants)};
	// The push range spans the four floats of PushConstants, 16 bytes, well below the 128 every
	// Vulkan device must offer.
	VkPipelineLayoutCreateInfo pipelineLayoutInfo = {};
	pipelineLayoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
	pipelineLayoutInfo.setLayoutCount = 1;
	pipelineLayoutInfo.pSetLayouts = &m_descriptorSetLayout;
	pipelineLayoutInfo.pushConstantRangeCount = 1;
	pipelineLayoutInfo.pPushConstantRanges = &pushRange;
	if(!created(m_vk.vkCreatePipelineLayout(m_device, &pipelineLayoutInfo, nullptr, &m_pipelineLayout),
		   m_pipelineLayout))
		return refuseDevice(engineName, "Failed to create descriptor set layout.");

	VkCommandPoolCreateInfo poolInfo = {};
	poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
	// Lets each command buffer be reset and recorded again singly. Otherwise the whole pool would
	// have to be reset, which is not allowed while another frame's commands are still running.
	poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
	poolInfo.queueFamilyIndex = m_graphicsFamily;
	if(!created(m_vk.vkCreateCommandPool(m_device, &poolInfo, nullptr, &m_commandPool), m_commandPool))
		return refuseDevice(engineName, "Failed to create command pool.");
	VkCommandBufferAllocateInfo allocateInfo = {};
	allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
	allocateInfo.commandPool = m_commandPool;
	allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
	allocateInfo.commandBufferCount = 1;
	bool allocated = m_vk.vkAllocateCommandBuffers(m_device, &allocateInfo, &m_uploadCommandBuffer) == VK_SUCCESS;
	// The call fills a contiguous array, while each handle belongs in its own Frame, hence the
	// detour.
	VkCommandBuffer frameCommands[FRAMES_IN_FLIGHT] = {};
	allocateInfo.commandBufferCount = FRAMES_IN_FLIGHT;
	if(!allocated || m_vk.vkAllocateCommandBuffers(m_device, &allocateInfo, frameCommands) != VK_SUCCESS)
		return refuseDevice(engineName, "Failed to allocate commandbuffers.");
	for(std::int32_t frame = 0; frame < FRAMES_IN_FLIGHT; ++frame)
		m_frames[frame].commands = frameCommands[frame];

	// Index 0 becomes the nearest sampler and index 1 the linear one. Clamping to the edge keeps
	// linear filtering from mixing in texels of the opposite border.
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
		// Has no effect while anisotropyEnable stays false; likewise compareOp without
		// compareEnable, and borderColor with edge clamping.
		samplerInfo.maxAnisotropy = 1.0f;
		samplerInfo.compareOp = VK_COMPARE_OP_NEVER;
		samplerInfo.maxLod = 1.0f;
		samplerInfo.borderColor = VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK;
		if(!created(m_vk.vkCreateSampler(m_device, &samplerInfo, nullptr, &m_samplers[linear]), m_samplers[linear]))
			return refuseDevice(engineName, linear ? "Failed to create texture sampler(LINEAR)." :
				"Failed to create texture sampler(NEAREST).");
	}

	for(Frame& frame : m_frames)
	{
		VkSemaphoreCreateInfo semaphoreInfo = {};
		semaphoreInfo.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
		VkFenceCreateInfo fenceInfo = {};
		fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
		// Starts signalled because nothing has been submitted yet: the first wait on an
		// unsignalled fence would never end.
		fenceInfo.flags = VK_FENCE_CREATE_SIGNALED_BIT;
		bool made =
			m_vk.vkCreateSemaphore(m_device, &semaphoreInfo, nullptr, &frame.imageAvailable) == VK_SUCCESS &&
			m_vk.vkCreateSemaphore(m_device, &semaphoreInfo, nullptr, &frame.renderFinished) == VK_SUCCESS &&
			m_vk.vkCreateFence(m_device, &fenceInfo, nullptr, &frame.inFlight) == VK_SUCCESS;
		if(!made)
			return refuseDevice(engineName, "Failed to create synchronization object.");
	}
	m_currentFrame = 0;

	VkPhysicalDeviceProperties properties = {};
	m_vk.vkGetPhysicalDeviceProperties(m_physicalDevice, &properties);
	// The limit is unsigned, so it is capped before the cast: 0xFFFFFFFF becomes 2147483647, where
	// a plain cast would give -1 and fail the minimum below.
	m_maxTextureSize = std::int32_t(std::min<std::uint32_t>(properties.limits.maxImageDimension2D, 0x7FFFFFFF));
	if(m_maxTextureSize < MINIMUM_TEXTURE_SIZE)
		return refuseDevice(engineName, "Your device doesn't meet minimum requirement for texture dimension.");
	// This is the version the device supports, which may be higher than the 1.0 the instance asked
	// for.
	m_apiText = formatApiText(properties.apiVersion);
	// strnlen keeps the read inside the fixed array even if no terminator is found.
	m_adapterName.assign(properties.deviceName, strnlen(properties.deviceName, sizeof(properties.deviceName)));
	m_vk.vkGetPhysicalDeviceMemoryProperties(m_physicalDevice, &m_memoryProperties);
	m_videoMemoryMB = sumDeviceLocalMemoryMB(m_memoryProperties);
	return true;
}
