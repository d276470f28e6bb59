#pragma once

#include "foundation/UserEvents.h"

#include <cstddef>
#include <cstdint>

class Engine;

// A settings dialog that is a column of check boxes, one per engine option, above "Help", "Ok"
// and "Cancel". The boxes show the options when the dialog is built; only "Ok" stores them.
struct OptionCheckBox
{
	const char* m_caption;
	// Element id and the event id the box reports.
	std::int32_t m_id;
	std::int32_t m_y;
	bool (Engine::*m_get)() const;
	void (Engine::*m_set)(bool);
};

struct CheckBoxDialog
{
	std::int32_t m_dialogType;
	const char* m_title;
	std::int32_t m_width;
	std::int32_t m_height;
	// Null for none; drawn at (18, 31) above the boxes.
	const char* m_heading;
	std::int32_t m_boxWidth;
	const OptionCheckBox* m_boxes;
	size_t m_boxCount;
	GuiEventHandler m_handler;
};

// Replaces an open dialog of the type and shows the new one on top of the current dialog.
void openCheckBoxDialog(const CheckBoxDialog& dialog);
// 1000 opens the support page, 1001 (Cancel, Escape) closes, 1002 (Ok, Enter) stores the boxes in
// their order and closes; the rest does nothing.
void onCheckBoxDialog(const CheckBoxDialog& dialog, std::uint32_t eventId);
