#include "game/OpenContainer.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
const std::uint8_t CONTAINER_ID = 3;
const std::uint16_t NEW_ITEM = 99;

std::unique_ptr<ItemUI> item(std::uint16_t id)
{
	static std::deque<ThingType> types;
	types.emplace_back();
	types.back().m_id = id;
	return std::unique_ptr<ItemUI>(ItemUI::createFromType(&types.back(), 1, -1));
}

// A container whose page holds the items 1..shown.
std::unique_ptr<OpenContainer> container(bool paged, std::uint8_t capacity, std::uint16_t firstIndex,
	std::uint16_t size, std::uint16_t shown)
{
	auto open = std::make_unique<OpenContainer>(CONTAINER_ID, item(1988), "bag", capacity, false, false, true, paged,
		size, firstIndex);
	std::vector<std::unique_ptr<ItemUI>> items;
	for(std::uint16_t id = 1; id <= shown; ++id)
		items.push_back(item(id));
	open->setItems(std::move(items));
	open->clearRefresh();
	return open;
}

// The shown item ids, the size and whether the window must be rebuilt, as "1 2 3 | 30 | refresh".
// Every shown item must carry the slot position of its index.
std::string describe(const OpenContainer& open)
{
	std::string text;
	for(std::size_t i = 0; i < open.getItems().size(); ++i)
	{
		const ItemUI& shown = *open.getItems()[i];
		EXPECT_EQ(shown.getPosition(), Position(0xFFFF, 0x40 + CONTAINER_ID, std::uint8_t(i))) << i;
		text += std::to_string(shown.getId()) + " ";
	}
	text += "| " + std::to_string(open.getSize());
	return open.needsRefresh() ? text + " | refresh" : text;
}
}

TEST(OpenContainer, PagingOfAddsUpdatesAndRemovals)
{
	enum Change
	{
		ADD,
		UPDATE,
		REMOVE,
		REMOVE_WITH_NEXT
	};
	struct Case
	{
		const char* m_name;
		bool m_paged;
		std::uint8_t m_capacity;
		std::uint16_t m_firstIndex;
		std::uint16_t m_size;
		std::uint16_t m_shown;
		Change m_change;
		std::uint16_t m_slot;
		const char* m_result;
	};
	const Case cases[] = {
		{"add inside the page", true, 20, 20, 30, 8, ADD, 25, "1 2 3 4 5 99 6 7 8 | 31 | refresh"},
		{"add on a later page", true, 20, 20, 30, 8, ADD, 45, "1 2 3 4 5 6 7 8 | 31 | refresh"},
		{"add before the page", true, 20, 20, 30, 8, ADD, 10, "1 2 3 4 5 6 7 8 | 30"},
		{"add at the front", false, 8, 0, 3, 3, ADD, 0, "99 1 2 3 | 4"},
		// A server inconsistency: past the end of an unpaged list the item is appended.
		{"add past the end", false, 8, 0, 3, 3, ADD, 50, "1 2 3 99 | 4"},
		{"update inside", false, 8, 0, 3, 3, UPDATE, 1, "1 99 3 | 3"},
		{"update past the end", false, 8, 0, 3, 3, UPDATE, 3, "1 2 3 | 3"},
		{"update before the page", true, 4, 4, 10, 4, UPDATE, 2, "1 2 3 4 | 10"},
		{"remove inside", false, 8, 0, 3, 3, REMOVE, 1, "1 3 | 2"},
		{"remove inside a page", true, 4, 4, 10, 4, REMOVE, 5, "1 3 4 | 9 | refresh"},
		{"remove with the next item moving up", true, 4, 0, 10, 4, REMOVE_WITH_NEXT, 1, "1 3 4 99 | 9 | refresh"},
		{"remove before the page", true, 4, 4, 10, 4, REMOVE, 1, "1 2 3 4 | 9 | refresh"},
		{"remove after the page", true, 4, 4, 10, 4, REMOVE, 9, "1 2 3 4 | 9 | refresh"},
		{"remove past an unpaged list", false, 8, 0, 3, 3, REMOVE, 7, "1 2 3 | 3"},
		// The size never goes below 0.
		{"remove from an empty count", true, 4, 4, 0, 0, REMOVE, 1, "| 0 | refresh"},
		{"remove the last counted", false, 8, 0, 0, 1, REMOVE, 0, "| 0"},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.m_name);
		auto open = container(test.m_paged, test.m_capacity, test.m_firstIndex, test.m_size, test.m_shown);
		switch(test.m_change)
		{
			case ADD:
				open->addItem(test.m_slot, item(NEW_ITEM));
				break;
			case UPDATE:
				open->updateItem(test.m_slot, item(NEW_ITEM));
				break;
			case REMOVE:
				open->removeItem(test.m_slot, nullptr);
				break;
			case REMOVE_WITH_NEXT:
				open->removeItem(test.m_slot, item(NEW_ITEM));
				break;
		}
		EXPECT_EQ(describe(*open), test.m_result);
	}
}

// A listed item's slot position names its index in one byte: an unpaged list that a server keeps
// adding to stops at 256 items, each at its own position, the last pushed out by an add at the front
// and an add behind the last dropped; the size counts them all.
TEST(OpenContainer, UnpagedListHoldsWhatSlotPositionsName)
{
	auto open = container(false, 8, 0, 256, 256);
	open->addItem(0, item(NEW_ITEM));
	open->addItem(300, item(NEW_ITEM + 1));
	ASSERT_EQ(open->getItems().size(), 256u);
	EXPECT_EQ(open->getItems().front()->getId(), NEW_ITEM);
	EXPECT_EQ(open->getItems()[1]->getId(), 1);
	EXPECT_EQ(open->getItems().back()->getId(), 255);
	EXPECT_EQ(open->getSize(), 258);
	describe(*open);
}

TEST(OpenContainer, UnknownItemsAreCountedButNeverListed)
{
	auto open = container(false, 8, 0, 2, 2);
	open->addItem(1, nullptr);
	open->updateItem(0, nullptr);
	EXPECT_EQ(describe(*open), "1 2 | 3");
	EXPECT_EQ(open->getItem(2), nullptr);
}
