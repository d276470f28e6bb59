#include "render_native/SurfaceVulkan.h"

#include "foundation/CpuDispatch.h"
#include "foundation/MixedHash.h"

#include <algorithm>
#include <cstring>
#include <functional>

// Texel uploads. No write allocates anything: texels go through staging buffers made once and
// reused, one per frame in flight and one for whole textures. Inside a frame, a texture that may
// already have been drawn from is written by a copy that waits for the next draw, so the writes
// between two draws run together instead of each closing the render pass.

namespace
{
const std::uint32_t blockSize = 32;

// Calls visit with the number of every 32 x 32 block of the texture that the region touches.
template<class Visit>
void forEachBlock(const VkBufferImageCopy& region, Visit visit)
{
	const std::uint32_t left = std::uint32_t(region.imageOffset.x) / blockSize;
	const std::uint32_t top = std::uint32_t(region.imageOffset.y) / blockSize;
	const std::uint32_t right = (std::uint32_t(region.imageOffset.x) + region.imageExtent.width - 1) / blockSize;
	const std::uint32_t bottom = (std::uint32_t(region.imageOffset.y) + region.imageExtent.height - 1) / blockSize;
	for(std::uint32_t y = top; y <= bottom; ++y)
		for(std::uint32_t x = left; x <= right; ++x)
			visit(y << 16 | x);
}
}

std::size_t SurfaceVulkan::PendingBlockHash::operator()(const PendingBlock& key) const
{
	return MixedHash()(key.texture * 0x9E3779B97F4A7C15ull + key.block);
}

bool SurfaceVulkan::uploadRegion(VulkanTexture& texture, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, const std::uint8_t* pixels, bool fresh)
{
	if(width <= 0 || height <= 0)
		return false;
	const bool inFrame = m_recording && !fresh;
	TexelStaging& staging = inFrame ? m_frames[m_currentFrame].texels : m_uploadStaging;
	const VkDeviceSize limit = inFrame ? texelStagingCap : texelStagingSize;
	const VkDeviceSize rowBytes = VkDeviceSize(width) * 4;
	const TextureHandle handle = handleOf(texture);
	for(std::int32_t row = 0; row < height;)
	{
		VkDeviceSize offset = 0;
		std::int32_t rows = reserveRows(staging, limit, rowBytes, height - row, offset);
		if(rows == 0 && inFrame && staging.used > 0)
		{
			submitFramePart();
			rows = reserveRows(staging, limit, rowBytes, height - row, offset);
		}
		if(rows == 0)
			return false;
		std::uint8_t* target = staging.buffer.mapped + offset;
		const std::size_t bytes = std::size_t(rowBytes) * std::size_t(rows);
		if(pixels)
			g_cpuDispatch.copyMemory(target, pixels + std::size_t(rowBytes) * std::size_t(row), bytes);
		else
			std::memset(target, 0, bytes);
		VkBufferImageCopy region = {};
		region.bufferOffset = offset;
		region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
		region.imageOffset = {x, y + row, 0};
		region.imageExtent = {std::uint32_t(width), std::uint32_t(rows), 1};
		const bool firstBand = row == 0;
		row += rows;
		if(!inFrame)
		{
			if(!copyNow(texture, region, fresh && firstBand))
				return false;
			continue;
		}
		// One copy command may not write a texel twice: a write into a block that a pending copy
		// writes issues that copy first.
		bool overlaps = false;
		forEachBlock(region, [&](std::uint32_t block) { overlaps = overlaps || m_pendingBlocks.count({handle, block}); });
		if(overlaps)
			issuePendingCopies();
		forEachBlock(region, [&](std::uint32_t block) { m_pendingBlocks.insert({handle, block}); });
		m_pendingCopies.push_back({handle, staging.buffer.buffer, region});
		m_frameUploads = true;
	}
	return true;
}

std::int32_t SurfaceVulkan::reserveRows(TexelStaging& staging, VkDeviceSize limit, VkDeviceSize rowBytes,
	std::int32_t rows, VkDeviceSize& offset)
{
	const VkDeviceSize wanted = rowBytes * VkDeviceSize(rows);
	if(staging.buffer.size - staging.used < wanted && staging.buffer.size < limit)
	{
		const VkDeviceSize size = std::min(limit, std::max({staging.buffer.size * 2, texelStagingSize, wanted}));
		// What the old buffer holds stays until the copies that read it have run.
		if(staging.buffer.buffer)
			releasingFrame().deferredBuffers.push_back(staging.buffer);
		staging = TexelStaging();
		void* mapped = nullptr;
		if(!createBuffer(staging.buffer, size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
			   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) ||
			m_vk.vkMapMemory(m_device, staging.buffer.memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS)
		{
			destroyBuffer(staging.buffer);
			return 0;
		}
		staging.buffer.mapped = static_cast<std::uint8_t*>(mapped);
	}
	rows = std::int32_t(std::min<VkDeviceSize>(VkDeviceSize(rows), (staging.buffer.size - staging.used) / rowBytes));
	offset = staging.used;
	staging.used += rowBytes * VkDeviceSize(rows);
	return rows;
}

bool SurfaceVulkan::copyNow(VulkanTexture& texture, const VkBufferImageCopy& region, bool fresh)
{
	const bool begun = beginUploadCommands();
	if(begun)
	{
		recordTexelCopies(m_uploadCommandBuffer, texture.image, m_uploadStaging.buffer.buffer, &region, 1, fresh);
		submitUploadCommands();
	}
	// Nothing reads the staging any more: the queue is idle, or nothing was submitted.
	m_uploadStaging.used = 0;
	return begun;
}

void SurfaceVulkan::recordTexelCopies(VkCommandBuffer commands, VkImage image, VkBuffer staging,
	const VkBufferImageCopy* regions, std::uint32_t count, bool fresh)
{
	// A fresh texture keeps nothing of its undefined texels; any other waits for the draws that
	// sampled it before.
	if(fresh)
		recordImageBarrier(commands, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
			VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
	else
		recordImageBarrier(commands, image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
			VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_SHADER_READ_BIT, VK_ACCESS_TRANSFER_WRITE_BIT,
			VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
	m_vk.vkCmdCopyBufferToImage(commands, staging, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, count, regions);
	recordImageBarrier(commands, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
		VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
		VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
}

void SurfaceVulkan::issuePendingCopies()
{
	if(m_pendingCopies.empty())
		return;
	endRenderPass();
	// One copy command for each texture and staging buffer. No two pending copies write the same
	// block, so their order does not matter.
	std::sort(m_pendingCopies.begin(), m_pendingCopies.end(), [](const PendingCopy& first, const PendingCopy& second) {
		return first.texture != second.texture ? first.texture < second.texture :
												 std::less<VkBuffer>()(first.staging, second.staging);
	});
	VkCommandBuffer commands = m_frames[m_currentFrame].commands;
	for(auto run = m_pendingCopies.begin(); run != m_pendingCopies.end();)
	{
		auto end = std::find_if(run, m_pendingCopies.end(), [&](const PendingCopy& copy) {
			return copy.texture != run->texture || copy.staging != run->staging;
		});
		m_copyRegions.clear();
		for(auto copy = run; copy != end; ++copy)
		{
			m_copyRegions.push_back(copy->region);
			forEachBlock(copy->region, [&](std::uint32_t block) { m_pendingBlocks.erase({copy->texture, block}); });
		}
		recordTexelCopies(commands, textureOf(run->texture).image, run->staging, m_copyRegions.data(),
			std::uint32_t(m_copyRegions.size()), false);
		run = end;
	}
	m_pendingCopies.clear();
}
