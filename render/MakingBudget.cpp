#include "render/MakingBudget.h"

#include <algorithm>
#include <chrono>

namespace
{
std::int64_t steadyNanoseconds()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
		.count();
}
}

MakingBudget::MakingBudget() : m_clock(steadyNanoseconds)
{
}

MakingBudget::MakingBudget(Clock clock) : m_clock(std::move(clock))
{
}

void MakingBudget::beginFrame()
{
	m_left = NANOSECONDS_PER_FRAME;
	for(bool& made : m_madeInFrame)
		made = false;
	if(m_glyphBytes > 0)
	{
		m_lastGlyphNanoseconds = m_glyphNanoseconds;
		m_lastGlyphBytes = m_glyphBytes;
	}
	m_glyphNanoseconds = 0;
	m_glyphBytes = 0;
}

std::int64_t MakingBudget::glyphByGlyphCost(std::size_t textBytes) const
{
	if(m_lastGlyphBytes == 0)
		return 0;
	return std::int64_t(double(m_lastGlyphNanoseconds) * double(textBytes) / double(m_lastGlyphBytes));
}

MakingBudget::Making::Making(MakingBudget& budget, Maker maker, std::size_t textBytes) :
	m_budget(budget), m_maker(maker), m_textBytes(textBytes), m_start(budget.m_clock())
{
}

MakingBudget::Making::~Making()
{
	const std::int64_t took = m_budget.m_clock() - m_start;
	// One frame's measure of drawing glyphs can come out far too high (a batch flushed inside it, the
	// thread switched out), and texts charged nothing would then all be made in one frame: a make is
	// charged at least half of what it took, so a frame's making stays within twice its allowance.
	m_budget.m_left -= std::max(took - m_budget.glyphByGlyphCost(m_textBytes), took / 2);
	m_budget.m_madeInFrame[m_maker] = true;
}

MakingBudget::GlyphByGlyph::GlyphByGlyph(MakingBudget& budget, std::size_t textBytes) :
	m_budget(budget), m_textBytes(textBytes), m_start(budget.m_clock())
{
}

MakingBudget::GlyphByGlyph::~GlyphByGlyph()
{
	m_budget.m_glyphNanoseconds += m_budget.m_clock() - m_start;
	m_budget.m_glyphBytes += m_textBytes;
}
