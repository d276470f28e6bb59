#pragma once

#include "Canvas.h"

// Picture 1: the pictures of the tutorial hints, each a framed scene at its fixed place in the
// sheet, drawn with the demo art (grounds, chest, bag, torch, a citizen).
Canvas makeTutorialSheet();
