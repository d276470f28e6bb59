#pragma once

#include "Canvas.h"

#include <functional>
#include <vector>

// One region of the interface skin (picture 3) that the client draws, with the painter that
// draws it into the sheet at its place.
struct SkinRegion
{
	const char* name;
	int x, y, w, h;
	std::function<void(Canvas&, const SkinRegion&)> paint;
};

const int SKIN_SIZE = 1024;

// Every region of the skin, in painting order (a few regions share their edge rows, and the later
// one wins there; the shared rows are drawn alike).
const std::vector<SkinRegion>& skinRegions();

// The 1024 x 1024 skin with every region painted and everything else transparent.
Canvas makeSkin();
