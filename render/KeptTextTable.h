#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

// The texts a back end keeps drawn (Surface::drawKeptText), found by their keys (makeKeptTextKey),
// each kept while the frames draw it: the next frame lets go of what the last one did not draw. What
// goes is kept as a spare, the table's node with its key and value, and taken again by a later text
// with what it holds, so that a back end that has kept as many texts before makes its new ones
// without asking for memory. Spares are sorted by a size class the back end gives (how much memory
// the value holds), and a text takes one of its own class, or of the next, which holds at most
// four times what it needs, before one that must grow.
template<class Value>
class KeptTextTable
{
public:
	static constexpr std::size_t SIZE_CLASSES = 33;

	// The value kept for the key, now drawn in this frame; null when none is.
	Value* find(const std::string& key)
	{
		auto kept = m_kept.find(key);
		if(kept == m_kept.end())
			return nullptr;
		kept->second.lastFrame = m_frame;
		return &kept->second.value;
	}

	// A value for the key, which is not kept, drawn in this frame: a spare's, with what it holds, or
	// a new one.
	Value& add(const std::string& key, std::size_t sizeClass = 0)
	{
		sizeClass = std::min(sizeClass, SIZE_CLASSES - 1);
		for(std::size_t tried : {sizeClass, sizeClass + 1, sizeClass - 1})
			if(tried < SIZE_CLASSES && !m_spares[tried].empty())
			{
				Node node = std::move(m_spares[tried].back());
				m_spares[tried].pop_back();
				--m_spareCount;
				m_keyBytes -= node.key().capacity();
				node.key() = key;
				m_keyBytes += node.key().capacity();
				node.mapped().lastFrame = m_frame;
				return m_kept.insert(std::move(node)).position->second.value;
			}
		auto made = m_kept.emplace(key, Kept{Value(), m_frame}).first;
		m_keyBytes += made->first.capacity() + NODE_BYTES;
		return made->second.value;
	}

	// Lets the value kept for the key go, as a spare of the size class.
	void drop(const std::string& key, std::size_t sizeClass = 0)
	{
		auto kept = m_kept.find(key);
		if(kept != m_kept.end())
			spare(m_kept.extract(kept), sizeClass);
	}

	// Lets go the values that the frame now ending did not draw, as spares of the size class
	// sizeClass(value) gives, after gone(value).
	template<class SizeClass, class Gone>
	void beginFrame(SizeClass sizeClass, Gone gone)
	{
		for(auto kept = m_kept.begin(); kept != m_kept.end();)
		{
			if(kept->second.lastFrame == m_frame)
			{
				++kept;
				continue;
			}
			gone(kept->second.value);
			const std::size_t size = sizeClass(kept->second.value);
			auto next = std::next(kept);
			spare(m_kept.extract(kept), size);
			kept = next;
		}
		++m_frame;
	}

	// Frees a spare, after freed(value), the largest first; false when there is none.
	template<class Freed>
	bool freeSpare(Freed freed)
	{
		for(std::size_t sizeClass = SIZE_CLASSES; sizeClass-- > 0;)
			if(!m_spares[sizeClass].empty())
			{
				Node& node = m_spares[sizeClass].back();
				freed(node.mapped().value);
				m_keyBytes -= node.key().capacity() + NODE_BYTES;
				m_spares[sizeClass].pop_back();
				--m_spareCount;
				return true;
			}
		return false;
	}

	// Forgets every value, spares too.
	void clear()
	{
		m_kept.clear();
		for(std::vector<Node>& spares : m_spares)
			spares.clear();
		m_spareCount = 0;
		m_keyBytes = 0;
	}

	std::size_t size() const { return m_kept.size(); }
	std::size_t spares() const { return m_spareCount; }
	// The memory of the keys and the nodes, spares' too, as far as the table can tell.
	std::size_t keyBytes() const { return m_keyBytes; }
	// The frames begun, counted from 0.
	std::uint64_t frame() const { return m_frame; }

private:
	struct Kept
	{
		Value value;
		std::uint64_t lastFrame;
	};
	typedef std::unordered_map<std::string, Kept> Map;
	typedef typename Map::node_type Node;
	static constexpr std::size_t NODE_BYTES = sizeof(std::string) + sizeof(Kept) + 2 * sizeof(void*);

	void spare(Node&& node, std::size_t sizeClass)
	{
		m_spares[std::min(sizeClass, SIZE_CLASSES - 1)].push_back(std::move(node));
		++m_spareCount;
	}

	Map m_kept;
	std::array<std::vector<Node>, SIZE_CLASSES> m_spares;
	std::size_t m_spareCount = 0;
	std::size_t m_keyBytes = 0;
	std::uint64_t m_frame = 0;
};
