/*
 * Keeps the layer's 65536 bytes in 16 blocks: m_blocks[i] points at m_owned[i] where that exists,
 * else at the shared fill block. Writes make owned blocks, and only reset and assign give them up.
 */
#include "world/AutomapLayer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

AutomapLayer::AutomapLayer(std::uint8_t fill) : m_shared(sharedBlock(fill)), m_fill(fill)
{
	std::fill(std::begin(m_blocks), std::end(m_blocks), m_shared);
}

const std::uint8_t* AutomapLayer::sharedBlock(std::uint8_t fill)
{
	// Never freed: areas of the global automap still read them while it is destroyed at exit.
	static std::uint8_t* blocks[256] = {};
	if(!blocks[fill])
	{
		blocks[fill] = new std::uint8_t[BLOCK_SIZE];
		std::memset(blocks[fill], fill, BLOCK_SIZE);
	}
	return blocks[fill];
}

bool AutomapLayer::set(std::size_t index, std::uint8_t value)
{
	// With 4096 bytes to a block, index 5000 is byte 904 of block 1.
	const std::size_t block = index / BLOCK_SIZE;
	if(!m_owned[block])
	{
		if(value == m_fill)
			return false;
		m_owned[block].reset(new std::uint8_t[BLOCK_SIZE]);
		// The block's other squares must go on reading as the fill.
		std::memset(m_owned[block].get(), m_fill, BLOCK_SIZE);
		m_blocks[block] = m_owned[block].get();
	}
	std::uint8_t& byte = m_owned[block][index % BLOCK_SIZE];
	if(byte == value)
		return false;
	byte = value;
	return true;
}

void AutomapLayer::reset()
{
	for(std::size_t i = 0; i < BLOCKS; ++i)
	{
		// Leaves m_blocks[i] dangling if it pointed here, until the next line.
		m_owned[i].reset();
		m_blocks[i] = m_shared;
	}
}

void AutomapLayer::assign(const std::uint8_t* bytes)
{
	for(std::size_t i = 0; i < BLOCKS; ++i)
	{
		const std::uint8_t* source = bytes + i * BLOCK_SIZE;
		if(std::all_of(source, source + BLOCK_SIZE, [this](std::uint8_t byte) { return byte == m_fill; }))
		{
			m_owned[i].reset();
			m_blocks[i] = m_shared;
			continue;
		}
		// A block already owned is reused, as the copy overwrites all of it.
		if(!m_owned[i])
			m_owned[i].reset(new std::uint8_t[BLOCK_SIZE]);
		std::memcpy(m_owned[i].get(), source, BLOCK_SIZE);
		m_blocks[i] = m_owned[i].get();
	}
}

void AutomapLayer::copyTo(std::uint8_t* bytes) const
{
	for(std::size_t i = 0; i < BLOCKS; ++i)
		std::memcpy(bytes + i * BLOCK_SIZE, m_blocks[i], BLOCK_SIZE);
}
