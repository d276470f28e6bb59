#include "render/SoftwareTextCache.h"

#include "render/KeptTextKey.h"

std::size_t SoftwareTextCache::entryBytes(const std::string& key, const Entry& entry)
{
	return entry.image.bytes() + key.capacity() + sizeof(Entry) + sizeof(key);
}

void SoftwareTextCache::beginFrame()
{
	for(auto kept = m_texts.begin(); kept != m_texts.end();)
	{
		if(kept->second.lastFrame == m_frame)
		{
			++kept;
			continue;
		}
		m_bytes -= entryBytes(kept->first, kept->second);
		kept = m_texts.erase(kept);
	}
	m_refused.beginFrame(m_frame);
	++m_frame;
}

const TextImage* SoftwareTextCache::find(SDL_Surface* font, std::uint16_t sheet, const char* text,
	std::size_t begin, std::size_t end, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::int16_t* glyphX,
	const std::int16_t* glyphY, const std::int16_t* glyphWidth, const std::int16_t* glyphHeight)
{
	makeKeptTextKey(m_key, sheet, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight);
	auto kept = m_texts.find(m_key);
	if(kept != m_texts.end())
	{
		kept->second.lastFrame = m_frame;
		return &kept->second.image;
	}
	if(m_refused.contains(m_key, m_frame) || !m_budget.allows(MakingBudget::TEXTS))
		return nullptr;
	// Charged from here, so that a text that turns out to have too many colours to keep still pays
	// what trying took.
	MakingBudget::Making making(m_budget, MakingBudget::TEXTS, end - begin);
	Rect box;
	if(!measureTextImage(font, text, begin, end, glyphX, glyphY, glyphWidth, glyphHeight, box) ||
		std::size_t(box.w) * std::size_t(box.h) > MAX_IMAGE_PIXELS)
		return refuse();
	Entry entry = {TextImage(), m_frame};
	if(!makeTextImage(font, text, begin, end, r, g, b, glyphX, glyphY, glyphWidth, glyphHeight,
		   ColorProduct::Truncated, box, m_scratch, entry.image))
		return refuse();
	auto made = m_texts.emplace(m_key, std::move(entry)).first;
	const std::size_t bytes = entryBytes(made->first, made->second);
	if(m_bytes + bytes > MAX_BYTES)
	{
		m_texts.erase(made);
		return refuse();
	}
	m_bytes += bytes;
	return &made->second.image;
}

const TextImage* SoftwareTextCache::refuse()
{
	m_refused.add(m_key, m_frame);
	return nullptr;
}
