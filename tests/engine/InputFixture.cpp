/*
 * Builds a small running game for input tests and takes it down again. SetUp resets the global
 * map, game and chat, puts a player on the map, and opens a wire that catches what the session
 * sends. The key and click helpers call the engine's handlers directly, past SDL's event queue,
 * and takeCalls then reads what went out. Most of this state is global, so TearDown has to undo it
 * before the next test.
 */
#include "InputFixture.h"

#include "engine/Globals.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/ProtocolGame.h"
#include "support/EngineTestAccess.h"
#include "support/GameWire.h"
#include "support/StraightPath.h"
#include "ui/panels/VipList.h"
#include "world/Map.h"
#include "world/ThingTypeDatabase.h"
#include "world/Tile.h"

const Position InputTest::PLAYER_POSITION{100, 100, 7};

namespace
{
// What the session's actions send reaches the test through a live game connection.
std::unique_ptr<GameWire> s_wire;
}

void InputTest::SetUp()
{
	// SDL picks its video driver during SDL_Init, so the hint has to come first.
	SDL_SetHint(SDL_HINT_VIDEODRIVER, m_videoDriver);
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	setModifiers(0);
	g_tickStamp = 100000;
	g_map.shiftTiles(8);
	g_map.reset();
	g_map.setCenterPosition(PLAYER_POSITION);
	g_game = Game();
	g_game.setPathFinder(straightPath);
	g_chat = Chat();
	g_chat.resetChannels();
	clearVipData();
	m_engine = std::make_unique<Engine>();
	m_engine->setupKeyBindings(false);
	EngineTestAccess::setInGame(*m_engine, true);
	EngineTestAccess::setGameView(*m_engine, 0, 0, 32);
	m_player = makeCreature(PLAYER_ID, "Hero", true);
	putOnMap(PLAYER_POSITION, m_player);
	g_map.setLocalPlayer(m_player);
	g_game.setPlayerId(PLAYER_ID);
	s_wire = std::make_unique<GameWire>();
	ASSERT_TRUE(s_wire->isOpen());
	// Some actions open their dialogs on g_engine instead of the test's own engine, so both count
	// as in the game.
	EngineTestAccess::setInGame(g_engine, true);
}

void InputTest::TearDown()
{
	EngineTestAccess::setInGame(g_engine, false);
	s_wire.reset();
	delete g_connection;
	g_connection = nullptr;
	// A game connection's close reopens the character list on the program's engine.
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	m_engine->closeContextMenu();
	m_engine->discardToolTip();
	m_engine->closeDialogs();
	m_engine->closeSidePanels();
	m_engine->deleteClosedWindows();
	m_engine.reset();
	g_map.shiftTiles(8);
	g_map.reset();
	// Pointers from registerType lead into these vectors, so the types go after the engine and the
	// map.
	g_thingTypes.unload();
	SDL_Quit();
}

std::vector<std::string> InputTest::takeCalls()
{
	return s_wire->takeSentText();
}

std::int32_t InputTest::screenX(const Position& position)
{
	// The player's column 7 starts at pixel 224, and 16 more reach its middle: x 100 gives 240, x
	// 101 gives 272. The floor is ignored.
	return (position.x - PLAYER_POSITION.x + 7) * 32 + 16;
}

std::int32_t InputTest::screenY(const Position& position)
{
	return (position.y - PLAYER_POSITION.y + 5) * 32 + 16;
}

Position InputTest::nearPlayer(std::int32_t dx, std::int32_t dy)
{
	return Position(std::uint16_t(PLAYER_POSITION.x + dx), std::uint16_t(PLAYER_POSITION.y + dy), PLAYER_POSITION.z);
}

void InputTest::groundAroundPlayer()
{
	m_player->setIsLocalPlayer(true);
	ThingType ground;
	ground.m_flags = ThingFlag::Ground;
	for(std::int32_t dy = -1; dy <= 1; ++dy)
		for(std::int32_t dx = -1; dx <= 1; ++dx)
			putOnMap(nearPlayer(dx, dy), makeItem(nearPlayer(dx, dy), 100, 1, &ground));
}

SDL_KeyboardEvent InputTest::pressKey(SDL_Keycode key, std::uint16_t modifiers, std::uint8_t repeat)
{
	// The scancode, time stamp and window stay zero, and SDL's own keyboard and modifier state
	// does not change.
	SDL_KeyboardEvent event;
	SDL_zero(event);
	event.type = SDL_KEYDOWN;
	event.state = SDL_PRESSED;
	event.repeat = repeat;
	event.keysym.sym = key;
	event.keysym.mod = modifiers;
	m_engine->onKeyDown(event);
	return event;
}

void InputTest::releaseKey(SDL_Keycode key, std::uint16_t modifiers)
{
	SDL_KeyboardEvent event;
	SDL_zero(event);
	event.type = SDL_KEYUP;
	event.keysym.sym = key;
	event.keysym.mod = modifiers;
	m_engine->onKeyUp(event);
}

void InputTest::leftClick(std::int32_t x, std::int32_t y)
{
	m_engine->onLButtonDown(x, y);
	// Time moves on after the release too: a first press at 100000 is released at 100100, and the
	// next click starts at 100200.
	g_tickStamp += 100;
	m_engine->onLButtonUp(x, y);
	g_tickStamp += 100;
}

void InputTest::rightClick(std::int32_t x, std::int32_t y)
{
	m_engine->onRButtonDown(x, y);
	g_tickStamp += 100;
	m_engine->onRButtonUp(x, y);
	g_tickStamp += 100;
}

const ThingType* InputTest::registerType(std::int32_t category, std::uint16_t id, const ThingType& type)
{
	// Sized once, so that pointers to types registered earlier stay valid.
	const std::size_t TEST_IDS = 8192;
	std::vector<ThingType>& types = g_thingTypes.m_types[category];
	if(types.size() < TEST_IDS)
		types.resize(TEST_IDS);
	// Registering an id again overwrites its type in place, so pointers handed out earlier see the
	// new one. Ids must stay below 8192 to be sure of a slot.
	types[id] = type;
	types[id].m_id = id;
	types[id].m_category = category;
	return &types[id];
}

Creature* InputTest::makeCreature(std::uint32_t id, const std::string& name, bool player)
{
	auto* creature = new Creature();
	creature->setId(id);
	creature->setType(player ? 0 : 2);
	creature->setName(name);
	return creature;
}

Item* InputTest::makeItem(const Position& position, std::uint16_t id, std::uint16_t count, const ThingType* type)
{
	if(!type)
		return new ItemNULL(position, nullptr);
	// The flag is added to a copy, so the caller's type keeps its own flags.
	ThingType registered = *type;
	if(count > 1)
		registered.m_flags |= ThingFlag::Stackable;
	// Must come before createItem, which is given only the id and not the type.
	registerType(THING_CATEGORY_ITEM, id, registered);
	return createItem(position, id, count, -1);
}

std::unique_ptr<ItemUI> InputTest::makeItemUI(std::uint16_t id, const Position& position, const ThingType& type)
{
	std::unique_ptr<ItemUI> item(ItemUI::createFromType(registerType(THING_CATEGORY_ITEM, id, type), 1, -1));
	item->setPosition(position);
	return item;
}

void InputTest::putOnMap(const Position& position, Thing* thing)
{
	Tile* tile = g_map.getOrCreateTile(position);
	ASSERT_NE(tile, nullptr);
	// A creature is entered in the map under its id before it stands on the tile; an item goes to
	// the tile alone.
	if(Creature* creature = thing->getCreature())
		g_map.addCreature(creature->getId(), creature);
	// As the server's add-thing message places it: an item on top, a creature on top up to 852.
	tile->addThing(thing, !thing->isCreature() || g_clientVersion <= 852, false);
}
