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
	// Some 227 sheets of 144 tiles: more than a busy view draws from (its grounds, its items, and the
	// outfits of its creatures, each walking through the sprites of several sheets), so that each is
	// decoded once while the view's sprites are made. In a view drawing from more, an animated thing
	// whose next phase is made after its sheet went decodes the sheet again: at half the ceiling a
	// view of items from 250 sheets took five times as many frames until every phase was made.
	static constexpr std::size_t MAX_BYTES = std::size_t(128) << 20;

	// One decoded sheet: the pixels of its tiles, one after another from its first tile index, all
	// in one channel order.
	struct Sheet
	{
		std::vector<std::uint8_t> m_pixels;
		bool m_bgra = false;
	};

	// The sheet of that number, now the one asked for most recently; null when it is not kept.
	const Sheet* find(std::uint32_t sheet);
	// Keeps the decoded sheet, which find did not have, as the one asked for most recently, and lets
	// the sheets asked for least recently go while all of them take more than the ceiling; the
	// newest always stays.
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

	// The newest at the front.
	Order m_order;
	tsl::robin_map<std::uint32_t, Order::iterator, MixedHash> m_sheets;
	std::size_t m_bytes = 0;
};
