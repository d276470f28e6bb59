#pragma once

// The program ends one way whatever ends it: the player's quit (the close button or the main menu
// out of the game, the exit warning's Exit), a signal of the system's (a shutdown's SIGTERM, SIGINT
// from Ctrl+C, SIGHUP from the terminal or session it was started from going away) or the display
// lost. Each end writes the player's settings and explored map, and finishes what was handed over to
// be written before the process goes.

// Before SDL starts: SIGTERM, SIGINT and SIGHUP end the program at the next frame as the exit
// warning's Exit does, without its question; in the game the server hears the logout. A signal the
// program was started ignoring (nohup) stays ignored. In a copy of the process (SDL's error box on X)
// they, and the display lost, end the copy at once, closing the box.
void catchEndingSignals();
// Once a frame: quits when such a signal came.
void quitOnEndingSignal();
// Once the display is open: where the connection to it breaks (the X server ends), the program ends
// at once (endProgramNow).
void catchLostDisplay();
// What every end does last: the explored map written with everything handed over before it (the
// settings among them), and the data files' reading stopped. Neither is waited for without end: the
// end goes on without what a stuck disk or a stuck read does not finish (LONGEST_WAIT_FOR_ONE for a
// write or the read, LONGEST_WAIT_AT_THE_END for all of it). Done once: a later call does nothing.
void finishHandedOverWork();
// Ends the program from wherever it is, without a frame more (a fatal error, the display lost): the
// settings and the explored map are written first, as at any end, unless an end has done so already,
// then the process exits with the status. Nothing on the display is touched.
[[noreturn]] void endProgramNow(int status);
