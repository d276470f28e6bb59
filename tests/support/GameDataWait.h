#pragma once

// Tells the data files read for a login, as the frames do, until no read is under way; false when
// one is still under way after a minute.
bool waitForGameData();
