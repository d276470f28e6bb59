/*
 * Indexes floating texts by square and, for numbers, by colour as well. A text goes into its
 * square's recent list and, if it reads as a number, also into the list of its colour. The lists
 * hold plain pointers in order of arrival and are trimmed from the front when used, so that old
 * texts are not walked again.
 */
#include "world/AnimatedTextSquares.h"

#include "world/AnimatedText.h"

#include <algorithm>

std::uint64_t AnimatedTextSquares::keyOf(const Position& position)
{
	// z takes the low 8 bits, y starts at bit 8 and x at bit 24: (1, 2, 7) gives 16777216 + 512 +
	// 7 = 16777735.
	return std::uint64_t(position.x) << 24 | std::uint64_t(position.y) << 8 | position.z;
}

// Texts are added as they are made, so the ones no longer recent lead.
void AnimatedTextSquares::dropOld(Texts& texts)
{
	while(!texts.empty() && !texts.front()->isRecent())
		texts.pop_front();
}

// After the old ones left, a text about to be deleted is gone unless the clock went back; then it
// is looked for.
void AnimatedTextSquares::dropText(Texts& texts, const AnimatedText& text)
{
	dropOld(texts);
	auto found = std::find(texts.begin(), texts.end(), &text);
	if(found != texts.end())
		texts.erase(found);
}

bool AnimatedTextSquares::foldNumber(const Position& position, std::uint8_t colorIndex, const std::string& text)
{
	// find rather than [] keeps a mere question from creating an empty square.
	auto square = m_squares.find(keyOf(position));
	if(square == m_squares.end() || !AnimatedText::isNumber(text))
		return false;
	auto numbers = square->second.numbers.find(colorIndex);
	if(numbers == square->second.numbers.end())
		return false;
	dropOld(numbers->second);
	for(AnimatedText* number : numbers->second)
		if(number->foldNumber(colorIndex, text))
			return true;
	return false;
}

std::size_t AnimatedTextSquares::countRecent(const Position& position)
{
	auto square = m_squares.find(keyOf(position));
	if(square == m_squares.end())
		return 0;
	dropOld(square->second.recent);
	return square->second.recent.size();
}

void AnimatedTextSquares::add(AnimatedText& text)
{
	Square& square = m_squares[keyOf(text.getPosition())];
	square.recent.push_back(&text);
	if(AnimatedText::isNumber(text.getText()))
		square.numbers[text.getColorIndex()].push_back(&text);
}

void AnimatedTextSquares::remove(const AnimatedText& text)
{
	auto square = m_squares.find(keyOf(text.getPosition()));
	if(square == m_squares.end())
		return;
	// Both lists must let go of the pointer before the text is deleted. Emptied colours and
	// squares go too, so the maps do not grow with each square ever used.
	dropText(square->second.recent, text);
	auto numbers = square->second.numbers.find(text.getColorIndex());
	if(numbers != square->second.numbers.end())
	{
		dropText(numbers->second, text);
		if(numbers->second.empty())
			square->second.numbers.erase(numbers);
	}
	if(square->second.recent.empty() && square->second.numbers.empty())
		m_squares.erase(square);
}
