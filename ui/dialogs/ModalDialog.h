#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A button or a choice of the server's modal dialog: its caption and the id the answer carries.
struct ModalDialogEntry
{
	std::string m_text;
	std::uint8_t m_id;
};

// The server's question (dialog type 32): the message word-wrapped, a row of buttons and an
// optional list of choices. Answering sends the dialog id, the button id and the chosen choice id.
void openModalDialog(std::uint32_t dialogId, bool priority, const std::string& title, const std::string& message,
	std::uint8_t enterButtonId, std::uint8_t escapeButtonId, const std::vector<ModalDialogEntry>& buttons,
	const std::vector<ModalDialogEntry>& choices);
void onModalDialog(std::uint32_t eventId, std::int32_t value);
