/*
 * Tests the context menu the engine builds for a creature, a panel item or a map item, and what
 * choosing an entry does. A test prepares map, containers, shields and features, compares the text
 * lines from build(), then passes an entry's text to choose(), which hands its event id to
 * onThingContextMenu() and returns the recorded calls. choose() searches the menu of the last
 * build(), so build() has to run first and again after a change that alters the entries. Sent
 * packets appear as hex bytes, with numbers low byte first.
 */
#include "InputFixture.h"
#include "support/GameWire.h"

#include "engine/Globals.h"
#include "engine/ThingContextMenu.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_ContextMenu.h"
#include "ui/panels/VipList.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/Map.h"
#include "world/ThingType.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using Calls = std::vector<std::string>;

// Bits for ThingType::m_flags. WRAPPABLE is bit 35, so these need a 64-bit type; 32 bits would
// lose it.
const std::uint64_t CONTAINER = 0x10;
const std::uint64_t MULTI_USE = 0x80;
const std::uint64_t PICKUPABLE = 0x10000;
const std::uint64_t ROTATABLE = 0x100000;
const std::uint64_t WRAPPABLE = 0x800000000;
const char SEPARATOR[] = "---";

// The menu as the player reads it: each entry's text and shortcut, "---" where a separator follows.
Calls entriesOf(const GUI_ContextMenu& menu)
{
	Calls lines;
	for(const ContextMenuChild& entry : menu.getEntries())
	{
		// Without a shortcut the text stands alone, so that no trailing space gets into the
		// comparison.
		lines.push_back(entry.m_shortcut.empty() ? entry.m_text : entry.m_text + " " + entry.m_shortcut);
		// A separator is a flag on the entry before it, yet takes a line of its own here and so
		// counts in indexes into the result.
		if(entry.m_flags & CONTEXT_MENU_SEPARATOR_AFTER)
			lines.push_back(SEPARATOR);
	}
	return lines;
}

// The menu is built on the program's engine, whose thing location the handler reads.
class ThingContextMenu : public InputTest
{
protected:
	void SetUp() override
	{
		InputTest::SetUp();
		// Shortcuts are left out of the menu under classic control, so most expected texts need it
		// off.
		g_engine.setClassicControl(false);
		m_container.m_flags = CONTAINER | PICKUPABLE;
		m_rope.m_flags = MULTI_USE | PICKUPABLE;
		m_furniture.m_flags = WRAPPABLE | ROTATABLE;
	}
	void TearDown() override
	{
		// g_engine outlives the test, so what tests change in it is reset here: choosing "Use with
		// ..." or "Trade with ..." leaves a mouse mode set, and names stay in the two lists.
		g_engine.setClassicControl(true);
		g_engine.setMouseMode(0);
		g_engine.getWhiteList().clear();
		g_engine.getIgnoreList().clear();
		InputTest::TearDown();
	}

	Calls build(const Creature* creature, const ItemUI* panelItem, Item* mapItem)
	{
		// The caller owns the built menu. A copy goes into m_menu, so choose() can still search it
		// once this pointer has freed the original.
		std::unique_ptr<GUI_ContextMenu> menu(g_engine.buildThingContextMenu(creature, panelItem, mapItem));
		m_menu = *menu;
		// Drops calls recorded during set-up and building, so that the next choose() returns just
		// what its entry caused.
		takeCalls();
		return entriesOf(m_menu);
	}
	// Chooses the entry with this text, as the queued event would deliver it.
	Calls choose(const std::string& text)
	{
		// Compares the text without its shortcut: "Look" finds the entry shown as "Look (Shift)".
		// A missing entry fails the test even where no calls are expected.
		for(const ContextMenuChild& entry : m_menu.getEntries())
			if(entry.m_text == text)
			{
				onThingContextMenu(entry.m_eventId, 1);
				return takeCalls();
			}
		ADD_FAILURE() << "no entry " << text;
		return {};
	}
	// dx counts squares from the player, who stands at 100, 100, 7: dx 1 gives x 101, sent as "65
	// 00", and dx -1 gives x 99, sent as "63 00".
	Item* putItem(std::int32_t dx, const ThingType* type, std::uint16_t id)
	{
		Item* item = makeItem(nearPlayer(dx, 0), id, 1, type);
		putOnMap(nearPlayer(dx, 0), item);
		return item;
	}
	// Containers open under the ids below `count`; the one under `withParent` lies in another.
	void openContainers(std::uint8_t count, std::uint8_t withParent = 0xFF)
	{
		// Ids run from 0 to count - 1, which makes count the next free id: after
		// openContainers(4), a newly opened bag is sent with id 04. The default 0xFF matches no id
		// in these tests, so no container has a parent.
		for(std::uint8_t id = 0; id < count; ++id)
			g_game.onOpenContainer(id, nullptr, "bag", 8, id == withParent, false, true, false, 0, 0, {});
	}
	Creature* putCreature(std::int32_t dx, std::uint32_t id, const char* name, bool player)
	{
		Creature* creature = makeCreature(id, name, player);
		putOnMap(nearPlayer(dx, 0), creature);
		return creature;
	}

	GUI_ContextMenu m_menu;
	ThingType m_container;
	ThingType m_rope;
	ThingType m_furniture;
};
}

TEST_F(ThingContextMenu, ACreatureOnAContainerGetsBothPartsAndLookMeansTheCreature)
{
	Item* bag = putItem(1, &m_container, 1987);
	Creature* rat = putCreature(1, 0x40000001, "Rat", false);
	openContainers(4);
	EXPECT_EQ(build(rat, nullptr, bag), (Calls{"Look (Shift)", "Open (Ctrl)", SEPARATOR, "Trade with ...", SEPARATOR,
		"Attack (Alt)", "Follow", SEPARATOR, "Copy Name"}));
	// The creature counts before the common items of its square.
	EXPECT_EQ(choose("Look"), Calls{"sent 8c 65 00 64 00 07 62 00 00"});
	// With this feature Look sends the creature's id, 0x40000001 as "01 00 00 40", in place of a
	// position.
	g_game.enableFeature(FeatureLookAtCreature);
	EXPECT_EQ(choose("Look"), Calls{"sent 8d 01 00 00 40"});
	// Open still means the bag: c3 07 is its id 1987, 01 its stack position behind the rat, and 04
	// the new container's id.
	EXPECT_EQ(choose("Open"), Calls{"sent 82 65 00 64 00 07 c3 07 01 04"});
	EXPECT_EQ(choose("Follow"), Calls{"sent a2 01 00 00 40"});
	// Attacking cancels the follow first.
	EXPECT_EQ(choose("Attack"), (Calls{"sent a2 00 00 00 00", "sent a1 01 00 00 40"}));
	// Index 5 counts both separators: Look, Open, separator, Trade with, separator, then the
	// attack entry.
	EXPECT_EQ(build(rat, nullptr, bag)[5], "Stop Attack (Alt)");
	EXPECT_EQ(choose("Stop Attack"), Calls{"sent a1 00 00 00 00"});

	// Chosen after the creature has left the map: an attack on nobody, which stops attacking.
	g_game.sendAttack(nullptr);
	build(rat, nullptr, bag);
	g_map.shiftTiles(8);
	g_map.reset();
	takeCalls();
	EXPECT_EQ(choose("Attack"), Calls{"sent a1 00 00 00 00"});
	// Open sends nothing once the map is cleared, unlike Attack, which still sends id 0.
	EXPECT_EQ(choose("Open"), Calls{});
}

TEST_F(ThingContextMenu, WithClassicControlNoEntryShowsAShortcut)
{
	g_engine.setClassicControl(true);
	Item* bag = putItem(1, &m_container, 1987);
	Creature* rat = putCreature(1, 0x40000001, "Rat", false);
	EXPECT_EQ(build(rat, nullptr, bag),
		(Calls{"Look", "Open", SEPARATOR, "Trade with ...", SEPARATOR, "Attack", "Follow", SEPARATOR, "Copy Name"}));
}

TEST_F(ThingContextMenu, AMapItemOffersWhatItsTypeAndTheFeaturesAllow)
{
	Item* chair = putItem(-1, &m_furniture, 2400);
	g_game.enableFeature(FeatureBrowseField);
	// The chair's type lacks PICKUPABLE, and no trade entry appears; the rope below has the flag
	// and gets one.
	EXPECT_EQ(build(nullptr, nullptr, chair), (Calls{"Look (Shift)", "Use (Ctrl)", "Wrap", "Rotate", "Browse Field"}));
	EXPECT_EQ(choose("Rotate"), Calls{"sent 85 63 00 64 00 07 60 09 00"});
	EXPECT_EQ(choose("Wrap"), Calls{"sent 8b 63 00 64 00 07 60 09 00"});
	EXPECT_EQ(choose("Browse Field"), Calls{"sent cb 63 00 64 00 07"});

	Item* rope = putItem(-1, &m_rope, 3003);
	EXPECT_EQ(build(nullptr, nullptr, rope), (Calls{"Look (Shift)", "Use with ... (Ctrl)", "Browse Field", SEPARATOR,
		"Trade with ..."}));
	// Nothing is sent yet, as a target has still to be picked; the entry just switches the mouse
	// mode.
	EXPECT_EQ(choose("Use with ..."), Calls{});
	EXPECT_EQ(g_engine.getMouseMode(), 5);
	// Put on the chair's square, the rope lies on top: stack position 0 of the common items.
	EXPECT_EQ(g_engine.getThingLocation(0).m_stackPos, 0);

	// An item may have no type at all. The menu then has to do without flags and offers Look and
	// plain Use.
	Item* unknown = putItem(-2, nullptr, 555);
	EXPECT_EQ(build(nullptr, nullptr, unknown), (Calls{"Look (Shift)", "Use (Ctrl)"}));
}

TEST_F(ThingContextMenu, AContainerInAContainerWindowCanBeOpenedAnewAndMovedUp)
{
	// x 0xFFFF means the item is not on the map; y 0x42 is 0x40 plus container id 2, and z 3 is
	// the slot.
	std::unique_ptr<ItemUI> bagItem = makeItemUI(1988, Position(0xFFFF, 0x42, 3), m_container);
	const ItemUI& bag = *bagItem;
	openContainers(7, 2);
	EXPECT_EQ(build(nullptr, &bag, nullptr), (Calls{"Look (Shift)", "Open (Ctrl)", "Open in new window", SEPARATOR,
		"Trade with ...", "Move up"}));
	// Moves one item from slot 3 to slot 0xFE of the same container 2, the slot number that stands
	// for its parent.
	EXPECT_EQ(choose("Move up"), Calls{"sent 78 ff ff 42 00 03 c4 07 00 ff ff 42 00 fe 01"});
	EXPECT_EQ(choose("Look"), Calls{"sent 8c ff ff 42 00 03 c4 07 00"});
	// Open reuses window 2, where the bag lies, while the new window below takes 7, the first id
	// not in use.
	EXPECT_EQ(choose("Open"), Calls{"sent 82 ff ff 42 00 03 c4 07 00 02"});
	EXPECT_EQ(choose("Open in new window"), Calls{"sent 82 ff ff 42 00 03 c4 07 00 07"});
	EXPECT_EQ(choose("Trade with ..."), Calls{});
	EXPECT_EQ(g_engine.getMouseMode(), 6);

	// In the inventory there is no parent to move up to.
	std::unique_ptr<ItemUI> backpackItem = makeItemUI(1988, Position(0xFFFF, 3, 0), m_container);
	const ItemUI& backpack = *backpackItem;
	EXPECT_EQ(build(nullptr, &backpack, nullptr), (Calls{"Look (Shift)", "Open (Ctrl)", SEPARATOR, "Trade with ..."}));
}

TEST_F(ThingContextMenu, TheOwnCharacterGetsOutfitMountAndPartyEntries)
{
	g_game.enableFeature(FeatureMounts);
	registerType(THING_CATEGORY_OUTFIT, 368, ThingType());
	// The last argument is the mount: 368 makes the entry read "Dismount", and 0 further down
	// makes it "Mount".
	m_player->setOutfit(128, 0, 0, 0, 0, 0, 0, 368);
	// Leader with shared experience on, in battle: no Leave Party.
	m_player->setPartyShield(6);
	g_game.setConditionIcons(0x80);
	// A creature is passed without an item here, so the menu has no Look entry.
	EXPECT_EQ(build(m_player, nullptr, nullptr), (Calls{"Set Outfit", "Dismount", "Disable Shared Experience",
		SEPARATOR, "Copy Name"}));
	// This entry goes out as ordinary speech, the text "!share".
	EXPECT_EQ(choose("Disable Shared Experience"), Calls{GameWire::talk(MessageMode::Say, 0, "", "!share")});
	EXPECT_EQ(choose("Dismount"), Calls{"sent d4 00"});
	EXPECT_EQ(choose("Set Outfit"), Calls{"sent d2"});

	// A member out of battle, not riding.
	m_player->setOutfit(128, 0, 0, 0, 0, 0, 0, 0);
	m_player->setPartyShield(3);
	g_game.setConditionIcons(0);
	EXPECT_EQ(build(m_player, nullptr, nullptr), (Calls{"Set Outfit", "Mount", "Leave Party", SEPARATOR, "Copy Name"}));
	EXPECT_EQ(choose("Leave Party"), Calls{"sent a7"});
}

TEST_F(ThingContextMenu, AnotherPlayerGetsChatListAndPartyEntriesWithTheNameOnlyAsAnArgument)
{
	// Other tests of the program may have loaded settings that switch the lists.
	g_engine.setIgnoreListActive(true);
	g_engine.setWhiteListActive(true);
	g_engine.setVipMessagesAllowed(false);
	Creature* friendly = putCreature(1, 0x10000002, "Other", true);
	// Other is already a VIP and on the white list, so neither an entry to add him nor one to
	// ignore him is expected.
	setVipEntry(99, "Other", "", 0, false, 0, {});
	g_engine.getWhiteList()["Other"] = true;
	g_chat.setOwnChannelId(5);
	EXPECT_EQ(build(friendly, nullptr, nullptr), (Calls{"Attack (Alt)", "Follow", SEPARATOR, "Message to Other",
		"Invite to private chat", "Exclude from private chat", "Invite to Party", SEPARATOR, "Copy Name"}));
	EXPECT_EQ(choose("Message to Other"), Calls{GameWire::withText({0x9A}, "Other")});
	EXPECT_EQ(choose("Invite to private chat"), Calls{GameWire::withText({0xAB}, "Other")});
	EXPECT_EQ(choose("Invite to Party"), Calls{"sent a3 02 00 00 10"});

	// The name contains %s and %n, which would be read as conversions if it were ever used as a
	// format string. It has to come out unchanged in entries, packets and the screen message.
	Creature* stranger = putCreature(-1, 0x10000003, "Evil%s%n", true);
	stranger->setPartyShield(1);
	// Being in the list is enough for "Unignore", even with the value false.
	g_engine.getIgnoreList()["Evil%s%n"] = false;
	g_chat.setOwnChannelId(-1);
	EXPECT_EQ(build(stranger, nullptr, nullptr), (Calls{"Attack (Alt)", "Follow", SEPARATOR, "Message to Evil%s%n",
		"Add to VIP list", "Unignore Evil%s%n", "Join Evil%s%n's Party", SEPARATOR, "Copy Name"}));
	// Ignoring is local: no packet goes out, and the effect shows in the screen text and the
	// erased name.
	EXPECT_EQ(choose("Unignore Evil%s%n"), Calls{});
	EXPECT_EQ(g_map.getScreenText(0).getLastText(), "You are no longer ignoring player Evil%s%n.");
	EXPECT_EQ(g_engine.getIgnoreList().count("Evil%s%n"), 0u);
	EXPECT_EQ(choose("Add to VIP list"), Calls{GameWire::withText({0xDC}, "Evil%s%n")});
	EXPECT_EQ(choose("Join Evil%s%n's Party"), Calls{"sent a4 03 00 00 10"});
}

TEST_F(ThingContextMenu, ThePartyEntryFollowsBothShields)
{
	struct Case
	{
		std::uint8_t own;
		std::uint8_t other;
		const char* entry;
	};
	// The same shield on the other player can give different entries: with 3 there is none while
	// the own shield is 1, but "Pass Leadership" when it is 4. A null entry means that no party
	// line may appear.
	const Case cases[] = {
		{0, 1, "Join Other's Party"},
		{2, 11, nullptr},
		{0, 4, "Invite to Party"},
		{1, 2, "Revoke Other's Invitation"},
		{1, 3, nullptr},
		{4, 2, "Revoke Other's Invitation"},
		{4, 3, "Pass Leadership to Other"},
		{9, 9, "Pass Leadership to Other"},
		{4, 11, "Join Aggression"},
		{4, 6, "Invite to Party"},
		{11, 1, nullptr},
	};
	Creature* other = putCreature(1, 0x10000002, "Other", true);
	setVipEntry(99, "Other", "", 0, false, 0, {});
	g_engine.getWhiteList()["Other"] = true;
	for(const Case& test : cases)
	{
		m_player->setPartyShield(test.own);
		other->setPartyShield(test.other);
		Calls entries = build(other, nullptr, nullptr);
		// Attack, Follow, separator, Message to, the party entry if any, separator, Copy Name.
		Calls expected = {"Attack (Alt)", "Follow", SEPARATOR, "Message to Other"};
		if(test.entry)
			expected.push_back(test.entry);
		// Without a party entry the separator comes straight after "Message to Other", so this
		// pair ends the list in both cases.
		expected.insert(expected.end(), {SEPARATOR, "Copy Name"});
		// The casts print the shields as numbers; a std::uint8_t would be streamed as a character.
		EXPECT_EQ(entries, expected) << int(test.own) << " " << int(test.other);
	}
	// The loop ends with shields 11 and 1, which offer no party entry, so the menu is built anew
	// for this choice.
	m_player->setPartyShield(4);
	other->setPartyShield(11);
	build(other, nullptr, nullptr);
	EXPECT_EQ(choose("Join Aggression"), Calls{"sent 8e 02 00 00 10"});
}

TEST_F(ThingContextMenu, UnknownEventsDoNothing)
{
	// 0x1000D does not fit in 16 bits; cut to that size it would turn into the different id 0xD.
	// No build() comes first, so the handler also has to cope without a menu from this test.
	for(std::uint32_t eventId : {0xFFF9u, 0xFFEFu, 0x1000Du, 0u})
		onThingContextMenu(eventId, 1);
	EXPECT_EQ(takeCalls(), Calls{});
}
