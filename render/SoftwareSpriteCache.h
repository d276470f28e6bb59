#pragma once

#include "foundation/MixedHash.h"
#include "render/KeyRingQueue.h"

#include <SDL.h>
#include <cstdint>
#include <tsl/robin_map.h>

// One cached sprite image of the software back end and the last frame that drew it.
struct SoftwareSprite
{
	SDL_Surface* m_image;
	std::uint32_t m_lastUsedFrame;
};

// Up to 16384 sprite images by sprite key, evicted oldest first. Sprites drawn in the current frame
// go to the back of the queue instead of out, until the frame has examined more keys than the queue
// holds: from then on a miss evicts the oldest queued sprite whatever frame drew it, so a frame that
// needs more sprites than fit still ends.
class SoftwareSpriteCache
{
public:
	static const std::int32_t CAPACITY = 16384;

	SoftwareSpriteCache();
	~SoftwareSpriteCache();
	SoftwareSpriteCache(const SoftwareSpriteCache&) = delete;
	SoftwareSpriteCache& operator=(const SoftwareSpriteCache&) = delete;

	// Counts the frame that protects its sprites and restarts the eviction steps.
	void beginFrame();
	// The cached image, marked as drawn in this frame; null when the key is not cached.
	SDL_Surface* find(std::uint64_t key);
	// Takes ownership of a freshly loaded image; evicts a sprite first when the cache is full. False,
	// with the image still the caller's, after a broken age order was reported.
	bool insert(std::uint64_t key, SDL_Surface* image);
	// Frees every image.
	void clear();

	size_t size() const { return m_sprites.size(); }

private:
	tsl::robin_map<std::uint64_t, SoftwareSprite, MixedHash> m_sprites;
	KeyRingQueue<std::uint64_t, CAPACITY> m_queue;
	std::int32_t m_evictionSteps = 0;
	std::uint32_t m_frameNumber = 0;
};
