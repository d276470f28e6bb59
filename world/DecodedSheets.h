#pragma once

#include "foundation/MixedHash.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <tsl/robin_map.h>
#include <vector>

// The sprite sheets of the asset catalog decoded so far, kept so that the other sprites of a sheet
// come from memory, under a ceiling of their own: past MAX_BYTES the sheet asked for least recently
// goes, and is decoded again when one of its sprites is asked for again. A back end keeps the
// sprites it draws in a cache of its own and asks for a sprite only while it makes it, so the sheets
// asked for least recently are those least recently drawn. A server that shows items from every
// sheet (3,003 at 1250, 0.57 MB each decoded) would otherwise make the client hold 1.7 GB of them.
class DecodedSheets
{
public:
	// Some 113 sheets of 144 tiles: more than the sheets whose sprites a view full of items makes in
	// the frames it takes, so that a sheet is seldom decoded twice while they are made.
	static constexpr std::size_t MAX_BYTES = std::size_t(64) << 20;

	// One decoded sheet: the pixels of its tiles, one after another from its first tile index, all
	// in one channel order.
	struct Sheet
	{
		std::vector<std::uint8_t> m_pixels;
		bool m_bgra = false;
	};

	explicit DecodedSheets(std::size_t maxBytes = MAX_BYTES) : m_maxBytes(maxBytes) {}

	// The sheet of that number, now the one asked for most recently; null when it is not kept.
	const Sheet* find(std::uint32_t sheet);
	// Keeps the decoded sheet as the one asked for most recently, and lets the sheets asked for
	// least recently go while all of them take more than the ceiling; the newest always stays.
	const Sheet& keep(std::uint32_t sheet, Sheet decoded);
	void clear();

	std::size_t bytes() const { return m_bytes; }
	std::size_t size() const { return m_order.size(); }

private:
	struct Kept
	{
		std::uint32_t m_sheet;
		Sheet m_decoded;
	};
	typedef std::list<Kept> Order;

	static std::size_t bytesOf(const Sheet& sheet) { return sheet.m_pixels.capacity() + sizeof(Kept); }

	const std::size_t m_maxBytes;
	// The newest at the front.
	Order m_order;
	tsl::robin_map<std::uint32_t, Order::iterator, MixedHash> m_sheets;
	std::size_t m_bytes = 0;
};
