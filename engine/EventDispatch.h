#pragma once

#include <SDL.h>
#include <cstdint>

// Turns SDL events into calls on the engine, on the main thread, inside the frame loop.

// The events waiting in SDL's queue when it begins, in order; those that come meanwhile wait.
void drainEvents();
void dispatchEvent(SDL_Event& event);

// Shown and not minimised: only then is a frame drawn.
bool isWindowVisible();

// How many wheel steps one wheel event makes, and in which direction (up is away from the user).
// A flipped wheel reports its steps negated; one event never makes more than 100 steps.
std::uint32_t countWheelSteps(std::int32_t x, std::int32_t y, std::uint32_t direction, bool& up);
