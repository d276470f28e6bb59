#include "CatalogWriter.h"

#include "ProtobufWriter.h"
#include "SpriteSheetWriter.h"
#include "world/ThingType.h"

#include <SDL.h>
#include <array>
#include <cstring>
#include <map>

namespace
{
const char APPEARANCES_FILE[] = "appearances.dat";
// The appearances "version", which the client sends as its thing-type signature.
const std::uint32_t APPEARANCES_VERSION = 1;
const int SHEET_CELLS = 12;
const int SQUARE = 32;
// The look index of a look that has no catalog sprite.
const std::uint32_t NO_SPRITE = 0xFFFFFFFF;

// One catalog sprite: its size class and its tiles in the client's tile order (from the lower
// right square leftwards, then upwards).
struct CatalogSprite
{
	std::uint32_t m_spriteType = 0;
	std::vector<const Canvas*> m_tiles;
};

std::uint32_t spriteTypeOf(std::uint8_t width, std::uint8_t height)
{
	return (width >= 2 ? 2 : 0) + (height >= 2 ? 1 : 0);
}

// Where each appearance flag goes: a bool field, a message of one or two values, or the hook.
enum FlagForm
{
	FLAG_BOOL,
	FLAG_VALUES,
	FLAG_HOOK
};

struct FlagField
{
	std::uint8_t commonId;
	std::uint32_t field;
	FlagForm form;
	std::uint64_t hookKind;
};

const FlagField FLAG_FIELDS[] = {
	{0, 1, FLAG_VALUES, 0}, {1, 2, FLAG_BOOL, 0}, {2, 3, FLAG_BOOL, 0}, {3, 4, FLAG_BOOL, 0}, {4, 5, FLAG_BOOL, 0},
	{5, 6, FLAG_BOOL, 0}, {6, 8, FLAG_BOOL, 0}, {7, 9, FLAG_BOOL, 0}, {8, 10, FLAG_VALUES, 0},
	{9, 11, FLAG_VALUES, 0}, {10, 19, FLAG_BOOL, 0}, {11, 12, FLAG_BOOL, 0}, {12, 13, FLAG_BOOL, 0},
	{13, 14, FLAG_BOOL, 0}, {14, 15, FLAG_BOOL, 0}, {15, 16, FLAG_BOOL, 0}, {16, 18, FLAG_BOOL, 0},
	{17, 20, FLAG_BOOL, 0}, {18, 21, FLAG_HOOK, 1}, {19, 21, FLAG_HOOK, 2}, {20, 22, FLAG_BOOL, 0},
	{21, 23, FLAG_VALUES, 0}, {22, 24, FLAG_BOOL, 0}, {23, 25, FLAG_BOOL, 0}, {24, 26, FLAG_VALUES, 0},
	{25, 27, FLAG_VALUES, 0}, {26, 28, FLAG_BOOL, 0}, {27, 29, FLAG_BOOL, 0}, {28, 30, FLAG_VALUES, 0},
	{29, 31, FLAG_VALUES, 0}, {30, 32, FLAG_BOOL, 0}, {31, 33, FLAG_BOOL, 0}, {32, 34, FLAG_VALUES, 0},
	{34, 35, FLAG_VALUES, 0}, {35, 37, FLAG_BOOL, 0}, {36, 38, FLAG_BOOL, 0}, {37, 39, FLAG_BOOL, 0},
	{252, 17, FLAG_BOOL, 0}, {253, 7, FLAG_BOOL, 0},
};

ProtobufWriter flagsOf(const WrittenThingType& type)
{
	ProtobufWriter flags;
	for(const WrittenAttribute& attribute : type.m_attributes)
		for(const FlagField& flag : FLAG_FIELDS)
		{
			if(flag.commonId != attribute.m_id)
				continue;
			ProtobufWriter values;
			if(flag.form == FLAG_BOOL)
				flags.varint(flag.field, 1);
			else if(flag.form == FLAG_HOOK)
			{
				values.varint(1, flag.hookKind);
				flags.message(flag.field, values);
			}
			else
			{
				for(std::size_t i = 0; i < attribute.m_payload.size() && i < 2; ++i)
					values.varint(std::uint32_t(i + 1), attribute.m_payload[i]);
				flags.message(flag.field, values);
			}
		}
	return flags;
}

ProtobufWriter animationOf(const WrittenFrameGroup& group)
{
	ProtobufWriter animation;
	animation.varint(1, std::uint64_t(std::int64_t(group.m_startPhase)));
	animation.varint(2, group.m_async ? 0 : 1);
	// The loop type: 0 endless, 1 a count of passes, anything else back and forth.
	animation.varint(4, group.m_loopCount == 0 ? 0 : group.m_loopCount > 0 ? 1 : 2);
	if(group.m_loopCount > 0)
		animation.varint(5, std::uint64_t(group.m_loopCount));
	for(int phase = 0; phase < group.m_phases; ++phase)
	{
		ProtobufWriter duration;
		duration.varint(1, group.m_phaseDuration);
		duration.varint(2, group.m_phaseDuration);
		animation.message(6, duration);
	}
	return animation;
}

// Builds the catalog's sprites and the appearances file together: each look of each group gets
// the next sprite id of its size class, numbered class after class.
class CatalogBuilder
{
public:
	explicit CatalogBuilder(const DemoThingSet& things) : m_things(things)
	{
		for(const auto& types : things.m_types)
			for(const WrittenThingType& type : types)
				for(const WrittenFrameGroup& group : type.m_groups)
					collectLooks(group);
		std::uint32_t firstId = 1;
		for(std::uint32_t spriteType = 0; spriteType < 4; ++spriteType)
		{
			m_firstIds[spriteType] = firstId;
			firstId += std::uint32_t(m_sprites[spriteType].size());
		}
	}

	std::string appearances() const
	{
		ProtobufWriter file;
		const std::uint32_t firstIds[4] = {100, 1, 1, 1};
		for(std::uint32_t category = 0; category < 4; ++category)
		{
			std::uint32_t id = firstIds[category];
			for(const WrittenThingType& type : m_things.m_types[category])
				file.message(category + 1, appearanceOf(type, id++));
		}
		return file.data();
	}

	// The sheets of every size class, each with at most its 144 cells of sprites.
	std::uint32_t sheetCount(std::uint32_t& freeCells) const
	{
		std::uint32_t sheets = 0;
		for(std::uint32_t spriteType = 0; spriteType < 4; ++spriteType)
		{
			const std::size_t perSheet = perSheetOf(spriteType);
			sheets += std::uint32_t((m_sprites[spriteType].size() + perSheet - 1) / perSheet);
		}
		const std::size_t squares = m_sprites[0].size() % SHEET_SPRITES;
		freeCells = squares == 0 ? 0 : std::uint32_t(SHEET_SPRITES - squares);
		return sheets;
	}

	// Writes the sheets, laid out as sheetCount counts them. Sheets of the same
	// pictures in the same cells are encoded once.
	bool sheets(std::string& catalog, const FileSink& write) const
	{
		std::map<std::vector<const Canvas*>, std::string> encoded;
		for(std::uint32_t spriteType = 0; spriteType < 4; ++spriteType)
		{
			const std::vector<CatalogSprite>& sprites = m_sprites[spriteType];
			const std::size_t perSheet = perSheetOf(spriteType);
			for(std::size_t first = 0; first < sprites.size(); first += perSheet)
			{
				std::size_t count = std::min(perSheet, sprites.size() - first);
				std::uint32_t firstId = m_firstIds[spriteType] + std::uint32_t(first);
				std::uint32_t lastId = firstId + std::uint32_t(count) - 1;
				std::string name = "sprites-" + std::to_string(firstId) + "-" + std::to_string(lastId) + ".bmp.lzma";
				std::vector<const Canvas*> pictures;
				for(std::size_t i = first; i < first + count; ++i)
					pictures.insert(pictures.end(), sprites[i].m_tiles.begin(), sprites[i].m_tiles.end());
				std::string& sheet = encoded[pictures];
				if(sheet.empty())
					sheet = encodeSpriteSheet(sheetBitmap(sprites, first, count));
				if(sheet.empty() || !write(name, sheet))
					return false;
				catalog += ",\n  {\"type\": \"sprite\", \"file\": \"" + name + "\", \"spritetype\": "
					+ std::to_string(spriteType) + ", \"firstspriteid\": " + std::to_string(firstId)
					+ ", \"lastspriteid\": " + std::to_string(lastId) + "}";
			}
		}
		return true;
	}

private:
	static std::size_t perSheetOf(std::uint32_t spriteType)
	{
		return SHEET_SPRITES / (spriteType == 0 ? 1 : spriteType == 3 ? 4 : 2);
	}

	void collectLooks(const WrittenFrameGroup& group)
	{
		std::uint32_t spriteType = spriteTypeOf(group.m_width, group.m_height);
		std::size_t squares = std::size_t(group.m_width) * group.m_height;
		std::vector<std::uint32_t>& ids = m_lookIds[&group];
		for(std::size_t look = 0; look + squares <= group.m_sprites.size(); look += squares)
		{
			std::vector<std::uint32_t> tiles(group.m_sprites.begin() + std::ptrdiff_t(look),
				group.m_sprites.begin() + std::ptrdiff_t(look + squares));
			// A look of sprite 0 (an empty filler type) draws nothing and stays sprite 0; a look of
			// the same tiles as an earlier one (a type reusing another's art) shares its sprite.
			if(tiles == std::vector<std::uint32_t>(squares, 0))
			{
				ids.push_back(NO_SPRITE);
				continue;
			}
			auto known = m_knownLooks[spriteType].find(tiles);
			if(known != m_knownLooks[spriteType].end())
			{
				ids.push_back(known->second);
				continue;
			}
			CatalogSprite sprite;
			sprite.m_spriteType = spriteType;
			for(std::uint32_t tile : tiles)
				sprite.m_tiles.push_back(&m_things.m_pictures[m_things.m_sprites[tile - 1]]);
			ids.push_back(std::uint32_t(m_sprites[spriteType].size()));
			m_knownLooks[spriteType].emplace(tiles, ids.back());
			m_sprites[spriteType].push_back(sprite);
		}
		m_lookTypes[&group] = spriteType;
	}

	ProtobufWriter appearanceOf(const WrittenThingType& type, std::uint32_t id) const
	{
		ProtobufWriter appearance;
		appearance.varint(1, id);
		for(const WrittenFrameGroup& group : type.m_groups)
		{
			ProtobufWriter info;
			info.varint(1, group.m_patternX);
			info.varint(2, group.m_patternY);
			info.varint(3, group.m_patternZ);
			info.varint(4, group.m_layers);
			std::vector<std::uint64_t> ids;
			std::uint32_t spriteType = m_lookTypes.at(&group);
			for(std::uint32_t index : m_lookIds.at(&group))
				ids.push_back(index == NO_SPRITE ? 0 : m_firstIds[spriteType] + index);
			info.packed(5, ids);
			if(group.m_phases > 1)
				info.message(6, animationOf(group));
			if(group.m_exactSize > SQUARE)
			{
				ProtobufWriter box;
				box.varint(3, group.m_exactSize);
				box.varint(4, group.m_exactSize);
				info.message(9, box);
			}
			ProtobufWriter frameGroup;
			frameGroup.varint(1, group.m_type);
			frameGroup.message(3, info);
			appearance.message(2, frameGroup);
		}
		appearance.message(3, flagsOf(type));
		return appearance;
	}

	// A 384 x 384 bitmap file of the sprites, laid out as the client cuts sheets: sprites row by
	// row, the tiles of each from its lower right cell leftwards, then upwards. Pixels are as the
	// classic sprite file keeps them: transparent below alpha 128, opaque above.
	static std::string sheetBitmap(const std::vector<CatalogSprite>& sprites, std::size_t first, std::size_t count)
	{
		SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SHEET_CELLS * SQUARE, SHEET_CELLS * SQUARE, 32,
			SDL_PIXELFORMAT_ARGB8888);
		if(!surface)
			return {};
		SDL_memset(surface->pixels, 0, std::size_t(surface->pitch) * surface->h);
		int width = sprites[first].m_spriteType >= 2 ? 2 : 1, height = sprites[first].m_spriteType % 2 == 1 ? 2 : 1;
		int perRow = SHEET_CELLS / width;
		for(std::size_t i = 0; i < count; ++i)
		{
			int column = int(i) % perRow * width, row = int(i) / perRow * height;
			std::size_t tile = 0;
			for(int dy = height - 1; dy >= 0; --dy)
				for(int dx = width - 1; dx >= 0; --dx)
					paintCell(surface, *sprites[first + i].m_tiles[tile++], column + dx, row + dy);
		}
		std::string bitmap(std::size_t(surface->pitch) * surface->h + 1024, '\0');
		SDL_RWops* memory = SDL_RWFromMem(bitmap.data(), int(bitmap.size()));
		bool saved = memory && SDL_SaveBMP_RW(surface, memory, 0) == 0;
		bitmap.resize(saved ? std::size_t(SDL_RWtell(memory)) : 0);
		if(memory)
			SDL_RWclose(memory);
		SDL_FreeSurface(surface);
		return bitmap;
	}

	static void paintCell(SDL_Surface* surface, const Canvas& tile, int column, int row)
	{
		auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
		for(int y = 0; y < SQUARE; ++y)
			for(int x = 0; x < SQUARE; ++x)
			{
				Rgba color = tile.get(x, y);
				std::uint32_t argb = color.a < 128 ? 0
					: 0xFF000000u | std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | color.b;
				std::memcpy(pixels + (row * SQUARE + y) * surface->pitch + (column * SQUARE + x) * 4, &argb, 4);
			}
	}

	const DemoThingSet& m_things;
	std::array<std::vector<CatalogSprite>, 4> m_sprites;
	std::array<std::uint32_t, 4> m_firstIds{};
	std::map<const WrittenFrameGroup*, std::vector<std::uint32_t>> m_lookIds;
	std::map<const WrittenFrameGroup*, std::uint32_t> m_lookTypes;
	std::array<std::map<std::vector<std::uint32_t>, std::uint32_t>, 4> m_knownLooks;
};
}

std::uint32_t catalogSheets(const DemoThingSet& things, std::uint32_t& freeCells)
{
	return CatalogBuilder(things).sheetCount(freeCells);
}

bool writeAssetCatalog(const DemoThingSet& things, const FileSink& write)
{
	CatalogBuilder builder(things);
	std::string catalog = "[\n  {\"type\": \"appearances\", \"file\": \"" + std::string(APPEARANCES_FILE)
		+ "\", \"version\": " + std::to_string(APPEARANCES_VERSION) + "}";
	if(!builder.sheets(catalog, write))
		return false;
	catalog += "\n]\n";
	return write(APPEARANCES_FILE, builder.appearances()) && write("catalog-content.json", catalog);
}
