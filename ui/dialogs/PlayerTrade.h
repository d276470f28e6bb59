#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GUI_PanelWindow;
struct ItemUI;

// The player trade window (panel window 9): the player's own offer in the left column, the
// partner's counteroffer in the right, and a footer that says what the trade waits for. The
// window takes the items of each offer; a newer offer of the same side replaces the older one.
void showTradeOffer(bool counterOffer, const std::string& name, std::vector<std::unique_ptr<ItemUI>> items);
// Puts one offer's items, name and footer into the open window; the items it takes are left
// empty in the list.
void fillTradeOffer(bool counterOffer, const std::string& name, std::vector<std::unique_ptr<ItemUI>>& items,
	GUI_PanelWindow& window);
// Closes the window without telling the server.
void closeTradeWindow();
void onTradeWindow(std::uint32_t eventId, std::int32_t value);
