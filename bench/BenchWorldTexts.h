#pragma once

#include "world/AnimatedText.h"
#include "world/StaticText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Surface;

// The window the texts are drawn in.
const std::int32_t WORLD_TEXTS_WIDTH = 1280;
const std::int32_t WORLD_TEXTS_HEIGHT = 720;

// The texts over the map as a flooding server leaves them in view, drawn with the demo set's fonts
// over a game view scaled into a 1280 x 720 window: a thousand speech bubbles of 230 characters, a
// thousand floating texts of 200 digits, or both, spread over the view's squares as the map places
// them. round tells one set of them from the next, so that each is new to the back end.
struct BenchWorldTexts
{
	enum Kinds
	{
		BUBBLES = 1,
		NUMBERS = 2
	};
	static const std::int32_t COUNT = 1000;

	BenchWorldTexts(std::int64_t kinds, std::int32_t round);

	std::vector<std::unique_ptr<StaticText>> bubbles;
	std::vector<std::unique_ptr<AnimatedText>> numbers;
};

// One frame of the window: its background, the game view and the texts over it.
void drawWorldTextsFrame(Surface& surface, const BenchWorldTexts& texts);
// What the back end keeps of the texts over the map: how many texts, and the bytes of the software
// back end's text images or of the GPU back ends' text pages.
struct KeptTexts
{
	std::size_t texts;
	double bytes;
};
KeptTexts keptTexts(const Surface& surface);
