#pragma once

#include "ui/panels/VipList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One line of the VIP list: a group's header over its separator, the "No Group" label over its
// separator, or an entry's row, at its height in the list's content.
struct VipLine
{
	enum Kind : std::uint8_t
	{
		GROUP_HEADER,
		NO_GROUP_LABEL,
		ENTRY_ROW
	};
	Kind kind = ENTRY_ROW;
	std::int32_t y = 0;
	// The place in the group list for a header, in the entry list for a row.
	std::size_t place = 0;
};

// Where the lines of the VIP list stand, from the counts the entries keep, without making a line. A
// server may list tens of thousands of entries, each in up to 255 groups, and an entry has a row in
// each of its groups: the list makes widgets only for the lines near its visible part, and finds the
// entries of those rows going down the list only as far as the last of them. Holds the entries and
// the groups by reference; it serves until either changes.
class VipLayout
{
public:
	// Grouped: a section per group in the group list, then one of the entries in no group;
	// else one section of every shown entry. With hideOffline entries of status 0 are not shown.
	VipLayout(const VipEntries& entries, const std::vector<VipGroups>& groups, bool grouped, bool hideOffline);

	// The bottom of the lowest line; 0 without lines. Content of 2^30 pixels and more, which needs
	// tens of millions of rows, is cut there.
	std::int32_t height() const { return m_height; }
	// The lines that overlap the content from top (included) to bottom (excluded), top to bottom.
	std::vector<VipLine> linesBetween(std::int32_t top, std::int32_t bottom) const;

private:
	struct Section
	{
		std::size_t key = VipEntries::EVERY_ENTRY;
		std::size_t groupPlace = 0;
		std::int64_t headingY = 0;
		std::int64_t rowsY = 0;
		std::size_t rows = 0;
	};

	bool isShown(std::size_t place) const;

	const VipEntries& m_entries;
	bool m_hideOffline;
	std::vector<Section> m_sections;
	std::int32_t m_height = 0;
};
