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
// item of a frame, even after the other has spent the allowance, so that neither waits for the
// other's backlog. What is left waits for the frames after: a sprite is made in a later one, which
// costs this frame nothing, while a text is drawn glyph by glyph until a later one makes it, which
// costs this frame about what making it would. So a text is charged only what its making takes
// beyond drawing it glyph by glyph, at the cost per byte that drawing texts glyph by glyph last
// took, but never less than half of what it took: a text whose image costs no more than its glyphs
// takes half its making from the allowance. The first text a frame makes is charged only what it
// takes beyond a whole allowance (see Making); a sprite is charged in full. A maker that was
// refused a make in the frame before has a backlog; while it has one, the other may spend only
// what leaves it its share, half the allowance, and while both have one each may spend its share
// whatever the other spent: spent in the frame's order, a recolouring's sprites would otherwise take
// every frame's allowance and leave the texts over the map drawn glyph by glyph for as long as they
// last.
//
// A colouring that waits shows its outfit's base sprite uncoloured, rather than no creature at all.
// There is one base per outfit sprite in view, far fewer than colourings, so bases are made
// whatever the shared allowance, as stand-ins, within an allowance of their own four times as
// large (see SpriteSlots::obtain): a frame of 6,000 new outfits, every base new, costs the software
// back end some 35 ms, within the bound. Their own allowance still bounds a frame where each base
// is dear, as where each decodes a sprite sheet of its own.
class MakingBudget
{
public:
	enum Maker
	{
		SPRITES,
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
	// What drawing so many bytes of text glyph by glyph is expected to take.
	std::int64_t glyphByGlyphCost(std::size_t textBytes) const;

	Clock m_clock;
	// What each maker was charged in the frame under way, whether it has made anything in it, and
	// whether it was refused a make in it and in the frame before.
	std::int64_t m_spent[MAKERS] = {};
	bool m_madeInFrame[MAKERS] = {};
	bool m_refusedInFrame[MAKERS] = {};
	bool m_backlog[MAKERS] = {};
	// The texts drawn glyph by glyph in the frame under way, and in the last frame that drew any.
	std::int64_t m_glyphNanoseconds = 0;
	std::size_t m_glyphBytes = 0;
	std::int64_t m_lastGlyphNanoseconds = 0;
	std::size_t m_lastGlyphBytes = 0;
};
