/*
 * Works out where the headings and rows of the VIP list stand, and which of them reach into a
 * given stretch of its content. The constructor stacks the sections from top to bottom using the
 * row counts that the entries keep per key. linesBetween then turns a stretch into row numbers by
 * arithmetic and walks the entries in list order to learn which entry owns each wanted row. A
 * layout therefore fits only the order, counts and groups it was built from.
 */
#include "ui/panels/VipLines.h"

#include <algorithm>

namespace
{
const std::int64_t FLAT_TOP = -6;
const std::int64_t GROUPED_TOP = -1;
const std::int64_t ROW_STEP = 16;
const std::int64_t ROW_HEIGHT = 14;
const std::int64_t HEADING_STEP = 20;
// A header or label and the separator below it.
const std::int64_t HEADING_HEIGHT = 16;
const std::int64_t HEIGHT_LIMIT = std::int64_t(1) << 30;

// Half-open: a line that ends exactly at top or starts exactly at bottom does not overlap. The row
// arithmetic in linesBetween keeps the same rule.
bool overlaps(std::int64_t y, std::int64_t height, std::int32_t top, std::int32_t bottom)
{
	return y < bottom && y + height > top;
}

// Rounded down, also below 0.
std::int64_t floorDivide(std::int64_t value, std::int64_t by)
{
	// Plain division rounds towards zero and would turn -8 by 16 into 0; here it is -((8 + 15) /
	// 16) = -1.
	return value >= 0 ? value / by : -((-value + by - 1) / by);
}
}

VipLayout::VipLayout(const VipEntries& entries, const std::vector<VipGroups>& groups, bool grouped, bool hideOffline) :
	m_entries(entries), m_hideOffline(hideOffline)
{
	std::int64_t y = grouped ? GROUPED_TOP : FLAT_TOP;
	std::int64_t height = 0;
	// Appends a section and moves y below it. Three rows of the flat list start at -6, 10 and 26,
	// which leaves y at 42 but the height at 42 - 16 + 14 = 40, as the gap after the last row is
	// not content.
	auto place = [&](std::size_t key, std::size_t groupPlace) {
		Section section;
		section.key = key;
		section.groupPlace = groupPlace;
		if(key != VipEntries::EVERY_ENTRY)
		{
			section.headingY = y;
			height = std::max(height, y + HEADING_HEIGHT);
			y += HEADING_STEP;
		}
		section.rowsY = y;
		section.rows = entries.countUnder(key, hideOffline);
		y += ROW_STEP * std::int64_t(section.rows);
		if(section.rows != 0)
			height = std::max(height, y - ROW_STEP + ROW_HEIGHT);
		m_sections.push_back(section);
	};
	if(!grouped)
		place(VipEntries::EVERY_ENTRY, 0);
	else
	{
		// A group without shown entries still gets its header, while the section for no group
		// needs at least one row.
		for(std::size_t groupPlace = 0; groupPlace < groups.size(); ++groupPlace)
			place(groups[groupPlace].id, groupPlace);
		if(entries.countUnder(VipEntries::IN_NO_GROUP, hideOffline) != 0)
			place(VipEntries::IN_NO_GROUP, 0);
	}
	m_height = std::int32_t(std::min(height, HEIGHT_LIMIT));
}

bool VipLayout::isShown(std::size_t place) const
{
	return !(m_hideOffline && m_entries.list()[place].status == 0);
}

std::vector<VipLine> VipLayout::linesBetween(std::int32_t top, std::int32_t bottom) const
{
	std::vector<VipLine> lines;
	// The rows of each section that reach into the part, first to end, by key; a group listed twice
	// has two sections.
	struct Rows
	{
		const Section* section;
		std::int64_t first;
		std::int64_t end;
	};
	std::vector<std::vector<Rows>> rowsOf(VipEntries::KEYS);
	std::vector<std::size_t> keys;
	VipEntries::Keys wanted;
	for(const Section& section : m_sections)
	{
		if(section.key != VipEntries::EVERY_ENTRY && overlaps(section.headingY, HEADING_HEIGHT, top, bottom))
			lines.push_back({section.key == VipEntries::IN_NO_GROUP ? VipLine::NO_GROUP_LABEL : VipLine::GROUP_HEADER,
				std::int32_t(section.headingY), section.groupPlace});
		// The first row whose bottom lies below top. With rowsY -6 and top 0 it is floor(-8 / 16)
		// + 1 = 0; the end for bottom 100 is floor(105 / 16) + 1 = 7, so rows 0 to 6 are wanted.
		const std::int64_t first = std::max<std::int64_t>(0, floorDivide(top - section.rowsY - ROW_HEIGHT, ROW_STEP) + 1);
		const std::int64_t end =
			std::min(std::int64_t(section.rows), floorDivide(bottom - section.rowsY - 1, ROW_STEP) + 1);
		if(first >= end)
			continue;
		rowsOf[section.key].push_back({&section, first, end});
		if(!wanted.test(section.key))
			keys.push_back(section.key);
		wanted.set(section.key);
	}
	auto addRow = [&lines](const Rows& rows, std::int64_t row, std::size_t place) {
		if(row >= rows.first && row < rows.end)
			lines.push_back({VipLine::ENTRY_ROW, std::int32_t(rows.section->rowsY + ROW_STEP * row), place});
	};
	if(!m_hideOffline && keys.size() == 1 && keys[0] == VipEntries::EVERY_ENTRY)
	{
		// Every entry has its row, so a row's place is its number.
		for(const Rows& rows : rowsOf[VipEntries::EVERY_ENTRY])
			for(std::int64_t row = rows.first; row < rows.end; ++row)
				addRow(rows, row, std::size_t(row));
	}
	else
	{
		// Down the list, counting each key's rows, until every key has reached its last row wanted.
		std::vector<std::int64_t> counted(VipEntries::KEYS, 0);
		std::vector<std::int64_t> last(VipEntries::KEYS, 0);
		for(const std::size_t key : keys)
			for(const Rows& rows : rowsOf[key])
				last[key] = std::max(last[key], rows.end);
		std::size_t keysLeft = keys.size();
		for(std::size_t place = 0; place < m_entries.list().size() && keysLeft != 0; ++place)
		{
			// isShown must skip the same entries that countUnder left out of the layout, or the
			// row numbers counted here would drift from the section's rows.
			if((m_entries.keysAt(place) & wanted).none() || !isShown(place))
				continue;
			for(const std::size_t key : keys)
			{
				// A key that has reached its last row is passed over, so keysLeft drops once per
				// key.
				if(!m_entries.keysAt(place).test(key) || counted[key] == last[key])
					continue;
				const std::int64_t row = counted[key]++;
				for(const Rows& rows : rowsOf[key])
					addRow(rows, row, place);
				if(counted[key] == last[key])
					--keysLeft;
			}
		}
	}
	// Rows were collected entry by entry across the sections, so their heights are still mixed.
	std::sort(lines.begin(), lines.end(), [](const VipLine& a, const VipLine& b) { return a.y < b.y; });
	return lines;
}
