#pragma once

// The physical floor of drawing one 1920 x 1080 frame: copying its 32-bit pixels once. Benchmarks
// that draw frames report their frame time over this one, measured in the same run.
const int FULL_FRAME_WIDTH = 1920;
const int FULL_FRAME_HEIGHT = 1080;

double secondsPerFullFrameCopy();
