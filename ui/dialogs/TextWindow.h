#pragma once

#include <cstdint>
#include <string>

struct ItemUI;

// The text of an item to read or write ("Show Text" or "Edit Text") and the server's list of names
// to edit ("Edit List"). Both are dialog type 18, so opening one closes the other. The text window
// takes ownership of the item, which may be null for an item the client does not know.
void openTextWindow(std::uint32_t windowId, ItemUI* item, std::uint16_t maximumLength, const std::string& text,
	const std::string& writer, const std::string& date);
void openEditList(std::uint8_t listType, std::uint32_t listId, const std::string& text);
// The handler of both.
void onTextWindow(std::uint32_t eventId, std::int32_t value);
