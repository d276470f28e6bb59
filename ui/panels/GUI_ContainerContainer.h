#pragma once

#include "gui/GUI_Container.h"

// The slot area of a container window. A drag that ends over it but on no slot drops onto the
// container's free area.
class GUI_ContainerContainer : public GUI_Container
{
public:
	GUI_ContainerContainer(const Rect& rect, std::uint8_t containerIndex, GUI_PanelWindow* owner,
		std::int32_t elementId);
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void render() override;

private:
	std::uint8_t m_containerIndex;
	bool m_dropHover = false;
};
