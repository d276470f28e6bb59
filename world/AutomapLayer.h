#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// One byte per square of an automap area (its colours or its walking costs), indexed as the area's
// file is: (x mod 256) * 256 + (y mod 256). The bytes are kept in blocks of 16 columns, each made on
// the first write of a byte other than the fill: an area that nothing was recorded in costs next to
// no memory, and the map window, 18 columns wide, fills two or three blocks of it. Blocks not made
// read from one block of the fill that all layers share, so reading never asks whether a block is
// there (the path finder reads thousands of squares per search).
class AutomapLayer
{
public:
	static constexpr std::size_t SIZE = 65536;

	explicit AutomapLayer(std::uint8_t fill);
	AutomapLayer(const AutomapLayer&) = delete;
	AutomapLayer& operator=(const AutomapLayer&) = delete;

	std::uint8_t get(std::size_t index) const { return m_blocks[index / BLOCK_SIZE][index % BLOCK_SIZE]; }
	// True when the byte changed.
	bool set(std::size_t index, std::uint8_t value);
	// Every byte back to the fill.
	void reset();
	// Takes SIZE bytes; blocks that hold the fill alone are not made.
	void assign(const std::uint8_t* bytes);
	// Writes all SIZE bytes.
	void copyTo(std::uint8_t* bytes) const;

private:
	static constexpr std::size_t BLOCK_SIZE = 16 * 256;
	static constexpr std::size_t BLOCKS = SIZE / BLOCK_SIZE;

	// The shared block of a fill, made on first use and kept to the end of the program.
	static const std::uint8_t* sharedBlock(std::uint8_t fill);

	// The block each part of the layer reads from: its own or the shared one.
	const std::uint8_t* m_blocks[BLOCKS];
	std::unique_ptr<std::uint8_t[]> m_owned[BLOCKS];
	const std::uint8_t* m_shared;
	std::uint8_t m_fill;
};
