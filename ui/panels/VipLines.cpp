#include "ui/panels/VipLines.h"

#include <algorithm>
#include <bitset>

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

bool overlaps(std::int64_t y, std::int64_t height, std::int32_t top, std::int32_t bottom)
{
	return y < bottom && y + height > top;
}
}

VipLayout::VipLayout(const std::vector<VipPlayers>& entries, const std::vector<VipGroups>& groups, bool grouped,
	bool hideOffline) :
	m_entries(entries),
	m_grouped(grouped), m_hideOffline(hideOffline)
{
	std::vector<std::size_t> members(KEYS);
	if(grouped || hideOffline)
	{
		for(const VipPlayers& entry : entries)
			forEachKey(entry, [&members](std::size_t key) { ++members[key]; });
	}
	else
		members[ALL_ENTRIES] = entries.size();
	std::int64_t y = grouped ? GROUPED_TOP : FLAT_TOP;
	std::int64_t height = 0;
	auto place = [&](std::size_t key, std::size_t groupPlace) {
		Section section;
		section.key = key;
		section.groupPlace = groupPlace;
		if(key != ALL_ENTRIES)
		{
			section.headingY = y;
			height = std::max(height, y + HEADING_HEIGHT);
			y += HEADING_STEP;
		}
		section.rowsY = y;
		section.rows = members[key];
		y += ROW_STEP * std::int64_t(section.rows);
		if(section.rows != 0)
			height = std::max(height, y - ROW_STEP + ROW_HEIGHT);
		m_sections.push_back(section);
	};
	if(!grouped)
		place(ALL_ENTRIES, 0);
	else
	{
		for(std::size_t groupPlace = 0; groupPlace < groups.size(); ++groupPlace)
			place(groups[groupPlace].id, groupPlace);
		if(members[NO_GROUP] != 0)
			place(NO_GROUP, 0);
	}
	m_height = std::int32_t(std::min(height, HEIGHT_LIMIT));
}

bool VipLayout::isShown(const VipPlayers& entry) const
{
	return !(m_hideOffline && entry.status == 0);
}

template<typename Visit>
void VipLayout::forEachKey(const VipPlayers& entry, Visit visit) const
{
	if(!isShown(entry))
		return;
	if(!m_grouped)
		visit(ALL_ENTRIES);
	else if(entry.groups.empty())
		visit(NO_GROUP);
	else
	{
		// An id listed twice still gives one row under its group.
		std::bitset<NO_GROUP> visited;
		for(const std::uint8_t id : entry.groups)
		{
			if(visited.test(id))
				continue;
			visited.set(id);
			visit(id);
		}
	}
}

std::vector<VipLine> VipLayout::linesBetween(std::int32_t top, std::int32_t bottom) const
{
	std::vector<VipLine> lines;
	// The sections whose rows reach into the part, by key; a group listed twice has two.
	std::vector<std::vector<const Section*>> sectionsOf(KEYS);
	bool rowsBetween = false;
	for(const Section& section : m_sections)
	{
		if(section.key != ALL_ENTRIES && overlaps(section.headingY, HEADING_HEIGHT, top, bottom))
			lines.push_back({section.key == NO_GROUP ? VipLine::NO_GROUP_LABEL : VipLine::GROUP_HEADER,
				std::int32_t(section.headingY), section.groupPlace});
		if(section.rows != 0 &&
			overlaps(section.rowsY, ROW_STEP * std::int64_t(section.rows - 1) + ROW_HEIGHT, top, bottom))
		{
			sectionsOf[section.key].push_back(&section);
			rowsBetween = true;
		}
	}
	if(rowsBetween && !m_grouped && !m_hideOffline)
	{
		// Every entry has its row, so a row's place follows from its height.
		const std::int64_t first = std::max<std::int64_t>(0, (top - FLAT_TOP - ROW_HEIGHT) / ROW_STEP);
		for(std::size_t place = std::size_t(first); place < m_entries.size(); ++place)
		{
			const std::int64_t y = FLAT_TOP + ROW_STEP * std::int64_t(place);
			if(y >= bottom)
				break;
			if(overlaps(y, ROW_HEIGHT, top, bottom))
				lines.push_back({VipLine::ENTRY_ROW, std::int32_t(y), place});
		}
	}
	else if(rowsBetween)
	{
		std::vector<std::size_t> seen(KEYS);
		for(std::size_t place = 0; place < m_entries.size(); ++place)
			forEachKey(m_entries[place], [&](std::size_t key) {
				const std::size_t row = seen[key]++;
				for(const Section* section : sectionsOf[key])
				{
					const std::int64_t y = section->rowsY + ROW_STEP * std::int64_t(row);
					if(overlaps(y, ROW_HEIGHT, top, bottom))
						lines.push_back({VipLine::ENTRY_ROW, std::int32_t(y), place});
				}
			});
	}
	std::sort(lines.begin(), lines.end(), [](const VipLine& a, const VipLine& b) { return a.y < b.y; });
	return lines;
}
