#pragma once

// Asks how many of the dragged stack (the engine's thing location 0) to move to the destination and count of its thing location 1, and sends the move.
void openMoveItemsDialog();
