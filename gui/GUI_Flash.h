#pragma once

#include "foundation/TickStamp.h"
#include "foundation/UserEvents.h"
#include "gui/GUI_Element.h"

// An orange outline that blinks, 500 ms shown and 500 ms hidden, for eight seconds from its
// start, timed by the frames' tick stamps. Afterwards it draws nothing and reports 1 on every
// frame for as long as it is held, so its handler removes it.
class GUI_Flash : public GUI_Element
{
public:
	GUI_Flash(const Rect& rect, std::int32_t elementId);

	// Starts the eight seconds again, shown.
	void restart();
	void setHandler(GuiEventHandler handler, std::uint32_t eventId)
	{
		m_handler = handler;
		m_eventId = eventId;
	}

	void render() override;

private:
	GuiEventHandler m_handler = nullptr;
	TickStamp m_startTime = 0;
	TickStamp m_toggleTime = 0;
	std::uint32_t m_eventId = 0;
	bool m_outlineShown = true;
};
