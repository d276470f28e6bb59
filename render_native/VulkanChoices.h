#pragma once

#include "render_native/VulkanFunctions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The decisions of the Vulkan back end that depend only on what the driver reports, kept apart
// from the device so that other drivers' answers can be tried.

// A device's fitness: its largest 2D texture size, plus 0x20000 for a discrete GPU; 0 for a device
// whose textures cannot reach 1024 pixels.
std::uint32_t rateDevice(const VkPhysicalDeviceProperties& properties);

// The device to take of those rated: the highest score, and of equal scores the one listed last.
// -1 when there is none or the best scores 0.
std::int32_t pickDevice(const std::vector<std::uint32_t>& scores);

// Queue families for drawing and presenting: the highest-numbered family with queues that can do
// each. canPresent tells, per family, whether it presents to the window's surface. A role that no
// family fills is NO_QUEUE_FAMILY.
const std::uint32_t NO_QUEUE_FAMILY = 0xFFFFFFFFu;
struct QueueFamilies
{
	std::uint32_t graphics;
	std::uint32_t present;
};
QueueFamilies chooseQueueFamilies(const std::vector<VkQueueFamilyProperties>& families,
	const std::vector<bool>& canPresent);

// Whether the client can draw the screen in a surface format and have it shown: 4-byte texels of
// 8-bit or 10-bit unsigned-normalised red, green and blue in the sRGB non-linear colour space. The
// shaders write the colours as they are to be shown: an _SRGB format would encode them again, and
// another colour space would show them as something else. The screen's read-back copies 4 bytes a
// pixel, which texels of another size would overrun or misread. A software device (of the CPU type,
// as Mesa's) shows 8-bit texels only: Mesa presents its images on X as pictures 24 bits deep, which
// a window 30 bits deep refuses without a word, so that every call succeeds and the window stays
// black.
bool drawableSurfaceFormat(const VkSurfaceFormatKHR& format, bool softwareDevice);

// The swap chain's format among those the surface offers: B8G8R8A8_UNORM in the sRGB non-linear
// colour space when offered (or when the surface leaves the format open), else the first offered
// that the client can draw and the device show. False when the surface offers none of those (none
// at all on a 16-bit display, with Mesa; only 10-bit ones on a 30-bit display): the back end cannot
// show anything there.
bool chooseSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& formats, bool softwareDevice,
	VkSurfaceFormatKHR& chosen);

// How the window system is to treat the screen's alpha: as opaque where the surface allows it,
// otherwise the first way it offers.
VkCompositeAlphaFlagBitsKHR chooseCompositeAlpha(VkCompositeAlphaFlagsKHR supported);

// FIFO with vertical sync; otherwise mailbox when offered, else immediate, else FIFO.
VkPresentModeKHR choosePresentMode(const std::vector<VkPresentModeKHR>& modes, bool verticalSync);

// The surface's current extent, or the window's size clamped to what the surface allows when the
// surface leaves it to the swap chain.
VkExtent2D chooseSwapExtent(const VkSurfaceCapabilitiesKHR& capabilities, std::int32_t windowWidth,
	std::int32_t windowHeight);

// At least two images, at least the surface's minimum, at most its maximum (0: no maximum).
std::uint32_t chooseImageCount(const VkSurfaceCapabilitiesKHR& capabilities);

// The video memory in MB: each device-local heap rounded up to a power of two, summed.
std::uint32_t sumDeviceLocalMemoryMB(const VkPhysicalDeviceMemoryProperties& memory);

// The first memory type allowed by typeBits that has every wanted flag; 0 when none has, so the
// caller must check the type it gets (memoryTypeFits).
std::uint32_t findMemoryType(const VkPhysicalDeviceMemoryProperties& memory, std::uint32_t typeBits,
	VkMemoryPropertyFlags wanted);
bool memoryTypeFits(const VkPhysicalDeviceMemoryProperties& memory, std::uint32_t type, std::uint32_t typeBits,
	VkMemoryPropertyFlags wanted);

// Turns count texels of a drawable format, copied from the swap chain's image, into blue, green,
// red, alpha bytes in place.
void toBlueGreenRedAlpha(VkFormat format, std::uint8_t* pixels, std::size_t count);

// "Vulkan <major>.<minor>.<patch>" of a packed API version.
std::string formatApiText(std::uint32_t apiVersion);
