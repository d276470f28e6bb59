/*
 * Lets a test see which input calls reach a widget, and in what order. Each overridden handler
 * appends one line to a vector that the test passes in and later compares. Probes given the same
 * vector share one sequence, so it also shows which calls came first among them.
 */
#pragma once

#include "gui/GUI_Element.h"

#include <string>
#include <vector>

// An interactive widget that writes what reaches it into a log the test owns, one line per call:
// "key 27", "text x", "down 10,20", "up 10,20", "rdown", "rup", "wheel", "move".
class ProbeElement : public GUI_Element
{
public:
	ProbeElement(std::int32_t id, const Rect& rect, std::vector<std::string>& log) : m_log(log)
	{
		m_id = id;
		m_rect = rect;
		setInteractive();
	}

	void onKeyDown(const SDL_KeyboardEvent& event) override
	{
		// The modifier state follows the key code, so Escape with none held gives "key 27 0"; a
		// key's release is logged without it.
		m_log.push_back("key " + std::to_string(event.keysym.sym) + " " + std::to_string(event.keysym.mod));
	}
	void onKeyUp(const SDL_KeyboardEvent& event) override { m_log.push_back("keyup " + std::to_string(event.keysym.sym)); }
	void onTextInput(const char* text) override { m_log.push_back(std::string("text ") + text); }
	void onLButtonDown(std::int32_t x, std::int32_t y) override { m_log.push_back("down " + point(x, y)); }
	void onLButtonUp(std::int32_t x, std::int32_t y) override { m_log.push_back("up " + point(x, y)); }
	void onRButtonDown(std::int32_t, std::int32_t) override { m_log.push_back("rdown"); }
	void onRButtonUp(std::int32_t, std::int32_t) override { m_log.push_back("rup"); }
	void onMouseWheel(std::int32_t, std::int32_t, bool) override { m_log.push_back("wheel"); }
	void onMouseMove(std::int32_t, std::int32_t, bool) override { m_log.push_back("move"); }

private:
	static std::string point(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

	// Held by reference, so the vector must outlive the probe.
	std::vector<std::string>& m_log;
};
