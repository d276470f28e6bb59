#pragma once

// Builds and shows the options menu.
void openOptionsMenu();
