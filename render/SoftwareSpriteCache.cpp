#include "render/SoftwareSpriteCache.h"

#include "render/SurfaceFailure.h"

SoftwareSpriteCache::SoftwareSpriteCache()
{
	m_sprites.reserve(CAPACITY);
}

SoftwareSpriteCache::~SoftwareSpriteCache()
{
	clear();
}

void SoftwareSpriteCache::beginFrame()
{
	m_evictionSteps = 0;
	++m_frameNumber;
}

SDL_Surface* SoftwareSpriteCache::find(std::uint64_t key)
{
	auto it = m_sprites.find(key);
	if(it == m_sprites.end())
		return nullptr;
	it.value().m_lastUsedFrame = m_frameNumber;
	if(!m_queue.empty() && m_queue.front() == key)
	{
		m_queue.pop();
		m_queue.push(key);
	}
	return it->second.m_image;
}

bool SoftwareSpriteCache::insert(std::uint64_t key, SDL_Surface* image)
{
	if(m_sprites.size() >= size_t(CAPACITY))
	{
		for(;;)
		{
			// A full cache with nothing queued, or a queued key without its sprite, means the queue
			// no longer tells the cache's age order.
			auto it = m_queue.empty() ? m_sprites.end() : m_sprites.find(m_queue.front());
			if(it == m_sprites.end())
			{
				failSurface("Software", "Sprite Manager failure.");
				return false;
			}
			std::uint64_t oldest = m_queue.front();
			m_queue.pop();
			if(++m_evictionSteps >= CAPACITY || it->second.m_lastUsedFrame != m_frameNumber)
			{
				SDL_FreeSurface(it->second.m_image);
				m_sprites.erase(it);
				break;
			}
			m_queue.push(oldest);
		}
	}
	m_sprites.insert({key, SoftwareSprite{image, m_frameNumber}});
	m_queue.push(key);
	return true;
}

void SoftwareSpriteCache::clear()
{
	for(auto& entry : m_sprites)
		SDL_FreeSurface(entry.second.m_image);
	m_sprites.clear();
	m_queue.clear();
}
