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
		m_askedBefore[maker] = m_askedInFrame[maker];
		m_askedInFrame[maker] = false;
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
	m_askedInFrame[maker] = true;
	const bool first = !m_madeInFrame[maker] && (maker == SPRITES || !makesSprites(maker));
	const bool waits = maker == COLOURINGS_UNDERNEATH && m_backlog[COLOURINGS_ON_TOP];
	const bool allowed = !waits && (first || left(maker) > 0);
	if(!allowed)
		m_refusedInFrame[maker] = true;
	return allowed;
}

std::int64_t MakingBudget::left(Maker maker) const
{
	if(maker == STAND_INS)
		return STAND_IN_NANOSECONDS_PER_FRAME - m_spent[STAND_INS];
	// The sprites' makers together, and the texts: the two sharers of the allowance.
	std::int64_t sprites = 0;
	bool spritesBacklog = false;
	for(std::size_t sprite = SPRITES; sprite < TEXTS; ++sprite)
	{
		sprites += m_spent[sprite];
		spritesBacklog = spritesBacklog || m_backlog[sprite];
	}
	const bool texts = maker == TEXTS;
	const std::int64_t mine = texts ? m_spent[TEXTS] : sprites;
	const std::int64_t other = texts ? sprites : m_spent[TEXTS];
	const bool myBacklog = texts ? m_backlog[TEXTS] : spritesBacklog;
	const bool otherBacklog = texts ? spritesBacklog : m_backlog[TEXTS];
	const std::int64_t share = NANOSECONDS_PER_FRAME / 2;
	std::int64_t left = NANOSECONDS_PER_FRAME - mine - other;
	if(otherBacklog)
		left -= std::max<std::int64_t>(share - other, 0);
	if(myBacklog && otherBacklog)
		left = std::max(left, share - mine);
	for(std::size_t ahead = SPRITES; !texts && ahead < std::size_t(maker); ++ahead)
		if(ahead == SPRITES || m_askedInFrame[ahead] || m_askedBefore[ahead])
			left -= std::max<std::int64_t>(SHARE_OF_RANK - m_spent[ahead], 0);
	// The colourings' last make may take longer than was left; the plain sprites' share is theirs
	// whatever the colourings took.
	if(maker == SPRITES)
		left = std::max(left, SHARE_OF_RANK - m_spent[SPRITES]);
	return left;
}

std::int64_t MakingBudget::glyphByGlyphCost(std::size_t textBytes) const
{
	if(m_lastGlyphBytes == 0)
		return 0;
	return std::int64_t(double(m_lastGlyphNanoseconds) * double(textBytes) / double(m_lastGlyphBytes));
}

MakingBudget::Making::Making(MakingBudget& budget, Maker maker, std::size_t textBytes) :
	m_budget(budget), m_maker(maker), m_textBytes(textBytes), m_start(budget.m_clock()),
	m_asideAtStart(budget.m_asideNanoseconds)
{
}

MakingBudget::Making::~Making()
{
	const std::int64_t took = m_budget.m_clock() - m_start - (m_budget.m_asideNanoseconds - m_asideAtStart);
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

MakingBudget::Aside::Aside(MakingBudget& budget) : m_budget(budget), m_start(budget.m_clock())
{
}

MakingBudget::Aside::~Aside()
{
	m_budget.m_asideNanoseconds += m_budget.m_clock() - m_start;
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
