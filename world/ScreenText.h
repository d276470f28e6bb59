#pragma once

#include "foundation/TickStamp.h"
#include "world/WrappedLines.h"

#include <cstdint>
#include <string>
#include <vector>

// Status and talk messages centred over the game view at one of four heights (the kind). Kinds
// 0 to 2 show the newest message only; kind 3 queues up to ten and shows them one after another.
class ScreenText
{
public:
	explicit ScreenText(std::uint32_t kind) : m_kind(kind) {}

	void addMessage(std::uint8_t mode, const std::string& text);
	// The text added last, empty when none waits to be shown or is showing.
	const std::string& getLastText() const;
	// The view's edges in screen pixels.
	void draw(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

private:
	struct Message
	{
		std::string text;
		TickStamp endTick = 0;
		std::uint8_t mode = 0;
	};

	void layout();
	// False once the last message has expired.
	bool update();

	std::vector<Message> m_messages;
	std::vector<WrappedLine> m_lines;
	std::string m_text;
	std::int32_t m_wrapWidth = 240;
	std::uint32_t m_kind = 0;
	std::uint8_t m_mode = 0;
	std::uint8_t m_red = 255;
	std::uint8_t m_green = 255;
	std::uint8_t m_blue = 255;
	bool m_dirty = true;
};
