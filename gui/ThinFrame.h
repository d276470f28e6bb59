#pragma once

#include "foundation/Rect.h"

// The one-pixel frame of skin strips around check boxes, group frames, the character view and
// the list and text widgets: dark along the top and left, light along the bottom and right.
void drawThinFrame(const Rect& rect);
