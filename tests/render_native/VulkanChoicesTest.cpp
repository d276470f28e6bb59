/*
 * Checks the decisions that come before Vulkan can draw, such as which device, queue families,
 * swap chain settings and memory type to take, and the conversion of screen pixels to one byte
 * order. The helpers fill in just the Vulkan fields a decision is given, so no instance, device or
 * window is needed. The tests walk tables that pair an input with the expected choice. Where
 * several candidates qualify, the tables also fix which one wins, so changing the direction of a
 * search shows up here.
 */
#include "render_native/VulkanChoices.h"

#include <gtest/gtest.h>

namespace
{
VkPhysicalDeviceProperties device(VkPhysicalDeviceType type, std::uint32_t maxTextureSize)
{
	VkPhysicalDeviceProperties properties = {};
	properties.deviceType = type;
	properties.limits.maxImageDimension2D = maxTextureSize;
	return properties;
}

// One queue by default, because a family that reports zero queues cannot fill any role.
VkQueueFamilyProperties family(VkQueueFlags flags, std::uint32_t queues = 1)
{
	VkQueueFamilyProperties properties = {};
	properties.queueFlags = flags;
	properties.queueCount = queues;
	return properties;
}

// A `maxImages` of 0 is Vulkan's way of saying that the surface sets no upper limit, not that it
// allows no images.
VkSurfaceCapabilitiesKHR capabilities(VkExtent2D current, VkExtent2D minimum, VkExtent2D maximum,
	std::uint32_t minImages, std::uint32_t maxImages)
{
	VkSurfaceCapabilitiesKHR surface = {};
	surface.currentExtent = current;
	surface.minImageExtent = minimum;
	surface.maxImageExtent = maximum;
	surface.minImageCount = minImages;
	surface.maxImageCount = maxImages;
	return surface;
}
}

TEST(VulkanChoices, ADiscreteDeviceOutranksALargerIntegratedOneAndTiesGoToTheLastListed)
{
	const std::uint32_t integrated16k = rateDevice(device(VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU, 16384));
	const std::uint32_t discrete8k = rateDevice(device(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, 8192));
	// The score is the largest 2D image size, with 131072 added for a discrete GPU: 8192 + 131072
	// = 139264, well above the integrated 16384. The bonus does not rescue a device whose images
	// are too small, so a discrete one limited to 512 scores 0, not 131584.
	EXPECT_EQ(integrated16k, 16384u);
	EXPECT_EQ(discrete8k, 139264u);
	EXPECT_EQ(rateDevice(device(VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, 512)), 0u);
	EXPECT_EQ(rateDevice(device(VK_PHYSICAL_DEVICE_TYPE_CPU, 1024)), 1024u);

	struct Case
	{
		std::vector<std::uint32_t> scores;
		std::int32_t chosen;
	};
	// Equal scores go to the later index, so {16384, 16384, 4096} gives 1. A score of 0 marks a
	// device that cannot be used, hence -1 for {0} just as for an empty list.
	const Case cases[] = {
		{{integrated16k, discrete8k}, 1},
		{{discrete8k, integrated16k}, 0},
		{{16384, 16384, 4096}, 1},
		{{0}, -1},
		{{}, -1},
	};
	for(const Case& pick : cases)
		EXPECT_EQ(pickDevice(pick.scores), pick.chosen) << ::testing::PrintToString(pick.scores);
}

TEST(VulkanChoices, EachQueueRoleTakesTheHighestFamilyThatCanFillIt)
{
	struct Case
	{
		const char* what;
		std::vector<VkQueueFamilyProperties> families;
		// Runs parallel to `families`: entry i says whether family i can present to the surface.
		std::vector<bool> canPresent;
		QueueFamilies chosen;
	};
	const VkQueueFlags graphics = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_TRANSFER_BIT;
	// The two roles are chosen independently, each from the highest index down. In "several that
	// draw", family 0 could do both, yet drawing goes to 2 and presenting to 1. Presenting does
	// not depend on the graphics flag, so a transfer-only family may take it. A role that no
	// family can fill gets NO_QUEUE_FAMILY and leaves the other role's choice alone.
	const Case cases[] = {
		{"one family for both", {family(graphics)}, {true}, {0, 0}},
		{"drawing and presenting apart", {family(graphics), family(VK_QUEUE_TRANSFER_BIT)}, {false, true}, {0, 1}},
		{"several that draw", {family(graphics), family(VK_QUEUE_COMPUTE_BIT), family(graphics)}, {true, true, false},
			{2, 1}},
		{"a family without queues is skipped", {family(graphics), family(graphics, 0)}, {true, true}, {0, 0}},
		{"nothing presents", {family(graphics)}, {false}, {0, NO_QUEUE_FAMILY}},
		{"nothing draws", {family(VK_QUEUE_COMPUTE_BIT)}, {true}, {NO_QUEUE_FAMILY, 0}},
	};
	for(const Case& roles : cases)
	{
		QueueFamilies chosen = chooseQueueFamilies(roles.families, roles.canPresent);
		EXPECT_EQ(chosen.graphics, roles.chosen.graphics) << roles.what;
		EXPECT_EQ(chosen.present, roles.chosen.present) << roles.what;
	}
}

TEST(VulkanChoices, TheSwapChainTakesAFormatTheClientDrawsInAndPresentsByTheVerticalSyncOption)
{
	const VkColorSpaceKHR srgb = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
	const VkColorSpaceKHR linear = VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT;
	const VkFormat none = VK_FORMAT_UNDEFINED;
	struct FormatCase
	{
		const char* what;
		std::vector<VkSurfaceFormatKHR> offered;
		// VK_FORMAT_UNDEFINED: the surface offers nothing to draw in.
		VkFormat chosen;
		// A device of the CPU type, whose images reach an X window 24 bits deep.
		bool software = false;
	};
	// Unsigned-normalised BGRA wins even when listed later; otherwise the first drawable entry
	// does. An entry of VK_FORMAT_UNDEFINED leaves the choice to the caller, so a concrete format
	// has to come back. Both format and colour space must suit: BGRA in linear space loses to a
	// 10-bit format in sRGB space. For a software device the 10-bit formats drop out, so a list
	// holding just one of them yields nothing.
	const FormatCase formats[] = {
		{"the format left open", {{VK_FORMAT_UNDEFINED, srgb}}, VK_FORMAT_B8G8R8A8_UNORM},
		{"the first drawable, not a later BGRA", {{VK_FORMAT_R8G8B8A8_UNORM, srgb}, {VK_FORMAT_B8G8R8A8_SRGB, srgb}},
			VK_FORMAT_R8G8B8A8_UNORM},
		{"unsigned-normalised BGRA before the first", {{VK_FORMAT_B8G8R8A8_SRGB, srgb}, {VK_FORMAT_B8G8R8A8_UNORM, srgb}},
			VK_FORMAT_B8G8R8A8_UNORM},
		{"a 30-bit display", {{VK_FORMAT_A2R10G10B10_UNORM_PACK32, srgb}}, VK_FORMAT_A2R10G10B10_UNORM_PACK32},
		{"BGRA in another colour space", {{VK_FORMAT_B8G8R8A8_UNORM, linear}, {VK_FORMAT_A2B10G10R10_UNORM_PACK32, srgb}},
			VK_FORMAT_A2B10G10R10_UNORM_PACK32},
		// The shaders' colours would be encoded twice, or shown as linear light.
		{"sRGB-encoded only", {{VK_FORMAT_B8G8R8A8_SRGB, srgb}, {VK_FORMAT_R8G8B8A8_SRGB, srgb}}, none},
		{"another colour space only", {{VK_FORMAT_B8G8R8A8_UNORM, linear}}, none},
		{"16-bit texels", {{VK_FORMAT_R5G6B5_UNORM_PACK16, srgb}, {VK_FORMAT_B5G6R5_UNORM_PACK16, srgb}}, none},
		{"other texels", {{VK_FORMAT_R16G16B16A16_SFLOAT, srgb}, {VK_FORMAT_B10G11R11_UFLOAT_PACK32, srgb}}, none},
		{"nothing at all, as Mesa on a 16-bit display", {}, none},
		{"a 30-bit display, a software device", {{VK_FORMAT_A2R10G10B10_UNORM_PACK32, srgb}}, none, true},
		{"8-bit texels after 10-bit ones, a software device",
			{{VK_FORMAT_A2B10G10R10_UNORM_PACK32, srgb}, {VK_FORMAT_R8G8B8A8_UNORM, srgb}}, VK_FORMAT_R8G8B8A8_UNORM, true},
		{"the format left open, a software device", {{VK_FORMAT_UNDEFINED, srgb}}, VK_FORMAT_B8G8R8A8_UNORM, true},
	};
	for(const FormatCase& format : formats)
	{
		SCOPED_TRACE(format.what);
		// Starts from a colour space that no surface offers, so a refusal that still wrote to
		// `chosen` would show: after one, both fields must hold these starting values.
		VkSurfaceFormatKHR chosen = {VK_FORMAT_UNDEFINED, VK_COLOR_SPACE_MAX_ENUM_KHR};
		EXPECT_EQ(chooseSurfaceFormat(format.offered, format.software, chosen), format.chosen != none);
		EXPECT_EQ(chosen.format, format.chosen);
		EXPECT_EQ(chosen.colorSpace, format.chosen != none ? srgb : VK_COLOR_SPACE_MAX_ENUM_KHR);
	}

	struct AlphaCase
	{
		VkCompositeAlphaFlagsKHR offered;
		VkCompositeAlphaFlagBitsKHR chosen;
	};
	// Inherit leaves the blending to the window system, so it loses to opaque and to
	// pre-multiplied alpha and is taken when it is the sole bit offered.
	const AlphaCase alphas[] = {
		{VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR | VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR},
		{VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR},
		{VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR | VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR,
			VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR},
	};
	for(const AlphaCase& alpha : alphas)
		EXPECT_EQ(chooseCompositeAlpha(alpha.offered), alpha.chosen) << alpha.offered;

	const VkPresentModeKHR fifo = VK_PRESENT_MODE_FIFO_KHR;
	const VkPresentModeKHR mailbox = VK_PRESENT_MODE_MAILBOX_KHR;
	const VkPresentModeKHR immediate = VK_PRESENT_MODE_IMMEDIATE_KHR;
	struct ModeCase
	{
		std::vector<VkPresentModeKHR> offered;
		bool verticalSync;
		VkPresentModeKHR chosen;
	};
	// Without vertical sync the preference is mailbox, then immediate, then FIFO, whatever the
	// order of the list. With it the answer is FIFO even where the others are offered; FIFO is
	// also the mode Vulkan requires a surface to support, which makes it the fallback.
	const ModeCase modes[] = {
		{{fifo, mailbox, immediate}, false, mailbox},
		{{immediate, fifo, mailbox}, false, mailbox},
		{{fifo, immediate}, false, immediate},
		{{fifo}, false, fifo},
		{{fifo, mailbox, immediate}, true, fifo},
	};
	for(const ModeCase& mode : modes)
		EXPECT_EQ(choosePresentMode(mode.offered, mode.verticalSync), mode.chosen)
			<< ::testing::PrintToString(mode.offered) << " vertical sync " << mode.verticalSync;
}

TEST(VulkanChoices, TheExtentAndImageCountFollowTheSurface)
{
	// Vulkan's special extent: the surface has no size of its own and takes that of the swap
	// chain.
	const VkExtent2D open = {0xFFFFFFFFu, 0xFFFFFFFFu};
	struct Case
	{
		VkSurfaceCapabilitiesKHR surface;
		std::int32_t windowWidth;
		std::int32_t windowHeight;
		VkExtent2D extent;
		std::uint32_t images;
	};
	// A surface with a size of its own overrides the window, even at 0 x 0. With an open extent
	// the window size is clamped to the limits: 1024 x 768 drops to 800 x 600, and 100 x 50 rises
	// to 200 x 100. The image count is the surface's minimum, raised to at least 2 and then capped
	// by a non-zero maximum: 1 gives 2, while a minimum of 4 with a maximum of 3 gives 3.
	const Case cases[] = {
		{capabilities({640, 480}, {1, 1}, {4096, 4096}, 1, 0), 1024, 768, {640, 480}, 2},
		{capabilities(open, {1, 1}, {800, 600}, 3, 0), 1024, 768, {800, 600}, 3},
		{capabilities(open, {200, 100}, {4096, 4096}, 2, 8), 100, 50, {200, 100}, 2},
		{capabilities(open, {1, 1}, {4096, 4096}, 4, 3), 1024, 768, {1024, 768}, 3},
		{capabilities({0, 0}, {0, 0}, {0, 0}, 2, 0), 1024, 768, {0, 0}, 2},
	};
	for(const Case& swapchain : cases)
	{
		VkExtent2D extent = chooseSwapExtent(swapchain.surface, swapchain.windowWidth, swapchain.windowHeight);
		EXPECT_EQ(extent.width, swapchain.extent.width);
		EXPECT_EQ(extent.height, swapchain.extent.height);
		EXPECT_EQ(chooseImageCount(swapchain.surface), swapchain.images);
	}
}

TEST(VulkanChoices, MemoryIsSummedOverDeviceLocalHeapsAndTypesMustFit)
{
	VkPhysicalDeviceMemoryProperties memory = {};
	memory.memoryHeapCount = 3;
	// Heap sizes are in bytes, so megabytes are shifted by 20; the ull suffix keeps 8176 << 20
	// from overflowing 32 bits. The third heap lacks the device-local flag and must stay out of
	// the sum.
	memory.memoryHeaps[0] = {8176ull << 20, VK_MEMORY_HEAP_DEVICE_LOCAL_BIT};
	memory.memoryHeaps[1] = {256ull << 20, VK_MEMORY_HEAP_DEVICE_LOCAL_BIT};
	memory.memoryHeaps[2] = {16384ull << 20, 0};
	EXPECT_EQ(sumDeviceLocalMemoryMB(memory), 8448u);

	memory.memoryTypeCount = 3;
	memory.memoryTypes[0] = {VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0};
	memory.memoryTypes[1] = {VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 2};
	memory.memoryTypes[2] = {VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, 2};
	const VkMemoryPropertyFlags staging = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
	struct Case
	{
		std::uint32_t typeBits;
		VkMemoryPropertyFlags wanted;
		std::uint32_t type;
		bool fits;
	};
	// Bit i of `typeBits` allows memory type i, and the lowest allowed type with all the wanted
	// flags wins. With 0b011, type 2 is masked out and type 1 is not coherent, so staging finds
	// nothing. The search then returns 0, which is also a valid index, so `memoryTypeFits` is
	// needed to tell failure from a match on type 0.
	const Case cases[] = {
		{0b111, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0, true},
		{0b111, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 1, true},
		{0b111, staging, 2, true},
		{0b011, staging, 0, false},
		{0b110, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0, false},
	};
	for(const Case& search : cases)
	{
		std::uint32_t type = findMemoryType(memory, search.typeBits, search.wanted);
		EXPECT_EQ(type, search.type) << search.typeBits << " " << search.wanted;
		EXPECT_EQ(memoryTypeFits(memory, type, search.typeBits, search.wanted), search.fits);
	}
	EXPECT_EQ(formatApiText((1u << 22) | (2u << 12) | 131u), "Vulkan 1.2.131");
}

TEST(VulkanChoices, ScreenPixelsOfEveryDrawableFormatBecomeBlueGreenRedAlpha)
{
	// One pixel of red 0xC0 (10-bit 0x300), green 0x40 (0x100), blue 0x80 (0x200) and opaque
	// alpha, as each format lays it out in memory, little end first.
	struct Case
	{
		VkFormat format;
		std::vector<std::uint8_t> texel;
	};
	// For A2B10G10R10 the word is 0xC0000000 | 0x20000000 | 0x40000 | 0x300 = 0xE0040300, stored
	// as 00 03 04 E0. Each 10-bit channel keeps its top eight bits, 0x300 >> 2 = 0xC0, and the
	// 2-bit alpha of 3 widens to 0xFF.
	const Case drawable[] = {
		{VK_FORMAT_B8G8R8A8_UNORM, {0x80, 0x40, 0xC0, 0xFF}},
		{VK_FORMAT_R8G8B8A8_UNORM, {0xC0, 0x40, 0x80, 0xFF}},
		{VK_FORMAT_A8B8G8R8_UNORM_PACK32, {0xC0, 0x40, 0x80, 0xFF}},
		// 3 << 30 | blue << 20 | green << 10 | red, and the same with red and blue exchanged.
		{VK_FORMAT_A2B10G10R10_UNORM_PACK32, {0x00, 0x03, 0x04, 0xE0}},
		{VK_FORMAT_A2R10G10B10_UNORM_PACK32, {0x00, 0x02, 0x04, 0xF0}},
	};
	for(const Case& c : drawable)
	{
		SCOPED_TRACE(int(c.format));
		// Ties the two functions together: a format accepted for drawing must also be one the
		// conversion understands.
		ASSERT_TRUE(drawableSurfaceFormat({c.format, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR}, false));
		// The conversion works in place, so it gets a copy of the constant texel.
		std::vector<std::uint8_t> pixels = c.texel;
		toBlueGreenRedAlpha(c.format, pixels.data(), 1);
		EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0x80, 0x40, 0xC0, 0xFF}));
	}
}
