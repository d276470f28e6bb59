/*
 * Keeps decoded sheets in a list ordered by last request, with a map from sheet number to list
 * node. Moving a node keeps its iterator valid, so find reorders without touching the map.
 */
#include "world/DecodedSheets.h"

#include <utility>

const DecodedSheets::Sheet* DecodedSheets::find(std::uint32_t sheet)
{
	auto found = m_sheets.find(sheet);
	if(found == m_sheets.end())
		return nullptr;
	m_order.splice(m_order.begin(), m_order, found->second);
	return &found->second->m_decoded;
}

const DecodedSheets::Sheet& DecodedSheets::keep(std::uint32_t sheet, Sheet decoded)
{
	m_bytes += bytesOf(decoded);
	m_order.push_front({sheet, std::move(decoded)});
	m_sheets[sheet] = m_order.begin();
	while(m_bytes > MAX_BYTES && m_order.size() > 1)
	{
		// Refers into the last node, so pop_back has to come last.
		const Kept& oldest = m_order.back();
		m_bytes -= bytesOf(oldest.m_decoded);
		m_sheets.erase(oldest.m_sheet);
		m_order.pop_back();
	}
	return m_order.front().m_decoded;
}

void DecodedSheets::clear()
{
	m_order.clear();
	m_sheets.clear();
	m_bytes = 0;
}
