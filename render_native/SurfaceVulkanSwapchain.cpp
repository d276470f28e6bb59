/*
 * Builds the swap chain from what the surface reports, then the objects that depend on its format
 * and size. rebuildSwapchain waits for the device to go idle, then createSwapchain tears down the
 * old set and goes through images, views, render passes, pipelines, framebuffers and screen copies
 * in that order, since the later steps take handles made by the earlier ones. Steps report failure
 * as a message or a null handle, and what was already made stays in its member until
 * destroySwapchain runs again. The texture code shares createImageView, createFramebuffer and
 * m_targetPass.
 */
#include "render_native/SurfaceVulkan.h"

#include "engine/Engine.h"
#include "render/SurfaceFailure.h"
#include "render_native/VulkanChoices.h"
#include "render_native/VulkanEnumerate.h"

#include <algorithm>
#include <iterator>

#include "vulkan_shaders/plain_frag.h"
#include "vulkan_shaders/plain_vert.h"
#include "vulkan_shaders/sharpen_frag.h"
#include "vulkan_shaders/sharpen_vert.h"
#include "vulkan_shaders/textured_frag.h"
#include "vulkan_shaders/textured_vert.h"

// The swap chain with what is rebuilt along with it: the render passes, the pipelines, the screen
// copies and the game view's targets.

void SurfaceVulkan::onResize(std::int32_t, std::int32_t)
{
	// The extent comes from the surface itself; the engine's numbers may lag behind it.
	rebuildSwapchain();
}

// A null message from createSwapchain means either success or a window without a size, so
// m_swapchain is tested as well before the game view's targets are made again.
void SurfaceVulkan::rebuildSwapchain()
{
	if(!m_device)
		return;
	// destroySwapchain destroys its objects at once instead of deferring them to a frame, so no
	// submitted work may still be using them.
	m_vk.vkDeviceWaitIdle(m_device);
	if(const char* failure = createSwapchain())
		failSurface(engineName, failure);
	else if(m_swapchain)
		remakeGameViewTarget();
}

// Returns null on success and also when the window has no size, in which case m_swapchain stays
// null; otherwise returns the text to report. The device must be idle on entry.
const char* SurfaceVulkan::createSwapchain()
{
	// The old swap chain goes first because a surface can serve only one live swap chain, and none
	// is handed over as oldSwapchain below.
	destroySwapchain();
	VkSurfaceCapabilitiesKHR capabilities = {};
	m_vk.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(m_physicalDevice, m_surface, &capabilities);
	const std::vector<VkPresentModeKHR> modes = enumerateVulkan<VkPresentModeKHR>(
		[&](std::uint32_t* count, VkPresentModeKHR* entries)
		{ m_vk.vkGetPhysicalDeviceSurfacePresentModesKHR(m_physicalDevice, m_surface, count, entries); });

	// The device was refused where the surface offered no format to draw in.
	VkSurfaceFormatKHR format = {};
	if(!chooseSwapchainFormat(format))
		return "Failed to create swapchain.";
	VkExtent2D extent = chooseSwapExtent(capabilities, g_engine.getWindowWidth(), g_engine.getWindowHeight());
	// A minimised window has nothing to show; the swap chain is made again when it has a size.
	if(extent.width == 0 || extent.height == 0)
		return nullptr;

	// Copying out of swap chain images is an optional usage. Asking for it where the surface lacks
	// it would be invalid, so the flag decides both the image usage here and whether copy buffers
	// are made at the end.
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
	// With two different families the images are shared concurrently, so they need no ownership
	// transfer between drawing and presenting; recordImageBarrier names no queue families either.
	// With one family, exclusive use is enough. The families array has to live until the create
	// call below.
	if(m_graphicsFamily == m_presentFamily)
		swapchainInfo.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
	else
	{
		swapchainInfo.imageSharingMode = VK_SHARING_MODE_CONCURRENT;
		swapchainInfo.queueFamilyIndexCount = 2;
		swapchainInfo.pQueueFamilyIndices = families;
	}
	// Identity means the presentation engine shows the picture as drawn. Where that is not
	// offered, the current transform is passed, which asks it for no extra rotation.
	swapchainInfo.preTransform = (capabilities.supportedTransforms & VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR) ?
		VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR : capabilities.currentTransform;
	swapchainInfo.compositeAlpha = chooseCompositeAlpha(capabilities.supportedCompositeAlpha);
	swapchainInfo.presentMode = choosePresentMode(modes, g_engine.getVerticalSync());
	swapchainInfo.clipped = VK_TRUE;
	if(m_vk.vkCreateSwapchainKHR(m_device, &swapchainInfo, nullptr, &m_swapchain) != VK_SUCCESS)
	{
		// The output handle has no dependable value after a failure, and both rebuildSwapchain and
		// destroySwapchain go by this member.
		m_swapchain = VK_NULL_HANDLE;
		return "Failed to create swapchain.";
	}
	// These images belong to the swap chain and are never destroyed on their own; only the views
	// made from them are.
	m_swapchainImages = enumerateVulkan<VkImage>([&](std::uint32_t* count, VkImage* entries)
		{ m_vk.vkGetSwapchainImagesKHR(m_device, m_swapchain, count, entries); });
	if(m_swapchainImages.empty())
		return "Failed to create swapchain.";
	// Format and extent are stored before the steps below, which read them from the members: the
	// passes take the format, the framebuffers and screen copies the extent.
	m_swapchainFormat = format.format;
	m_swapchainExtent = extent;

	for(VkImage image : m_swapchainImages)
	{
		VkImageView view = createImageView(image, m_swapchainFormat);
		if(!view)
			return "Failed to create imageview.";
		m_swapchainImageViews.push_back(view);
	}
	// The passes come before the pipelines and framebuffers because both are created against a
	// pass.
	if(!createRenderPasses())
		return "Failed to create render pass.";
	if(const char* failure = createPipelines())
		return failure;
	// One framebuffer for each view, in the same order, so an image's index in the swap chain also
	// finds its framebuffer.
	for(VkImageView view : m_swapchainImageViews)
	{
		m_framebuffers.push_back(
			createFramebuffer(m_screenPass, view, m_swapchainExtent.width, m_swapchainExtent.height));
		if(!m_framebuffers.back())
			return "Failed to create framebuffers.";
	}

	// The screen pass loads what is there, so every image starts in the layout it leaves them in.
	if(!beginUploadCommands())
		return "Failed to create swapchain.";
	// The old layout is undefined because a new image holds nothing worth keeping, and the access
	// masks are zero because no earlier write has to be made visible.
	for(VkImage image : m_swapchainImages)
		recordImageBarrier(m_uploadCommandBuffer, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, 0,
			0, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
	submitUploadCommands();

	// Reading the screen back is the only thing lost when these buffers cannot be made, so the
	// failure clears the flag instead of failing the surface.
	if(m_screenCopySupported && !createScreenCopies())
		m_screenCopySupported = false;
	return nullptr;
}

bool SurfaceVulkan::chooseSwapchainFormat(VkSurfaceFormatKHR& format)
{
	const std::vector<VkSurfaceFormatKHR> formats = enumerateVulkan<VkSurfaceFormatKHR>(
		[&](std::uint32_t* count, VkSurfaceFormatKHR* entries)
		{ m_vk.vkGetPhysicalDeviceSurfaceFormatsKHR(m_physicalDevice, m_surface, count, entries); });
	return chooseSurfaceFormat(formats, m_softwareDevice, format);
}

// Fills m_pipelines, where set 0 draws to the screen and set 1 to target textures. If the swap
// chain has textureFormat, one set is built and its handles are copied to the other; with a
// different format, such as R8G8B8A8, the loop runs twice and the second round builds against
// m_targetPass.
const char* SurfaceVulkan::createPipelines()
{
	// The screen pass and the target passes differ in format only when the swap chain is not
	// B8G8R8A8; then the targets get pipelines of their own.
	m_separateTargetPipelines = m_swapchainFormat != textureFormat;
	const std::int32_t sets = m_separateTargetPipelines ? 2 : 1;
	for(std::int32_t set = 0; set < sets; ++set)
	{
		VkRenderPass pass = set == 0 ? m_screenPass : m_targetPass;
		VkPipeline* pipelines = m_pipelines[set];
		for(std::size_t number = 0; number < pipelineCount; ++number)
			pipelines[number] = createPipeline(Pipeline(number), pass);
		// Solid, Multiply and Textured are required in each set that is built. A missing Sharpen
		// pipeline is let through here and settled after the loop.
		if(!pipelines[std::size_t(Pipeline::Solid)] || !pipelines[std::size_t(Pipeline::Multiply)])
			return "Failed to create graphic pipeline(SOLID COLORS).";
		if(!pipelines[std::size_t(Pipeline::Textured)])
			return "Failed to create graphic pipeline(TEXTURE).";
	}
	if(!m_separateTargetPipelines)
		std::copy(std::begin(m_pipelines[0]), std::end(m_pipelines[0]), std::begin(m_pipelines[1]));
	// Without the sharpen pipeline the game view is scaled unsharpened.
	const std::size_t sharpen = std::size_t(Pipeline::Sharpen);
	// Both sets must have it, because sharpening may be drawn to the screen or to a target.
	m_sharpenAvailable = m_pipelines[0][sharpen] && m_pipelines[1][sharpen];
	return nullptr;
}

// Views the single mip level and single layer of a colour image, for swap chain images and
// textures alike. Returns a null handle on failure, which callers test.
VkImageView SurfaceVulkan::createImageView(VkImage image, VkFormat format)
{
	VkImageViewCreateInfo viewInfo = {};
	viewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
	viewInfo.image = image;
	viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
	viewInfo.format = format;
	viewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
	VkImageView view = VK_NULL_HANDLE;
	if(m_vk.vkCreateImageView(m_device, &viewInfo, nullptr, &view) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	return view;
}

// A framebuffer works with any pass compatible with the one given here. Compatibility ignores load
// operations and layouts, so a texture's framebuffer made for m_targetPass also fits
// m_targetClearPass.
VkFramebuffer SurfaceVulkan::createFramebuffer(VkRenderPass pass, VkImageView view, std::uint32_t width,
	std::uint32_t height)
{
	const VkFramebufferCreateInfo framebufferInfo = {
		VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO, nullptr, 0, pass, 1, &view, width, height, 1};
	VkFramebuffer framebuffer = VK_NULL_HANDLE;
	if(m_vk.vkCreateFramebuffer(m_device, &framebufferInfo, nullptr, &framebuffer) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	return framebuffer;
}

bool SurfaceVulkan::createScreenCopies()
{
	// Four bytes for each pixel: 1920 x 1080 needs 8,294,400 bytes. The cast on the first factor
	// makes the whole product 64 bits wide.
	VkDeviceSize size = VkDeviceSize(m_swapchainExtent.width) * m_swapchainExtent.height * 4;
	// One buffer for each frame slot. Host-coherent memory lets the processor read a finished copy
	// without invalidating a mapped range first.
	for(Frame& frame : m_frames)
		if(!createBuffer(frame.screenCopy, size, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
			   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT))
			return false;
	return true;
}

// Takes things down roughly in reverse of createSwapchain: framebuffers before the passes and
// views they were made from, and views before the swap chain that owns their images. Also run
// before each build, so it has to cope with a set that was only partly made.
void SurfaceVulkan::destroySwapchain()
{
	releaseTexture(m_prescaleTarget);
	releaseTexture(m_gameViewTarget);
	forgetGameViewTargets();
	for(VkFramebuffer& framebuffer : m_framebuffers)
		destroyHandle(m_vk.vkDestroyFramebuffer, framebuffer);
	m_framebuffers.clear();
	// The target set holds the screen set's pipelines again unless it has its own.
	for(std::size_t number = 0; number < pipelineCount; ++number)
	{
		// Shared handles stand in both sets, so without this the inner loop would destroy the same
		// pipeline twice. The flag still describes the old pipelines, as createPipelines changes
		// it only later.
		if(!m_separateTargetPipelines)
			m_pipelines[1][number] = VK_NULL_HANDLE;
		for(VkPipeline* set : m_pipelines)
			destroyHandle(m_vk.vkDestroyPipeline, set[number]);
	}
	m_sharpenAvailable = false;
	// The loop goes over pointers so that destroyHandle receives the members themselves and not
	// copies of them.
	for(VkRenderPass* pass : {&m_targetClearPass, &m_targetPass, &m_screenPass})
		destroyHandle(m_vk.vkDestroyRenderPass, *pass);
	for(VkImageView& view : m_swapchainImageViews)
		destroyHandle(m_vk.vkDestroyImageView, view);
	m_swapchainImageViews.clear();
	m_swapchainImages.clear();
	for(Frame& frame : m_frames)
		destroyBuffer(frame.screenCopy);
	// The copy buffers are gone, so an earlier index must not lead to one of them; -1 cannot be an
	// index.
	m_lastScreenCopy = -1;
	destroyHandle(m_vk.vkDestroySwapchainKHR, m_swapchain);
	// Stays at zero while there is no swap chain, as with a minimised window, because
	// createSwapchain sets it only after a successful create.
	m_swapchainExtent = {0, 0};
	// Nothing recorded may point at the textures just released.
	m_batch.flush();
}

// Needs m_swapchainFormat to be set. Each pass is attempted even if an earlier one failed, and the
// ones that were made are left for destroySwapchain.
bool SurfaceVulkan::createRenderPasses()
{
	// The screen keeps its picture between passes of one frame; a target pass leaves its texture
	// ready to be sampled, and the clearing one starts from nothing.
	m_screenPass = createRenderPass(m_swapchainFormat, VK_ATTACHMENT_LOAD_OP_LOAD, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
		VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
	// Loading expects the texture to be in the sampling layout already, which createTexture
	// ensures by uploading to render targets too.
	m_targetPass = createRenderPass(textureFormat, VK_ATTACHMENT_LOAD_OP_LOAD,
		VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
	// An undefined initial layout lets the old texels be dropped, which is fine only because the
	// pass clears the attachment.
	m_targetClearPass = createRenderPass(textureFormat, VK_ATTACHMENT_LOAD_OP_CLEAR, VK_IMAGE_LAYOUT_UNDEFINED,
		VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
	return m_screenPass && m_targetPass && m_targetClearPass;
}

// Makes a pass with one colour attachment and one subpass. The pass itself moves the image from
// initialLayout to the attachment layout and on to finalLayout, so no separate barriers are needed
// around it.
VkRenderPass SurfaceVulkan::createRenderPass(VkFormat format, VkAttachmentLoadOp loadOp, VkImageLayout initialLayout,
	VkImageLayout finalLayout)
{
	const VkAttachmentDescription attachment = {0, format, VK_SAMPLE_COUNT_1_BIT, loadOp, VK_ATTACHMENT_STORE_OP_STORE,
		VK_ATTACHMENT_LOAD_OP_DONT_CARE, VK_ATTACHMENT_STORE_OP_DONT_CARE, initialLayout, finalLayout};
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
	// The fragment shader stage is listed without a matching read access: an earlier read only has
	// to finish before the new write, and has nothing to make visible.
	dependencies[0].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT |
		VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
	dependencies[0].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
	dependencies[0].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
	// Read access is needed as well as write, because the load operation and blending both read
	// the attachment.
	dependencies[0].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
	dependencies[0].dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
	dependencies[1].srcSubpass = 0;
	dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
	dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
	dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
	dependencies[1].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT;
	dependencies[1].dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_TRANSFER_READ_BIT;
	// Not limited by region, unlike the first dependency: a later draw can sample any part of the
	// image from any pixel, so the whole write has to be done.
	dependencies[1].dependencyFlags = 0;

	const VkRenderPassCreateInfo passInfo = {
		VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO, nullptr, 0, 1, &attachment, 1, &subpass, 2, dependencies};
	VkRenderPass pass = VK_NULL_HANDLE;
	if(m_vk.vkCreateRenderPass(m_device, &passInfo, nullptr, &pass) != VK_SUCCESS)
		return VK_NULL_HANDLE;
	return pass;
}

// The size is in bytes although the code is an array of 32-bit words. The module is needed only
// until the pipeline has been created from it.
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

// Builds one pipeline for the given pass, or returns a null handle if a shader module or the
// pipeline cannot be made. The kinds differ in shaders, topology and blending; the rest is common
// to them.
VkPipeline SurfaceVulkan::createPipeline(Pipeline pipeline, VkRenderPass renderPass)
{
	// The sizes travel with the pointers because sizeof gives an array's length only where the
	// array itself is named.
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
	// Solid and Multiply both fall through to the plain shaders and are told apart by topology and
	// blending below.
	const ShaderPair& shaders =
		pipeline == Pipeline::Textured ? textured : pipeline == Pipeline::Sharpen ? sharpen : plain;

	VkShaderModule vertexModule = createShaderModule(shaders.vertex, shaders.vertexSize);
	VkShaderModule fragmentModule = createShaderModule(shaders.fragment, shaders.fragmentSize);
	VkPipeline made = VK_NULL_HANDLE;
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
		// The locations 0, 1 and 2 have to match the inputs of the vertex shaders. The colour is
		// four bytes scaled to the range 0 to 1, so 255 arrives as 1.0.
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
		// Vertices for Multiply must come in strip order: a rectangle takes 4 there, but 6 as a
		// triangle list in the other pipelines.
		assembly.topology =
			pipeline == Pipeline::Multiply ? VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP : VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;

		// Only the counts are fixed here. The rectangles are dynamic state, so they must be set in
		// the command buffer before drawing, and the same pipeline serves targets of different
		// sizes.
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
		// Without culling, the winding of the vertices does not matter, so mirrored rectangles
		// still show.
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
		if(pipeline == Pipeline::Multiply)
		{
			// The target's colour times the vertex colour; its alpha stays.
			blend.blendEnable = VK_TRUE;
			// The source term is dropped and the target is scaled by the source colour: a target
			// of 0.8 under a vertex colour of 0.5 becomes 0.4.
			blend.srcColorBlendFactor = VK_BLEND_FACTOR_ZERO;
			blend.dstColorBlendFactor = VK_BLEND_FACTOR_SRC_COLOR;
			blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
			blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
		}
		else if(pipeline == Pipeline::Sharpen)
		{
			// The shader's result replaces the target outright; with blending off, the factors
			// below have no effect.
			blend.blendEnable = VK_FALSE;
			blend.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
			blend.dstColorBlendFactor = VK_BLEND_FACTOR_ZERO;
			blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
			blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
		}
		else
		{
			blend.blendEnable = VK_TRUE;
			// Ordinary blending by source alpha: 1.0 at alpha 0.25 over 0.4 gives 0.25 + 0.75 x
			// 0.4 = 0.55. Alpha uses a source factor of one, so an opaque target stays opaque:
			// 0.25 + 0.75 x 1 = 1.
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

		// No depth or stencil state is given, which is allowed because the passes have no such
		// attachment.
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
		if(m_vk.vkCreateGraphicsPipelines(m_device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, &made) !=
			VK_SUCCESS)
			made = VK_NULL_HANDLE;
	}
	// A finished pipeline no longer needs its modules, so they go on success and failure alike.
	// Each is tested by itself because one may exist without the other.
	if(vertexModule)
		m_vk.vkDestroyShaderModule(m_device, vertexModule, nullptr);
	if(fragmentModule)
		m_vk.vkDestroyShaderModule(m_device, fragmentModule, nullptr);
	return made;
}

// Right after a rebuild the prescale target has already been released, so the deferral matters for
// calls made at other times. Failure to make the new target fails the surface.
void SurfaceVulkan::remakeGameViewTarget()
{
	// A frame in flight may still sample the old targets.
	if(m_prescaleTarget.image)
		deferTexture(m_prescaleTarget);
	if(!createGameViewTarget())
		failSurface(engineName, "Out of video memory.");
}
