#pragma once

// The clocks benchmarks time their work with, in milliseconds.

// The processor time of the whole program, wherever the back end or its driver drew (lavapipe runs
// Vulkan's command buffers on a thread of its own): on a busy machine the time a thread waits for a
// processor is no cost of the work's.
double processorMilliseconds();
// The processor time of this thread alone, for work that runs on it only.
double threadMilliseconds();
// The monotonic clock, which the player waits on.
double wallMilliseconds();
