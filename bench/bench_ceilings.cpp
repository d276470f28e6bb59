#include "BenchScreen.h"
#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/DebugLog.h"
#include "foundation/Json.h"
#include "game/Chat.h"
#include "game/Game.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_Console.h"
#include "net/HttpManager.h"
#include "net/WebLogin.h"
#include "render/SoftwareSpriteCache.h"
#include "render/SoftwareTextCache.h"
#include "render/SurfaceSoftware.h"
#include "render/Surface.h"
#include "support/GameInput.h"
#include "support/HeapBytes.h"
#include "support/TempFolder.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/DemoIds.h"
#include "ui/dialogs/MessageWindow.h"
#include "ui/panels/VipList.h"
#include "world/Automap.h"
#include "world/AutomapArea.h"
#include "world/Creature.h"
#include "world/Item.h"
#include "world/ItemUI.h"
#include "world/KnownCreatures.h"
#include "world/Map.h"
#include "world/SpriteCatalog.h"
#include "world/Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The most memory a server can make the client hold: every store a server fills, filled to its
// ceiling in the way that takes the most memory, and the heap read before and after each (large
// blocks included). Each store's megabytes are a counter; total_mb is their sum in the game, which
// the README states. Texts are as long as their ceilings let them be, and full of line feeds where
// each makes a display line. Out of the game, where those stores are empty, web_login_mb is what a
// web login's reply at its largest takes while it is read.
namespace
{
const Position CENTRE(100, 100, 7);
const std::size_t LONGEST_STRING = 65535;
// The chat area of the smallest window, 800 x 600, with a side bar on each side: the narrowest
// console wraps a text into the most lines.
const Rect CHAT_AREA(176, 440, 448, 160);

std::string text(std::size_t length, char filler)
{
	return std::string(length, filler);
}

double megabytesOf(const std::function<void()>& fill)
{
	const double before = heapBytes();
	fill();
	return (heapBytes() - before) / 1e6;
}

// Creatures with names as long as they are kept, beyond the window, and the window's tiles full of
// items on every floor.
void fillWorld()
{
	const std::string name = text(Creature::MAX_NAME_LENGTH + 1, 'N');
	for(std::uint32_t id = 1; id <= KnownCreatures::MAX_KNOWN_CREATURES + 1000; ++id)
	{
		auto* creature = new Creature();
		creature->setId(id);
		creature->setName(name);
		creature->setPosition(Position(std::uint16_t(1000 + id % 1000), 1000, 7));
		g_map.addCreature(id, creature);
	}
	for(std::uint8_t z = 0; z < Map::FLOORS; ++z)
		for(std::int32_t row = 0; row < Map::ROWS; ++row)
			for(std::int32_t column = 0; column < Map::COLUMNS; ++column)
			{
				const std::int32_t dz = std::int32_t(CENTRE.z) - z;
				const Position square(std::uint16_t(CENTRE.x - 8 + dz + column), std::uint16_t(CENTRE.y - 6 + dz + row), z);
				if(Tile* tile = g_map.getOrCreateTile(square))
					for(std::uint32_t thing = 0; thing < Tile::MAX_THINGS; ++thing)
						tile->addThing(createItem(square, DemoIds::GOLD_COIN, 100, -1), false, false);
			}
}

// Speech bubbles at their count, each with its ten messages, floating texts at theirs and the screen
// messages, each text as long as it is kept.
void fillBubbles()
{
	const std::string speech = text(LONGEST_STRING, '\n');
	for(std::uint32_t speaker = 0; speaker < 1000; ++speaker)
		for(std::uint32_t line = 0; line < 10; ++line)
			g_map.addStaticText(CENTRE, std::to_string(speaker) + text(LONGEST_STRING, 's'), 1, speech);
}

void fillFloatingTexts()
{
	g_engine.setTextualEffects(true);
	for(std::uint32_t number = 0; number < 1000; ++number)
		g_map.addAnimatedText(Position(std::uint16_t(CENTRE.x - 7 + number % 15), CENTRE.y, CENTRE.z), 180,
			text(LONGEST_STRING, 'a'));
	for(std::uint32_t kind = 0; kind < Map::SCREEN_TEXT_KINDS; ++kind)
		for(std::uint32_t line = 0; line < 10; ++line)
			g_map.addScreenMessage(kind, 19, text(LONGEST_STRING, '\n'));
	// Drawn once, so that the screen messages are laid out.
	Surface& surface = *g_engine.getSurface();
	surface.beginFrame();
	surface.beginScreen();
	g_map.drawOverlays(0, 0, 960, 704, 2.0f, 64);
	surface.endFrame();
}

// Entries without groups, whose bookkeeping weighs most against their texts, up to the ceiling.
void fillVip()
{
	for(std::uint32_t id = 1; id <= 200000; ++id)
		setVipEntry(id, "V" + std::to_string(10000000 + id), "", 0, false, 1, {});
}

// Every tab the chat keeps, each console full of lines of wide letters wrapped at the chat's width,
// each shown once so that its text and lines are laid out; the diagnostics console as full.
void fillConsoles()
{
	g_chat.resetChannels();
	for(std::int32_t id = 0; g_chat.getChannels().size() < MAX_CHAT_TABS; ++id)
		g_chat.openChannel(1000 + id, "Channel", false, true);
	const std::string line = text(300, 'W');
	for(const Channel& tab : g_chat.getChannels())
	{
		for(std::uint32_t message = 0; message < 2000; ++message)
			g_chat.addMessage(tab.m_id, MessageMode::Channel, 0, "Speaker", 0, line, 0);
		g_chat.selectChannelById(tab.m_id);
		g_chat.render(CHAT_AREA);
	}
	for(std::uint32_t message = 0; message < 2000; ++message)
		DebugLog::addLogLine(DEBUG_LOG_ERROR, line);
	DiagnosticsConsole::render(0, 0, 800, 600);
}

// The areas the automap caches, each explored in every block of its squares and holding as many
// marks of the server as it keeps, with descriptions as long as they are kept.
void fillAutomap()
{
	const std::string description = text(LONGEST_STRING, 'd');
	for(std::uint32_t area = 0; area < Automap::MAX_AREAS; ++area)
	{
		const std::uint16_t x = std::uint16_t(area % 256 * 256);
		const std::uint16_t y = std::uint16_t(area / 256 * 256);
		for(std::uint16_t column = 0; column < 256; column += 16)
			g_automap.setTile(std::uint16_t(x + column), y, 7, 1, 1);
		for(std::uint32_t mark = 0; mark < AutomapArea::MAX_MARKS; ++mark)
			g_automap.setMark(std::uint16_t(x + mark % 256), std::uint16_t(y + mark / 256), 7, 1, description, false);
	}
}

// The open containers, each with a name as long as a message holds and its items.
void fillContainers()
{
	for(std::uint8_t id = 0; id < OPEN_CONTAINER_COUNT; ++id)
	{
		std::vector<std::unique_ptr<ItemUI>> items;
		for(std::uint32_t slot = 0; slot < 255; ++slot)
			items.emplace_back(ItemUI::createFromId(DemoIds::GOLD_COIN, 100, -1));
		g_game.onOpenContainer(id, std::unique_ptr<ItemUI>(ItemUI::createFromId(DemoIds::BAG, 1, -1)),
			text(LONGEST_STRING - 300, 'c'), 255, false, false, true, false, 255, 0, std::move(items));
	}
}

// A message box of the game as long as a message holds, every line feed a line of its own.
void fillMessageBox()
{
	showMessage("Market Message", text(LONGEST_STRING, '\n'), DialogOwner::Game);
}

// As many texts over the map as the software back end keeps, each as long as a text is kept (an
// image keeps the place of each glyph, and the text's bytes tell it apart), drawn above the window
// frame after frame until it keeps no more of them: a frame makes only so many new ones.
void fillKeptTexts()
{
	Surface& surface = *g_engine.getSurface();
	const SoftwareTextCache& kept = dynamic_cast<const SurfaceSoftware&>(surface).getKeptTexts();
	const std::size_t texts = 2 * SoftwareTextCache::MAX_BYTES / (512 * (sizeof(TextImage::Glyph) + 1));
	auto drawFrame = [&] {
		surface.beginFrame();
		surface.beginScreen();
		for(std::size_t number = 0; number < texts; ++number)
		{
			std::string line = std::to_string(number);
			line.resize(512, 'W');
			g_engine.drawKeptText(1, 0, -100, line, 255, 255, 255);
		}
		surface.endFrame();
	};
	// The first frame still keeps the texts a frame before it kept, the second lets go of them.
	drawFrame();
	drawFrame();
	std::size_t keptBefore = 0;
	do
	{
		keptBefore = kept.size();
		drawFrame();
	} while(kept.size() > keptBefore);
}

// Sprites whose pixels run-length encode worst: opaque and translucent pixels take turns, each
// making a run of its own.
bool writeAlternatingSprite(std::uint8_t* pixels)
{
	for(std::size_t pixel = 0; pixel < 32 * 32; ++pixel)
	{
		pixels[4 * pixel] = pixels[4 * pixel + 1] = pixels[4 * pixel + 2] = std::uint8_t(pixel);
		pixels[4 * pixel + 3] = pixel % 2 == 0 ? 255 : 128;
	}
	return true;
}

// The software back end's sprite cache with every slot taken by a sprite of its own colouring: a
// server gives creatures in view colourings without end, and the cache keeps its capacity of them.
// Each is drawn once, as SDL encodes an image at its first blit. The cache is the caller's to free,
// before the target and the budget, once the heap is read.
std::unique_ptr<SoftwareSpriteCache> fillSpriteCache(SDL_Surface& target, MakingBudget& making)
{
	SpritePixelSource source;
	source.spriteCount = [] { return 100000u; };
	source.readSprite = [](std::uint32_t, std::uint8_t* pixels) { return writeAlternatingSprite(pixels); };
	source.readColoredSprite = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t* pixels)
	{ return writeAlternatingSprite(pixels); };
	auto cache = std::make_unique<SoftwareSpriteCache>(making, source);
	for(std::uint32_t colouring = 0; cache->size() < SoftwareSpriteCache::CAPACITY; ++colouring)
	{
		making.beginFrame();
		cache->beginFrame();
		cache->draw(SpriteRequest::coloredSprite(1, 2, colouring), &target, {0, 0, 32, 32}, {0, 0, 32, 32});
	}
	return cache;
}

// The sprite sheets decoded for a view whose things come from more sheets than the client keeps
// decoded: a set of the size players have at 1250 (make_assets' counts), a sprite of every 64th
// tile drawn, which touches each of its sheets.
void fillDecodedSheets()
{
	std::vector<std::uint8_t> pixels(SPRITE_BYTES);
	for(std::uint32_t tile = 1; tile <= g_spriteCount; tile += 64)
		g_spriteCatalog.readSprite(tile, true, pixels.data());
}

// A web login's reply at its largest, as it is read: the reply, its JSON (empty objects, the most
// nodes for their bytes) and the character list it makes, 255 characters each copying a world
// address as long as a text is kept. Out of the game, where the stores above are empty.
double webLoginMegabytes()
{
	const double before = heapBytes();
	std::string reply = "{\"playdata\":{\"worlds\":[{\"id\":1,\"name\":\"Quellwelt\",\"externaladdress\":\"" +
		text(65535, 'a') + "\"}],\"characters\":[";
	for(std::uint32_t character = 0; character < 255; ++character)
		reply += "{\"worldid\":1},";
	while(reply.size() + 8 < HttpManager::REPLY_LIMIT)
		reply += "{},";
	reply += "{}]}}";
	const double replyBytes = heapBytes() - before;
	double treeBytes = 0;
	{
		const double beforeTree = heapBytes();
		const std::unique_ptr<JSON_VALUE> tree = parseJson(reply.c_str());
		treeBytes = heapBytes() - beforeTree;
	}
	const double beforeList = heapBytes();
	parseWebLoginReply(reply);
	return (replyBytes + treeBytes + heapBytes() - beforeList) / 1e6;
}

void BM_MemoryAtEveryCeiling(benchmark::State& state)
{
	BenchScreen screen(state, RENDERER_SOFTWARE, 1280, 720);
	if(!screen.isReady())
		return;
	prepareGameInputs();
	const TempFolder sheets;
	std::string error;
	if(!writeDemoAssets(sheets.path(), 1250, error, {0, 5000, 400}) ||
		!g_spriteCatalog.loadCatalog(sheets.file("catalog-content.json")))
	{
		state.SkipWithError(("the sheets did not load: " + error).c_str());
		return;
	}
	for(auto _ : state)
	{
		resetAfterGameInput();
		g_map.setCenterPosition(CENTRE);
		auto* player = new Creature();
		player->setId(0x10000000);
		player->setPosition(CENTRE);
		g_map.addCreature(player->getId(), player);
		g_map.setLocalPlayer(player);
		SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
		MakingBudget making;
		std::unique_ptr<SoftwareSpriteCache> sprites;
		const std::pair<const char*, std::function<void()>> stores[] = {{"world_mb", fillWorld},
			{"bubbles_mb", fillBubbles}, {"floating_texts_mb", fillFloatingTexts}, {"vip_mb", fillVip},
			{"consoles_mb", fillConsoles}, {"automap_mb", fillAutomap}, {"containers_mb", fillContainers},
			{"message_box_mb", fillMessageBox}, {"kept_texts_mb", fillKeptTexts},
			{"decoded_sheets_mb", fillDecodedSheets},
			{"sprite_cache_mb", [&] { sprites = fillSpriteCache(*target, making); }}};
		double total = 0;
		for(const auto& [counter, fill] : stores)
		{
			const double megabytes = megabytesOf(fill);
			state.counters[counter] = megabytes;
			total += megabytes;
		}
		state.counters["total_mb"] = total;
		sprites.reset();
		SDL_FreeSurface(target);
		g_spriteCatalog.releaseDecodedSheets();
		resetAfterGameInput();
		state.counters["web_login_mb"] = webLoginMegabytes();
		resetAfterGameInput();
	}
}
BENCHMARK(BM_MemoryAtEveryCeiling)->Unit(benchmark::kMillisecond)->Iterations(1);
}
