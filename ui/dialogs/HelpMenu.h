#pragma once

// Shows the help menu, or keeps the one already open.
void openHelpMenu();
