/*
 * Fetches a one-pixel image of the window from the X server and splits its value by the visual's
 * colour masks; a failure on the way gives the default colour of -1s.
 */
#include "support/ShownPixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// The channel of the pixel value that the visual's mask selects, as 8 bits.
std::int32_t channel(unsigned long value, unsigned long mask)
{
	if(mask == 0)
		return -1;
	std::int32_t shift = 0;
	while(!(mask >> shift & 1))
		++shift;
	std::int32_t bits = 0;
	while(mask >> (shift + bits) & 1)
		++bits;
	const std::int32_t level = std::int32_t((value & mask) >> shift);
	// Ten bits at 1023 are shifted by 2 to 255; six bits at 32 are scaled to 32 * 255 / 63 = 129.
	return bits >= 8 ? level >> (bits - 8) : level * 255 / ((1 << bits) - 1);
}
}

ShownColor shownPixel(SDL_Window* window, std::int32_t x, std::int32_t y)
{
	SDL_SysWMinfo system;
	// SDL requires the version to be filled in before the call.
	SDL_VERSION(&system.version);
	if(!window || !SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11)
		return {};
	Display* display = system.info.x11.display;
	XWindowAttributes attributes;
	if(!XGetWindowAttributes(display, system.info.x11.window, &attributes))
		return {};
	XImage* image = XGetImage(display, system.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
	if(!image)
		return {};
	const unsigned long value = XGetPixel(image, 0, 0);
	XDestroyImage(image);
	return {channel(value, attributes.visual->red_mask), channel(value, attributes.visual->green_mask),
		channel(value, attributes.visual->blue_mask)};
}
