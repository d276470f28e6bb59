#include "render/SoftwareSpriteCache.h"

namespace
{
const std::int32_t SPRITE_SIZE = 32;
}

SoftwareSpriteCache::SoftwareSpriteCache(MakingBudget& budget, SpritePixelSource source) :
	m_budget(budget), m_images(std::size_t(CAPACITY), nullptr),
	m_slots(CAPACITY, budget, std::move(source),
		[this](std::int32_t slot, const std::uint8_t* pixels, MakingBudget::Maker maker) {
			return writeImage(slot, pixels, maker);
		})
{
}

SoftwareSpriteCache::~SoftwareSpriteCache()
{
	clear();
}

void SoftwareSpriteCache::beginFrame()
{
	m_slots.beginFrame();
}

SDL_Surface* SoftwareSpriteCache::find(const SpriteRequest& request)
{
	std::int32_t slot = m_slots.obtain(request);
	return slot < 0 ? nullptr : m_images[std::size_t(slot)];
}

void SoftwareSpriteCache::draw(const SpriteRequest& request, SDL_Surface* target, SDL_Rect destination,
	SDL_Rect source)
{
	m_imageMaker = MakingBudget::MAKERS;
	SDL_Surface* image = find(request);
	if(!image)
		return;
	auto blit = [&] {
		if(source.w == destination.w && source.h == destination.h)
			SDL_UpperBlit(image, &source, target, &destination);
		else
			SDL_UpperBlitScaled(image, &source, target, &destination);
	};
	if(m_imageMaker == MakingBudget::MAKERS)
	{
		blit();
		return;
	}
	// SDL encodes a new image at its first blit onto a target, which costs more than making its
	// pixels: it is part of the making, and charged to the same maker.
	MakingBudget::Making making(m_budget, m_imageMaker);
	blit();
}

void SoftwareSpriteCache::clear()
{
	// Images are made in slot order and SDL adds each to the head of its target's list at its first
	// blit; freed newest first, each is found at the head of that list instead of at its end.
	for(auto image = m_images.rbegin(); image != m_images.rend(); ++image)
	{
		SDL_FreeSurface(*image);
		*image = nullptr;
	}
	m_slots.clear();
}

bool SoftwareSpriteCache::writeImage(std::int32_t slot, const std::uint8_t* pixels, MakingBudget::Maker maker)
{
	m_imageMaker = maker;
	SDL_Surface*& image = m_images[std::size_t(slot)];
	if(!image)
	{
		image = SDL_CreateRGBSurfaceWithFormat(0, SPRITE_SIZE, SPRITE_SIZE, 32, m_imageFormat);
		if(!image)
			return false;
		SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
		SDL_SetSurfaceRLE(image, 1);
	}
	// Locking an encoded image decodes it and unlocking encodes the new pixels, all without
	// touching the image's blit map, so the target's list is not searched.
	if(SDL_LockSurface(image) != 0)
		return false;
	// Blue, green, red, alpha bytes read as one little-endian word are ARGB8888.
	bool converted = SDL_ConvertPixels(SPRITE_SIZE, SPRITE_SIZE, SDL_PIXELFORMAT_ARGB8888, pixels, SPRITE_SIZE * 4,
						 image->format->format, image->pixels, image->pitch) == 0;
	SDL_UnlockSurface(image);
	return converted;
}
