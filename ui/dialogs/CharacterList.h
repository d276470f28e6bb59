#pragma once

// Builds and shows the character list of the last login.
void openCharacterList();
