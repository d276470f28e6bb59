#include "world/AutomapLayer.h"

#include <algorithm>
#include <cstring>

bool AutomapLayer::set(std::size_t index, std::uint8_t value)
{
	std::unique_ptr<std::uint8_t[]>& block = m_blocks[index / BLOCK_SIZE];
	if(!block)
	{
		if(value == m_fill)
			return false;
		block.reset(new std::uint8_t[BLOCK_SIZE]);
		std::memset(block.get(), m_fill, BLOCK_SIZE);
	}
	std::uint8_t& byte = block[index % BLOCK_SIZE];
	if(byte == value)
		return false;
	byte = value;
	return true;
}

void AutomapLayer::reset()
{
	for(std::unique_ptr<std::uint8_t[]>& block : m_blocks)
		block.reset();
}

void AutomapLayer::assign(const std::uint8_t* bytes)
{
	for(std::size_t i = 0; i < BLOCKS; ++i)
	{
		const std::uint8_t* source = bytes + i * BLOCK_SIZE;
		const bool fillOnly = std::all_of(source, source + BLOCK_SIZE, [this](std::uint8_t byte) { return byte == m_fill; });
		if(fillOnly)
		{
			m_blocks[i].reset();
			continue;
		}
		if(!m_blocks[i])
			m_blocks[i].reset(new std::uint8_t[BLOCK_SIZE]);
		std::memcpy(m_blocks[i].get(), source, BLOCK_SIZE);
	}
}

void AutomapLayer::copyTo(std::uint8_t* bytes) const
{
	for(std::size_t i = 0; i < BLOCKS; ++i)
	{
		if(m_blocks[i])
			std::memcpy(bytes + i * BLOCK_SIZE, m_blocks[i].get(), BLOCK_SIZE);
		else
			std::memset(bytes + i * BLOCK_SIZE, m_fill, BLOCK_SIZE);
	}
}
