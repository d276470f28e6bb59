/*
 * Builds crowds of map texts and draws them over a scaled game view. The constructor places the
 * texts on map squares, and drawWorldTextsFrame turns each square into a window point and draws
 * the text there, clipped to the view. The view's rectangle, its scale and the 64 pixels of a
 * square belong together: 15 x 11 squares fill 960 x 704.
 */
#include "BenchWorldTexts.h"

#include "engine/Globals.h"
#include "render/BatchedSurface.h"
#include "render/SurfaceSoftware.h"
#include "world/Creature.h"

#include <SDL.h>
#include <string>

namespace
{
const SDL_Rect VIEW = {16, 8, 960, 704};
const float VIEW_SCALE = 2.0f;

// Gives the middle of the square's top edge: for the square 103, 102 that is x = 16 + 192 + 32 =
// 240 and y = 8 + 128 = 136.
void screenPoint(const Position& position, std::int32_t& x, std::int32_t& y)
{
	x = VIEW.x + (position.x - 100) * 64 + 32;
	y = VIEW.y + (position.y - 100) * 64;
}
}

BenchWorldTexts::BenchWorldTexts(std::int64_t kinds, std::int32_t round)
{
	for(std::int32_t i = 0; i < COUNT; ++i)
	{
		// Goes through the 165 squares row by row and then starts over, so text 165 shares a
		// square with text 0, and each square gets six or seven texts of a kind.
		const Position position(std::uint16_t(100 + i % 15), std::uint16_t(100 + i / 15 % 11), 7);
		const std::string mark = std::to_string(round) + "/" + std::to_string(i);
		if(kinds & BUBBLES)
		{
			std::string words = mark + ":";
			// The loop may run past 230 characters; the resize after it cuts the text to exactly
			// that length.
			while(words.size() < 230)
				words += " quellmark speaks";
			words.resize(230);
			bubbles.push_back(std::make_unique<StaticText>(position));
			bubbles.back()->pushMessage("Speaker " + mark, 1, words);
		}
		if(kinds & NUMBERS)
		{
			// Text 5 of round 2 starts with 2005, and 196 sevens fill it up to 200 characters.
			std::string digits = std::to_string(round * COUNT + i);
			digits += std::string(200 - digits.size(), '7');
			numbers.push_back(std::make_unique<AnimatedText>(position, std::uint8_t(i % 216), 0, digits));
		}
	}
}

void drawWorldTextsFrame(Surface& surface, const BenchWorldTexts& texts)
{
	surface.beginFrame();
	surface.drawPictureScaled(0, 0, 0, 640, 480, 0, 0, WORLD_TEXTS_WIDTH, WORLD_TEXTS_HEIGHT);
	surface.beginGameView();
	surface.beginScreen();
	// 480 x 352 becomes 960 x 704, twice the size, which VIEW_SCALE has to match.
	surface.drawGameView(0, 0, 480, 352, VIEW.x, VIEW.y, VIEW.w, VIEW.h);
	surface.setClipRect(VIEW.x, VIEW.y, VIEW.w, VIEW.h);
	g_overlayScale = VIEW_SCALE;
	std::int32_t x = 0, y = 0;
	for(const auto& bubble : texts.bubbles)
	{
		screenPoint(bubble->getPosition(), x, y);
		bubble->draw(x, y, VIEW.x, VIEW.y, VIEW.x + VIEW.w, VIEW.y + VIEW.h);
	}
	for(const auto& number : texts.numbers)
	{
		screenPoint(number->getPosition(), x, y);
		number->draw(x, y, VIEW.x, VIEW.y, VIEW.x + VIEW.w, VIEW.y + VIEW.h);
	}
	surface.resetClipRect();
	surface.endFrame();
}

KeptTexts keptTexts(const Surface& surface)
{
	// The two kinds of surface keep their texts separately, so the concrete type is looked up;
	// another kind reports zeros.
	if(const auto* software = dynamic_cast<const SurfaceSoftware*>(&surface))
		return {software->getKeptTexts().size(), double(software->getKeptTexts().bytes())};
	if(const auto* batched = dynamic_cast<const BatchedSurface*>(&surface))
		return {batched->getKeptTexts().size(), double(batched->getKeptTexts().bytes())};
	return {0, 0};
}
