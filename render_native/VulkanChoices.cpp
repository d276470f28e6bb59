#include "render_native/VulkanChoices.h"

#include "render/RoundUpToPowerOfTwo.h"

#include <algorithm>
#include <cstdio>

namespace
{
const std::uint32_t MINIMUM_TEXTURE_SIZE = 1024;
const std::uint32_t DISCRETE_BONUS = 0x20000;
const std::uint32_t UNDEFINED_EXTENT = 0xFFFFFFFFu;
}

std::uint32_t rateDevice(const VkPhysicalDeviceProperties& properties)
{
	std::uint32_t size = properties.limits.maxImageDimension2D;
	if(size < MINIMUM_TEXTURE_SIZE)
		return 0;
	return size + (properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU ? DISCRETE_BONUS : 0);
}

std::int32_t pickDevice(const std::vector<std::uint32_t>& scores)
{
	std::int32_t best = -1;
	for(std::size_t device = 0; device < scores.size(); ++device)
		if(best < 0 || scores[device] >= scores[std::size_t(best)])
			best = std::int32_t(device);
	if(best < 0 || scores[std::size_t(best)] == 0)
		return -1;
	return best;
}

QueueFamilies chooseQueueFamilies(const std::vector<VkQueueFamilyProperties>& families,
	const std::vector<bool>& canPresent)
{
	QueueFamilies chosen = {NO_QUEUE_FAMILY, NO_QUEUE_FAMILY};
	for(std::size_t family = 0; family < families.size(); ++family)
	{
		if(families[family].queueCount == 0)
			continue;
		if(family < canPresent.size() && canPresent[family])
			chosen.present = std::uint32_t(family);
		if(families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)
			chosen.graphics = std::uint32_t(family);
	}
	return chosen;
}

VkSurfaceFormatKHR chooseSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& formats)
{
	const VkSurfaceFormatKHR preferred = {VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
	if(formats.empty() || (formats.size() == 1 && formats[0].format == VK_FORMAT_UNDEFINED))
		return preferred;
	for(const VkSurfaceFormatKHR& format : formats)
		if(format.format == preferred.format && format.colorSpace == preferred.colorSpace)
			return format;
	return formats[0];
}

VkPresentModeKHR choosePresentMode(const std::vector<VkPresentModeKHR>& modes, bool verticalSync)
{
	if(verticalSync)
		return VK_PRESENT_MODE_FIFO_KHR;
	VkPresentModeKHR chosen = VK_PRESENT_MODE_FIFO_KHR;
	for(VkPresentModeKHR mode : modes)
	{
		if(mode == VK_PRESENT_MODE_MAILBOX_KHR)
			return mode;
		if(mode == VK_PRESENT_MODE_IMMEDIATE_KHR)
			chosen = mode;
	}
	return chosen;
}

VkExtent2D chooseSwapExtent(const VkSurfaceCapabilitiesKHR& capabilities, std::int32_t windowWidth,
	std::int32_t windowHeight)
{
	if(capabilities.currentExtent.width != UNDEFINED_EXTENT)
		return capabilities.currentExtent;
	auto fit = [](std::int32_t wanted, std::uint32_t minimum, std::uint32_t maximum) {
		return std::max(minimum, std::min(maximum, std::uint32_t(std::max(wanted, 0))));
	};
	return {fit(windowWidth, capabilities.minImageExtent.width, capabilities.maxImageExtent.width),
		fit(windowHeight, capabilities.minImageExtent.height, capabilities.maxImageExtent.height)};
}

std::uint32_t chooseImageCount(const VkSurfaceCapabilitiesKHR& capabilities)
{
	std::uint32_t count = std::max(capabilities.minImageCount, 2u);
	if(capabilities.maxImageCount != 0 && count > capabilities.maxImageCount)
		count = capabilities.maxImageCount;
	return count;
}

std::uint32_t sumDeviceLocalMemoryMB(const VkPhysicalDeviceMemoryProperties& memory)
{
	std::uint32_t total = 0;
	for(std::uint32_t heap = 0; heap < memory.memoryHeapCount && heap < VK_MAX_MEMORY_HEAPS; ++heap)
		if(memory.memoryHeaps[heap].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT)
			total += roundUpToPowerOfTwo(std::uint32_t(memory.memoryHeaps[heap].size / 1048576));
	return total;
}

bool memoryTypeFits(const VkPhysicalDeviceMemoryProperties& memory, std::uint32_t type, std::uint32_t typeBits,
	VkMemoryPropertyFlags wanted)
{
	return type < memory.memoryTypeCount && type < VK_MAX_MEMORY_TYPES && (typeBits & (1u << type)) &&
		(memory.memoryTypes[type].propertyFlags & wanted) == wanted;
}

std::uint32_t findMemoryType(const VkPhysicalDeviceMemoryProperties& memory, std::uint32_t typeBits,
	VkMemoryPropertyFlags wanted)
{
	for(std::uint32_t type = 0; type < memory.memoryTypeCount && type < VK_MAX_MEMORY_TYPES; ++type)
		if(memoryTypeFits(memory, type, typeBits, wanted))
			return type;
	return 0;
}

std::string formatApiText(std::uint32_t apiVersion)
{
	char text[48];
	std::snprintf(text, sizeof(text), "Vulkan %u.%u.%u", apiVersion >> 22, (apiVersion >> 12) & 0x3FF,
		apiVersion & 0xFFF);
	return text;
}
