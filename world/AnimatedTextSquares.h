#pragma once

#include "foundation/MixedHash.h"
#include "foundation/Position.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

class AnimatedText;

// The map's floating texts by square, for placing a new one: a new text looks only at the texts of
// its own square that are younger than a quarter second, and a number only at the numbers of its
// colour among them. A server may put thousands of texts on one square, so neither walks them all.
// The texts stay the map's; each is added here once it is shown and removed before it is deleted.
class AnimatedTextSquares
{
public:
	// Adds the number to the oldest recent text of the square and colour that takes it
	// (AnimatedText::foldNumber); false when none does.
	bool foldNumber(const Position& position, std::uint8_t colorIndex, const std::string& text);
	// How many texts of the square are younger than a quarter second.
	std::size_t countRecent(const Position& position);
	void add(AnimatedText& text);
	void remove(const AnimatedText& text);
	void clear() { m_squares.clear(); }

private:
	// Oldest first; a text leaves once it is no longer recent.
	using Texts = std::deque<AnimatedText*>;
	struct Square
	{
		Texts recent;
		std::unordered_map<std::uint8_t, Texts> numbers;
	};

	static std::uint64_t keyOf(const Position& position);
	static void dropOld(Texts& texts);
	static void dropText(Texts& texts, const AnimatedText& text);

	std::unordered_map<std::uint64_t, Square, MixedHash> m_squares;
};
