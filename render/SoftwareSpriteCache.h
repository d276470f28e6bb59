#pragma once

#include "render/SpritePixelSource.h"
#include "render/SpriteRequest.h"
#include "render/SpriteSlots.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

// The software back end's sprite images, one per slot of the shared sprite slots, blended by their
// alpha and run-length encoded. The image of an evicted sprite is written over with the next
// sprite's pixels rather than freed: SDL keeps in each target a list of every image blitted onto
// it, and freeing an image searches that list, which grows as long as the cache.
class SoftwareSpriteCache
{
public:
	static constexpr std::int32_t CAPACITY = 16384;

	// The source hands out pixels in blue, green, red, alpha order; sprites are made as the budget
	// allows.
	SoftwareSpriteCache(MakingBudget& budget, SpritePixelSource source);
	~SoftwareSpriteCache();
	SoftwareSpriteCache(const SoftwareSpriteCache&) = delete;
	SoftwareSpriteCache& operator=(const SoftwareSpriteCache&) = delete;

	// The pixel format of the images made from now on: the target's, so that blits never convert.
	void setImageFormat(std::uint32_t format) { m_imageFormat = format; }
	void beginFrame();
	// The image to draw the sprite from, or null to draw nothing (see SpriteSlots::obtain).
	SDL_Surface* find(const SpriteRequest& request);
	// Blits the source part of the sprite, scaled to the destination when their sizes differ, onto
	// the target, or nothing, as find allows; a new image's first blit is charged as its making is.
	void draw(const SpriteRequest& request, SDL_Surface* target, SDL_Rect destination, SDL_Rect source);
	// Frees every image.
	void clear();

	std::int32_t size() const { return m_slots.size(); }
	const SpriteSlots& getSlots() const { return m_slots; }

private:
	bool writeImage(std::int32_t slot, const std::uint8_t* pixels, MakingBudget::Maker maker);

	MakingBudget& m_budget;
	std::vector<SDL_Surface*> m_images;
	std::uint32_t m_imageFormat = SDL_PIXELFORMAT_ARGB8888;
	SpriteSlots m_slots;
	// The maker charged with the image the draw under way draws, which a make just wrote; MAKERS
	// when the image was there before.
	MakingBudget::Maker m_imageMaker = MakingBudget::MAKERS;
};
