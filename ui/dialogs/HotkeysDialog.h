#pragma once

// Builds and shows the dialog that edits the hotkey texts.
void openHotkeysDialog();
