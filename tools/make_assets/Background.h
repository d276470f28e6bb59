#pragma once

#include "Canvas.h"

#include <string>

// The 640 x 480 picture behind the main menu: a night landscape under a starry sky with the
// product name across the top. False, with a reason in `error`, when the title font is missing.
bool makeBackground(Canvas& picture, std::string& error);
