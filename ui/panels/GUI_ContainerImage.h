#pragma once

#include "gui/GUI_Element.h"

#include <cstdint>

// The title-row icon of a container window: the container's own item. Drawn every frame, even
// while the window is minimised, it also notices when the container changed or is gone and asks
// for the window's rebuild or removal, which run outside of drawing.
class GUI_ContainerImage : public GUI_Element
{
public:
	GUI_ContainerImage(const Rect& rect, std::uint8_t containerIndex, std::int32_t elementId);
	void render() override;

private:
	std::uint8_t m_containerIndex;
};
