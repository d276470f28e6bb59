#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "foundation/PlayerFileWrites.h"
#include "render/BatchedSurface.h"
#include "render_native/VulkanFunctions.h"
#include "support/ConformanceFrame.h"
#include "support/LogCapture.h"
#include "support/Patience.h"
#include "support/PreferenceFolder.h"
#include "support/DisplayInUse.h"
#include "support/PrivateXServer.h"
#include "support/ShownPixels.h"
#include "support/SteppedMaking.h"
#include "support/TempFolder.h"
#include "support/TestSpriteFile.h"
#include "support/VulkanValidation.h"

#include <SDL.h>
#include <SDL_vulkan.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// What the back end asked of Vulkan, and the answers a test wants instead of the driver's.
struct VulkanCalls
{
	// (index count, vertex offset) of every indexed draw, and the vertex count of every plain one.
	std::vector<std::pair<std::uint32_t, std::int32_t>> indexedDraws;
	std::vector<std::uint32_t> plainDraws;
	std::int32_t presents = 0;
	std::int32_t swapchains = 0;
	std::vector<VkDeviceSize> vertexBuffers;
	// Extents of the images made as render targets and as plain textures.
	std::vector<std::pair<std::uint32_t, std::uint32_t>> targetImages;
	std::vector<std::pair<std::uint32_t, std::uint32_t>> textureImages;
	std::int32_t pipelines = 0;
	std::uint32_t realMemoryMB = 0;
	// Memory objects allocated and not yet freed, the most there were at once, and every one made.
	std::int32_t liveAllocations = 0;
	std::int32_t peakAllocations = 0;
	std::int32_t allocationsMade = 0;
	// Buffer-to-image copies that write a texel twice, which Vulkan forbids within one command and
	// the validation layer does not check.
	std::int32_t overlappingCopies = 0;
};
struct VulkanFakes
{
	const char* withheld = nullptr;
	std::uint32_t maxTextureSize = 0;
	bool noGraphicsQueue = false;
	bool failSharpenPipeline = false;
	bool zeroExtent = false;
	std::deque<VkResult> acquireResults;
};
VulkanCalls g_calls;
VulkanFakes g_fakes;
std::vector<std::string> g_messages;

PFN_vkCmdDrawIndexed g_realDrawIndexed;
PFN_vkCmdDraw g_realDraw;
PFN_vkQueuePresentKHR g_realPresent;
PFN_vkAcquireNextImageKHR g_realAcquire;
PFN_vkCreateSwapchainKHR g_realCreateSwapchain;
PFN_vkCreateBuffer g_realCreateBuffer;
PFN_vkCreateImage g_realCreateImage;
PFN_vkCreateGraphicsPipelines g_realCreatePipelines;
PFN_vkGetPhysicalDeviceProperties g_realGetProperties;
PFN_vkGetPhysicalDeviceQueueFamilyProperties g_realGetQueueFamilies;
PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR g_realGetCapabilities;
PFN_vkAllocateMemory g_realAllocateMemory;
PFN_vkCmdCopyBufferToImage g_realCopyBufferToImage;
PFN_vkFreeMemory g_realFreeMemory;

VKAPI_ATTR void VKAPI_CALL recordDrawIndexed(VkCommandBuffer commands, std::uint32_t indexCount,
	std::uint32_t instanceCount, std::uint32_t firstIndex, std::int32_t vertexOffset, std::uint32_t firstInstance)
{
	g_calls.indexedDraws.emplace_back(indexCount, vertexOffset);
	g_realDrawIndexed(commands, indexCount, instanceCount, firstIndex, vertexOffset, firstInstance);
}

VKAPI_ATTR void VKAPI_CALL recordDraw(VkCommandBuffer commands, std::uint32_t vertexCount, std::uint32_t instanceCount,
	std::uint32_t firstVertex, std::uint32_t firstInstance)
{
	g_calls.plainDraws.push_back(vertexCount);
	g_realDraw(commands, vertexCount, instanceCount, firstVertex, firstInstance);
}

VKAPI_ATTR VkResult VKAPI_CALL recordPresent(VkQueue queue, const VkPresentInfoKHR* info)
{
	++g_calls.presents;
	return g_realPresent(queue, info);
}

VKAPI_ATTR VkResult VKAPI_CALL fakeAcquire(VkDevice device, VkSwapchainKHR swapchain, std::uint64_t timeout,
	VkSemaphore semaphore, VkFence fence, std::uint32_t* imageIndex)
{
	if(g_fakes.acquireResults.empty())
		return g_realAcquire(device, swapchain, timeout, semaphore, fence, imageIndex);
	VkResult result = g_fakes.acquireResults.front();
	g_fakes.acquireResults.pop_front();
	// Suboptimal still brings an image: the driver acquires it and the answer is changed.
	if(result != VK_SUBOPTIMAL_KHR)
		return result;
	VkResult acquired = g_realAcquire(device, swapchain, timeout, semaphore, fence, imageIndex);
	return acquired == VK_SUCCESS ? VK_SUBOPTIMAL_KHR : acquired;
}

VKAPI_ATTR VkResult VKAPI_CALL recordCreateSwapchain(VkDevice device, const VkSwapchainCreateInfoKHR* info,
	const VkAllocationCallbacks* allocator, VkSwapchainKHR* swapchain)
{
	++g_calls.swapchains;
	return g_realCreateSwapchain(device, info, allocator, swapchain);
}

VKAPI_ATTR VkResult VKAPI_CALL recordCreateBuffer(VkDevice device, const VkBufferCreateInfo* info,
	const VkAllocationCallbacks* allocator, VkBuffer* buffer)
{
	if(info->usage & VK_BUFFER_USAGE_VERTEX_BUFFER_BIT)
		g_calls.vertexBuffers.push_back(info->size);
	return g_realCreateBuffer(device, info, allocator, buffer);
}

VKAPI_ATTR VkResult VKAPI_CALL recordCreateImage(VkDevice device, const VkImageCreateInfo* info,
	const VkAllocationCallbacks* allocator, VkImage* image)
{
	auto& images = (info->usage & VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT) ? g_calls.targetImages : g_calls.textureImages;
	images.emplace_back(info->extent.width, info->extent.height);
	return g_realCreateImage(device, info, allocator, image);
}

VKAPI_ATTR VkResult VKAPI_CALL fakeCreatePipelines(VkDevice device, VkPipelineCache cache, std::uint32_t count,
	const VkGraphicsPipelineCreateInfo* infos, const VkAllocationCallbacks* allocator, VkPipeline* pipelines)
{
	// The pipelines come in the order solid, multiply, textured, sharpen.
	if(g_fakes.failSharpenPipeline && g_calls.pipelines++ % 4 == 3)
	{
		pipelines[0] = VK_NULL_HANDLE;
		return VK_ERROR_OUT_OF_DEVICE_MEMORY;
	}
	return g_realCreatePipelines(device, cache, count, infos, allocator, pipelines);
}

VKAPI_ATTR void VKAPI_CALL fakeGetProperties(VkPhysicalDevice device, VkPhysicalDeviceProperties* properties)
{
	g_realGetProperties(device, properties);
	if(g_fakes.maxTextureSize)
		properties->limits.maxImageDimension2D = g_fakes.maxTextureSize;
}

VKAPI_ATTR void VKAPI_CALL fakeGetQueueFamilies(VkPhysicalDevice device, std::uint32_t* count,
	VkQueueFamilyProperties* families)
{
	g_realGetQueueFamilies(device, count, families);
	if(g_fakes.noGraphicsQueue && families)
		for(std::uint32_t family = 0; family < *count; ++family)
			families[family].queueFlags &= ~VkQueueFlags(VK_QUEUE_GRAPHICS_BIT);
}

VKAPI_ATTR VkResult VKAPI_CALL fakeGetCapabilities(VkPhysicalDevice device, VkSurfaceKHR surface,
	VkSurfaceCapabilitiesKHR* capabilities)
{
	VkResult result = g_realGetCapabilities(device, surface, capabilities);
	// A minimised window: the surface has no size.
	if(g_fakes.zeroExtent)
		capabilities->currentExtent = {0, 0};
	return result;
}

VKAPI_ATTR VkResult VKAPI_CALL countAllocateMemory(VkDevice device, const VkMemoryAllocateInfo* info,
	const VkAllocationCallbacks* allocator, VkDeviceMemory* memory)
{
	VkResult result = g_realAllocateMemory(device, info, allocator, memory);
	if(result == VK_SUCCESS)
	{
		++g_calls.allocationsMade;
		g_calls.peakAllocations = std::max(g_calls.peakAllocations, ++g_calls.liveAllocations);
	}
	return result;
}

VKAPI_ATTR void VKAPI_CALL countFreeMemory(VkDevice device, VkDeviceMemory memory,
	const VkAllocationCallbacks* allocator)
{
	if(memory)
		--g_calls.liveAllocations;
	g_realFreeMemory(device, memory, allocator);
}

VKAPI_ATTR void VKAPI_CALL checkCopyBufferToImage(VkCommandBuffer commands, VkBuffer buffer, VkImage image,
	VkImageLayout layout, std::uint32_t count, const VkBufferImageCopy* regions)
{
	const auto overlap = [](const VkBufferImageCopy& first, const VkBufferImageCopy& second) {
		return first.imageOffset.x < second.imageOffset.x + std::int32_t(second.imageExtent.width) &&
			second.imageOffset.x < first.imageOffset.x + std::int32_t(first.imageExtent.width) &&
			first.imageOffset.y < second.imageOffset.y + std::int32_t(second.imageExtent.height) &&
			second.imageOffset.y < first.imageOffset.y + std::int32_t(first.imageExtent.height);
	};
	bool overlapping = false;
	for(std::uint32_t first = 0; first < count && !overlapping; ++first)
		for(std::uint32_t second = first + 1; second < count && !overlapping; ++second)
			overlapping = overlap(regions[first], regions[second]);
	g_calls.overlappingCopies += overlapping ? 1 : 0;
	g_realCopyBufferToImage(commands, buffer, image, layout, count, regions);
}

struct Wrapper
{
	const char* name;
	PFN_vkVoidFunction function;
	PFN_vkVoidFunction* real;
};

template<typename Function>
Wrapper wrap(const char* name, Function wrapper, Function& real)
{
	return {name, reinterpret_cast<PFN_vkVoidFunction>(wrapper), reinterpret_cast<PFN_vkVoidFunction*>(&real)};
}

const Wrapper WRAPPERS[] = {
	wrap("vkCmdDrawIndexed", recordDrawIndexed, g_realDrawIndexed),
	wrap("vkCmdDraw", recordDraw, g_realDraw),
	wrap("vkQueuePresentKHR", recordPresent, g_realPresent),
	wrap("vkAcquireNextImageKHR", fakeAcquire, g_realAcquire),
	wrap("vkCreateSwapchainKHR", recordCreateSwapchain, g_realCreateSwapchain),
	wrap("vkCreateBuffer", recordCreateBuffer, g_realCreateBuffer),
	wrap("vkCreateImage", recordCreateImage, g_realCreateImage),
	wrap("vkCreateGraphicsPipelines", fakeCreatePipelines, g_realCreatePipelines),
	wrap("vkGetPhysicalDeviceProperties", fakeGetProperties, g_realGetProperties),
	wrap("vkGetPhysicalDeviceQueueFamilyProperties", fakeGetQueueFamilies, g_realGetQueueFamilies),
	wrap("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", fakeGetCapabilities, g_realGetCapabilities),
	wrap("vkAllocateMemory", countAllocateMemory, g_realAllocateMemory),
	wrap("vkFreeMemory", countFreeMemory, g_realFreeMemory),
	wrap("vkCmdCopyBufferToImage", checkCopyBufferToImage, g_realCopyBufferToImage),
};

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL wrappingProcAddr(VkInstance instance, const char* name)
{
	auto real = reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr());
	if(!real || (g_fakes.withheld && std::strcmp(name, g_fakes.withheld) == 0))
		return nullptr;
	PFN_vkVoidFunction function = real(instance, name);
	for(const Wrapper& wrapper : WRAPPERS)
		if(function && std::strcmp(name, wrapper.name) == 0)
		{
			*wrapper.real = function;
			return wrapper.function;
		}
	return function;
}

PFN_vkGetInstanceProcAddr wrappingSource()
{
	return SDL_Vulkan_GetVkGetInstanceProcAddr() ? wrappingProcAddr : nullptr;
}

void recordMessage(const char*, const char* message)
{
	g_messages.push_back(message);
}

// Sprite n is opaque red n, green 255 - n, blue 100, left half only; the right half is transparent.
std::vector<Canvas> numberedSprites()
{
	std::vector<Canvas> sprites;
	for(std::int32_t id = 1; id <= 400; ++id)
	{
		Canvas sprite(32, 32);
		sprite.fill(0, 0, 16, 32, Rgba{std::uint8_t(id), std::uint8_t(255 - id), 100, 255});
		sprites.push_back(sprite);
	}
	return sprites;
}

struct Pixel
{
	std::int32_t r;
	std::int32_t g;
	std::int32_t b;
	bool operator==(const Pixel& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
	return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

struct Screen
{
	std::int32_t width = -1;
	std::int32_t height = -1;
	bool bgra = false;
	std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels{nullptr, SDL_free};

	Pixel at(std::int32_t x, std::int32_t y) const
	{
		const std::uint8_t* pixel = pixels.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
		return {pixel[2], pixel[1], pixel[0]};
	}
};

// A pixel of the engine's window as the X server shows it.
Pixel shownAt(std::int32_t x, std::int32_t y)
{
	const ShownColor shown = shownPixel(g_engine.getWindow(), x, y);
	return {shown.red, shown.green, shown.blue};
}

// An X server of the test's own with a screen of the colour depth (bits a pixel), made SDL's
// display while the object lives. The engine's window and SDL's video let go of the server before
// it ends, and SDL's video is back on the shared display after.
class ScreenOfDepth
{
public:
	explicit ScreenOfDepth(std::int32_t depth) : m_server(1280, 800, depth)
	{
		if(m_server.display().empty())
			return;
		leaveVideo();
		m_displayInUse.emplace(m_server.display());
		m_ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
	}
	~ScreenOfDepth()
	{
		if(!m_displayInUse)
			return;
		g_engine.shutdown();
		leaveVideo();
		m_displayInUse.reset();
		SDL_InitSubSystem(SDL_INIT_VIDEO);
	}
	ScreenOfDepth(const ScreenOfDepth&) = delete;
	ScreenOfDepth& operator=(const ScreenOfDepth&) = delete;

	bool ready() const { return m_ready; }

private:
	static void leaveVideo()
	{
		while(SDL_WasInit(SDL_INIT_VIDEO))
			SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}

	PrivateXServer m_server;
	std::optional<DisplayInUse> m_displayInUse;
	bool m_ready = false;
};

class VulkanTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if(!std::getenv("DISPLAY"))
			GTEST_SKIP() << "needs an X display with Vulkan";
		SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
		setSdlHints();
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		initCpuDispatch();
		g_calls = VulkanCalls();
		g_fakes = VulkanFakes();
		g_messages.clear();
		m_previousSink = setErrorMessageSink(recordMessage);
		m_previousSource = setVulkanProcAddrSource(wrappingSource);
		m_assets = std::make_unique<ConformanceAssets>(m_folder.path());
		m_sprites = std::make_unique<TestSpriteFile>(numberedSprites());
		g_running = true;
		// The game view as drawn unscaled: nearest texels and no sharpening, which the expected
		// pixels are.
		g_engine.setAntialiasing(0);
		g_engine.setSharpening(false);
		m_opened = true;
	}

	void TearDown() override
	{
		if(!m_opened)
			return;
		g_engine.shutdown();
		m_sprites.reset();
		m_assets.reset();
		setVulkanProcAddrSource(m_previousSource);
		setErrorMessageSink(m_previousSink);
		unsetenv("VK_ICD_FILENAMES");
		for(const std::string& message : m_validation.newMessages())
			ADD_FAILURE() << message;
	}

	// Brings the back end up through the engine's own selection, in an 800 x 600 window.
	Surface* openSurface()
	{
		m_surface = openConformanceSurface(RENDERER_VULKAN);
		return m_surface;
	}

	void beginFrame()
	{
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, g_engine.getWindowWidth(), g_engine.getWindowHeight(), 0, 0, 0, 255);
	}

	Screen endFrame()
	{
		m_surface->endFrame();
		Screen screen;
		screen.pixels.reset(m_surface->readScreenPixels(screen.width, screen.height, screen.bgra));
		return screen;
	}

	// A frame that shows the game view: a light grey block and a dark one side by side in the
	// game-view target, drawn scaled onto the whole window.
	Screen drawGameViewFrame()
	{
		beginFrame();
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 240, 352, 200, 200, 200, 255);
		m_surface->fillRect(240, 0, 240, 352, 50, 50, 50, 255);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 800, 600);
		return endFrame();
	}

	VulkanValidation m_validation;
	PreferenceFolder m_preferences;
	TempFolder m_folder;
	std::unique_ptr<ConformanceAssets> m_assets;
	std::unique_ptr<TestSpriteFile> m_sprites;
	Surface* m_surface = nullptr;
	ErrorMessageSink m_previousSink = nullptr;
	VulkanProcAddrSource m_previousSource = nullptr;
	bool m_opened = false;
};
}

TEST_F(VulkanTest, CreatesTheDeviceDescribesItAndKeepsDrawingThroughResizes)
{
	ASSERT_NE(openSurface(), nullptr);
	EXPECT_TRUE(m_validation.layerLoaded());
	EXPECT_TRUE(g_messages.empty()) << g_messages.front();
	EXPECT_STREQ(m_surface->getEngineName(), "Vulkan");
	unsigned int major = 0, minor = 0, patch = 0;
	char end = 0;
	EXPECT_EQ(std::sscanf(m_surface->getApiText(), "Vulkan %u.%u.%u%c", &major, &minor, &patch, &end), 3)
		<< m_surface->getApiText();
	EXPECT_EQ(major, 1u);
	EXPECT_NE(std::string(m_surface->getAdapterName()).find("llvmpipe"), std::string::npos)
		<< m_surface->getAdapterName();
	EXPECT_GT(m_surface->getMemoryMB(), 0u);

	const std::int32_t sizes[][2] = {{800, 600}, {1024, 700}, {800, 640}, {900, 650}};
	for(const auto& size : sizes)
	{
		SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
		SDL_SetWindowSize(g_engine.getWindow(), size[0], size[1]);
		SDL_PumpEvents();
		g_engine.onWindowResized(size[0], size[1]);
		m_surface->onResize(size[0], size[1]);
		for(std::int32_t frame = 0; frame < 3; ++frame)
		{
			m_surface->beginFrame();
			m_surface->fillRect(0, 0, size[0], size[1], 30, 60, 90, 255);
			m_surface->fillRect(10, 20, 30, 40, 200, 100, 50, 255);
			Screen screen = endFrame();
			ASSERT_TRUE(screen.pixels);
			ASSERT_EQ(screen.width, size[0]);
			ASSERT_EQ(screen.height, size[1]);
			EXPECT_TRUE(screen.bgra);
			EXPECT_EQ(screen.at(10, 20), (Pixel{200, 100, 50}));
			EXPECT_EQ(screen.at(39, 59), (Pixel{200, 100, 50}));
			EXPECT_EQ(screen.at(40, 60), (Pixel{30, 60, 90}));
			EXPECT_EQ(screen.at(size[0] - 1, size[1] - 1), (Pixel{30, 60, 90}));
		}
	}
}

TEST_F(VulkanTest, RefusesWithItsOwnMessageAndTheEngineMovesOn)
{
	struct Case
	{
		const char* what;
		const char* withheld;
		std::uint32_t maxTextureSize;
		bool noGraphicsQueue;
		const char* icdFiles;
		const char* message;
	};
	const Case cases[] = {
		{"the first entry point after the instance", "vkDestroyInstance", 0, false, nullptr,
			"Vulkan: Failed to fetch 'vkDestroyInstance' function."},
		{"an entry point no drawing calls", "vkCmdCopyImage", 0, false, nullptr,
			"Vulkan: Failed to fetch 'vkCmdCopyImage' function."},
		{"the instance's own entry point", "vkCreateInstance", 0, false, nullptr,
			"Vulkan: Failed to fetch 'vkCreateInstance' function."},
		{"no driver at all", nullptr, 0, false, "/nonexistent/icd.json", "Vulkan: Failed to create Vulkan window."},
		{"textures below 1024", nullptr, 512, false, nullptr, "Vulkan: Failed to get sufficient graphical device."},
		{"no family that draws", nullptr, 0, true, nullptr, "Vulkan: Failed to get sufficient graphical device."},
	};
	for(const Case& refusal : cases)
	{
		SCOPED_TRACE(refusal.what);
		g_messages.clear();
		g_fakes.withheld = refusal.withheld;
		g_fakes.maxTextureSize = refusal.maxTextureSize;
		g_fakes.noGraphicsQueue = refusal.noGraphicsQueue;
		if(refusal.icdFiles)
			setenv("VK_ICD_FILENAMES", refusal.icdFiles, 1);
		else
			unsetenv("VK_ICD_FILENAMES");
		EXPECT_EQ(openSurface(), nullptr);
		ASSERT_EQ(g_messages.size(), 1u);
		EXPECT_EQ(g_messages[0], refusal.message);
		// The next back end is chosen, and the program goes on.
		EXPECT_NE(g_engine.getRendererId(), RENDERER_VULKAN);
		EXPECT_TRUE(g_running);
		g_engine.shutdown();
		g_running = true;
	}
}

// Mesa's software Vulkan offers a window on a 16-bit display no surface format at all, and one on a
// 30-bit display only 10-bit BGRA, which it then presents as 24-bit pictures that the X server
// refuses: every call succeeds and the window stays black. A surface that offers no format the
// device can show is a back end that cannot start: it says so as a device that fails does, the
// engine moves on, and Vulkan is not what the settings keep for the next start. Where it starts,
// the X server shows the frame in its colours.
TEST_F(VulkanTest, OnEachColourDepthItShowsItsFramesOrRefusesToStart)
{
	struct Case
	{
		std::int32_t depth;
		const char* refusal;
	};
	const Case cases[] = {
		{16, "Vulkan: Failed to get sufficient surface format."},
		{24, nullptr},
		{30, "Vulkan: Failed to get sufficient surface format."},
	};
	for(const Case& screen : cases)
	{
		SCOPED_TRACE(std::to_string(screen.depth) + " bits a pixel");
		g_messages.clear();
		g_running = true;
		ScreenOfDepth display(screen.depth);
		ASSERT_TRUE(display.ready()) << "Xvfb or SDL's video did not start: " << SDL_GetError();
		Surface* surface = openSurface();
		if(screen.refusal)
		{
			EXPECT_EQ(surface, nullptr);
			EXPECT_EQ(g_messages, std::vector<std::string>{screen.refusal});
			EXPECT_NE(g_engine.getRendererId(), RENDERER_VULKAN);
			EXPECT_TRUE(g_running);
			g_engine.shutdown();
			PlayerFileWrites::writeAll();
			const std::string settings = readWholeFile(m_preferences.file("config.cfg"));
			EXPECT_NE(settings.find("\r\nEngine = " + std::to_string(g_engine.getRendererId()) + "\r\n"),
				std::string::npos) << settings;
			continue;
		}
		ASSERT_NE(surface, nullptr) << (g_messages.empty() ? "" : g_messages.front());
		EXPECT_TRUE(g_messages.empty()) << g_messages.front();
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, 800, 600, 30, 60, 90, 255);
		m_surface->fillRect(10, 20, 30, 40, 200, 100, 50, 255);
		Screen copy = endFrame();
		ASSERT_TRUE(copy.pixels);
		EXPECT_EQ(copy.at(10, 20), (Pixel{200, 100, 50}));
		EXPECT_EQ(copy.at(40, 60), (Pixel{30, 60, 90}));
		// Presenting hands the image to the X server, which shows it when it gets to it.
		const Uint64 until = SDL_GetTicks64() + PATIENCE_MS;
		while(!(shownAt(10, 20) == Pixel{200, 100, 50}) && SDL_GetTicks64() < until)
			SDL_Delay(10);
		EXPECT_EQ(shownAt(10, 20), (Pixel{200, 100, 50}));
		EXPECT_EQ(shownAt(40, 60), (Pixel{30, 60, 90}));
	}
}

TEST_F(VulkanTest, QuadsOfOneTextureShareADrawUpToTheIndexListsSize)
{
	ASSERT_NE(openSurface(), nullptr);
	m_surface->beginFrame();
	g_calls.indexedDraws.clear();
	for(std::int32_t quad = 0; quad < 20000; ++quad)
		m_surface->fillRect(quad % 800, quad / 800, 1, 1, 255, 0, 0, 255);
	m_surface->setClipRect(0, 0, 800, 600);
	ASSERT_EQ(g_calls.indexedDraws.size(), 2u);
	EXPECT_EQ(g_calls.indexedDraws[0].first, 65484u);
	EXPECT_EQ(g_calls.indexedDraws[1].first, 54516u);
	EXPECT_EQ(g_calls.indexedDraws[1].second, g_calls.indexedDraws[0].second + 43656);

	// A fill between two pictures of one sheet breaks their batch in three.
	g_calls.indexedDraws.clear();
	m_surface->drawPicture(1, 0, 0, 10, 10, 32, 32);
	m_surface->drawPicture(1, 0, 0, 50, 10, 32, 32);
	m_surface->setClipRect(0, 0, 800, 600);
	m_surface->drawPicture(1, 0, 0, 10, 50, 32, 32);
	m_surface->fillRect(50, 50, 10, 10, 0, 255, 0, 255);
	m_surface->drawPicture(1, 0, 0, 90, 50, 32, 32);
	m_surface->endFrame();
	ASSERT_EQ(g_calls.indexedDraws.size(), 4u);
	EXPECT_EQ(g_calls.indexedDraws[0].first, 12u);
	EXPECT_EQ(g_calls.indexedDraws[1].first, 6u);
	EXPECT_EQ(g_calls.indexedDraws[2].first, 6u);
	EXPECT_EQ(g_calls.indexedDraws[3].first, 6u);
}

TEST_F(VulkanTest, AFrameBeyondItsVertexBufferGrowsThatBufferAndIsPresentedOnce)
{
	ASSERT_NE(openSurface(), nullptr);
	const VkDeviceSize initial = 1048576 * 24;
	ASSERT_EQ(g_calls.vertexBuffers, (std::vector<VkDeviceSize>{initial, initial}));
	// 262145 quads are one vertex too many for the first buffer.
	const std::int32_t quads = 262145;
	const VkDeviceSize grown = VkDeviceSize(quads) * 4 * 24;
	for(std::int32_t frame = 0; frame < 3; ++frame)
	{
		SCOPED_TRACE(frame);
		g_calls.presents = 0;
		g_calls.vertexBuffers.clear();
		m_surface->beginFrame();
		for(std::int32_t quad = 0; quad < quads; ++quad)
			m_surface->fillRect(quad % 800, 0, 1, 1, 255, 0, 0, 255);
		m_surface->endFrame();
		EXPECT_EQ(g_calls.presents, 1);
		// Each frame index grows by itself, once.
		std::vector<VkDeviceSize> expected;
		if(frame < 2)
			expected.push_back(grown);
		EXPECT_EQ(g_calls.vertexBuffers, expected);
	}
	// The frames after it draw as before.
	beginFrame();
	m_surface->fillRect(5, 5, 10, 10, 0, 0, 255, 255);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(5, 5), (Pixel{0, 0, 255}));
}

// The first recording of a frame that outgrows its vertex buffer is thrown away, and with it the
// writes of the sprites and kept texts it was the first to draw: the caches must not keep them as
// written. Their pages stay, ready for sampling, as any part of a frame leaves them: the only page
// made after the back end started is the text page of the first kept text.
TEST_F(VulkanTest, ASpriteOrKeptTextFirstDrawnInAThrownAwayRecordingShowsInTheFramesAfter)
{
	// Glyph 'A' of the frame's font sheet (picture 2) is a 6 x 8 block of white.
	std::int16_t glyphX[256] = {}, glyphY[256] = {}, glyphWidth[256] = {}, glyphHeight[256] = {};
	glyphWidth[std::uint8_t('A')] = 6;
	glyphHeight[std::uint8_t('A')] = 8;
	const auto drawSpriteAndText = [&] {
		m_surface->drawSprite(7, 0, 0);
		m_surface->drawKeptText(2, 100, 100, "A", 0, 1, 0, 255, 0, glyphX, glyphY, glyphWidth, glyphHeight);
	};
	ASSERT_NE(openSurface(), nullptr);
	const BatchedSurface& caches = dynamic_cast<BatchedSurface&>(*m_surface);
	const std::int32_t pagesMade = caches.cachePagesMade();
	g_calls.presents = 0;
	m_surface->beginFrame();
	drawSpriteAndText();
	// 262145 quads are one vertex too many for the first buffer.
	for(std::int32_t quad = 0; quad < 262144; ++quad)
		m_surface->fillRect(quad % 800, 599, 1, 1, 255, 0, 0, 255);
	m_surface->endFrame();
	ASSERT_EQ(g_calls.presents, 1);
	// The frame drawn again in its place draws no kept text here: what the text atlas keeps now is
	// what the thrown-away recording left it, which should be nothing.
	EXPECT_EQ(caches.getKeptTexts().size(), 0u);
	for(std::int32_t frame = 0; frame < 2; ++frame)
	{
		SCOPED_TRACE(frame);
		beginFrame();
		drawSpriteAndText();
		Screen screen = endFrame();
		ASSERT_TRUE(screen.pixels);
		EXPECT_EQ(screen.at(5, 5), (Pixel{7, 248, 100}));
		EXPECT_EQ(screen.at(102, 104), (Pixel{0, 255, 0}));
	}
	EXPECT_EQ(caches.cachePagesMade(), pagesMade + 1);
}

// A frame in flight may still sample the prescale target that a larger game view replaces: the
// old one goes only once that frame is done. The frames are not read back, which would wait for
// them; the validation layer checks every test.
TEST_F(VulkanTest, AGrowingEnlargedGameViewKeepsEachOldPrescaleTargetUntilItsFrameIsDone)
{
	ASSERT_NE(openSurface(), nullptr);
	g_engine.setAntialiasing(2);
	const auto drawEnlarged = [this](std::int32_t width, std::int32_t height) {
		beginFrame();
		m_surface->beginGameView();
		m_surface->fillRect(0, 0, 480, 352, 200, 200, 200, 255);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, width, height);
	};
	const std::int32_t sizes[][2] = {{800, 600}, {1000, 750}, {1440, 1056}, {1920, 1408}};
	for(const auto& size : sizes)
	{
		drawEnlarged(size[0], size[1]);
		m_surface->endFrame();
	}
	drawEnlarged(800, 600);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(400, 300), (Pixel{200, 200, 200}));
	EXPECT_EQ(g_engine.getAntialiasing(), 2);
	EXPECT_TRUE(m_validation.layerLoaded());
}

// The caches emptied between two frames, as the login's data files are installed: the frame last
// submitted may still sample the automap area's texture, which the cache keeps and the next frame
// writes again; whatever goes between frames goes only once that frame is done, not when the next
// frame's slot comes round. The frames are not read back before the last, which would wait for them;
// the validation layer checks every test.
TEST_F(VulkanTest, AnAutomapAreaDroppedBetweenFramesGoesOnlyOnceTheFrameThatDrewItIsDone)
{
	ASSERT_NE(openSurface(), nullptr);
	// Colour index 180 is pure red.
	std::vector<std::uint8_t> area(256 * 256, 180);
	for(std::int32_t frame = 0; frame < 3; ++frame)
	{
		SCOPED_TRACE(frame);
		beginFrame();
		bool dirty = true;
		m_surface->drawAutomapArea(1, dirty, area.data(), 0, 0, 64, 64, 0, 0, 64, 64);
		m_surface->endFrame();
		m_surface->flushCaches();
	}
	beginFrame();
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(30, 30), (Pixel{0, 0, 0}));
	EXPECT_TRUE(m_validation.layerLoaded());
}

TEST_F(VulkanTest, AnImageThatCannotBeHadSkipsItsFrameAndALostDeviceOrSurfaceIsMadeAnew)
{
	struct Case
	{
		const char* what;
		std::deque<VkResult> acquired;
		std::int32_t presents;
		std::int32_t swapchains;
		// The render loop ends, so that the engine makes the surface anew, and the log says why.
		bool madeAnew;
	};
	const Case cases[] = {
		{"a lost surface", {VK_ERROR_SURFACE_LOST_KHR}, 0, 0, true},
		{"a lost device", {VK_ERROR_DEVICE_LOST}, 0, 0, true},
		{"a lost surface after an outdated swap chain", {VK_ERROR_OUT_OF_DATE_KHR, VK_ERROR_SURFACE_LOST_KHR}, 0, 1,
			true},
		{"an outdated swap chain is rebuilt and the frame goes on", {VK_ERROR_OUT_OF_DATE_KHR}, 1, 1, false},
		{"a swap chain outdated again skips only the frame", {VK_ERROR_OUT_OF_DATE_KHR, VK_ERROR_OUT_OF_DATE_KHR}, 0,
			1, false},
		{"a suboptimal image is drawn, then the swap chain is rebuilt", {VK_SUBOPTIMAL_KHR}, 1, 1, false},
	};
	ASSERT_NE(openSurface(), nullptr);
	for(const Case& acquisition : cases)
	{
		SCOPED_TRACE(acquisition.what);
		g_fakes.acquireResults = acquisition.acquired;
		g_calls.presents = 0;
		g_calls.swapchains = 0;
		g_surfaceLoopActive = true;
		LogCapture log;
		m_surface->beginFrame();
		m_surface->fillRect(0, 0, 800, 600, 255, 0, 0, 255);
		m_surface->drawPicture(1, 0, 0, 10, 10, 32, 32);
		m_surface->endFrame();
		EXPECT_EQ(g_calls.presents, acquisition.presents);
		EXPECT_EQ(g_calls.swapchains, acquisition.swapchains);
		EXPECT_EQ(g_surfaceLoopActive, !acquisition.madeAnew);
		const bool reported = std::any_of(log.getLines().begin(), log.getLines().end(),
			[](const std::string& line) { return line.find("surface is made anew") != std::string::npos; });
		EXPECT_EQ(reported, acquisition.madeAnew);
		g_surfaceLoopActive = true;
		// Later frames neither hang on a fence nor miss their picture.
		for(std::int32_t frame = 0; frame < 3; ++frame)
		{
			beginFrame();
			m_surface->fillRect(20, 20, 10, 10, 0, 255, 0, 255);
			Screen screen = endFrame();
			ASSERT_TRUE(screen.pixels);
			EXPECT_EQ(screen.at(20, 20), (Pixel{0, 255, 0}));
			EXPECT_EQ(screen.at(5, 5), (Pixel{0, 0, 0}));
		}
	}
}

// A window without a size (minimised) has no swap chain: frames are skipped until it has one.
TEST_F(VulkanTest, AWindowWithoutASizeSkipsFramesUntilItHasOneAgain)
{
	ASSERT_NE(openSurface(), nullptr);
	g_fakes.zeroExtent = true;
	m_surface->onResize(0, 0);
	g_calls.presents = 0;
	g_calls.swapchains = 0;
	for(std::int32_t frame = 0; frame < 2; ++frame)
	{
		m_surface->beginFrame();
		m_surface->beginGameView();
		m_surface->drawSprite(1, 0, 0);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 800, 600);
		m_surface->fillRect(0, 0, 10, 10, 255, 255, 255, 255);
		m_surface->endFrame();
	}
	EXPECT_EQ(g_calls.presents, 0);
	EXPECT_EQ(g_calls.swapchains, 0);

	g_fakes.zeroExtent = false;
	beginFrame();
	m_surface->fillRect(0, 0, 10, 10, 255, 255, 255, 255);
	Screen screen = endFrame();
	EXPECT_EQ(g_calls.presents, 1);
	EXPECT_EQ(g_calls.swapchains, 1);
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(5, 5), (Pixel{255, 255, 255}));
}

TEST_F(VulkanTest, SharpeningNeedsItsPipelineAndOtherwiseLeavesTheGameViewAlone)
{
	for(bool sharpenPipeline : {true, false})
	{
		SCOPED_TRACE(sharpenPipeline ? "with the sharpen pipeline" : "without it");
		g_fakes.failSharpenPipeline = !sharpenPipeline;
		g_messages.clear();
		ASSERT_NE(openSurface(), nullptr);
		EXPECT_TRUE(g_messages.empty());
		g_engine.setSharpening(false);
		Screen plain = drawGameViewFrame();
		g_engine.setSharpening(true);
		Screen sharpened = drawGameViewFrame();
		ASSERT_TRUE(plain.pixels);
		ASSERT_TRUE(sharpened.pixels);
		// Far from the edge nothing changes; next to it the sides draw apart only when the
		// pipeline exists.
		EXPECT_EQ(plain.at(100, 300), (Pixel{200, 200, 200}));
		EXPECT_EQ(sharpened.at(100, 300), (Pixel{200, 200, 200}));
		EXPECT_EQ(sharpened.at(700, 300), (Pixel{50, 50, 50}));
		bool differs = false;
		for(std::int32_t x = 390; x < 410; ++x)
			differs = differs || !(plain.at(x, 300) == sharpened.at(x, 300));
		EXPECT_EQ(differs, sharpenPipeline);
		g_engine.setSharpening(false);
		g_engine.shutdown();
		g_calls.pipelines = 0;
	}
}

TEST_F(VulkanTest, IntegerScalingSizesItsTargetByWholeFactorsWithinTheTextureLimit)
{
	struct Case
	{
		std::uint32_t maxTextureSize;
		std::int32_t width;
		std::int32_t height;
		std::pair<std::uint32_t, std::uint32_t> target;
	};
	const Case cases[] = {
		{16384, 1920, 1080, {1920, 1408}},
		{4096, 5000, 3000, {3840, 3168}},
		// 4320 would reach the destination but pass the device's maximum.
		{4096, 4200, 1000, {3840, 1056}},
		{16384, 800, 600, {960, 704}},
	};
	for(const Case& scaling : cases)
	{
		SCOPED_TRACE(std::to_string(scaling.width) + " x " + std::to_string(scaling.height));
		g_fakes.maxTextureSize = scaling.maxTextureSize;
		ASSERT_NE(openSurface(), nullptr);
		g_engine.setAntialiasing(2);
		g_calls.targetImages.clear();
		m_surface->beginFrame();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, scaling.width, scaling.height);
		m_surface->endFrame();
		ASSERT_EQ(g_calls.targetImages.size(), 1u);
		EXPECT_EQ(g_calls.targetImages[0], scaling.target);
		// A smaller view keeps the larger target.
		m_surface->beginFrame();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 640, 480);
		m_surface->endFrame();
		EXPECT_EQ(g_calls.targetImages.size(), 1u);
		EXPECT_EQ(g_engine.getAntialiasing(), 2);
		g_engine.shutdown();
	}
}

TEST_F(VulkanTest, TheAtlasLayoutFollowsTheMaximumTextureSize)
{
	struct Case
	{
		std::uint32_t maxTextureSize;
		std::size_t pages;
		std::uint32_t pageSize;
	};
	const Case cases[] = {{16384, 1, 4096}, {4096, 1, 4096}, {4095, 4, 2048}, {2048, 4, 2048}, {1024, 16, 1024}};
	for(const Case& layout : cases)
	{
		SCOPED_TRACE(layout.maxTextureSize);
		g_fakes.maxTextureSize = layout.maxTextureSize;
		g_calls.textureImages.clear();
		ASSERT_NE(openSurface(), nullptr);
		std::size_t pages = 0;
		for(const auto& image : g_calls.textureImages)
			if(image.first == layout.pageSize && image.second == layout.pageSize)
				++pages;
		// No page of kept texts is made before a text is kept.
		EXPECT_EQ(pages, layout.pages);
		g_engine.shutdown();
	}
}

TEST_F(VulkanTest, LightMapsDrawOneStripPerBandOrFourPerCell)
{
	ASSERT_NE(openSurface(), nullptr);
	std::vector<std::uint8_t> light(18 * 14 * 3, 128);
	struct Case
	{
		bool smooth;
		std::int32_t columns;
		std::int32_t rows;
		std::size_t draws;
		std::uint32_t vertices;
	};
	const Case cases[] = {
		{false, 18, 14, 14, 38},
		// Cell columns -1 to 18, each cell four strips.
		{true, 18, 14, 19 * 14 * 4, 4},
		{true, 1, 14, 2 * 14 * 4, 4},
		{false, 0, 14, 0, 0},
		{true, 18, 0, 0, 0},
	};
	for(const Case& grid : cases)
	{
		SCOPED_TRACE(std::to_string(grid.columns) + " x " + std::to_string(grid.rows));
		beginFrame();
		g_calls.plainDraws.clear();
		if(grid.smooth)
			m_surface->drawLightMapSmooth(light.data(), 16, 16, 32, grid.columns, grid.rows);
		else
			m_surface->drawLightMap(light.data(), 16, 16, 32, grid.columns, grid.rows);
		Screen screen = endFrame();
		ASSERT_EQ(g_calls.plainDraws.size(), grid.draws);
		for(std::uint32_t vertices : g_calls.plainDraws)
			EXPECT_EQ(vertices, grid.vertices);
		ASSERT_TRUE(screen.pixels);
	}
}

// Frames of a map scene: sprites that are new in every frame are written into the atlas between
// the map's draws, the game view is scaled in each filter mode and lit. The validation layer,
// with synchronization validation, watches all of it (checked after every test).
TEST_F(VulkanTest, ASceneWithSpriteUploadsAmidTheMapDrawsWhatItShould)
{
	ASSERT_NE(openSurface(), nullptr);
	std::vector<std::uint8_t> light(15 * 11 * 3, 255);
	std::uint32_t nextSprite = 1;
	for(std::int32_t frame = 0; frame < 6; ++frame)
	{
		SCOPED_TRACE(frame);
		g_engine.setAntialiasing(std::uint8_t(frame % 3));
		beginFrame();
		m_surface->beginGameView();
		for(std::int32_t tile = 0; tile < 165; ++tile)
		{
			// A few sprites already cached, then one that is new.
			m_surface->drawSprite(1 + std::uint32_t(tile % 4), (tile % 15) * 32, (tile / 15) * 32);
			m_surface->fillRect((tile % 15) * 32, (tile / 15) * 32, 4, 4, 0, 0, 0, 128);
			if(tile % 5 == 0)
				m_surface->drawSprite(100 + nextSprite++, (tile % 15) * 32 + 16, (tile / 15) * 32);
		}
		bool dirty = true;
		std::vector<std::uint8_t> area(256 * 256, std::uint8_t(frame * 10));
		m_surface->drawAutomapArea(frame, dirty, area.data(), 0, 0, 8, 8, 0, 0, 8, 8);
		EXPECT_FALSE(dirty);
		m_surface->beginScreen();
		m_surface->drawGameView(0, 0, 480, 352, 0, 0, 480, 352);
		m_surface->setClipRect(0, 0, 480, 352);
		m_surface->drawLightMap(light.data(), 16, 16, 32, 15, 11);
		m_surface->resetClipRect();
		m_surface->drawSprite(1, 600, 500);
		Screen screen = endFrame();
		ASSERT_TRUE(screen.pixels);
		// Sprite 1's left half in the first tile and on the screen, its transparent right half
		// showing the background.
		EXPECT_EQ(screen.at(8, 8), (Pixel{1, 254, 100}));
		EXPECT_EQ(screen.at(608, 508), (Pixel{1, 254, 100}));
		EXPECT_EQ(screen.at(624, 508), (Pixel{0, 0, 0}));
	}
}

namespace
{
// More distinct sprites than the atlas has cells, each of one opaque colour of its own.
const std::uint32_t MANY_SPRITES = 20000;

Pixel manySpriteColour(std::uint32_t id)
{
	return {std::int32_t(id % 256), std::int32_t(id / 256), 200};
}

std::vector<Canvas> manySprites()
{
	std::vector<Canvas> sprites;
	sprites.reserve(MANY_SPRITES);
	for(std::uint32_t id = 1; id <= MANY_SPRITES; ++id)
	{
		Pixel colour = manySpriteColour(id);
		sprites.push_back(
			solidSprite(Rgba{std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b), 255}));
	}
	return sprites;
}

// Sprite n shrunk to 4 x 4 pixels, in column (n - 1) % 200 and row (n - 1) / 200 of such squares.
void drawManySprites(Surface& surface, std::uint32_t first, std::uint32_t last)
{
	for(std::uint32_t id = first; id <= last; ++id)
		surface.drawSpriteScaled(id, std::int32_t((id - 1) % 200) * 4, std::int32_t((id - 1) / 200) * 4, 4, 4, 0, 0,
			32, 32);
}

// Empty when the square of every sprite from first to last shows its colour; otherwise the first
// that does not.
std::string firstWrongSprite(const Screen& screen, std::uint32_t first, std::uint32_t last)
{
	for(std::uint32_t id = first; id <= last; ++id)
	{
		Pixel shown = screen.at(std::int32_t((id - 1) % 200) * 4 + 2, std::int32_t((id - 1) / 200) * 4 + 2);
		if(!(shown == manySpriteColour(id)))
		{
			std::ostringstream text;
			text << "sprite " << id << " shows " << shown << " instead of " << manySpriteColour(id);
			return text.str();
		}
	}
	return "";
}
}

// 20,000 distinct sprites through the atlas: its 16,384 cells filled, a thousand a frame, then new
// sprites in the cells of those no longer drawn. Tens of thousands of writes hold a few memory
// objects, not one each (many drivers allow only 4,096 at once), nor make and free one each (a
// driver's allocation often goes through the kernel), with the validation layer watching, and every
// sprite shows in its own place once made.
TEST_F(VulkanTest, FramesOfMoreSpritesThanTheAtlasHoldsShowEachWithAFewMemoryObjects)
{
	m_sprites.reset();
	m_sprites = std::make_unique<TestSpriteFile>(manySprites());
	const std::uint32_t views[][2] = {{1, 16384}, {4001, MANY_SPRITES}};
	// More frames than any view needs at the allowance of the sprites it makes per frame.
	const std::int32_t MOST_FRAMES = 40;
	for(std::uint32_t maxTextureSize : {4096u, 1024u})
	{
		SCOPED_TRACE(maxTextureSize);
		g_fakes.maxTextureSize = maxTextureSize;
		ASSERT_NE(openSurface(), nullptr);
		ASSERT_TRUE(stepMakingClock(*m_surface, 1000));
		const std::int32_t before = g_calls.liveAllocations;
		const std::int32_t madeBefore = g_calls.allocationsMade;
		g_calls.peakAllocations = before;
		for(const auto& sprites : views)
		{
			SCOPED_TRACE(sprites[0]);
			std::string wrong = "not drawn";
			for(std::int32_t frame = 0; frame < MOST_FRAMES && !wrong.empty(); ++frame)
			{
				beginFrame();
				drawManySprites(*m_surface, sprites[0], sprites[1]);
				Screen screen = endFrame();
				ASSERT_TRUE(screen.pixels);
				wrong = firstWrongSprite(screen, sprites[0], sprites[1]);
			}
			EXPECT_EQ(wrong, "");
		}
		EXPECT_LE(g_calls.peakAllocations - before, 12);
		EXPECT_LE(g_calls.allocationsMade - madeBefore, 12);
		EXPECT_EQ(g_calls.overlappingCopies, 0);
		g_engine.shutdown();
	}
}

namespace
{
// Automap areas of 256 x 256 texels, 256 KiB each, area n all of colour index n % 216, drawn as
// 32 x 32 squares in rows of 25 from the top left. The area cache keeps 16 textures, so from the
// seventeenth on every area is written into the texture of one drawn before it in the same frame.
void drawAreas(Surface& surface, std::int32_t count)
{
	for(std::int32_t index = 0; index < count; ++index)
	{
		std::vector<std::uint8_t> area(256 * 256, std::uint8_t(index % 216));
		bool dirty = true;
		surface.drawAutomapArea(index, dirty, area.data(), index % 25 * 32, index / 25 * 32, 32, 32, 0, 0, 32, 32);
	}
}

// Empty when every area's square shows its colour (index n is red n / 36, green n / 6 and blue n,
// each modulo 6, in steps of 51); otherwise the first that does not.
std::string firstWrongArea(const Screen& screen, std::int32_t count)
{
	for(std::int32_t index = 0; index < count; ++index)
	{
		const std::int32_t colourIndex = index % 216;
		const Pixel colour = {colourIndex / 36 % 6 * 51, colourIndex / 6 % 6 * 51, colourIndex % 6 * 51};
		const Pixel shown = screen.at(index % 25 * 32 + 16, index / 25 * 32 + 16);
		if(!(shown == colour))
		{
			std::ostringstream text;
			text << "area " << index << " shows " << shown << " instead of " << colour;
			return text.str();
		}
	}
	return "";
}
}

// Frames that write more texels than their staging holds at its largest (300 areas, 75 MiB): each
// frame slot's staging grows to its cap, the rest of the frame runs in parts, each part waiting for
// the one before, and every area shows its own image. When a frame's vertices outgrow their buffer
// after a part ran, the frame is recorded again (the engine draws it anew): the part that ran
// already waited for the swap-chain image, which the frame recorded again must not wait for a
// second time.
TEST_F(VulkanTest, FramesOfMoreTexelsThanTheirStagingHoldsRunInPartsAndArePresentedOnce)
{
	const std::int32_t AREAS = 300;
	ASSERT_NE(openSurface(), nullptr);
	// Both frames in flight, each with its own staging.
	for(std::int32_t frame = 0; frame < 2; ++frame)
	{
		SCOPED_TRACE(frame);
		beginFrame();
		drawAreas(*m_surface, AREAS);
		Screen screen = endFrame();
		ASSERT_TRUE(screen.pixels);
		EXPECT_EQ(firstWrongArea(screen, AREAS), "");
	}

	g_calls.presents = 0;
	g_calls.vertexBuffers.clear();
	beginFrame();
	drawAreas(*m_surface, 200);
	// 262145 quads are one vertex too many for the first buffer.
	for(std::int32_t quad = 0; quad < 262145; ++quad)
		m_surface->fillRect(quad % 800, 599, 1, 1, 255, 0, 0, 255);
	drawAreas(*m_surface, 200);
	m_surface->endFrame();
	EXPECT_EQ(g_calls.presents, 1);
	EXPECT_FALSE(g_calls.vertexBuffers.empty());

	beginFrame();
	drawAreas(*m_surface, AREAS);
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(firstWrongArea(screen, AREAS), "");
	EXPECT_EQ(g_calls.overlappingCopies, 0);
}

// An automap area whose image changes between its draws in one frame is written again while its
// last write still waits for the draws. Both writes cover the same texels, which one copy command
// may not do: the later waits for the earlier, and the area shows its last image.
TEST_F(VulkanTest, AnAreaWrittenAgainBeforeItsDrawsRunShowsItsLastImage)
{
	ASSERT_NE(openSurface(), nullptr);
	beginFrame();
	// Colour indices 180, 30 and 5 are pure red, green and blue.
	for(std::uint8_t index : {180, 30, 5})
	{
		std::vector<std::uint8_t> area(256 * 256, index);
		bool dirty = true;
		m_surface->drawAutomapArea(1, dirty, area.data(), index, 0, 64, 64, 0, 0, 64, 64);
		EXPECT_FALSE(dirty);
	}
	Screen screen = endFrame();
	ASSERT_TRUE(screen.pixels);
	EXPECT_EQ(screen.at(30, 30), (Pixel{0, 0, 255}));
	EXPECT_EQ(g_calls.overlappingCopies, 0);
}
