#include "engine/WindowPlacement.h"

#include <algorithm>

namespace
{
// One axis of the window: where its outer edge starts and its client length. Wide arithmetic: the
// settings file may hold any 32-bit numbers.
struct Span
{
	std::int64_t start;
	std::int64_t length;
};

std::int64_t overlap(std::int64_t start, std::int64_t length, std::int64_t areaStart, std::int64_t areaLength)
{
	return std::max<std::int64_t>(0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

// The window's span, at least the minimum long, shrunk to lie within the area's with the frame's
// length along it, and moved there; from the area's start where even the minimum does not fit.
Span fitSpan(Span window, std::int64_t frame, std::int64_t minimum, Span area, bool centred)
{
	const std::int64_t length = std::max(minimum, std::min(window.length, area.length - frame));
	const std::int64_t outer = length + frame;
	if(outer > area.length)
		return {area.start, length};
	if(centred)
		return {area.start + (area.length - outer) / 2, length};
	return {std::clamp(window.start, area.start, area.start + area.length - outer), length};
}
}

Rect fitWindowIntoDisplays(const Rect& window, const FrameExtents& frame, std::int32_t minimumWidth,
	std::int32_t minimumHeight, const std::vector<Rect>& usableAreas)
{
	const Span across = {window.x, std::max<std::int64_t>(window.w, minimumWidth)};
	const Span down = {window.y, std::max<std::int64_t>(window.h, minimumHeight)};
	if(usableAreas.empty())
		return Rect(window.x, window.y, std::int32_t(across.length), std::int32_t(down.length));

	const std::int64_t frameWidth = std::int64_t(frame.left) + frame.right;
	const std::int64_t frameHeight = std::int64_t(frame.top) + frame.bottom;
	const Rect* chosen = &usableAreas.front();
	std::int64_t mostShared = 0;
	for(const Rect& area : usableAreas)
	{
		const std::int64_t shared = overlap(across.start, across.length + frameWidth, area.x, area.w) *
									overlap(down.start, down.length + frameHeight, area.y, area.h);
		if(shared > mostShared)
		{
			chosen = &area;
			mostShared = shared;
		}
	}
	const bool centred = mostShared == 0;
	const Span x = fitSpan(across, frameWidth, minimumWidth, {chosen->x, chosen->w}, centred);
	const Span y = fitSpan(down, frameHeight, minimumHeight, {chosen->y, chosen->h}, centred);
	return Rect(std::int32_t(x.start), std::int32_t(y.start), std::int32_t(x.length), std::int32_t(y.length));
}

std::vector<Rect> usableDisplayAreas()
{
	std::vector<Rect> areas;
	const std::int32_t displays = SDL_GetNumVideoDisplays();
	for(std::int32_t display = 0; display < displays; ++display)
	{
		SDL_Rect bounds;
		if(SDL_GetDisplayUsableBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
			areas.emplace_back(bounds.x, bounds.y, bounds.w, bounds.h);
	}
	return areas;
}

FrameExtents windowFrameExtents(SDL_Window* window)
{
	FrameExtents frame;
	if(SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
		return FrameExtents();
	return frame;
}
