#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

// How much making one frame of a surface may do: fetching, colouring and preparing new sprites, and
// making the images of new texts over the map. One message from a server can bring thousands of
// them; made all at once, they would hold up the next frame for the better part of a second.
//
// What a make costs differs with the client version, the kind of sprite (a plain one, an outfit
// sprite coloured through its mask, a tile whose whole sheet must be decoded first), the length of
// a text, the back end and how busy the machine is, so each make is charged what it really took on
// the steady clock, which the player waits for as well. (The drawing thread's processor clock would
// leave out what other programs take, but reading it costs a system call, on a virtual machine as
// much as making a sprite for a GPU back end; the steady clock costs some 30 ns.)
//
// The sprite cache and the text cache of a surface share one allowance, spent in the order the
// frame draws: the map's sprites, then the texts over it. Each of them makes at least its first
// item of a frame (of the sprites, the first plain one), even after the other has spent the
// allowance, so that neither waits for the other's backlog. What is left waits for the frames
// after: a sprite is made in a later one, which costs this frame nothing, while a text is drawn
// glyph by glyph until a later one makes it, which costs this frame about what making it would. So
// a text is charged only what its making takes beyond drawing it glyph by glyph, at the cost per byte that drawing texts glyph by glyph last
// took, but never less than half of what it took: a text whose image costs no more than its glyphs
// takes half its making from the allowance. The first text a frame makes is charged only what it
// takes beyond a whole allowance (see Making); a sprite is charged in full. A maker that was
// refused a make in the frame before has a backlog; while it has one, the other may spend only
// what leaves it its share, half the allowance, and while both have one each may spend its share
// whatever the other spent: spent in the frame's order, a recolouring's sprites would otherwise take
// every frame's allowance and leave the texts over the map drawn glyph by glyph for as long as they
// last.
//
// The sprites' part of the allowance is not spent in the frame's order either. A plain sprite (an
// item, a magic effect, a missile) has nothing to stand in for it, and a magic effect lives a few
// hundred milliseconds; a colouring shows a stand-in while it waits, and of the creatures of a
// square the player sees the one on top, drawn last. So the sprites' makers are ranked: plain
// sprites, then the colourings of the creatures on top, then those of the creatures underneath. A
// maker spends only what leaves each maker before it a share of a quarter of the allowance: the
// plain sprites always, since nothing tells that they will come later in the frame, and the
// colourings on top while they have anything to make (they asked in this frame or the one
// before). So the plain sprites that land with a recolouring are made in the frame they land, drawn
// after thousands of colourings, unless they alone take more than their share and what the
// colourings left them: their share is theirs whatever the colourings took, even where a
// colouring's make took longer than was left. They make at least their first of a frame, as the
// texts do, which a colouring need not. The colourings underneath wait while those on top have a backlog: the first
// frame after a recolouring makes a few of them before it meets the first creature on top, the
// frames after none until every creature on top is coloured.
//
// A colouring that waits shows the creature's previous look if that is cached, else its outfit's
// base sprite uncoloured, rather than no creature at all. There is one base per outfit sprite in
// view, far fewer than colourings, so bases are made whatever the shared allowance, as stand-ins,
// within an allowance of their own four times as large (see SpriteSlots::obtain): a frame of 6,000
// new outfits, every base new, costs the software back end some 35 ms, within the bound. Their own
// allowance still bounds a frame where each base is dear, as where each decodes a sprite sheet of
// its own.
class MakingBudget
{
public:
	// The sprites' makers in their rank, then the texts and the bases standing in.
	enum Maker
	{
		SPRITES,
		COLOURINGS_ON_TOP,
		COLOURINGS_UNDERNEATH,
		TEXTS,
		STAND_INS,
		MAKERS
	};
	// Nanoseconds that only go forward.
	typedef std::function<std::int64_t()> Clock;

	// A frame's allowance. The quiet frame of a crowd of 16,000 creatures with their names takes
	// 20-28 ms on the software back end, and a packet and each frame after it must stay within 50:
	// 8 ms of making leaves room for the packet itself and for the texts drawn glyph by glyph while
	// they wait. It makes an ordinary view (five hundred kinds of ground and thing, a hundred
	// players with both addons) whole in its first frame.
	static constexpr std::int64_t NANOSECONDS_PER_FRAME = 8000000;
	// What a sprites' maker leaves each maker ranked before it.
	static constexpr std::int64_t SHARE_OF_RANK = NANOSECONDS_PER_FRAME / 4;
	// The bases' own allowance, shared with nothing.
	static constexpr std::int64_t STAND_IN_NANOSECONDS_PER_FRAME = 4 * NANOSECONDS_PER_FRAME;

	// The steady clock unless a test gives its own.
	MakingBudget();
	explicit MakingBudget(Clock clock);
	MakingBudget(const MakingBudget&) = delete;
	MakingBudget& operator=(const MakingBudget&) = delete;

	// Another clock, for tests that count what the frames of a surface make.
	void setClock(Clock clock) { m_clock = std::move(clock); }
	// Fills the allowances; called as every frame begins.
	void beginFrame();
	// Whether the maker may make another item in this frame; a refusal gives it a backlog for the
	// next frame.
	bool allows(Maker maker);

	// One make, charged from its start to its end, whether or not it succeeds; a text's make less
	// what drawing its bytes glyph by glyph would take, down to half of it, and the first text of a
	// frame less a whole allowance as well.
	class Making
	{
	public:
		Making(MakingBudget& budget, Maker maker, std::size_t textBytes = 0);
		~Making();
		Making(const Making&) = delete;
		Making& operator=(const Making&) = delete;

	private:
		MakingBudget& m_budget;
		const Maker m_maker;
		const std::size_t m_textBytes;
		const std::int64_t m_start;
		const std::int64_t m_asideAtStart;
	};

	// Work within a make that the frame would pay for anyway, timed from its start to its end and
	// not charged to the make: the driver drawing the quads queued so far as the held writes into
	// the caches' textures reach their bound (see HeldTexelWrites) falls on whichever make wrote
	// last, and charged would leave the frame a few makes.
	class Aside
	{
	public:
		explicit Aside(MakingBudget& budget);
		~Aside();
		Aside(const Aside&) = delete;
		Aside& operator=(const Aside&) = delete;

	private:
		MakingBudget& m_budget;
		const std::int64_t m_start;
	};

	// A text drawn glyph by glyph, timed from its start to its end: what texts cost to draw so.
	class GlyphByGlyph
	{
	public:
		GlyphByGlyph(MakingBudget& budget, std::size_t textBytes);
		~GlyphByGlyph();
		GlyphByGlyph(const GlyphByGlyph&) = delete;
		GlyphByGlyph& operator=(const GlyphByGlyph&) = delete;

	private:
		MakingBudget& m_budget;
		const std::size_t m_textBytes;
		const std::int64_t m_start;
	};

private:
	static bool makesSprites(Maker maker) { return maker < TEXTS; }
	// What the maker may still spend in the frame under way.
	std::int64_t left(Maker maker) const;
	// What drawing so many bytes of text glyph by glyph is expected to take.
	std::int64_t glyphByGlyphCost(std::size_t textBytes) const;

	Clock m_clock;
	// What each maker was charged in the frame under way, whether it asked to make anything in it
	// and in the frame before, whether it has made anything in it, and whether it was refused a make
	// in it and in the frame before.
	std::int64_t m_spent[MAKERS] = {};
	bool m_askedInFrame[MAKERS] = {};
	bool m_askedBefore[MAKERS] = {};
	bool m_madeInFrame[MAKERS] = {};
	bool m_refusedInFrame[MAKERS] = {};
	bool m_backlog[MAKERS] = {};
	// All the time set aside so far.
	std::int64_t m_asideNanoseconds = 0;
	// The texts drawn glyph by glyph in the frame under way, and in the last frame that drew any.
	std::int64_t m_glyphNanoseconds = 0;
	std::size_t m_glyphBytes = 0;
	std::int64_t m_lastGlyphNanoseconds = 0;
	std::size_t m_lastGlyphBytes = 0;
};
