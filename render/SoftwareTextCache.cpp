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
	m_makingLeft = MAKING_PIXELS_PER_FRAME;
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
	if(m_refused.contains(m_key, m_frame) || m_makingLeft <= 0)
		return nullptr;
	// Measured first, so that what the making costs is taken from the allowance even when the text
	// turns out to have too many colours to keep.
	Rect box;
	if(!measureTextImage(font, text, begin, end, glyphX, glyphY, glyphWidth, glyphHeight, box) ||
		std::size_t(box.w) * std::size_t(box.h) > MAX_IMAGE_PIXELS)
		return refuse();
	m_makingLeft -= std::int64_t(box.w) * std::int64_t(box.h);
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
