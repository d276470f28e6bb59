#pragma once

#include "engine/Engine.h"
#include "foundation/Position.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/ThingType.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A fresh engine in the game, its game view of 32-pixel squares at the window's corner with the
// chat area below, and the local player standing at PLAYER_POSITION (column 7, row 5 of the
// view). The world, the session, the chat, the panels and the dialogs start empty.
class InputTest : public ::testing::Test
{
protected:
	static const std::uint32_t PLAYER_ID = 0x10000001;
	static const Position PLAYER_POSITION;

	void SetUp() override;
	void TearDown() override;

	Engine& engine() { return *m_engine; }
	// The messages the session sent since the last look, each as "sent" and its bytes in hex.
	static std::vector<std::string> takeCalls();
	// The window point in the middle of the square of a map position on the player's floor.
	static std::int32_t screenX(const Position& position);
	static std::int32_t screenY(const Position& position);
	static Position nearPlayer(std::int32_t dx, std::int32_t dy);
	// The player as the one the client plays, on ground with ground all around, so that a walk key
	// steps.
	void groundAroundPlayer();
	static void setModifiers(std::uint16_t modifiers) { SDL_SetModState(SDL_Keymod(modifiers)); }

	SDL_KeyboardEvent pressKey(SDL_Keycode key, std::uint16_t modifiers = 0, std::uint8_t repeat = 0);
	void releaseKey(SDL_Keycode key, std::uint16_t modifiers = 0);
	// A press and its release 100 ms later, so that no fast-release rule applies.
	void leftClick(std::int32_t x, std::int32_t y);
	void rightClick(std::int32_t x, std::int32_t y);

	// World objects as the server's descriptions make them. Types are registered in the type
	// database under their ids (emptied again by TearDown); a null type leaves the id unknown.
	static const ThingType* registerType(std::int32_t category, std::uint16_t id, const ThingType& type);
	static Creature* makeCreature(std::uint32_t id, const std::string& name, bool player);
	// A count above 1 makes the item's type stackable.
	static Item* makeItem(const Position& position, std::uint16_t id, std::uint16_t count, const ThingType* type);
	// Puts a thing on top of the square, as the server's add-thing message does; the map's registry
	// takes a creature, the tile an item.
	static void putOnMap(const Position& position, Thing* thing);
	static std::unique_ptr<ItemUI> makeItemUI(std::uint16_t id, const Position& position, const ThingType& type);

	std::unique_ptr<Engine> m_engine;
	Creature* m_player = nullptr;
	// SDL's video driver for the test; a fixture that reads a real keyboard sets another first.
	const char* m_videoDriver = "dummy";
};
