/*
 * Makes the Vulkan back end's choices by plain calculation: nothing here calls the driver or keeps
 * state between calls. Choosing a device takes two steps, as pickDevice works on a list of
 * rateDevice scores and answers with an index into it. The surface format and the read-back rest
 * on one table, SCREEN_TEXELS: drawableSurfaceFormat accepts only formats listed there, and
 * toBlueGreenRedAlpha finds the channels by its shifts.
 */
#include "render_native/VulkanChoices.h"

#include "render/RoundUpToPowerOfTwo.h"

#include <algorithm>
#include <cstdio>

namespace
{
const std::uint32_t MINIMUM_TEXTURE_SIZE = 1024;
// Outweighs ordinary differences in texture size: a discrete GPU with 4096 pixels scores 131072 +
// 4096 = 135168, ahead of an integrated one with 16384.
const std::uint32_t DISCRETE_BONUS = 0x20000;
const std::uint32_t UNDEFINED_EXTENT = 0xFFFFFFFFu;
}

std::uint32_t rateDevice(const VkPhysicalDeviceProperties& properties)
{
	std::uint32_t size = properties.limits.maxImageDimension2D;
	// Tested before the bonus, so a discrete GPU limited to 512 pixels scores 0, not 131584.
	if(size < MINIMUM_TEXTURE_SIZE)
		return 0;
	return size + (properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU ? DISCRETE_BONUS : 0);
}

std::int32_t pickDevice(const std::vector<std::uint32_t>& scores)
{
	std::int32_t best = -1;
	// The best < 0 test lets the first device in without indexing by -1; scores 5, 9, 9 then give
	// device 2.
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
	// There is no early exit, so later families overwrite earlier ones, for each role by itself.
	// If family 0 can draw and present and family 1 only present, the result is graphics 0 and
	// present 1, so callers must cope with two different families.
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

bool chooseSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& formats, bool softwareDevice,
	VkSurfaceFormatKHR& chosen)
{
	const VkSurfaceFormatKHR preferred = {VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
	// A lone undefined format means the surface has no preference. It must be caught before the
	// searches, which would find no match and fail.
	if(formats.size() == 1 && formats[0].format == VK_FORMAT_UNDEFINED)
	{
		chosen = preferred;
		return true;
	}
	auto found = std::find_if(formats.begin(), formats.end(), [&](const VkSurfaceFormatKHR& format) {
		return format.format == preferred.format && format.colorSpace == preferred.colorSpace;
	});
	if(found == formats.end())
		found = std::find_if(formats.begin(), formats.end(),
			[&](const VkSurfaceFormatKHR& format) { return drawableSurfaceFormat(format, softwareDevice); });
	if(found == formats.end())
		return false;
	chosen = *found;
	return true;
}

VkCompositeAlphaFlagBitsKHR chooseCompositeAlpha(VkCompositeAlphaFlagsKHR supported)
{
	for(VkCompositeAlphaFlagBitsKHR way : {VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR,
			VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR})
		if(supported & way)
			return way;
	return VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
}

VkPresentModeKHR choosePresentMode(const std::vector<VkPresentModeKHR>& modes, bool verticalSync)
{
	if(verticalSync)
		return VK_PRESENT_MODE_FIFO_KHR;
	VkPresentModeKHR chosen = VK_PRESENT_MODE_FIFO_KHR;
	// Mailbox ends the search while immediate is only remembered, so mailbox wins even when listed
	// after it.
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
	// Negative sizes become 0 before the cast, as -1 would otherwise turn into 4294967295 and be
	// clamped to the maximum.
	auto fit = [](std::int32_t wanted, std::uint32_t minimum, std::uint32_t maximum) {
		return std::max(minimum, std::min(maximum, std::uint32_t(std::max(wanted, 0))));
	};
	return {fit(windowWidth, capabilities.minImageExtent.width, capabilities.maxImageExtent.width),
		fit(windowHeight, capabilities.minImageExtent.height, capabilities.maxImageExtent.height)};
}

std::uint32_t chooseImageCount(const VkSurfaceCapabilitiesKHR& capabilities)
{
	std::uint32_t count = std::max(capabilities.minImageCount, 2u);
	// The maximum wins over the wish for two: a limit of 1 gives 1 image.
	if(capabilities.maxImageCount != 0 && count > capabilities.maxImageCount)
		count = capabilities.maxImageCount;
	return count;
}

std::uint32_t sumDeviceLocalMemoryMB(const VkPhysicalDeviceMemoryProperties& memory)
{
	std::uint32_t total = 0;
	// Sizes are in bytes and cut to whole MB before rounding, so a heap of 8000 MB counts as 8192.
	for(std::uint32_t heap = 0; heap < memory.memoryHeapCount && heap < VK_MAX_MEMORY_HEAPS; ++heap)
		if(memory.memoryHeaps[heap].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT)
			total += roundUpToPowerOfTwo(std::uint32_t(memory.memoryHeaps[heap].size / 1048576));
	return total;
}

bool memoryTypeFits(const VkPhysicalDeviceMemoryProperties& memory, std::uint32_t type, std::uint32_t typeBits,
	VkMemoryPropertyFlags wanted)
{
	// Both range tests come first, as they guard the shift and the array index.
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
	// The major number starts at bit 22, the minor has 10 bits from bit 12, the patch the low 12:
	// 0x403000 gives 1.3.0.
	std::snprintf(text, sizeof(text), "Vulkan %u.%u.%u", apiVersion >> 22, (apiVersion >> 12) & 0x3FF,
		apiVersion & 0xFFF);
	return text;
}

namespace
{
// Where each channel of a format lies in its texel, read as a little-endian 32-bit number.
struct TexelLayout
{
	VkFormat format;
	std::uint32_t redShift;
	std::uint32_t greenShift;
	std::uint32_t blueShift;
	std::uint32_t alphaShift;
	// 8 or 10.
	std::uint32_t colorBits;
};
// The formats the client draws the screen in.
const TexelLayout SCREEN_TEXELS[] = {
	{VK_FORMAT_B8G8R8A8_UNORM, 16, 8, 0, 24, 8},
	{VK_FORMAT_R8G8B8A8_UNORM, 0, 8, 16, 24, 8},
	{VK_FORMAT_A8B8G8R8_UNORM_PACK32, 0, 8, 16, 24, 8},
	{VK_FORMAT_A2R10G10B10_UNORM_PACK32, 20, 10, 0, 30, 10},
	{VK_FORMAT_A2B10G10R10_UNORM_PACK32, 0, 10, 20, 30, 10},
};

const TexelLayout* findScreenTexels(VkFormat format)
{
	for(const TexelLayout& layout : SCREEN_TEXELS)
		if(layout.format == format)
			return &layout;
	return nullptr;
}
}

bool drawableSurfaceFormat(const VkSurfaceFormatKHR& format, bool softwareDevice)
{
	const TexelLayout* layout = findScreenTexels(format.format);
	return format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR && layout &&
		(layout->colorBits == 8 || !softwareDevice);
}

void toBlueGreenRedAlpha(VkFormat format, std::uint8_t* pixels, std::size_t count)
{
	const TexelLayout* layout = findScreenTexels(format);
	if(!layout || format == VK_FORMAT_B8G8R8A8_UNORM)
		return;
	const std::uint32_t colorMask = (1u << layout->colorBits) - 1;
	// Alpha has the bits the colours leave: 32 - 24 = 8 with mask 255, or 32 - 30 = 2 with mask 3.
	const std::uint32_t alphaBits = 32 - layout->colorBits * 3;
	const std::uint32_t alphaMask = (1u << alphaBits) - 1;
	for(std::uint8_t* pixel = pixels; pixel < pixels + count * 4; pixel += 4)
	{
		const std::uint32_t texel = std::uint32_t(pixel[0]) | std::uint32_t(pixel[1]) << 8 |
			std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[3]) << 24;
		// Keeps the top 8 bits: 10-bit 1023 >> 2 gives 255, and 8-bit values shift by 0.
		auto color = [&](std::uint32_t shift) {
			return std::uint8_t(((texel >> shift) & colorMask) >> (layout->colorBits - 8));
		};
		const std::uint8_t red = color(layout->redShift);
		const std::uint8_t green = color(layout->greenShift);
		const std::uint8_t blue = color(layout->blueShift);
		// 2-bit alpha 0 to 3 becomes 0 to 255.
		const std::uint32_t alpha = (texel >> layout->alphaShift) & alphaMask;
		// Writing starts only once all channels are read, as the result overwrites its source. A
		// 2-bit alpha of 2 becomes 2 * 255 / 3 = 170.
		pixel[0] = blue;
		pixel[1] = green;
		pixel[2] = red;
		pixel[3] = std::uint8_t(alpha * 255 / alphaMask);
	}
}
