#pragma once

#include <cstdint>

// The program from start to end: start-up, the two nested loops and the shut-down. main only
// calls runProgram, so tests can drive the same steps.

// Frame statistics of the main loop, shown by the frame's overlay.
extern std::uint32_t g_frameDelta;
extern std::uint16_t g_framesPerSecond;

// 0 after a normal run, -1 when start-up fails.
int runProgram(int argc, char** argv);

// The outer loop makes a surface per turn; the inner loop runs frames while g_surfaceLoopActive.
// Both end when g_running is cleared.
void runMainLoop();
void runFrame();
// After the loops: the data files' reading is stopped, the connection, the window and the settings
// go, and then what was handed to other threads is finished (finishHandedOverWork).
void shutDown();
