#pragma once

#include "foundation/Position.h"
#include "foundation/TickStamp.h"

#include <cstdint>
#include <string>

// A short floating text over a square, often a number, that rises and vanishes after a second.
class AnimatedText
{
public:
	AnimatedText(const Position& position, std::uint8_t colorIndex, std::int32_t yOffset, const std::string& text);

	void setText(const std::string& text);
	// Adds a number of the same colour that arrives within 250 ms to this one; false when either
	// text is not a number, the sum leaves the 32-bit range, or the colour or time differ.
	bool foldNumber(std::uint8_t colorIndex, const std::string& text);
	// Whether foldNumber reads the text as a number.
	static bool isNumber(const std::string& text);
	bool isRecent() const;
	bool isFinished() const;
	// (x, y) is the screen point of the square; the text stays inside the view's edges.
	void draw(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
		std::int32_t bottom) const;
	const Position& getPosition() const { return m_position; }
	const std::string& getText() const { return m_text; }
	std::uint8_t getColorIndex() const { return m_colorIndex; }

private:
	std::string m_text;
	Position m_position;
	TickStamp m_startTick = 0;
	std::uint32_t m_halfWidth = 0;
	std::int32_t m_yOffset = 0;
	std::uint8_t m_colorIndex = 0;
	std::uint8_t m_red = 0;
	std::uint8_t m_green = 0;
	std::uint8_t m_blue = 0;
};
