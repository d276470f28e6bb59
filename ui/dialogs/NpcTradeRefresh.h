#pragma once

// The NPC trade window as the game protocol calls it when the free capacity changed, until the
// window is built: the call is written to the stand-in call list (foundation/StandInCalls.h).
void refreshNpcTradeLabels();
