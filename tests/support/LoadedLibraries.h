#pragma once

// Keeps every shared library loaded now in memory until the process ends. Closing SDL's video
// unloads the OpenGL driver, and the leak checker can then no longer name the driver's own
// allocations, which the suppression list otherwise matches by library; a test that has made an
// OpenGL context calls this so that a later SDL_Quit, in any test of the program, leaves the
// driver in place.
void keepLoadedLibraries();
