#pragma once

#include "render/HeldTexelWrites.h"
#include "render/TextureRecordSurface.h"
#include "render_native/VulkanFunctions.h"
#include "render_native/VulkanTexture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tsl/robin_set.h>
#include <vector>

// A buffer with the memory bound to it, and where that memory is mapped when it stays mapped.
struct VulkanBuffer
{
	VkBuffer buffer = VK_NULL_HANDLE;
	VkDeviceMemory memory = VK_NULL_HANDLE;
	VkDeviceSize size = 0;
	std::uint8_t* mapped = nullptr;
};

// Host memory the device copies texels from: one buffer, mapped for its whole life, filled front to
// back and emptied once the copies that read it have run.
struct TexelStaging
{
	VulkanBuffer buffer;
	VkDeviceSize used = 0;
};

// The Vulkan 1.0 back end, loaded through SDL's Vulkan loader. Every quad is a vertex of the shared
// quad batch; a frame's vertices collect in one list that goes to the device in one copy at the end
// of the frame, and the draws recorded meanwhile address them by position. Two frames are in
// flight, each with its own command buffer, vertex buffer, texel staging and list of objects whose
// release waits for that frame's fence. Texels written into a texture that may already be drawn
// from wait as pending copies, issued together before the next draw. The swap chain, render passes
// and pipelines are rebuilt together when the window changes size or the surface reports them out
// of date. Its definitions lie in one file per concern: SurfaceVulkan.cpp (loading and device),
// SurfaceVulkanSwapchain.cpp, SurfaceVulkanFrames.cpp (frames and memory), SurfaceVulkanTextures.cpp,
// SurfaceVulkanUploads.cpp (texel uploads), SurfaceVulkanDrawing.cpp, SurfaceVulkanGameView.cpp.
class SurfaceVulkan : public TextureRecordSurface<VulkanTexture>
{
public:
	SurfaceVulkan();
	~SurfaceVulkan() override;
	SurfaceVulkan(const SurfaceVulkan&) = delete;
	SurfaceVulkan& operator=(const SurfaceVulkan&) = delete;

	bool createDevice() override;
	const char* getEngineName() override { return engineName; }
	const char* getApiText() override { return m_apiText.empty() ? nullptr : m_apiText.c_str(); }
	const char* getAdapterName() override { return m_adapterName.empty() ? nullptr : m_adapterName.c_str(); }
	std::uint32_t getMemoryMB() override { return m_videoMemoryMB; }
	void Init() override;
	void onResize(std::int32_t width, std::int32_t height) override;
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override;
	void keepPresentedFrames(bool keep) override { m_keepFrames = keep; }
	// The frames' texel staging: what waits for a later draw goes through it.
	std::size_t heldTexelBytes() const override;

	void beginFrame() override;
	void endFrame() override;

	void beginScreen() override;
	void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
	void resetClipRect() override;

private:
	// The graphics pipelines, in the order of their layouts and shaders.
	enum class Pipeline
	{
		// Vertex colours, alpha blending.
		Solid,
		// The target's colour times the vertex colour, in triangle strips: the light maps.
		Multiply,
		// The texture times the vertex colour, alpha blending.
		Textured,
		// The sharpened game view, without blending.
		Sharpen,
		// None bound since the render pass began.
		None,
	};
	static constexpr std::size_t pipelineCount = std::size_t(Pipeline::None);

	// The vertex stage's push constants, laid out as the shaders' block UniformBufferObject.
	struct PushConstants
	{
		// 2 / the target's width and height: pixels to clip space.
		float vkSize[2];
		// The sharpen shader's step to the diagonal neighbours, in texture coordinates.
		float pxSize[2];
	};

	// What one frame in flight owns. The fence is signalled when the device has finished the
	// frame; only then may its buffers be written again and what it defers be released.
	struct Frame
	{
		VkCommandBuffer commands = VK_NULL_HANDLE;
		VkSemaphore imageAvailable = VK_NULL_HANDLE;
		VkSemaphore renderFinished = VK_NULL_HANDLE;
		VkFence inFlight = VK_NULL_HANDLE;
		// The frame's vertices, copied through the staging buffer at its end.
		VulkanBuffer vertexBuffer;
		VulkanBuffer stagingBuffer;
		// What the frame writes into textures it may already have drawn from.
		TexelStaging texels;
		// The screen as this frame left it, copied before presenting while frames are kept for
		// screenshots.
		VulkanBuffer screenCopy;
		// Released once the frame's fence has been waited for.
		std::vector<std::unique_ptr<VulkanTexture>> deferredTextures;
		std::vector<VulkanBuffer> deferredBuffers;
	};

	static constexpr std::int32_t FRAMES_IN_FLIGHT = 2;
	static constexpr const char* engineName = "Vulkan";
	static constexpr VkFormat textureFormat = VK_FORMAT_B8G8R8A8_UNORM;
	static constexpr std::uint64_t noTimeout = ~std::uint64_t(0);
	// Room for this many vertices in each frame's vertex buffer before it has to grow.
	static constexpr std::size_t initialVertexCapacity = 1048576;
	// A frame's texel staging starts at this size, what the OpenGL back ends hold of writes, and
	// doubles while a frame needs more, up to the cap (8,192 sprites); a frame that needs still
	// more is submitted in parts. A frame that needed no more than the starting size gives a larger
	// staging back, so that a storm of new sprites leaves none behind it. Textures written whole,
	// and any texture between frames, go through one buffer of the starting size, a band of rows
	// at a time.
	static constexpr VkDeviceSize texelStagingSize = HeldTexelWrites::MAX_BYTES;
	static constexpr VkDeviceSize texelStagingCap = 32 << 20;

	// A texel copy that waits in the frame until the next draw.
	struct PendingCopy
	{
		TextureHandle texture;
		VkBuffer staging;
		VkBufferImageCopy region;
	};
	// A 32 x 32 block of a texture that a pending copy writes: a second write into it must wait for
	// the first, since one copy command may not write a texel twice.
	struct PendingBlock
	{
		TextureHandle texture;
		std::uint32_t block;
		bool operator==(const PendingBlock& other) const
		{
			return texture == other.texture && block == other.block;
		}
	};
	struct PendingBlockHash
	{
		std::size_t operator()(const PendingBlock& key) const;
	};

	// A texture's handle is the address of its record.
	static VulkanTexture& textureOf(TextureHandle handle) { return *reinterpret_cast<VulkanTexture*>(handle); }
	static TextureHandle handleOf(VulkanTexture& texture)
	{
		return TextureHandle(reinterpret_cast<std::uintptr_t>(&texture));
	}

	// GpuCacheDevice: a cache texture's handle is its record, owned by the caches until deleted.
	TextureHandle createCacheTexture(std::int32_t width, std::int32_t height) override;
	void deleteCacheTexture(TextureHandle texture) override;
	bool uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels) override;
	void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) override;
	bool acceptsDrawing() const override { return m_recording; }

	// GameViewSurface: both targets are textures with framebuffers of the target pass; the game
	// view's pass clears it, sharpening is the sharpen pipeline, and the light maps draw their own
	// strips with the multiply pipeline. Nothing is drawn outside a frame.
	BatchTexture createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear) override;
	bool bindGameViewTarget() override;
	void bindPrescaleTarget() override;
	void replacePixels(bool replace) override;
	bool beginSharpening(float stepX, float stepY) override;
	void endSharpening() override;
	bool beginLightMap() override;
	void endLightMap() override;
	void drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength) override;
	void drawLightMapQuads(const std::vector<BatchVertex>& vertices) override;

	// Device (SurfaceVulkan.cpp).
	bool createInstanceAndDevice();
	bool createDeviceObjects();

	// Swap chain, passes and pipelines (SurfaceVulkanSwapchain.cpp). The creating steps of the
	// swap chain return the reason they failed, or null.
	const char* createSwapchain();
	// The format of those the surface offers that the screen is drawn in; false when it offers none
	// the client can draw.
	bool chooseSwapchainFormat(VkSurfaceFormatKHR& format);
	const char* createPipelines();
	// VK_NULL_HANDLE when the device cannot make them.
	VkImageView createImageView(VkImage image, VkFormat format);
	VkFramebuffer createFramebuffer(VkRenderPass pass, VkImageView view, std::uint32_t width, std::uint32_t height);
	void destroySwapchain();
	bool createRenderPasses();
	VkRenderPass createRenderPass(VkFormat format, VkAttachmentLoadOp loadOp, VkImageLayout initialLayout,
		VkImageLayout finalLayout);
	VkPipeline createPipeline(Pipeline pipeline, VkRenderPass renderPass);
	VkShaderModule createShaderModule(const std::uint32_t* code, std::size_t size);
	void remakeGameViewTarget();
	bool createScreenCopies();
	void rebuildSwapchain();

	// True when a vkCreate call succeeded; otherwise the handle it was to make is null.
	template<class Handle>
	static bool created(VkResult result, Handle& handle)
	{
		if(result != VK_SUCCESS)
			handle = VK_NULL_HANDLE;
		return result == VK_SUCCESS;
	}
	// Destroys a device object, if there is one, with its vkDestroy function and forgets it.
	template<class Handle, class Destroy>
	void destroyHandle(Destroy destroy, Handle& handle)
	{
		if(handle)
			destroy(m_device, handle, nullptr);
		handle = VK_NULL_HANDLE;
	}

	// Buffers, memory and frames (SurfaceVulkanFrames.cpp).
	bool createBuffer(VulkanBuffer& buffer, VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags flags);
	void destroyBuffer(VulkanBuffer& buffer);
	bool allocateMemory(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags, VkDeviceMemory& memory);
	bool updateVertexBuffer(const void* data, std::size_t size, bool& redraw);
	bool updateIndexBuffer(const void* data, std::size_t size);
	// Writes the data into staging and copies it into target, for the vertex stage to read by
	// readBy; false when it could not.
	bool copyThroughStaging(const VulkanBuffer& staging, const VulkanBuffer& target, const void* data,
		std::size_t size, VkAccessFlags readBy);
	bool beginUploadCommands();
	void submitUploadCommands();
	// Begins the frame's command buffer with its vertex and index buffers bound.
	void beginFrameCommands();
	// Submits what the frame recorded; the last part signals the frame's semaphore and fence.
	void submitFrameCommands(bool last);
	// Copies the frame's vertices to the device; grown is set when the buffer had to grow instead.
	void uploadFrameVertices(bool& grown);
	// Runs what the frame recorded so far and waits for it, then goes on recording the frame.
	void submitFramePart();

	// Textures (SurfaceVulkanTextures.cpp).
	// The texture made anew with the pixels (rows packed, top first; null makes it transparent);
	// handle 0 when it cannot be made.
	BatchTexture createTexture(VulkanTexture& texture, std::int32_t width, std::int32_t height, bool linear,
		bool renderTarget, const std::uint8_t* pixels) override;
	void recordImageBarrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to,
		VkAccessFlags fromAccess, VkAccessFlags toAccess, VkPipelineStageFlags fromStage, VkPipelineStageFlags toStage);
	void releaseTexture(VulkanTexture& texture);
	// The frame whose fence, once waited for, frees what is let go now: the one being recorded, or
	// between frames the last one submitted, which may still use it.
	Frame& releasingFrame();
	// Releases the texture once no frame in flight uses it.
	void deferTexture(VulkanTexture& texture);
	void releaseDeferred(Frame& frame);

	// Texel uploads (SurfaceVulkanUploads.cpp).
	// Writes the pixels (rows packed, top first; null writes zeros) into the region. A fresh texture
	// (its texels undefined so far) and any texture between frames are written at once; otherwise
	// the copy waits until the next draw. False when the device could not take them.
	bool uploadRegion(VulkanTexture& texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels, bool fresh);
	// Room for as many of the rows as fit, at offset; 0 when none fit below the limit.
	std::int32_t reserveRows(TexelStaging& staging, VkDeviceSize limit, VkDeviceSize rowBytes, std::int32_t rows,
		VkDeviceSize& offset);
	bool copyNow(VulkanTexture& texture, const VkBufferImageCopy& region, bool fresh);
	void recordTexelCopies(VkCommandBuffer commands, VkImage image, VkBuffer staging, const VkBufferImageCopy* regions,
		std::uint32_t count, bool fresh);
	// Records the pending copies (closing the render pass) and forgets them.
	void issuePendingCopies();

	// Recording (SurfaceVulkanDrawing.cpp; what the game view asks for in SurfaceVulkanGameView.cpp).
	void endRenderPass();
	void ensureRenderPass();
	void beginTarget(VulkanTexture* target, bool clear);
	void bindPipeline(Pipeline pipeline);
	void pushConstants();
	void applyScissor();
	// The viewport, scissor and push constants of the current target, which a command buffer does
	// not keep from another.
	void applyTargetState();
	void appendVertices(const BatchVertex* vertices, std::size_t count);
	void recordScreenCopy();
	// Strips of stripLength vertices each into the frame's vertices, one draw each.
	void drawVertexStrips(const std::vector<BatchVertex>& vertices, std::uint32_t stripLength);

	VulkanFunctions m_vk;
	std::string m_apiText;
	std::string m_adapterName;
	std::uint32_t m_videoMemoryMB = 0;

	VkInstance m_instance = VK_NULL_HANDLE;
	VkSurfaceKHR m_surface = VK_NULL_HANDLE;
	VkPhysicalDevice m_physicalDevice = VK_NULL_HANDLE;
	// A device that draws on the processor, whose images reach an X window 24 bits deep.
	bool m_softwareDevice = false;
	VkPhysicalDeviceMemoryProperties m_memoryProperties = {};
	VkDevice m_device = VK_NULL_HANDLE;
	std::uint32_t m_graphicsFamily = 0xFFFFFFFFu;
	std::uint32_t m_presentFamily = 0xFFFFFFFFu;
	VkQueue m_graphicsQueue = VK_NULL_HANDLE;
	VkQueue m_presentQueue = VK_NULL_HANDLE;
	VkDescriptorSetLayout m_descriptorSetLayout = VK_NULL_HANDLE;
	VkPipelineLayout m_pipelineLayout = VK_NULL_HANDLE;
	VkSampler m_samplers[2] = {};
	VkCommandPool m_commandPool = VK_NULL_HANDLE;
	VkCommandBuffer m_uploadCommandBuffer = VK_NULL_HANDLE;
	Frame m_frames[FRAMES_IN_FLIGHT];

	// Rebuilt with the swap chain. Pipelines [0] go with the screen pass, [1] with the target
	// passes; both sets are the same objects when the swap chain has the targets' format.
	VkSwapchainKHR m_swapchain = VK_NULL_HANDLE;
	VkFormat m_swapchainFormat = VK_FORMAT_UNDEFINED;
	VkExtent2D m_swapchainExtent = {0, 0};
	bool m_screenCopySupported = false;
	std::vector<VkImage> m_swapchainImages;
	std::vector<VkImageView> m_swapchainImageViews;
	std::vector<VkFramebuffer> m_framebuffers;
	VkRenderPass m_screenPass = VK_NULL_HANDLE;
	VkRenderPass m_targetPass = VK_NULL_HANDLE;
	VkRenderPass m_targetClearPass = VK_NULL_HANDLE;
	VkPipeline m_pipelines[2][pipelineCount] = {};
	bool m_separateTargetPipelines = false;
	bool m_sharpenAvailable = false;
	// The frame whose screen copy holds the last frame presented, or -1 when it was not kept.
	std::int32_t m_lastScreenCopy = -1;
	bool m_keepFrames = false;

	VulkanBuffer m_indexBuffer;
	std::vector<BatchVertex> m_vertices;
	TexelStaging m_uploadStaging;
	std::vector<PendingCopy> m_pendingCopies;
	tsl::robin_set<PendingBlock, PendingBlockHash> m_pendingBlocks;
	std::vector<VkBufferImageCopy> m_copyRegions;

	// The frame being recorded.
	std::int32_t m_currentFrame = 0;
	std::uint32_t m_imageIndex = 0;
	bool m_recording = false;
	bool m_passOpen = false;
	bool m_redrawFrame = false;
	bool m_rebuildAfterPresent = false;
	bool m_frameUploads = false;
	// A part of the frame was submitted: it waited for the swap-chain image.
	bool m_imageWaited = false;
	// The recording cannot be submitted (the vertex buffer it draws from was replaced while parts
	// of it ran): the frame is recorded again.
	bool m_frameDiscarded = false;
	VulkanTexture* m_currentTarget = nullptr;
	std::int32_t m_targetWidth = 0;
	std::int32_t m_targetHeight = 0;
	VkRect2D m_clip = {};
	Pipeline m_boundPipeline = Pipeline::None;
	// The pipeline the batch's textured quads use: textured, or sharpen for the game view.
	Pipeline m_texturedPipeline = Pipeline::Textured;
	std::uint32_t m_drawBase = 0;
	PushConstants m_pushConstants = {};
};
