#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <unordered_map>

// The texts a kept-text cache could not keep (too large, of too many colours, past the cache's
// bound), each remembered while the frames go on drawing it, so that it is tried once rather than
// in every frame: trying costs as much as making it, and would take the frame's making allowance
// from the texts behind it. A text is remembered by a hash of its key, not a copy of the text: a
// text that shares the hash of a refused one is only drawn glyph by glyph too.
class RefusedTexts
{
public:
	// Forgets the texts that the frame now ending, counted as frame, did not draw.
	void beginFrame(std::uint64_t frame)
	{
		for(auto refused = m_texts.begin(); refused != m_texts.end();)
			refused = refused->second == frame ? std::next(refused) : m_texts.erase(refused);
	}
	// Whether the text of the key was refused; the frame, counted as frame, draws it.
	bool contains(const std::string& key, std::uint64_t frame)
	{
		auto refused = m_texts.find(std::hash<std::string>()(key));
		if(refused == m_texts.end())
			return false;
		refused->second = frame;
		return true;
	}
	void add(const std::string& key, std::uint64_t frame) { m_texts.emplace(std::hash<std::string>()(key), frame); }
	void clear() { m_texts.clear(); }

private:
	std::unordered_map<std::size_t, std::uint64_t> m_texts;
};
