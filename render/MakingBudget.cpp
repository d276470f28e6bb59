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
	for(std::size_t maker = 0; maker < MAKERS; ++maker)
	{
		m_spent[maker] = 0;
		m_madeInFrame[maker] = false;
		m_backlog[maker] = m_refusedInFrame[maker];
		m_refusedInFrame[maker] = false;
	}
	if(m_glyphBytes > 0)
	{
		m_lastGlyphNanoseconds = m_glyphNanoseconds;
		m_lastGlyphBytes = m_glyphBytes;
	}
	m_glyphNanoseconds = 0;
	m_glyphBytes = 0;
}

bool MakingBudget::allows(Maker maker)
{
	if(!m_madeInFrame[maker])
		return true;
	std::int64_t left = STAND_IN_NANOSECONDS_PER_FRAME - m_spent[STAND_INS];
	if(maker != STAND_INS)
	{
		const Maker other = maker == SPRITES ? TEXTS : SPRITES;
		const std::int64_t share = NANOSECONDS_PER_FRAME / 2;
		left = NANOSECONDS_PER_FRAME - m_spent[maker] - m_spent[other];
		if(m_backlog[other])
			left -= std::max<std::int64_t>(share - m_spent[other], 0);
		if(m_backlog[maker] && m_backlog[other])
			left = std::max(left, share - m_spent[maker]);
	}
	if(left <= 0)
		m_refusedInFrame[maker] = true;
	return left > 0;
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
	// charged at least half of what it took, so what a maker makes beyond a frame's first text takes
	// at most twice its allowance, and the make that crossed it.
	std::int64_t charge = std::max(took - m_budget.glyphByGlyphCost(m_textBytes), took / 2);
	// A GPU driver draws the quads queued so far before a texture they sample takes new texels,
	// which the frame would pay for anyway: on OpenGL that falls on the first text a frame makes,
	// 7-11 ms, and charged it would leave the texts one make a frame. So the first text of a frame
	// is charged only what it takes beyond a whole allowance: one that alone takes longer than the
	// allowance still comes alone. A sprite's first make has no such cost to leave out (it may
	// decode a whole sprite sheet, which is the making's own) and is charged in full.
	if(m_maker == TEXTS && !m_budget.m_madeInFrame[TEXTS])
		charge = std::max<std::int64_t>(charge - NANOSECONDS_PER_FRAME, 0);
	m_budget.m_spent[m_maker] += charge;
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
