#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ItemUI;

// The client's copy of one container the player has open: its own item, name, paging state and
// the items of the visible page. It owns every item it holds.
class OpenContainer
{
public:
	OpenContainer(std::uint8_t id, std::unique_ptr<ItemUI> containerItem, std::string name, std::uint8_t capacity,
		bool hasParent, bool hasSearchButton, bool unlocked, bool hasPages, std::uint16_t size,
		std::uint16_t firstIndex);
	~OpenContainer();
	OpenContainer(const OpenContainer&) = delete;
	OpenContainer& operator=(const OpenContainer&) = delete;

	// Replaces the visible items; each is given its slot position.
	void setItems(std::vector<std::unique_ptr<ItemUI>> items);
	// The server's changes; the slot counts over all pages. An item that is not kept is freed: one
	// before or after the visible page, or an update of a slot not shown. An add past the end of
	// an unpaged list appends; a null item is counted but not listed.
	void addItem(std::uint16_t slot, std::unique_ptr<ItemUI> item);
	void updateItem(std::uint16_t slot, std::unique_ptr<ItemUI> item);
	// The item, when given, moves into view at the end of the page. Without pages sent by the
	// server, a page that was full asks for the whole container again.
	void removeItem(std::uint16_t slot, std::unique_ptr<ItemUI> movedIntoView);
	// Null when the index is not below the number of visible items.
	ItemUI* getItem(std::size_t index) const;
	const std::vector<std::unique_ptr<ItemUI>>& getItems() const { return m_items; }
	const std::string& getName() const { return m_name; }
	ItemUI* getContainerItem() const { return m_containerItem.get(); }

	std::uint16_t getSize() const { return m_size; }
	std::uint16_t getFirstIndex() const { return m_firstIndex; }
	std::uint8_t getCapacity() const { return m_capacity; }
	bool hasParent() const { return m_hasParent; }
	bool hasSearchButton() const { return m_hasSearchButton; }
	bool isUnlocked() const { return m_unlocked; }
	bool hasPages() const { return m_hasPages; }
	// The container window rebuilds itself while this is set and then clears it.
	bool needsRefresh() const { return m_needsRefresh; }
	void clearRefresh() { m_needsRefresh = false; }

private:
	void renumber();
	// The size never goes below 0.
	void shrink();

	std::unique_ptr<ItemUI> m_containerItem;
	std::vector<std::unique_ptr<ItemUI>> m_items;
	std::string m_name;
	std::uint16_t m_size;
	std::uint16_t m_firstIndex;
	std::uint8_t m_id;
	std::uint8_t m_capacity;
	bool m_hasParent;
	bool m_hasSearchButton;
	bool m_unlocked;
	bool m_hasPages;
	bool m_needsRefresh = true;
};
