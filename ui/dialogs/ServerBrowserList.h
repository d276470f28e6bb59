#pragma once

#include "gui/GUI_Container.h"
#include "gui/GUI_DynamicLabel.h"

#include <array>
#include <cstdint>
#include <string>

// The server browser's list: a scrolling container of rows with five column separators drawn
// over it, and the rows themselves, six columns each. A row's element id is its index among the
// found servers; a press selects it, and a second press on the selected row within a second
// opens the server's web page when the button is released.
class GUI_ServerBrowserContainer : public GUI_Container
{
public:
	GUI_ServerBrowserContainer(const Rect& rect, std::int32_t elementId) : GUI_Container(rect, nullptr, elementId) {}
	void render() override;
};

class GUI_ServerBrowserEntry : public GUI_Element
{
public:
	static const size_t COLUMN_COUNT = 6;

	GUI_ServerBrowserEntry(const Rect& rect, std::int32_t elementId);
	void setIp(const std::string& text) { m_columns[0].setText(text); }
	void setName(const std::string& text) { m_columns[1].setText(text); }
	void setPlayers(const std::string& text) { m_columns[2].setText(text); }
	void setType(const std::string& text) { m_columns[3].setText(text); }
	void setExpRatio(const std::string& text) { m_columns[4].setText(text); }
	void setVersion(const std::string& text) { m_columns[5].setText(text); }
	const GUI_DynamicLabel& getColumn(size_t column) const { return m_columns[column]; }

	void setRect(const Rect& rect) override;
	void onMouseMove(std::int32_t x, std::int32_t y, bool inside) override;
	void onLButtonDown(std::int32_t x, std::int32_t y) override;
	void onLButtonUp(std::int32_t x, std::int32_t y) override;
	void cancelPress() override { m_openPage = false; }
	void render() override;

private:
	std::array<GUI_DynamicLabel, COLUMN_COUNT> m_columns;
	bool m_openPage = false;
};
