#include "render/SpriteSlots.h"
#include "world/SpriteCatalog.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
// What a slot shows: the sprite id, or for an outfit sprite its base id with the colours above.
std::uint64_t shown(const SpriteRequest& request)
{
	return request.colored ? std::uint64_t(request.colouring.colors) << 32 | request.spriteId : request.spriteId;
}

// An outfit's colouring as a creature's draw gives it: its colours, whether the creature stands under
// another, and the colours it wore before in that outfit, latest first.
OutfitColouring worn(std::uint32_t colors, bool underneath, const std::vector<std::uint32_t>& before = {})
{
	OutfitColouring colouring(colors);
	colouring.underneath = underneath;
	for(std::uint32_t earlier : before)
		colouring.colorsBefore[colouring.looksBefore++] = earlier;
	return colouring;
}

// Pixels that carry what they show in their first eight bytes, as the engine's readers would write
// them.
void writeShowing(std::uint64_t what, std::uint8_t* pixels)
{
	std::memset(pixels, 0, SPRITE_BYTES);
	std::memcpy(pixels, &what, sizeof(what));
}

// What making a sprite costs, in the making budget's nanoseconds, as the software back end, whose
// making is the slowest, took at 1098 in a crowd of 16,000 creatures (some 1,000 outfit sprites in
// a frame's 8 ms, their first blits included); a plain sprite is not coloured.
const std::int64_t PLAIN_COST = 7000;
const std::int64_t OUTFIT_COST = 8000;

// Sprite slots over a source that counts what it makes, each make taking what cost says from a
// clock of the test's own, with storage that remembers what each slot was last written with.
class SpriteSlotsTest : public ::testing::Test
{
protected:
	void open(std::int32_t capacity)
	{
		SpritePixelSource source;
		source.spriteCount = [] { return 1000000u; };
		source.readSprite = [this](std::uint32_t id, std::uint8_t* pixels)
		{
			make(SpriteRequest::plain(id), pixels);
			return true;
		};
		source.readColoredSprite = [this](std::uint32_t base, std::uint32_t mask, std::uint32_t colors,
									   std::uint8_t* pixels)
		{
			make(SpriteRequest::coloredSprite(base, mask, colors), pixels);
			return true;
		};
		storage.assign(std::size_t(capacity), 0);
		slots = std::make_unique<SpriteSlots>(capacity, budget, source,
			[this](std::int32_t slot, const std::uint8_t* pixels, MakingBudget::Maker)
			{
				std::memcpy(&storage[std::size_t(slot)], pixels, sizeof(std::uint64_t));
				return true;
			});
	}

	void make(const SpriteRequest& request, std::uint8_t* pixels)
	{
		made.push_back(shown(request));
		now += cost(request);
		writeShowing(shown(request), pixels);
	}

	// What a draw of the request shows this frame; 0 for nothing.
	std::uint64_t draw(const SpriteRequest& request)
	{
		std::int32_t slot = slots->obtain(request);
		return slot < 0 ? 0 : storage[std::size_t(slot)];
	}
	std::uint64_t draw(std::uint32_t id) { return draw(SpriteRequest::plain(id)); }

	// Starts a frame as a surface does: the budget full, no slot yet drawn in it.
	void nextFrame()
	{
		budget.beginFrame();
		slots->beginFrame();
	}
	// Draws each sprite of the view once in a new frame; returns how many showed themselves.
	std::size_t drawFrame(const std::vector<SpriteRequest>& view)
	{
		nextFrame();
		std::size_t right = 0;
		for(const SpriteRequest& request : view)
			right += draw(request) == shown(request) ? 1 : 0;
		return right;
	}

	std::int64_t now = 0;
	MakingBudget budget{[this] { return now; }};
	std::function<std::int64_t(const SpriteRequest&)> cost = [](const SpriteRequest& request)
	{ return request.colored ? OUTFIT_COST : PLAIN_COST; };
	std::unique_ptr<SpriteSlots> slots;
	std::vector<std::uint64_t> storage;
	std::vector<std::uint64_t> made;
};

std::vector<SpriteRequest> plainSprites(std::uint32_t first, std::uint32_t last)
{
	std::vector<SpriteRequest> view;
	for(std::uint32_t id = first; id <= last; ++id)
		view.push_back(SpriteRequest::plain(id));
	return view;
}

// A crowd of outfits with both addons, each standing on its own ground: every creature a colouring
// of its own, the grounds repeating.
std::vector<SpriteRequest> crowd(std::uint32_t creatures, std::uint32_t squaresPerLook)
{
	std::vector<SpriteRequest> view;
	for(std::uint32_t creature = 0; creature < creatures; ++creature)
	{
		view.push_back(SpriteRequest::plain(1 + creature % 50));
		for(std::uint32_t layer = 0; layer < 3 * squaresPerLook; ++layer)
			view.push_back(SpriteRequest::coloredSprite(1000 + 2 * layer, 1001 + 2 * layer, creature + 1));
	}
	return view;
}
}

TEST_F(SpriteSlotsTest, AnOrdinaryViewComesOutWholeInItsFirstFrame)
{
	// Five hundred kinds of ground and thing, and a hundred players of one square with both addons
	// in colourings of their own.
	open(16384);
	std::vector<SpriteRequest> view = plainSprites(1, 500);
	std::vector<SpriteRequest> creatures = crowd(100, 1);
	view.insert(view.end(), creatures.begin(), creatures.end());
	EXPECT_EQ(drawFrame(view), view.size());
}

TEST_F(SpriteSlotsTest, WhatAFrameCannotMakeIsMadeInTheFramesAfterItEachOnce)
{
	// Five thousand creatures in view take new colourings at once.
	open(16384);
	std::vector<SpriteRequest> view = crowd(5000, 1);
	std::vector<std::size_t> madePerFrame;
	std::vector<std::size_t> shownPerFrame;
	while(madePerFrame.size() < 100 && (shownPerFrame.empty() || shownPerFrame.back() < view.size()))
	{
		std::size_t before = made.size();
		shownPerFrame.push_back(drawFrame(view));
		madePerFrame.push_back(made.size() - before);
	}
	ASSERT_EQ(shownPerFrame.back(), view.size()) << "the view never came out whole";
	EXPECT_GT(shownPerFrame.size(), 2u) << "the first frames made every colouring";
	// Each sprite was made once, no frame made more than the first, and what a frame made stayed.
	// The grounds, the three bases the colourings showed while they waited, and the colourings.
	EXPECT_EQ(made.size(), 50u + 3u + 5000u * 3);
	for(std::size_t frame = 1; frame < madePerFrame.size(); ++frame)
	{
		EXPECT_LE(madePerFrame[frame], madePerFrame[0]) << "frame " << frame;
		EXPECT_GE(shownPerFrame[frame], shownPerFrame[frame - 1] + madePerFrame[frame]) << "frame " << frame;
	}
}

// While its colouring waits, an outfit sprite shows its base sprite uncoloured, made at once if it
// is not cached; a plain sprite that waits is left out.
TEST_F(SpriteSlotsTest, AColouringThatMustWaitShowsItsBaseSpriteUncoloured)
{
	open(16384);
	const SpriteRequest outfit = SpriteRequest::coloredSprite(7, 8, 0x01020304);
	const SpriteRequest otherOutfit = SpriteRequest::coloredSprite(9, 10, 0x01020304);
	nextFrame();
	ASSERT_EQ(draw(7), 7u);
	// Spend the frame's budget.
	std::uint32_t id = 100;
	while(draw(id) != 0)
		++id;
	made.clear();
	EXPECT_EQ(draw(outfit), 7u) << "the base sprite, which is cached";
	EXPECT_EQ(draw(otherOutfit), 9u) << "a base sprite not cached is made";
	EXPECT_EQ(draw(otherOutfit), 9u);
	EXPECT_EQ(draw(id + 1), 0u) << "a plain sprite waits";
	EXPECT_EQ(made, std::vector<std::uint64_t>{9});

	nextFrame();
	made.clear();
	EXPECT_EQ(draw(outfit), shown(outfit));
	EXPECT_EQ(draw(otherOutfit), shown(otherOutfit));
	EXPECT_EQ(made, (std::vector<std::uint64_t>{shown(outfit), shown(otherOutfit)}));
}

// A creature whose colouring waits shows the latest look it had before in that outfit that is still
// cached, rather than its base; without one (a creature new in view has none) or with every one gone
// from the cache, the base, whatever other creatures of that outfit wear.
TEST_F(SpriteSlotsTest, AWaitingColouringShowsTheLatestLookBeforeThatIsCachedElseTheBase)
{
	const std::uint32_t BEFORE = 0x01020304, EARLIER = 0x02030405, NOW = 0x05060708, NEVER_MADE = 0x0A0B0C0D;
	const std::uint64_t base = 7;
	auto look = [](std::uint32_t colors) { return shown(SpriteRequest::coloredSprite(7, 8, colors)); };
	const struct
	{
		const char* what;
		std::vector<std::uint32_t> before;
		bool underneath;
		std::uint64_t shows;
	} cases[] = {
		{"its look before", {BEFORE}, false, look(BEFORE)},
		{"its look before, underneath another", {BEFORE}, true, look(BEFORE)},
		{"the latest of its looks before", {EARLIER, BEFORE}, false, look(EARLIER)},
		{"a look before that was never made", {NEVER_MADE}, false, base},
		{"changed again before its look was made", {NEVER_MADE, BEFORE}, false, look(BEFORE)},
		{"no look before, where another creature wears the others", {}, false, base},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		open(16384);
		nextFrame();
		draw(SpriteRequest::coloredSprite(7, 8, BEFORE));
		draw(SpriteRequest::coloredSprite(7, 8, EARLIER));
		// A frame whose allowance the plain sprites drawn first spent.
		nextFrame();
		for(std::uint32_t id = 100; id < 100 + 2 * MakingBudget::NANOSECONDS_PER_FRAME / PLAIN_COST; ++id)
			draw(id);
		made.clear();
		EXPECT_EQ(draw(SpriteRequest::coloredSprite(7, 8, worn(NOW, c.underneath, c.before))), c.shows);
		const bool previous = c.shows != base;
		const SpriteSlots::StandIns& standIns = slots->standInsInFrame(c.underneath);
		EXPECT_EQ(standIns.previousLooks, previous ? 1 : 0);
		EXPECT_EQ(standIns.bases, previous ? 0 : 1);
		EXPECT_EQ(made, previous ? std::vector<std::uint64_t>() : std::vector<std::uint64_t>{7}) << "made its new colouring";
	}
}

// What stands in for a waiting colouring is drawn from its slot when the frame's quads are drawn, at
// its end: a sprite made later in that frame takes another slot, even where the stand-in is the
// sprite used longest ago.
TEST_F(SpriteSlotsTest, AStandInKeepsItsSlotUntilItsFrameIsDrawn)
{
	const std::uint32_t BEFORE = 0x01020304, NOW = 0x05060708;
	const std::uint64_t base = 7;
	const struct
	{
		const char* what;
		std::vector<std::uint32_t> before;
		std::uint64_t shows;
	} cases[] = {
		{"its look before", {BEFORE}, shown(SpriteRequest::coloredSprite(7, 8, BEFORE))},
		{"its base", {}, base},
	};
	const std::int32_t CAPACITY = 4;
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		open(CAPACITY);
		// The stand-in cached first, so the oldest, and the cache full.
		nextFrame();
		draw(c.shows == base ? SpriteRequest::plain(7) : SpriteRequest::coloredSprite(7, 8, BEFORE));
		for(std::uint32_t id = 100; id < 100 + CAPACITY - 1; ++id)
			draw(id);
		// The colourings' allowance spent, the plain sprites' still there.
		nextFrame();
		while(budget.allows(MakingBudget::COLOURINGS_ON_TOP))
		{
			MakingBudget::Making making(budget, MakingBudget::COLOURINGS_ON_TOP);
			now += OUTFIT_COST;
		}
		ASSERT_TRUE(budget.allows(MakingBudget::SPRITES));
		const std::int32_t slot = slots->obtain(SpriteRequest::coloredSprite(7, 8, worn(NOW, false, c.before)));
		ASSERT_GE(slot, 0);
		EXPECT_EQ(storage[std::size_t(slot)], c.shows);
		made.clear();
		EXPECT_EQ(draw(200), 200u);
		EXPECT_EQ(storage[std::size_t(slot)], c.shows) << "the stand-in's slot was taken in its frame";
		EXPECT_EQ(made, std::vector<std::uint64_t>{200});
	}
}

// Items, magic effects and missiles that land with a recolouring are drawn after thousands of new
// colourings, and have nothing to stand in for them: they are made in the frame they land, which
// stays within its allowance, whoever the colourings are, whatever the texts waiting after the map
// may claim and however long the colourings' last make took. Only plain sprites that alone take
// more than their share of the allowance leave some for later.
TEST_F(SpriteSlotsTest, PlainSpritesAreMadeInTheirFirstFrameWhateverColouringsWaitBeforeThem)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	const struct
	{
		const char* what;
		bool underneath;
		bool textsWaiting;
		std::int64_t colouringCost;
		// Plain sprites after the colourings, and whether all of them show.
		std::uint32_t plain;
		bool allShown;
	} cases[] = {
		{"creatures on top", false, false, OUTFIT_COST, 40, true},
		{"creatures underneath", true, false, OUTFIT_COST, 40, true},
		{"creatures on top, texts waiting", false, true, OUTFIT_COST, 40, true},
		{"colourings whose last make took more than was left", false, false, FRAME / 3, 40, true},
		{"more plain sprites than the allowance holds", false, false, OUTFIT_COST, 5000, false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		open(16384);
		cost = [&c](const SpriteRequest& request) { return request.colored ? c.colouringCost : PLAIN_COST; };
		std::vector<SpriteRequest> view;
		for(std::uint32_t creature = 0; creature < 3000; ++creature)
			view.push_back(SpriteRequest::coloredSprite(10, 11, worn(creature + 1, c.underneath)));
		// The base cached, and, for texts that wait, a frame of them that could not all be made.
		nextFrame();
		draw(10);
		if(c.textsWaiting)
			while(budget.allows(MakingBudget::TEXTS))
			{
				MakingBudget::Making making(budget, MakingBudget::TEXTS);
				now += FRAME / 40;
			}
		nextFrame();
		const std::int64_t start = now;
		for(const SpriteRequest& outfit : view)
			draw(outfit);
		std::uint32_t shownPlain = 0;
		for(std::uint32_t id = 100; id < 100 + c.plain; ++id)
			shownPlain += draw(id) == id ? 1 : 0;
		if(c.allShown)
			EXPECT_EQ(shownPlain, c.plain);
		else
			EXPECT_GE(shownPlain, std::uint32_t(FRAME / 4 / PLAIN_COST)) << "fewer than their share, a quarter";
		EXPECT_LE(now - start, FRAME + c.colouringCost + PLAIN_COST) << "beyond the frame's allowance";
		EXPECT_GT(slots->standInsInFrame(), 0) << "every colouring was made";
	}
}

// Of the creatures on a square the player sees the one on top, drawn after those under it: after a
// recolouring, the ones on top are coloured first, those underneath only once every one on top is,
// but for the few the first frame makes before it meets the first creature on top.
TEST_F(SpriteSlotsTest, TheCreaturesOnTopAreColouredBeforeThoseUnderneath)
{
	open(65536);
	// More creatures on top than a frame colours.
	const std::uint32_t SQUARES = 2000, PER_SQUARE = 8;
	// Each square's creatures in draw order: those underneath, then the one on top, in colourings of
	// their own.
	std::vector<SpriteRequest> view;
	for(std::uint32_t square = 0; square < SQUARES; ++square)
		for(std::uint32_t n = 0; n < PER_SQUARE; ++n)
			view.push_back(SpriteRequest::coloredSprite(
				10, 11, worn(square * PER_SQUARE + n + 1, n + 1 < PER_SQUARE)));
	nextFrame();
	draw(10);
	std::size_t firstFrameUnderneath = 0;
	bool topsDone = false;
	for(std::int32_t frame = 0; frame < 200 && !topsDone; ++frame)
	{
		SCOPED_TRACE("frame " + std::to_string(frame));
		nextFrame();
		std::size_t topsShown = 0, underneathShown = 0;
		made.clear();
		for(const SpriteRequest& request : view)
		{
			const bool ownColouring = draw(request) == shown(request);
			(request.colouring.underneath ? underneathShown : topsShown) += ownColouring ? 1 : 0;
		}
		if(frame == 0)
			firstFrameUnderneath = underneathShown;
		topsDone = topsShown == SQUARES;
		if(!topsDone)
			EXPECT_EQ(underneathShown, firstFrameUnderneath) << "one underneath was coloured while one on top waits";
	}
	EXPECT_TRUE(topsDone);
	EXPECT_LT(firstFrameUnderneath, std::size_t(SQUARES / 2)) << "the first frame coloured those underneath first";
}

// Thousands of outfits of their own come into view at once, every base new: whatever the frame spent
// before them, each outfit whose colouring waits shows its base, made in that frame, and every
// sprite is made once. What the bases take comes from an allowance of theirs: texts waiting after
// them in the frame get as much of the allowance as they would with every base cached.
TEST_F(SpriteSlotsTest, EveryBaseIsMadeInTheFrameItsColouringWaitsWhateverWasSpent)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	const std::int64_t TEXT_COST = FRAME / 40;
	const std::uint32_t OUTFITS = 3000;
	std::vector<SpriteRequest> outfits;
	for(std::uint32_t n = 0; n < OUTFITS; ++n)
		outfits.push_back(SpriteRequest::coloredSprite(10 + 2 * n, 11 + 2 * n, n + 1));
	auto makeTexts = [&] {
		std::int32_t texts = 0;
		while(texts < 1000 && budget.allows(MakingBudget::TEXTS))
		{
			MakingBudget::Making making(budget, MakingBudget::TEXTS);
			now += TEXT_COST;
			++texts;
		}
		return texts;
	};
	const struct
	{
		const char* what;
		// Plain sprites the frame makes before the outfits, and what each costs.
		std::uint32_t sprites;
		std::int64_t spriteCost;
	} cases[] = {
		{"nothing", 0, 0},
		{"sprites that spent what they may", 5000, PLAIN_COST},
		{"a sheet decoded for its first tile, dearer than the allowance", 1, 2 * FRAME},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::int32_t textsMade[2] = {};
		for(const bool basesCached : {true, false})
		{
			SCOPED_TRACE(basesCached ? "bases cached" : "bases new");
			open(16384);
			made.clear();
			cost = [](const SpriteRequest&) { return std::int64_t(0); };
			if(basesCached)
			{
				nextFrame();
				for(const SpriteRequest& outfit : outfits)
					draw(outfit.spriteId);
			}
			cost = [&c](const SpriteRequest& request)
			{ return request.colored ? OUTFIT_COST : request.spriteId >= 100000 ? c.spriteCost : PLAIN_COST; };
			// A frame whose texts wait for the next.
			nextFrame();
			makeTexts();
			const std::size_t madeBefore = made.size();
			nextFrame();
			for(std::uint32_t n = 0; n < c.sprites; ++n)
				draw(100000 + n);
			const std::int32_t leftOutBefore = slots->leftOutInFrame();
			std::size_t coloured = 0;
			for(const SpriteRequest& outfit : outfits)
			{
				const std::uint64_t what = draw(outfit);
				coloured += what == shown(outfit) ? 1 : 0;
				EXPECT_TRUE(what == shown(outfit) || what == outfit.spriteId) << "outfit " << outfit.colouring.colors;
			}
			textsMade[basesCached ? 0 : 1] = makeTexts();
			EXPECT_EQ(slots->leftOutInFrame(), leftOutBefore) << "an outfit was drawn as nothing";
			EXPECT_EQ(slots->standInsInFrame(), std::int32_t(OUTFITS - coloured));
			EXPECT_LT(coloured, outfits.size()) << "the frame made every colouring";
			const std::size_t bases = std::size_t(std::count_if(made.begin() + std::ptrdiff_t(madeBefore), made.end(),
				[](std::uint64_t what) { return what >> 32 == 0 && what < 100000; }));
			EXPECT_EQ(bases, basesCached ? 0 : OUTFITS - coloured);

			// The frames after make the rest, showing each outfit meanwhile.
			std::size_t frames = 0;
			for(; coloured < outfits.size() && frames < 100; ++frames)
			{
				nextFrame();
				coloured = 0;
				for(const SpriteRequest& outfit : outfits)
				{
					const std::uint64_t what = draw(outfit);
					coloured += what == shown(outfit) ? 1 : 0;
					EXPECT_TRUE(what == shown(outfit) || what == outfit.spriteId) << "outfit " << outfit.colouring.colors;
				}
			}
			EXPECT_LT(frames, 100u);
			std::vector<std::uint64_t> distinct = made;
			std::sort(distinct.begin(), distinct.end());
			EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a sprite was made twice";
		}
		EXPECT_EQ(textsMade[1], textsMade[0]) << "the bases took from the texts' allowance";
	}
}

// Where every base is dear (each decodes a sprite sheet of its own, the whole allowance of a frame),
// a frame of outfits whose colourings wait still keeps within the bound any frame must keep: the
// bases it makes stop there, their outfits drawn as nothing until a later frame makes them, and the
// frames after show every outfit in its colouring, each sprite made once.
TEST_F(SpriteSlotsTest, DearBasesKeepAFrameWithinTheBound)
{
	const std::int64_t BOUND = 50000000;
	const std::int64_t SHEET = MakingBudget::NANOSECONDS_PER_FRAME;
	const std::uint32_t OUTFITS = 40;
	open(16384);
	cost = [](const SpriteRequest&) { return SHEET; };
	std::vector<SpriteRequest> outfits;
	for(std::uint32_t n = 0; n < OUTFITS; ++n)
		outfits.push_back(SpriteRequest::coloredSprite(10 + 2 * n, 11 + 2 * n, n + 1));
	std::size_t frames = 0;
	for(std::size_t coloured = 0; coloured < OUTFITS && frames < 100; ++frames)
	{
		const std::size_t madeBefore = made.size();
		const std::int64_t start = now;
		coloured = drawFrame(outfits);
		EXPECT_LT(now - start, BOUND) << "frame " << frames;
		if(coloured < OUTFITS)
			EXPECT_GT(slots->standInsInFrame(), 0) << "frame " << frames << " showed no base";
		EXPECT_GT(made.size(), madeBefore) << "frame " << frames << " made nothing";
	}
	EXPECT_LT(frames, 100u);
	std::vector<std::uint64_t> distinct = made;
	std::sort(distinct.begin(), distinct.end());
	EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a sprite was made twice";
}

TEST_F(SpriteSlotsTest, EvictsTheLeastRecentlyUsedSprite)
{
	open(4);
	drawFrame(plainSprites(1, 4));
	// Sprites 3 and 1 are drawn again: the order of use is now 2, 4, 3, 1.
	drawFrame({SpriteRequest::plain(3), SpriteRequest::plain(1)});
	made.clear();
	drawFrame(plainSprites(5, 6));
	EXPECT_EQ(made, (std::vector<std::uint64_t>{5, 6}));
	made.clear();
	drawFrame({SpriteRequest::plain(3), SpriteRequest::plain(1), SpriteRequest::plain(5), SpriteRequest::plain(6)});
	EXPECT_TRUE(made.empty()) << "sprites 2 and 4 went";
	drawFrame(plainSprites(2, 2));
	EXPECT_EQ(made, std::vector<std::uint64_t>{2});

	// A sprite drawn in every frame outlives any stream of others, wherever it was first cached.
	made.clear();
	for(std::uint32_t id = 100; id < 200; ++id)
		drawFrame({SpriteRequest::plain(6), SpriteRequest::plain(id)});
	EXPECT_EQ(std::count(made.begin(), made.end(), 6u), 0);
	EXPECT_EQ(made.size(), 100u);
}

TEST_F(SpriteSlotsTest, AFrameNeedingMoreSpritesThanSlotsDrawsWhatFitsUntilTheViewNeedsFewer)
{
	open(4);
	std::vector<SpriteRequest> view = plainSprites(1, 6);
	view.push_back(SpriteRequest::coloredSprite(2, 20, 5));
	// The sprites drawn first take the slots; the rest of the frame, the uncached colouring beside
	// its cached base sprite among them, is left out rather than taking a slot from a sprite that
	// this frame has drawn.
	for(int frame = 0; frame < 3; ++frame)
	{
		made.clear();
		nextFrame();
		const std::uint64_t expected[] = {1, 2, 3, 4, 0, 0, 2};
		for(std::size_t n = 0; n < view.size(); ++n)
			EXPECT_EQ(draw(view[n]), expected[n]) << "frame " << frame << ", sprite " << n;
		EXPECT_EQ(made.size(), frame == 0 ? 4u : 0u) << "a frame that does not fit makes nothing again";
	}

	// The view shrinks: its new sprites take the slots of those it no longer shows at once.
	made.clear();
	EXPECT_EQ(drawFrame({SpriteRequest::plain(5), SpriteRequest::plain(6), view[6]}), 3u);
	EXPECT_EQ(made, (std::vector<std::uint64_t>{5, 6, shown(view[6])}));
}

TEST_F(SpriteSlotsTest, ClearingForgetsEverySprite)
{
	open(4);
	drawFrame(plainSprites(1, 4));
	slots->clear();
	EXPECT_EQ(slots->size(), 0);
	made.clear();
	EXPECT_EQ(drawFrame(plainSprites(1, 4)), 4u);
	EXPECT_EQ(made.size(), 4u);
}

// However much each sprite costs to make (the version's sprite file, the kind of sprite, a sheet
// decoded whole for its first tile, a make that alone takes longer than a frame may), a frame makes
// sprites until what they took reaches its allowance and no further, at least one, and the frames
// after it make the rest, each sprite once. Colourings stop where they would leave plain sprites
// less than their share, a quarter of the allowance.
TEST_F(SpriteSlotsTest, AFrameMakesUntilItsMakingReachesTheBoundWhateverEachCosts)
{
	const std::int64_t FRAME = MakingBudget::NANOSECONDS_PER_FRAME;
	const struct
	{
		const char* what;
		bool colored;
		std::uint32_t count;
		std::function<std::int64_t(std::uint32_t n)> cost;
	} cases[] = {
		{"plain sprites", false, 5000, [](std::uint32_t) { return PLAIN_COST; }},
		{"outfit sprites at five times the cost", true, 3000, [](std::uint32_t) { return 5 * OUTFIT_COST; }},
		{"tiles of sheets decoded whole for the first of each", false, 3000,
			[](std::uint32_t n) { return n % 144 == 0 ? FRAME / 3 : std::int64_t(2000); }},
		{"sprites that each take longer than a frame may", true, 20, [](std::uint32_t) { return FRAME * 5 / 2; }},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		open(16384);
		made.clear();
		std::vector<SpriteRequest> view;
		for(std::uint32_t n = 1; n <= c.count; ++n)
			view.push_back(c.colored ? SpriteRequest::coloredSprite(1, 2, n) : SpriteRequest::plain(n));
		// The colourings of one outfit, whose base, shown while they wait, costs nothing here.
		cost = [&c](const SpriteRequest& request)
		{ return request.colored ? c.cost(request.colouring.colors) : c.colored ? 0 : c.cost(request.spriteId); };
		for(std::size_t shownBefore = 0, frame = 0; shownBefore < view.size() && frame < 100; ++frame)
		{
			const std::size_t madeBefore = made.size();
			const std::int64_t start = now;
			const std::size_t shownNow = drawFrame(view);
			ASSERT_GT(made.size(), madeBefore) << "frame " << frame << " made nothing";
			// What the n-th make of the frame took: the colourings' base costs nothing here.
			auto took = [&](std::size_t n) {
				const std::uint64_t what = made[madeBefore + n];
				return c.colored ? what >> 32 == 0 ? 0 : c.cost(std::uint32_t(what >> 32)) : c.cost(std::uint32_t(what));
			};
			std::size_t last = made.size() - madeBefore - 1;
			while(last > 0 && c.colored && made[madeBefore + last] >> 32 == 0)
				--last;
			const std::int64_t spent = now - start;
			const std::int64_t allowance = c.colored ? FRAME - FRAME / 4 : FRAME;
			EXPECT_LT(spent - took(last), allowance) << "frame " << frame << " went on making past its allowance";
			if(shownNow < view.size())
				EXPECT_GE(spent, allowance) << "frame " << frame << " stopped before its allowance";
			shownBefore = shownNow;
		}
		EXPECT_EQ(drawFrame(view), view.size());
		std::vector<std::uint64_t> distinct = made;
		std::sort(distinct.begin(), distinct.end());
		EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "a sprite was made twice";
		EXPECT_EQ(made.size(), view.size() + (c.colored ? 1 : 0));
	}
}
