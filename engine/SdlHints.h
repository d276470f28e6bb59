#pragma once

// The hints the program gives SDL. SDL keeps its hints in a list that it does not lock, which its own
// calls read on any thread (the software rasterizer's workers read it as they raise their priority):
// every hint is set here, before SDL_Init and so before any thread starts, and nowhere else.
// SDL_Quit forgets them all; whoever starts SDL again sets them again first.
//
// The video driver is the one asked for (by SDL_VIDEODRIVER or an earlier hint), or else any but the
// windowless ones.
void setSdlHints();
