/*
 * Builds the demo things in memory for one client layout. A builder appends type after type to the
 * category lists, while a painter draws each look on a canvas that is cut into 32 x 32 tiles,
 * stored as pictures and numbered as sprites. A type carries no id: its place in its list is its
 * id, so the calls in makeDemoThings must follow the order of the numbers in DemoIds.h. The layout
 * affects outfits alone, through the client version and the split into idle and moving groups. The
 * finished set is moved out of the builder at the end.
 */
#include "DemoThings.h"

#include "DemoArt.h"
#include "DemoIds.h"

#include <functional>

namespace
{
const int SQUARE = 32;

// What a group looks like at one layer, pattern and phase: painted into a canvas of the group's
// size.
using Painter = std::function<void(Canvas& canvas, int layer, int patternX, int patternY, int patternZ, int phase)>;

// The defaults describe a still look of one square, which takes a single sprite; callers change
// just the fields that differ.
struct GroupShape
{
	std::uint8_t width = 1, height = 1, layers = 1, patternX = 1, patternY = 1, patternZ = 1, phases = 1;
	std::uint32_t phaseDuration = 300;
	std::int32_t loopCount = 0;
	bool async = true;
};

// The sprites of every look of a group, in the order the client reads them: phase slowest, then
// pattern z, y, x and the layer, then each square from the anchor square at the bottom right
// leftwards and upwards. `firstPhase` shifts the phases handed to the painter.
WrittenFrameGroup makeGroup(DemoThingSet& set, std::uint8_t type, const GroupShape& shape,
	const Painter& paint, int firstPhase = 0)
{
	WrittenFrameGroup group;
	group.m_type = type;
	group.m_width = shape.width;
	group.m_height = shape.height;
	// The edge of the square that encloses the look, in pixels: 64 for the 2 x 2 tree. It must fit
	// a byte, so a side of 8 squares, 256 pixels, would wrap to 0.
	group.m_exactSize = std::uint8_t(SQUARE * std::max(shape.width, shape.height));
	group.m_layers = shape.layers;
	group.m_patternX = shape.patternX;
	group.m_patternY = shape.patternY;
	group.m_patternZ = shape.patternZ;
	group.m_phases = shape.phases;
	group.m_phaseDuration = shape.phaseDuration;
	group.m_loopCount = shape.loopCount;
	group.m_async = shape.async;
	for(int phase = 0; phase < shape.phases; ++phase)
		for(int z = 0; z < shape.patternZ; ++z)
			for(int y = 0; y < shape.patternY; ++y)
				for(int x = 0; x < shape.patternX; ++x)
					for(int layer = 0; layer < shape.layers; ++layer)
					{
						Canvas look(shape.width * SQUARE, shape.height * SQUARE);
						// Every look starts on a fresh canvas. The loop's phase still counts from
						// 0 in the group, while the painter sees the shifted one: with firstPhase
						// 1 a group of two phases is painted as phases 1 and 2.
						paint(look, layer, x, y, z, phase + firstPhase);
						for(int sy = 0; sy < shape.height; ++sy)
							for(int sx = 0; sx < shape.width; ++sx)
							{
								Canvas tile(SQUARE, SQUARE);
								// For a 2 x 2 look the tiles start at (32, 32), (0, 32), (32, 0)
								// and (0, 0), in that order, so the anchor square comes first.
								int left = (shape.width - 1 - sx) * SQUARE, top = (shape.height - 1 - sy) * SQUARE;
								for(int py = 0; py < SQUARE; ++py)
									for(int px = 0; px < SQUARE; ++px)
										tile.set(px, py, look.get(left + px, top + py));
								// The picture has to be stored before the sprite is added, because
								// its index is taken from the new size. Tiles are not compared, so
								// equal ones are stored again. Sprite numbers start at 1, which
								// leaves 0 free for an empty sprite.
								set.m_pictures.push_back(tile);
								group.m_sprites.push_back(set.addSprite(std::uint32_t(set.m_pictures.size() - 1)));
							}
					}
	return group;
}

WrittenAttribute flag(std::uint8_t id, std::vector<std::uint16_t> payload = {})
{
	return {id, std::move(payload)};
}

// Attribute ids in the common numbering.
const std::uint8_t GROUND = 0, TOP_ORDER_1 = 1, CONTAINER = 4, STACKABLE = 5, MULTI_USE = 7, FLUID_CONTAINER = 10,
	SPLASH = 11, NOT_WALKABLE = 12, BLOCK_SIGHT = 14, NOT_PATHABLE = 15, PICKUPABLE = 16, HANGABLE = 17,
	HOOK_KIND_1 = 18, HOOK_KIND_2 = 19, LIGHT = 21, ANIMATE_ALWAYS = 27, MINIMAP_COLOR = 28;

// Types can only be appended, so inserting a call in the middle moves the ids of the types after
// it.
class Builder
{
public:
	explicit Builder(const ClassicThingTypeLayout& layout) : m_layout(layout) {}

	// The new item's id is 100 plus the number of items already in the list.
	void item(std::vector<WrittenAttribute> attributes, const GroupShape& shape, const Painter& paint)
	{
		m_set.m_types[0].push_back({std::move(attributes), {makeGroup(m_set, 0, shape, paint)}});
	}

	// The next item shares the art and attributes of an earlier one: no new sprites.
	void copyOfItem(std::uint16_t id)
	{
		// The id becomes a list index by subtracting the first item id, so grass, 100, is index 0.
		// The item must already have been added.
		WrittenThingType copy = m_set.m_types[0][id - DemoIds::GRASS];
		m_set.m_types[0].push_back(std::move(copy));
	}

	// Empty item types up to, not including, `id`: one look of sprite 0, nothing to draw.
	void fillItemsUpTo(std::uint16_t id)
	{
		WrittenFrameGroup empty;
		empty.m_sprites = {0};
		// For id 429 the loop stops at 329 items, the ids 100 to 428, so the next item added
		// becomes 429. A list that is already long enough stays as it is.
		while(m_set.m_types[0].size() < std::size_t(id - DemoIds::GRASS))
			m_set.m_types[0].push_back({{}, {empty}});
	}

	// Adds a type without attributes and with one group. The first call for a category makes id 1
	// there.
	void simple(std::int32_t category, const GroupShape& shape, const Painter& paint)
	{
		m_set.m_types[category].push_back({{}, {makeGroup(m_set, 0, shape, paint)}});
	}

	// A walking figure: phase 0 stands, 1 and 2 step. With listed groups the idle group holds the
	// standing phase and the moving group the two steps; otherwise one group holds all three.
	void outfit(GroupShape shape, const Painter& paint)
	{
		// Layouts before version 755 get one pattern z, so the painter is not asked for the riding
		// look. The shape is a copy, and the caller's stays unchanged.
		shape.patternZ = m_layout.m_clientVersion >= 755 ? shape.patternZ : 1;
		shape.phaseDuration = 150;
		WrittenThingType type;
		if(m_layout.m_outfitGroups)
		{
			// Both branches paint the same looks in the same order and differ in how they are
			// grouped. With riding, the citizen takes 4 x 3 x 2 patterns x 2 layers x 3 phases =
			// 144 sprites either way.
			shape.phases = 1;
			type.m_groups.push_back(makeGroup(m_set, 0, shape, paint));
			shape.phases = 2;
			type.m_groups.push_back(makeGroup(m_set, 1, shape, paint, 1));
		}
		else
		{
			shape.phases = 3;
			type.m_groups.push_back(makeGroup(m_set, 0, shape, paint));
		}
		m_set.m_types[THING_CATEGORY_OUTFIT].push_back(std::move(type));
	}

	// Moves the set out, so this must be the last call on the builder.
	DemoThingSet take() { return std::move(m_set); }

private:
	// Held by reference: the layout must outlive the builder.
	const ClassicThingTypeLayout& m_layout;
	DemoThingSet m_set;
};

GroupShape patterns(std::uint8_t x, std::uint8_t y, std::uint8_t phases = 1)
{
	GroupShape shape;
	shape.patternX = x;
	shape.patternY = y;
	shape.phases = phases;
	return shape;
}
}

DemoThingSet makeDemoThings(const ClassicThingTypeLayout& layout)
{
	Builder build(layout);
	const GroupShape single;
	auto groundTile = [](void (*paint)(Canvas&, int)) {
		// Numbers the four variants 0 to 3 from the pattern: x = 1, y = 1 gives 3. The function
		// pointer is captured by value, so the painter stays valid after the helper returns.
		return [paint](Canvas& c, int, int x, int y, int, int) { paint(c, x + 2 * y); };
	};
	// Grounds vary over 2 x 2 squares.
	build.item({flag(GROUND, {150}), flag(MINIMAP_COLOR, {24})}, patterns(2, 2), groundTile(paintGrass));
	build.item({flag(GROUND, {100}), flag(MINIMAP_COLOR, {86})}, patterns(2, 2), groundTile(paintStoneFloor));
	build.item({flag(GROUND, {180}), flag(MINIMAP_COLOR, {180})}, patterns(2, 2), groundTile(paintSand));
	// Four variants in four phases make 16 sprites.
	GroupShape water = patterns(2, 2, 4);
	water.async = false;
	build.item({flag(GROUND, {500}), flag(NOT_WALKABLE), flag(NOT_PATHABLE), flag(ANIMATE_ALWAYS),
		flag(MINIMAP_COLOR, {40})}, water,
		[](Canvas& c, int, int x, int y, int, int phase) { paintWater(c, x + 2 * y, phase); });

	// The attributes shared by both walls, the pillar and the closed door.
	const std::vector<WrittenAttribute> wall = {flag(TOP_ORDER_1), flag(NOT_WALKABLE), flag(BLOCK_SIGHT),
		flag(NOT_PATHABLE), flag(MINIMAP_COLOR, {129})};
	// Takes the list by value, so the shared wall attributes stay unchanged from one call to the
	// next.
	auto with = [](std::vector<WrittenAttribute> attributes, WrittenAttribute extra) {
		attributes.push_back(extra);
		return attributes;
	};
	build.item(with(wall, flag(HOOK_KIND_1)), single, [](Canvas& c, int, int, int, int, int) { paintWall(c, true, false); });
	build.item(with(wall, flag(HOOK_KIND_2)), single, [](Canvas& c, int, int, int, int, int) { paintWall(c, false, true); });
	build.item(wall, single, [](Canvas& c, int, int, int, int, int) { paintWall(c, true, true); });
	build.item(with(wall, flag(HOOK_KIND_1)), single, [](Canvas& c, int, int, int, int, int) { paintDoor(c, false); });
	// The open door leaves out the three blocking flags and the hook that the closed door has.
	build.item({flag(TOP_ORDER_1), flag(MINIMAP_COLOR, {129})}, single,
		[](Canvas& c, int, int, int, int, int) { paintDoor(c, true); });

	// Stackables show their count, fluids their fluid, as patterns x + 4 y.
	auto byPattern = [](void (*paint)(Canvas&, int)) {
		return [paint](Canvas& c, int, int x, int y, int, int) { paint(c, x + 4 * y); };
	};
	// Eight looks in a 4 x 2 grid: x = 2, y = 1 is number 6.
	build.item({flag(STACKABLE), flag(PICKUPABLE)}, patterns(4, 2), byPattern(paintCoins));
	build.item({flag(FLUID_CONTAINER), flag(MULTI_USE), flag(PICKUPABLE)}, patterns(4, 2), byPattern(paintFlask));
	build.item({flag(SPLASH)}, patterns(4, 2), byPattern(paintSplash));
	build.item({flag(CONTAINER)}, single, [](Canvas& c, int, int, int, int, int) { paintChest(c); });
	build.item({flag(CONTAINER), flag(PICKUPABLE)}, single, [](Canvas& c, int, int, int, int, int) { paintBag(c); });
	GroupShape tree;
	// The painter gets a 64 x 64 canvas, which becomes four sprites.
	tree.width = 2;
	tree.height = 2;
	build.item({flag(NOT_WALKABLE), flag(NOT_PATHABLE), flag(MINIMAP_COLOR, {18})}, tree,
		[](Canvas& c, int, int, int, int, int) { paintTree(c); });
	GroupShape torch = patterns(1, 1, 3);
	torch.async = false;
	torch.phaseDuration = 200;
	build.item({flag(PICKUPABLE), flag(LIGHT, {7, 206}), flag(ANIMATE_ALWAYS)}, torch,
		[](Canvas& c, int, int, int, int, int phase) { paintTorch(c, phase); });
	auto hung = [](void (*paint)(Canvas&, int)) {
		return [paint](Canvas& c, int, int x, int, int, int) { paint(c, x); };
	};
	build.item({flag(HANGABLE), flag(PICKUPABLE)}, patterns(3, 1), hung(paintPainting));
	build.item({flag(HANGABLE), flag(PICKUPABLE)}, patterns(3, 1), hung(paintShield));
	build.item({flag(STACKABLE), flag(PICKUPABLE)}, patterns(4, 2), byPattern(paintArrows));
	// The fillers take the ids 119 to 428, so the grass copy that follows lands on the preview
	// ground's id. An item added above needs no change here while the list stays below that id.
	build.fillItemsUpTo(DemoIds::OUTFIT_PREVIEW_GROUND);
	build.copyOfItem(DemoIds::GRASS);

	GroupShape figure = patterns(4, 3);
	figure.layers = 2;
	figure.patternZ = 2;
	// Pattern z reaches the painter as a yes or no for riding; pattern y is passed on as the addon
	// number.
	build.outfit(figure, [](Canvas& c, int layer, int x, int y, int z, int phase) {
		paintCitizen(c, layer, x, y, z == 1, phase);
	});
	// The mount has a single pattern y and z, so its painter ignores both.
	GroupShape mount = patterns(4, 1);
	mount.layers = 2;
	build.outfit(mount, [](Canvas& c, int layer, int x, int, int, int phase) { paintMount(c, layer, x, phase); });

	// Effects play once.
	auto effect = [](std::uint8_t phases) {
		GroupShape shape = patterns(1, 1, phases);
		shape.phaseDuration = 100;
		shape.loopCount = 1;
		return shape;
	};
	auto phased = [](void (*paint)(Canvas&, int)) {
		return [paint](Canvas& c, int, int, int, int, int phase) { paint(c, phase); };
	};
	build.simple(THING_CATEGORY_EFFECT, effect(4), phased(paintSparkles));
	build.simple(THING_CATEGORY_EFFECT, effect(4), phased(paintFire));
	build.simple(THING_CATEGORY_EFFECT, effect(3), phased(paintPoof));

	auto aimed = [](void (*paint)(Canvas&, int, int)) {
		return [paint](Canvas& c, int, int x, int y, int, int) { paint(c, x, y); };
	};
	// The painter is called for all nine cells of the 3 x 3 grid, the middle one, x = 1, y = 1,
	// included.
	build.simple(THING_CATEGORY_MISSILE, patterns(3, 3), aimed(paintArrowMissile));
	build.simple(THING_CATEGORY_MISSILE, patterns(3, 3), aimed(paintFireball));
	return build.take();
}
