#include "engine/Engine.h"
#include "engine/EventDispatch.h"
#include "engine/Globals.h"
#include "engine/MouseMode.h"
#include "engine/PictureFile.h"
#include "engine/SdlHints.h"
#include "foundation/CpuDispatch.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/GUI_Console.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ListBox.h"
#include "gui/GUI_PanelWindow.h"
#include "gui/GUI_Window.h"
#include "net/Connection.h"
#include "net/HttpManager.h"
#include "support/ConformanceFrame.h"
#include "support/EngineTestAccess.h"
#include "support/InGameFixture.h"
#include "support/KeyEvents.h"
#include "support/Patience.h"
#include "support/PreferenceFolder.h"
#include "support/SdlMouse.h"
#include "support/ScriptedPeer.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/dialogs/LoginDialog.h"
#include "ui/panels/GUI_StatusBar.h"
#include "ui/panels/InventoryPanel.h"
#include "ui/panels/SidebarWindows.h"
#include "world/ItemUI.h"
#include "world/Creature.h"
#include "world/GameDataLoading.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/ThingTypeDatabase.h"
#include "world/ThingType.h"
#include "world/Tile.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

// A new player's way into the demo world: the scripted login and game servers, the login dialog,
// the message of the day and the character list, then the world the game server describes.

namespace
{
// Where the game server puts the player; its scene is laid out around this square.
const Position CENTRE(1000, 1000, 7);

Position square(std::int32_t column, std::int32_t row)
{
	return Position(std::uint16_t(CENTRE.x - 8 + column), std::uint16_t(CENTRE.y - 6 + row), 7);
}

void type(GUI_Window* window, const std::string& text)
{
	for(char character : text)
	{
		const char typed[2] = {character, 0};
		window->onTextInput(typed);
	}
}

// Runs the connection and the event queue until the condition holds; false once it never will.
bool runUntil(const std::function<bool()>& condition)
{
	const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
	while(!condition())
	{
		if(std::chrono::steady_clock::now() > until)
			return false;
		GameDataLoading::tellLoaded();
		g_httpManager.pumpRequests();
		if(g_connection)
			g_connection->poll();
		drainEvents();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

bool isCurrentDialog(std::int32_t type)
{
	return g_engine.getCurrentDialog() && g_engine.getCurrentDialog()->getDialogType() == type;
}

std::string accountFor(std::uint32_t version)
{
	if(version < 830)
		return "1234567";
	return version >= 1250 ? "tester@example.org" : "tester";
}

// The scripted servers of one version, the game server first so that the login server can name
// its port in the character list.
struct DemoServers
{
	// The game server takes that many logins with the further arguments.
	explicit DemoServers(std::uint32_t version, std::uint32_t gameLogins = 1, const std::string& gameArguments = "")
		: m_game("game_server.py", "--version " + std::to_string(version) + " --seconds 30 --logins " +
				std::to_string(gameLogins) + " " + gameArguments),
		  m_login("login_server.py", "--version " + std::to_string(version) + " --world-port " +
				std::to_string(m_game.port()) + " --seconds 30 --logins 1")
	{
	}
	ScriptedPeer m_game;
	ScriptedPeer m_login;
};

// Logs in as a player does, through the login dialog and the message of the day, with the demo set
// of the version in the folder, up to the character list.
void reachCharacterList(std::uint32_t version, const TempFolder& folder, const DemoServers& servers)
{
	ASSERT_NE(servers.m_game.port(), 0);
	ASSERT_NE(servers.m_login.port(), 0);
	g_programFolder = folder.path();
	g_clientVersion = version;
	g_game.setupFeatures(version, version);
	g_engine.setLoginHost("127.0.0.1");
	g_engine.setLoginPort(std::to_string(servers.m_login.port()));
	g_engine.setLastMotd(0);

	openLoginDialog();
	GUI_Window* login = g_engine.getCurrentDialog();
	ASSERT_NE(login, nullptr);
	type(login, accountFor(version));
	login->onKeyDown(keyDown(SDLK_TAB));
	type(login, "secret");
	login->onKeyDown(keyDown(SDLK_RETURN));
	ASSERT_TRUE(runUntil([] { return isCurrentDialog(MOTD_DIALOG_TYPE); }));
	g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
	ASSERT_TRUE(runUntil([] { return isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE); }));
}

// Waits until the player stands on the map, with what came in the same packets read.
void awaitDemoWorld()
{
	ASSERT_TRUE(runUntil([] {
		const Creature* player = g_map.getLocalPlayer();
		return g_engine.isInGame() && player && g_map.getTile(player->getPosition());
	}));
	// Whatever came in the same packets as the map is read by now.
	runUntil([] { return g_map.getCreatureById(0x40000001) != nullptr; });
}

// The same way in, choosing the first character of the list.
void enterDemoWorld(std::uint32_t version, const TempFolder& folder, const DemoServers& servers)
{
	reachCharacterList(version, folder, servers);
	if(::testing::Test::HasFatalFailure())
		return;
	g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
	awaitDemoWorld();
}

// Leaves the game and lets the game server see the connection close, so that it stops.
void leaveDemoWorld()
{
	g_engine.closeConnection();
	if(g_engine.isInGame())
		g_engine.leaveGame();
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	g_spriteCatalog.unload();
	g_thingTypes.unload();
}

const Item* itemAt(const Position& position, std::uint16_t id)
{
	const Tile* tile = g_map.getTile(position);
	if(!tile)
		return nullptr;
	for(std::uint32_t stackPos = 0; stackPos < tile->getThingCount(); ++stackPos)
		if(Item* item = tile->getThing(stackPos)->getItem(); item && item->getId() == id)
			return item;
	return nullptr;
}

class DemoWorldSession : public InGameTest
{
protected:
	void SetUp() override
	{
		InGameTest::SetUp();
		initCpuDispatch();
		m_savedVersion = g_clientVersion;
	}
	void TearDown() override
	{
		leaveDemoWorld();
		g_tickStamp = 0;
		g_programFolder = m_savedProgramFolder;
		g_clientVersion = m_savedVersion;
		g_game.setupFeatures(g_clientVersion, g_clientVersion);
		InGameTest::TearDown();
	}

	std::uint32_t m_savedVersion = 772;
	std::string m_savedProgramFolder = g_programFolder;
};
}

TEST_F(DemoWorldSession, ANewPlayerEntersTheDemoWorldAtEachGeneration)
{
	for(std::uint32_t version : {772u, 1098u, 1250u})
	{
		SCOPED_TRACE(version);
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
		DemoServers servers(version);
		enterDemoWorld(version, folder, servers);
		if(HasFatalFailure())
			return;

		// The player on the grass in the middle of the window.
		const Creature* player = g_map.getLocalPlayer();
		EXPECT_EQ(player->getName(), "Testknight");
		EXPECT_EQ(player->getPosition(), CENTRE);
		const Tile* standing = g_map.getTile(CENTRE);
		ASSERT_NE(standing->getGround(), nullptr);
		EXPECT_EQ(standing->getGround()->getId(), DemoIds::GRASS);
		EXPECT_EQ(standing->getCreatures(), std::vector<Creature*>{g_map.getLocalPlayer()});

		// The woman in her house, the guard and the horse outside, each on one square.
		const Creature* marta = g_map.getCreatureById(0x80000001);
		ASSERT_NE(marta, nullptr);
		EXPECT_EQ(marta->getName(), "Marta");
		EXPECT_EQ(marta->getPosition(), square(4, 1));
		EXPECT_EQ(g_map.getTile(square(4, 1))->getGround()->getId(), DemoIds::STONE_FLOOR);
		ASSERT_NE(g_map.getCreatureById(0x40000001), nullptr);
		ASSERT_NE(g_map.getCreatureById(0x40000001)->getOutfitType(), nullptr);
		EXPECT_EQ(g_map.getCreatureById(0x40000001)->getOutfitType()->m_id, DemoIds::OUTFIT_MOUNT);
		ASSERT_NE(g_map.getCreatureById(0x40000002), nullptr);
		EXPECT_EQ(g_map.getCreatureById(0x40000002)->getPosition(), square(10, 4));

		// Items with their counts and fluids, the house's walls and the pond.
		const Item* coins = itemAt(square(9, 7), DemoIds::GOLD_COIN);
		ASSERT_NE(coins, nullptr);
		EXPECT_EQ(coins->getCount(), 7);
		EXPECT_NE(itemAt(square(10, 6), DemoIds::FLASK), nullptr);
		EXPECT_NE(itemAt(square(3, 3), DemoIds::PAINTING), nullptr);
		EXPECT_NE(itemAt(square(1, 3), DemoIds::WALL_PILLAR), nullptr);
		EXPECT_EQ(g_map.getTile(square(13, 9))->getGround()->getId(), DemoIds::WATER);
		// The floors above are empty.
		EXPECT_EQ(g_map.getTile(Position(CENTRE.x + 1, CENTRE.y + 1, 6)), nullptr);
		leaveDemoWorld();
	}
}

// The game server sends the player's equipment, points, skills and conditions right after the map;
// the side bar shows them at each generation of the messages.
TEST_F(DemoWorldSession, TheSideBarShowsWhatTheServerSays)
{
	const std::int32_t HEALTH_LABEL = 1002;
	const std::int32_t MANA_LABEL = 1005;
	const std::int32_t HEALTH_BAR = 1001;
	// Where the maximised inventory puts the slots for the backpack, the two hands and the ammunition.
	const struct
	{
		std::size_t m_slot;
		std::int32_t m_x, m_y;
		std::uint16_t m_id;
		// The stack's count; 0 for a single item.
		std::uint16_t m_count;
	} carried[] = {
		{2, 83, 19, DemoIds::BAG, 0},
		{4, 83, 56, DemoIds::TORCH, 0},
		{5, 9, 56, DemoIds::SHIELD, 0},
		{9, 83, 93, DemoIds::ARROWS, 42},
	};
	for(std::uint32_t version : {772u, 1098u, 1250u})
	{
		SCOPED_TRACE(version);
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
		DemoServers servers(version);
		enterDemoWorld(version, folder, servers);
		if(HasFatalFailure())
			return;
		// All of it comes in one packet, the equipment first.
		ASSERT_TRUE(runUntil([] { return g_game.getInventoryItem(9) != nullptr; }));

		GUI_PanelWindow* bars = g_engine.findPanelWindow(PANEL_WINDOW_STATUS_BARS);
		ASSERT_NE(bars, nullptr);
		EXPECT_EQ(static_cast<GUI_Label*>(bars->findChild(HEALTH_LABEL))->getText(), "150");
		EXPECT_EQ(static_cast<GUI_Label*>(bars->findChild(MANA_LABEL))->getText(), "80");
		// Three quarters of the health: the bar is not full.
		EXPECT_EQ(static_cast<GUI_StatusBar*>(bars->findChild(HEALTH_BAR))->getFillWidth(),
			GUI_StatusBar::fillWidthFor(75));

		GUI_PanelWindow* inventory = g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY);
		ASSERT_NE(inventory, nullptr);
		EXPECT_EQ(static_cast<GUI_Label*>(inventory->findChild(INVENTORY_CAPACITY_LABEL))->getText(), "1,234");
		const Rect& rect = inventory->getRect();
		for(const auto& slot : carried)
		{
			SCOPED_TRACE(slot.m_slot);
			const ItemUI* item = inventory->hitTest(rect.x + slot.m_x + 16, rect.y + slot.m_y + 16);
			ASSERT_NE(item, nullptr);
			EXPECT_EQ(item->getId(), slot.m_id);
			if(slot.m_count)
			{
				EXPECT_EQ(item->getCount(), slot.m_count);
			}
		}
		// Poisoned and hasted: their pictures in the row of condition icons.
		surface().m_calls.clear();
		inventory->render();
		std::vector<std::pair<std::int64_t, std::int64_t>> pictures;
		for(const SurfaceCall& call : surface().callsTo("drawPicture"))
			pictures.emplace_back(call.arguments[1], call.arguments[2]);
		for(const std::pair<std::int64_t, std::int64_t> icon : {std::make_pair(279, 32), std::make_pair(297, 41)})
			EXPECT_NE(std::find(pictures.begin(), pictures.end(), icon), pictures.end()) << icon.first;

		// The skills, for the skills window to show.
		for(std::size_t skill = 0; skill < 7; ++skill)
		{
			EXPECT_EQ(g_game.getSkillLevel(skill), 10 + skill) << skill;
			EXPECT_EQ(g_game.getSkillPercent(skill), 40) << skill;
		}
		leaveDemoWorld();
	}
}

// A step with a key takes the player a square ahead once the game server confirms it, with the
// strip that comes into view, and what the player says comes back into Local Chat under the
// player's name.
TEST_F(DemoWorldSession, ThePlayerWalksAndTalks)
{
	for(std::uint32_t version : {772u, 1098u, 1250u})
	{
		SCOPED_TRACE(version);
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
		DemoServers servers(version);
		enterDemoWorld(version, folder, servers);
		if(HasFatalFailure())
			return;
		g_engine.setupKeyBindings(false);

		const auto press = [](SDL_Keycode key) {
			SDL_KeyboardEvent event = keyDown(key);
			g_engine.onKeyDown(event);
			event.type = SDL_KEYUP;
			event.state = SDL_RELEASED;
			g_engine.onKeyUp(event);
		};
		// Lets the frames go on until the player stands still on the square with the window centred
		// there; true when it happened.
		const auto settlesOn = [](const Position& target) {
			return runUntil([&] {
				g_tickStamp = SDL_GetTicks();
				g_map.update();
				const Creature* player = g_map.getLocalPlayer();
				return g_map.getCenterPosition() == target && player->getPosition() == target && !player->isWalking();
			});
		};
		const auto walk = [&](SDL_Keycode key, const Position& target) {
			press(key);
			return settlesOn(target);
		};
		// East onto the grass, then south onto the coins beside the pond.
		const std::pair<SDL_Keycode, Position> steps[] = {{SDLK_RIGHT, square(9, 6)}, {SDLK_DOWN, square(9, 7)}};
		for(const auto& step : steps)
		{
			ASSERT_TRUE(walk(step.first, step.second)) << step.second.x << "," << step.second.y;
			const Tile* tile = g_map.getTile(step.second);
			ASSERT_NE(tile, nullptr);
			EXPECT_EQ(tile->getCreatures(), std::vector<Creature*>{g_map.getLocalPlayer()});
		}
		// The row and the column that came into view are grass, the coins still lie under the player
		// and the square left behind is empty.
		for(const Position& strip : {square(9, 14), square(18, 7)})
		{
			const Tile* tile = g_map.getTile(strip);
			ASSERT_NE(tile, nullptr) << strip.x << "," << strip.y;
			EXPECT_EQ(tile->getGround()->getId(), DemoIds::GRASS);
		}
		EXPECT_NE(itemAt(square(9, 7), DemoIds::GOLD_COIN), nullptr);
		EXPECT_TRUE(g_map.getTile(square(8, 6))->getCreatures().empty());

		const std::string said = "Hello, anyone at the pond?";
		g_chat.selectChannelById(CHANNEL_DEFAULT);
		g_chat.setInputText(said);
		g_chat.sendInputLine();
		const auto heard = [&] {
			const Channel* local = g_chat.findChannel(CHANNEL_DEFAULT);
			if(!local || !local->m_console)
				return false;
			for(const ConsoleMessage& message : local->m_console->getMessages())
				if(message.m_text == said && message.m_speaker == "Testknight")
					return true;
			return false;
		};
		EXPECT_TRUE(runUntil(heard));

		// Up to the house and along its wall to the door, which the server keeps shut: the player
		// steps ahead, and the server's refusal puts them back in front of it.
		for(std::int32_t row : {6, 5, 4})
			ASSERT_TRUE(walk(SDLK_UP, square(9, row))) << row;
		for(std::int32_t column : {8, 7, 6, 5, 4})
			ASSERT_TRUE(walk(SDLK_LEFT, square(column, 4))) << column;
		press(SDLK_UP);
		EXPECT_TRUE(g_map.getLocalPlayer()->isWalking());
		ASSERT_TRUE(settlesOn(square(4, 4)));
		EXPECT_TRUE(g_map.getTile(square(4, 3))->getCreatures().empty());
		EXPECT_EQ(g_map.getLocalPlayer()->getDirection(), DIRECTION_NORTH);
		leaveDemoWorld();
	}
}

namespace
{
const std::uint32_t GUARD = 0x40000002;

// SDL's own key and text events, put into its queue for the main loop's dispatch to take on the
// next frame.
void pushKey(SDL_Keycode key, std::uint16_t modifiers = 0)
{
	for(const bool press : {true, false})
	{
		SDL_Event event = {};
		event.type = press ? SDL_KEYDOWN : SDL_KEYUP;
		event.key.timestamp = SDL_GetTicks();
		event.key.state = press ? SDL_PRESSED : SDL_RELEASED;
		event.key.keysym.sym = key;
		event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
		event.key.keysym.mod = modifiers;
		ASSERT_EQ(SDL_PushEvent(&event), 1);
	}
}

void pushText(const char* text)
{
	SDL_Event event = {};
	event.type = SDL_TEXTINPUT;
	event.text.timestamp = SDL_GetTicks();
	SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
	ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Runs one frame as the main loop does: the tick stamp moves on, the queue is drained through the
// real dispatch, the connection polled and the frame drawn (which lists the creatures drawn in the
// battle list).
void frame()
{
	g_tickStamp += 100;
	drainEvents();
	if(g_connection)
		g_connection->poll();
	g_engine.renderFrame();
}

// A click with the modifiers held, its release a frame after its press.
void click(std::int32_t x, std::int32_t y, std::uint16_t modifiers = 0, std::uint8_t button = SDL_BUTTON_LEFT)
{
	SDL_SetModState(SDL_Keymod(modifiers));
	sendMouse(SDL_MOUSEBUTTONDOWN, x, y, button);
	frame();
	sendMouse(SDL_MOUSEBUTTONUP, x, y, button);
	frame();
	SDL_SetModState(KMOD_NONE);
}

// The middle of a square of the demo scene in the game view.
std::int32_t viewX(std::int32_t column)
{
	return g_engine.getGameViewRect().x + (column - 1) * g_engine.getTileSize() + g_engine.getTileSize() / 2;
}
std::int32_t viewY(std::int32_t row)
{
	return g_engine.getGameViewRect().y + (row - 1) * g_engine.getTileSize() + g_engine.getTileSize() / 2;
}

// The pictures the inventory window draws in its row of condition icons: poisoned, hasted, and
// hungry, which no demo character is.
std::vector<std::pair<std::int64_t, std::int64_t>> conditionPictures(RecordingSurface& surface)
{
	GUI_PanelWindow* inventory = g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY);
	if(!inventory)
		return {};
	surface.m_calls.clear();
	inventory->render();
	std::vector<std::pair<std::int64_t, std::int64_t>> found;
	for(const SurfaceCall& call : surface.callsTo("drawPicture"))
		for(const std::pair<std::int64_t, std::int64_t> icon :
			{std::make_pair(279, 32), std::make_pair(297, 41), std::make_pair(220, 251)})
			if(call.arguments[1] == icon.first && call.arguments[2] == icon.second)
				found.push_back(icon);
	return found;
}

// Nothing the player's hands were doing is left: no use-with waiting, no thing named, no drag, no
// menu.
void expectNoInput()
{
	EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
	for(std::uint8_t index : {0, 1})
	{
		const ThingLocation& location = g_engine.getThingLocation(index);
		EXPECT_EQ(location.m_creatureId, 0u) << int(index);
		EXPECT_EQ(location.m_thingId, 0u) << int(index);
		EXPECT_EQ(location.m_position, ThingLocation().m_position) << int(index);
	}
	EXPECT_EQ(EngineTestAccess::getDragStartX(g_engine), INT32_MIN);
	EXPECT_EQ(g_engine.getContextMenu(), nullptr);
}

// The lines of a message box, as its labels show them.
std::string messageText(const GUI_Window& window)
{
	std::vector<std::string> lines;
	for(const GUI_Element* child : window.getChildren())
		if(const auto* label = dynamic_cast<const GUI_Label*>(child))
			lines.push_back(label->getText());
	std::string text;
	for(std::size_t line = 0; line < lines.size(); ++line)
		text += (line ? "\n" : "") + lines[line];
	return text;
}

// What a freshly started client holds of a game session: nothing.
void expectNoSession()
{
	const Game fresh;
	expectNoInput();
	EXPECT_EQ(g_game.getAttackTargetId(), 0u);
	EXPECT_EQ(g_game.getFollowTargetId(), 0u);
	EXPECT_EQ(g_game.getHoveredCreature(), 0u);
	EXPECT_EQ(g_game.getPlayerId(), 0u);
	EXPECT_EQ(g_game.getConditionIcons(), 0u);
	EXPECT_FALSE(g_game.isInBattle());
	EXPECT_FALSE(g_game.isPenaltyActive());
	EXPECT_EQ(g_game.getPenaltyTime(), 0u);
	EXPECT_FALSE(g_game.hasGmActions());
	EXPECT_TRUE(g_engine.isLightingEnabled());
	for(std::size_t id = 0; id < OPEN_CONTAINER_COUNT; ++id)
		EXPECT_EQ(g_game.getOpenContainer(id), nullptr) << id;
	for(std::size_t slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot)
		EXPECT_EQ(g_game.getInventoryItem(slot), nullptr) << slot;
	EXPECT_FALSE(g_game.getNpcTrade().m_open);
	EXPECT_TRUE(g_game.getNpcTrade().m_offers.empty());
	EXPECT_EQ(g_game.getNpcTrade().m_money, 0u);
	EXPECT_FALSE(g_game.getPlayerTrade().m_open);
	EXPECT_TRUE(g_game.getPlayerTrade().m_counter.m_items.empty());
	EXPECT_EQ(g_game.getHealth(), fresh.getHealth());
	EXPECT_EQ(g_game.getSkillLevel(0), fresh.getSkillLevel(0));
	EXPECT_EQ(g_game.getFreeCapacity(), fresh.getFreeCapacity());
	EXPECT_EQ(g_chat.getOwnChannelId(), -1);
	EXPECT_TRUE(g_chatMenuMessage.m_text.empty());
	EXPECT_TRUE(g_chat.getChannels().empty());
	EXPECT_TRUE(g_engine.getSidePanels().empty());
}
}

// Ok on the death dialog enters the same character again, in a new life at full health and without
// its conditions: from 980 the client asks the server on the same connection, before it logs out
// and logs in again, and the server gives the new life either way.
TEST_F(DemoWorldSession, TheDeathsOkEntersTheSameCharacterAgainInANewLife)
{
	for(std::uint32_t version : {772u, 1098u})
	{
		SCOPED_TRACE(version);
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
		DemoServers servers(version, 2, "--events death");
		enterDemoWorld(version, folder, servers);
		if(HasFatalFailure())
			return;
		ASSERT_TRUE(runUntil([] { return isCurrentDialog(DEATH_DIALOG_TYPE); }));
		EXPECT_EQ(g_game.getHealth(), 150);
		pushKey(SDLK_RETURN);
		ASSERT_TRUE(runUntil([] { return g_engine.isInGame() && g_game.getHealth() == 200; }));
		frame();
		EXPECT_EQ(g_game.getMaxHealth(), 200);
		EXPECT_EQ(g_map.getLocalPlayer()->getName(), "Testknight");
		EXPECT_EQ(g_game.getConditionIcons(), 0u);
		leaveDemoWorld();
	}
}

// However a session or a life ends, all it built ends with it: the next one starts as a freshly
// started client does. Each session below is in a fight with game-master actions, opens the bag,
// attacks the guard, hovers the battle list, talks and opens a chat message's menu, trades, gets its
// own channel and picks a flask for a use-with; then it ends its own way, and either a click chooses
// the other character for the next session or the server puts the player back into a new life.
TEST_F(DemoWorldSession, EverythingASessionBuiltEndsWithIt)
{
	const std::uint32_t version = 1098;
	struct Ending
	{
		const char* m_name;
		// The server's events after the trades and the own channel, on the player's fourth word.
		const char* m_talkEvent;
		// The player's key that ends the session, or answers the death, when the server does not.
		SDL_Keycode m_key;
		std::uint16_t m_modifiers;
		// The message shown over the character list, if any.
		const char* m_message;
	};
	const Ending endings[] = {
		{"logout", nullptr, SDLK_l, KMOD_LCTRL, nullptr},
		{"the server closes", "close", SDLK_UNKNOWN, 0, nullptr},
		{"a packet the client cannot read", "garbage", SDLK_UNKNOWN, 0, nullptr},
		{"death, then the character list", "death", SDLK_ESCAPE, 0, nullptr},
		// Ok: at this version the server puts the player back on the same connection. A text arrives
		// behind the death.
		{"death, then a new life", "death+text", SDLK_RETURN, 0, nullptr},
		// The server grants game-master actions and opens its dialogs, then closes before the player
		// enters the world: the player, waiting for the world, is told.
		{"a close before the game was entered", nullptr, SDLK_UNKNOWN, 0,
			"Cannot connect to a game server.\n\nError: Failed to call recv()."},
	};
	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
	const bool classic = g_engine.getClassicControl();
	g_engine.setClassicControl(false);
	g_engine.setupKeyBindings(false);
	for(const Ending& ending : endings)
	{
		SCOPED_TRACE(ending.m_name);
		const bool beforeEntering = ending.m_key == SDLK_UNKNOWN && !ending.m_talkEvent;
		const bool death = ending.m_key == SDLK_ESCAPE || ending.m_key == SDLK_RETURN;
		const bool newLife = ending.m_key == SDLK_RETURN;
		std::string arguments = "--gm-actions --talk-events trade npctrade ownchannel";
		if(ending.m_talkEvent)
			arguments += std::string(" ") + ending.m_talkEvent;
		if(beforeEntering)
			arguments += " --events modal text list outfit hint --leave-before-entering";
		DemoServers servers(version, 2, arguments);
		// Each session clicks the same places: the anti-automation rules would take that for a
		// pattern and drop the clicks.
		EngineTestAccess::resetPointer(g_engine);
		reachCharacterList(version, folder, servers);
		if(HasFatalFailure())
			return;
		// The login's connection, closed by now; the game's replaces it.
		const std::uint64_t login = g_connection ? g_connection->getSerial() : 0;
		pushKey(SDLK_RETURN);
		if(beforeEntering)
		{
			// The login data, the game-master actions and the dialogs arrive, then the connection ends.
			ASSERT_TRUE(runUntil([login] {
				return g_connection && g_connection->getSerial() != login && !g_connection->getProtocol();
			}));
		}
		else
		{
			awaitDemoWorld();
			if(HasFatalFailure())
				return;
			ASSERT_TRUE(runUntil([] { return g_game.getInventoryItem(9) != nullptr; }));
			ASSERT_TRUE(g_game.hasGmActions());
			ASSERT_FALSE(g_engine.isLightingEnabled());
			ASSERT_TRUE(g_game.isInBattle());
			ASSERT_EQ(conditionPictures(surface()).size(), 2u);

			// The bag on the player's back, opened with Ctrl and a click.
			GUI_PanelWindow* inventory = g_engine.findPanelWindow(PANEL_WINDOW_INVENTORY);
			ASSERT_NE(inventory, nullptr);
			click(inventory->getRect().x + 83 + 16, inventory->getRect().y + 19 + 16, KMOD_LCTRL);
			ASSERT_TRUE(runUntil([] { return g_game.getOpenContainer(0) != nullptr; }));
			// The guard attacked with Alt and a click.
			click(viewX(10), viewY(4), KMOD_LALT);
			ASSERT_EQ(g_game.getAttackTargetId(), GUARD);
			// The battle list hovered.
			toggleBattleList();
			GUI_PanelWindow* battle = g_engine.findPanelWindow(PANEL_WINDOW_BATTLE_LIST);
			ASSERT_NE(battle, nullptr);
			const Rect rows = battle->getRect();
			for(std::int32_t y = rows.y; y < rows.y + rows.h && !g_game.getHoveredCreature(); y += 4)
			{
				sendMouse(SDL_MOUSEMOTION, rows.x + 40, y);
				frame();
			}
			ASSERT_NE(g_game.getHoveredCreature(), 0u);
			// Words, which the server says back and answers with a trade, a trade with an NPC and the
			// player's own channel, and at last with the ending.
			const auto talk = [] {
				pushText("hello");
				pushKey(SDLK_RETURN);
			};
			talk();
			ASSERT_TRUE(runUntil([] { return g_game.getPlayerTrade().m_open; }));
			// The menu of the word said back, opened with a right click and closed with a left one.
			ASSERT_TRUE(runUntil([] { return !g_chat.getCurrentChannel()->m_console->getMessages().empty(); }));
			frame();
			const Rect console = g_chat.getCurrentChannel()->m_console->getRect();
			click(console.x + 10, console.y + console.h - 6, 0, SDL_BUTTON_RIGHT);
			ASSERT_NE(g_engine.getContextMenu(), nullptr);
			click(viewX(2), viewY(10));
			ASSERT_EQ(g_engine.getContextMenu(), nullptr);
			ASSERT_EQ(g_chatMenuMessage.m_text, "hello");
			talk();
			ASSERT_TRUE(runUntil([] { return g_game.getNpcTrade().m_open; }));
			talk();
			ASSERT_TRUE(runUntil([] { return g_chat.getOwnChannelId() != -1; }));
			// The flask beside the player picked for a use-with: the crosshair waits for its target.
			click(viewX(10), viewY(6), KMOD_LCTRL);
			ASSERT_EQ(g_engine.getMouseMode(), MOUSE_MODE_USE_WITH);
			ASSERT_EQ(g_engine.getThingLocation(0).m_position, square(10, 6));
			if(ending.m_talkEvent)
				talk();
			if(death)
			{
				// The life is over, and the use-with with it.
				ASSERT_TRUE(runUntil([] { return isCurrentDialog(DEATH_DIALOG_TYPE); }));
				expectNoInput();
			}
			if(ending.m_key != SDLK_UNKNOWN)
				pushKey(ending.m_key, ending.m_modifiers);
			if(newLife)
			{
				// The new life begins at full health.
				ASSERT_TRUE(runUntil([] { return g_game.getHealth() == g_game.getMaxHealth(); }));
				frame();
			}
			else
				ASSERT_TRUE(runUntil([] { return !g_engine.isInGame(); }));
		}
		if(!newLife)
		{
			ASSERT_TRUE(runUntil([] { return g_engine.findDialog(CHARACTER_LIST_DIALOG_TYPE) != nullptr; }));
			expectNoSession();
			// No dialog of the game is left, nor a notice of one to come: the message, if any, and the
			// character list behind it.
			std::vector<std::pair<std::int32_t, std::string>> dialogs;
			for(const GUI_Window* dialog : EngineTestAccess::dialogs(g_engine))
				dialogs.emplace_back(dialog->getDialogType(),
					dialog->getDialogType() == MESSAGE_DIALOG_TYPE ? dialog->getTitle() + ": " + messageText(*dialog)
																	: std::string());
			std::vector<std::pair<std::int32_t, std::string>> expected;
			if(ending.m_message)
				expected.emplace_back(MESSAGE_DIALOG_TYPE, std::string("Connection Failed: ") + ending.m_message);
			expected.emplace_back(CHARACTER_LIST_DIALOG_TYPE, std::string());
			ASSERT_EQ(dialogs, expected);
			// The message's Ok shows the list.
			if(ending.m_message)
				pushKey(SDLK_RETURN);
			ASSERT_TRUE(runUntil([] { return isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE); }));

			// The next character, chosen by a click on its row and entered with Enter.
			const Rect list = g_engine.getCurrentDialog()->getRect();
			click(list.x + 18 + 20, list.y + 47 + 2 + 12 + 6);
			// The list reports its row through the event queue.
			ASSERT_TRUE(runUntil([] { return g_engine.getSelectedCharacterIndex() == 1; }));
			pushKey(SDLK_RETURN);
			awaitDemoWorld();
			if(HasFatalFailure())
				return;
			EXPECT_EQ(g_map.getLocalPlayer()->getName(), "Testdruid");
			ASSERT_TRUE(runUntil([] { return g_game.getInventoryItem(9) != nullptr; }));
		}
		// Whether a new session or a new life: no dialog, no container, no trade, no target, no
		// hovered creature, no conditions and no fight of the one before.
		EXPECT_EQ(g_engine.getCurrentDialog(), nullptr);
		EXPECT_EQ(g_game.getOpenContainer(0), nullptr);
		EXPECT_FALSE(g_game.getPlayerTrade().m_open);
		EXPECT_FALSE(g_game.getNpcTrade().m_open);
		EXPECT_EQ(g_game.getAttackTargetId(), 0u);
		EXPECT_EQ(g_game.getHoveredCreature(), 0u);
		EXPECT_EQ(g_game.getConditionIcons(), 0u);
		EXPECT_TRUE(conditionPictures(surface()).empty());
		EXPECT_FALSE(g_game.isInBattle());
		EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
		// The first click walks to the grass it names, and uses nothing.
		click(viewX(6), viewY(8));
		EXPECT_EQ(g_engine.getMouseMode(), MOUSE_MODE_NONE);
		EXPECT_EQ(g_game.getAutoWalkDestination(), square(6, 8));
		leaveDemoWorld();
	}
	g_engine.setClassicControl(classic);
}

// The classic files of 1098 and the asset catalog, appearances and compressed sheets of 1250 hold
// the same demo set, so the world the game server describes looks the same through either: the
// software back end draws the game view of both sessions pixel for pixel alike.
// QUELLMARK_CONFORMANCE_IMAGES names a folder that receives both frames.
TEST(DemoWorldPicture, TheClassicFilesAndTheCatalogShowTheSameWorld)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	setSdlHints();
	bool started = false;
	for(std::int32_t attempt = 0; attempt < 10 && !started; ++attempt)
	{
		started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
		if(!started)
			SDL_Delay(50);
	}
	ASSERT_TRUE(started) << SDL_GetError();
	initCpuDispatch();
	PreferenceFolder preferences;
	const std::string savedPictures = g_pictureFile;
	const std::string savedProgramFolder = g_programFolder;
	const std::uint32_t savedVersion = g_clientVersion;
	const std::int32_t width = 480, height = 352;
	std::vector<std::vector<std::uint8_t>> frames;
	for(std::uint32_t version : {1098u, 1250u})
	{
		SCOPED_TRACE(version);
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
		g_pictureFile = folder.file("Data2.bin");
		ASSERT_TRUE(openPictureFile());
		g_running = true;
		Surface* surface = openConformanceSurface(RENDERER_SOFTWARE);
		ASSERT_NE(surface, nullptr);
		{
			// Everything that animates by the clock starts at the same time and shows the same phase
			// in both frames.
			g_tickStamp = 5000;
			DemoServers servers(version);
			enterDemoWorld(version, folder, servers);
			ASSERT_FALSE(HasFatalFailure());
			g_tickStamp = 10000;
			surface->beginFrame();
			surface->fillRect(0, 0, CONFORMANCE_WIDTH, CONFORMANCE_HEIGHT, 0, 0, 0, 255);
			g_map.drawGameView();
			surface->drawGameView(0, 0, width, height, 0, 0, width, height);
			g_engine.getGameViewRect() = Rect(0, 0, width, height);
			g_map.drawOverlays(0, 0, width, height, 1.0f, 32);
			surface->endFrame();
			std::int32_t screenWidth = 0, screenHeight = 0;
			bool bgra = false;
			std::unique_ptr<std::uint8_t, decltype(&SDL_free)> pixels(
				surface->readScreenPixels(screenWidth, screenHeight, bgra), SDL_free);
			ASSERT_TRUE(pixels);
			ASSERT_GE(screenWidth, width);
			// The colours of the view; what the screen holds in the fourth byte is no part of the picture.
			std::vector<std::uint8_t> frame;
			for(std::int32_t y = 0; y < height; ++y)
			{
				const std::uint8_t* row = pixels.get() + std::size_t(y) * std::size_t(screenWidth) * 4;
				for(std::int32_t x = 0; x < width; ++x)
					frame.insert(frame.end(), {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255});
			}
			if(const char* images = std::getenv("QUELLMARK_CONFORMANCE_IMAGES"))
			{
				SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), width, height, 32, width * 4,
					bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
				if(shot)
				{
					SDL_SaveBMP(shot, (std::string(images) + "/demo-world-" + std::to_string(version) + ".bmp").c_str());
					SDL_FreeSurface(shot);
				}
			}
			frames.push_back(std::move(frame));
			leaveDemoWorld();
		}
		g_engine.shutdown();
		g_pictureFile = savedPictures;
	}
	g_programFolder = savedProgramFolder;
	g_clientVersion = savedVersion;
	g_game.setupFeatures(savedVersion, savedVersion);
	g_tickStamp = 0;
	ASSERT_EQ(frames.size(), 2u);

	// A picture of the world, not an empty window: most of the view is neither black nor one colour.
	std::size_t black = 0, grass = 0;
	for(std::size_t i = 0; i < frames[0].size(); i += 4)
	{
		const std::int32_t red = frames[0][i], green = frames[0][i + 1], blue = frames[0][i + 2];
		black += red + green + blue < 24;
		grass += green > red + 20 && green > blue + 20;
	}
	const std::size_t pixelCount = frames[0].size() / 4;
	EXPECT_LT(black, pixelCount / 10);
	EXPECT_GT(grass, pixelCount / 3);
	std::size_t different = 0;
	for(std::size_t i = 0; i < frames[0].size(); ++i)
		different += frames[0][i] != frames[1][i];
	EXPECT_EQ(different, 0u);
}

namespace
{
// Types the text as SDL delivers it: a text event of UTF-8 for each character, a frame apart.
void typeAsSdl(const std::string& utf8)
{
	for(std::size_t at = 0; at < utf8.size();)
	{
		std::size_t length = 1;
		while(at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
			++length;
		pushText(utf8.substr(at, length).c_str());
		frame();
		at += length;
	}
}
}

// A player who types an account and a password outside ASCII logs in over the web, where JSON's
// text is UTF-8, and enters the game with a character whose name holds them too: the game login
// carries each text in the game's Latin-1 (ISO 8859-1: ü FC, ß DF, ä E4, ö F6), as the login
// protocol over TCP carries them, whether the login server wrote the letters as UTF-8 or as \u
// escapes. A character with a letter Latin-1 lacks is listed but cannot be played.
TEST_F(DemoWorldSession, AWebLoginCarriesLettersOutsideAsciiIntoTheGameLogin)
{
	struct Case
	{
		std::uint32_t m_version;
		bool m_escaped;
		// What the game server prints of the login; from 1102 the world's name comes first, on a line.
		const char* m_worldLine;
		const char* m_gameLogin;
	};
	const Case cases[] = {
		{860, false, nullptr, "game login: account=6dfc6c6c6572 character=4afc7267656e2042e472 password=73747261df65"},
		{1250, false, "game world line: 536368f66e77656c740a",
			"game login: character=4afc7267656e2042e472 sessionkey=6b6579206f66206dfc6c6c6572"},
		{1250, true, "game world line: 536368f66e77656c740a",
			"game login: character=4afc7267656e2042e472 sessionkey=6b6579206f66206dfc6c6c6572"},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::to_string(test.m_version) + (test.m_escaped ? ", escaped" : ", UTF-8"));
		TempFolder folder;
		std::string error;
		ASSERT_TRUE(writeDemoAssets(folder.path(), test.m_version, error)) << error;
		ScriptedPeer game("game_server.py", "--version " + std::to_string(test.m_version) + " --seconds 30 --logins 1");
		ScriptedPeer login("login_server.py", std::string("--http ") + (test.m_escaped ? "--escaped " : "") +
			"--world-port " + std::to_string(game.port()) + " --seconds 30 --logins 1");
		ASSERT_NE(game.port(), 0);
		ASSERT_NE(login.port(), 0);
		g_programFolder = folder.path();
		g_clientVersion = test.m_version;
		g_game.setupFeatures(test.m_version, test.m_version);
		g_engine.setLoginHost("http://127.0.0.1:" + std::to_string(login.port()) + "/login");

		openLoginDialog();
		typeAsSdl("m\xc3\xbcller");
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_TAB));
		typeAsSdl("stra\xc3\x9f" "e");
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
		ASSERT_TRUE(runUntil([] { return isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE); }));
		// The request's JSON held the texts in UTF-8 (RFC 3629: ü C3 BC, ß C3 9F).
		EXPECT_EQ(login.lineStartingWith("web login: "), "web login: accountname=6dc3bc6c6c6572 password=73747261c39f65");
		const auto* list = g_engine.getCurrentDialog()->findChildAs<GUI_ListBox>(3000);
		ASSERT_NE(list, nullptr);
		EXPECT_EQ(list->getItems(), (std::vector<std::string>{"Testknight (Quellwelt)", "Testdruid (Quellwelt)",
										"J\xfcrgen B\xe4r (Sch\xf6nwelt)", "?ucja (Quellwelt)"}));

		// The character whose name Latin-1 cannot hold: a notice, and no connection.
		const Rect rows = g_engine.getCurrentDialog()->getRect();
		click(rows.x + 18 + 20, rows.y + 47 + 2 + 12 * 3 + 6);
		ASSERT_TRUE(runUntil([] { return g_engine.getSelectedCharacterIndex() == 3; }));
		pushKey(SDLK_RETURN);
		ASSERT_TRUE(runUntil([] { return isCurrentDialog(MESSAGE_DIALOG_TYPE); }));
		EXPECT_EQ(g_engine.getCurrentDialog()->getTitle(), "Character List");
		EXPECT_EQ(messageText(*g_engine.getCurrentDialog()),
			"The name of this character holds a letter that this\nclient cannot write, shown as '?' in the list:\n"
			"the character cannot be played from this client.");
		EXPECT_EQ(g_connection, nullptr);
		pushKey(SDLK_RETURN);
		ASSERT_TRUE(runUntil([] { return isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE); }));

		click(rows.x + 18 + 20, rows.y + 47 + 2 + 12 * 2 + 6);
		ASSERT_TRUE(runUntil([] { return g_engine.getSelectedCharacterIndex() == 2; }));
		pushKey(SDLK_RETURN);
		awaitDemoWorld();
		if(HasFatalFailure())
			return;
		if(test.m_worldLine)
			EXPECT_EQ(game.lineStartingWith("game world line: "), test.m_worldLine);
		EXPECT_EQ(game.lineStartingWith("game login: "), test.m_gameLogin);
		// The game server names the player as the login named the character.
		EXPECT_EQ(g_map.getLocalPlayer()->getName(), "J\xfcrgen B\xe4r");
		leaveDemoWorld();
	}
}

namespace
{
// A message box other than the "Connecting" notice is up: the login or the game connect failed.
bool failureShown()
{
	return isCurrentDialog(MESSAGE_DIALOG_TYPE) && g_engine.getCurrentDialog()->getTitle() != "Connecting";
}
}

// The login server and the world on the IPv6 loopback, each written as ::1 with brackets or without
// (the login host as the player sets it, the world's address as the character list carries it),
// over the login protocol and over the web login: the player enters the world every time, under the
// built-in key, which serves this machine. The game server prints the login it got.
TEST_F(DemoWorldSession, ALoginAndAWorldAtTheIpv6LoopbackAreReachedWithOrWithoutBrackets)
{
	if(ScriptedServer("::1").getPort() == 0)
		GTEST_SKIP() << "this machine has no IPv6 loopback (::1) to listen on";
	const std::uint32_t version = 1098;
	struct Case
	{
		bool m_web;
		// The login host; for the web login the address's host.
		const char* m_loginHost;
		const char* m_worldHost;
		// The session key the game login sends (in hex), as the login server made it.
		const char* m_sessionKey;
	};
	const Case cases[] = {
		{false, "::1", "::1", "746573742d73657373696f6e2d6b6579"},
		{false, "[::1]", "[::1]", "746573742d73657373696f6e2d6b6579"},
		{false, "[::1]", "::1", "746573742d73657373696f6e2d6b6579"},
		{true, "[::1]", "::1", "6b6579206f6620746573746572"},
		{true, "[::1]", "[::1]", "6b6579206f6620746573746572"},
	};
	TempFolder folder;
	std::string error;
	ASSERT_TRUE(writeDemoAssets(folder.path(), version, error)) << error;
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::string(test.m_web ? "web login at " : "login at ") + test.m_loginHost + ", world at " +
			test.m_worldHost);
		ScriptedPeer game("game_server.py", "--host ::1 --version 1098 --seconds 30 --logins 1");
		ScriptedPeer login("login_server.py", std::string("--host ::1 ") + (test.m_web ? "--http " : "") +
			"--world-host " + test.m_worldHost + " --world-port " + std::to_string(game.port()) +
			" --version 1098 --seconds 30 --logins 1");
		ASSERT_NE(game.port(), 0);
		ASSERT_NE(login.port(), 0);
		g_programFolder = folder.path();
		g_clientVersion = version;
		g_game.setupFeatures(version, version);
		const std::string port = std::to_string(login.port());
		g_engine.setLoginHost(test.m_web ? "http://" + std::string(test.m_loginHost) + ":" + port + "/login" : test.m_loginHost);
		g_engine.setLoginPort(port);
		g_engine.setLastMotd(0);

		openLoginDialog();
		type(g_engine.getCurrentDialog(), accountFor(version));
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_TAB));
		type(g_engine.getCurrentDialog(), "secret");
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
		ASSERT_TRUE(runUntil([] { return isCurrentDialog(MOTD_DIALOG_TYPE) || isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE) || failureShown(); }));
		ASSERT_FALSE(failureShown()) << messageText(*g_engine.getCurrentDialog());
		if(isCurrentDialog(MOTD_DIALOG_TYPE))
			g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
		ASSERT_TRUE(runUntil([] { return isCurrentDialog(CHARACTER_LIST_DIALOG_TYPE); }));
		g_engine.getCurrentDialog()->onKeyDown(keyDown(SDLK_RETURN));
		ASSERT_TRUE(runUntil([] { return g_engine.isInGame() || failureShown(); }));
		ASSERT_FALSE(failureShown()) << messageText(*g_engine.getCurrentDialog());
		awaitDemoWorld();
		if(HasFatalFailure())
			return;
		EXPECT_EQ(g_connection->getHost(), test.m_worldHost);
		EXPECT_EQ(game.lineStartingWith("game login: "),
			std::string("game login: character=546573746b6e69676874 sessionkey=") + test.m_sessionKey);
		leaveDemoWorld();
	}
}
