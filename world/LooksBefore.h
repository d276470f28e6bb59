#pragma once

#include "render/OutfitColouring.h"

#include <cstdint>

class ThingType;

// A creature's look: the thing type it shows and its outfit colours.
struct Look
{
	const ThingType* type = nullptr;
	std::uint32_t colors = 0;

	bool operator==(const Look& other) const { return type == other.type && colors == other.colors; }
};

// The looks a creature wore before the one it wears, latest first: what its outfit draws show while
// a new colouring waits, so that a creature only ever shows a look it had. Another creature's look
// is never one of them, even where it wears the same colours: a creature new in view has none and
// shows its outfit's base, and one whose outfit type changed shows the base of its new type unless
// it wore that type before.
class LooksBefore
{
public:
	// The creature changes from one look to another. A look sent again unchanged keeps those before
	// it; no look (a creature that wore nothing yet) is never one of them.
	void change(const Look& from, const Look& to);
	// The colouring of a draw of the look worn: its colours, with those of the looks before in the
	// same type.
	OutfitColouring colouring(const Look& worn, bool underneath) const;

private:
	Look m_looks[OutfitColouring::MAX_BEFORE];
};
