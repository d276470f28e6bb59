#pragma once

#include "foundation/Position.h"
#include "foundation/TickStamp.h"
#include "world/WrappedLines.h"

#include <cstdint>
#include <string>
#include <vector>

// A speech bubble over a square: the speaker's header and one block per message, each message
// staying for a time that grows with its length; finished once the last one has expired.
class StaticText
{
public:
	explicit StaticText(const Position& position) : m_position(position) {}

	void pushMessage(const std::string& speaker, std::uint8_t mode, const std::string& text);
	// Expires the oldest message when its time has come, then draws at most ten lines centred
	// above the screen point (x, y) of the square, inside the view's edges.
	void draw(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
		std::int32_t bottom);
	bool isFinished() const { return m_finished; }
	std::uint8_t getMode() const { return m_mode; }
	const std::string& getName() const { return m_speaker; }
	const Position& getPosition() const { return m_position; }

private:
	struct Message
	{
		std::string text;
		TickStamp endTick = 0;
	};

	void compose();
	void update();

	std::vector<Message> m_messages;
	std::vector<WrappedLine> m_lines;
	std::string m_composedText;
	std::string m_speaker;
	std::uint32_t m_maxHalfWidth = 0;
	Position m_position;
	std::uint8_t m_mode = 0;
	std::uint8_t m_red = 255;
	std::uint8_t m_green = 255;
	std::uint8_t m_blue = 255;
	bool m_finished = false;
};
