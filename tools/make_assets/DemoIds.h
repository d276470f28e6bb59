#pragma once

#include <cstdint>

// The thing type ids of the demo asset set, shared by the asset tool, the tests and the scripted
// test servers. Items are numbered from 100, outfits, effects and missiles from 1.
namespace DemoIds
{
// Grounds.
const std::uint16_t GRASS = 100;
const std::uint16_t STONE_FLOOR = 101;
const std::uint16_t SAND = 102;
const std::uint16_t WATER = 103;  // animated
// Walls and doors.
const std::uint16_t WALL_HORIZONTAL = 104;
const std::uint16_t WALL_VERTICAL = 105;
const std::uint16_t WALL_PILLAR = 106;
const std::uint16_t DOOR_CLOSED = 107;
const std::uint16_t DOOR_OPEN = 108;
// Items.
const std::uint16_t GOLD_COIN = 109;  // stackable, eight count patterns
const std::uint16_t FLASK = 110;      // fluid container, eight fluid patterns
const std::uint16_t SPLASH = 111;     // fluid splash
const std::uint16_t CHEST = 112;      // container
const std::uint16_t BAG = 113;        // container
const std::uint16_t TREE = 114;       // 2 x 2 squares
const std::uint16_t TORCH = 115;      // light source, animated
const std::uint16_t PAINTING = 116;   // hangable: lying, on a south wall, on an east wall
const std::uint16_t SHIELD = 117;     // hangable
const std::uint16_t ARROWS = 118;     // stackable
// The ground the outfit dialog's preview stands the character on, the grass's art. The ids between
// the arrows and this one are empty fillers.
const std::uint16_t OUTFIT_PREVIEW_GROUND = 429;
const std::uint16_t LAST_ITEM = OUTFIT_PREVIEW_GROUND;

// Outfits: two layers (the second the colour template), four directions, addons as pattern y,
// riding as pattern z and walking phases.
const std::uint16_t OUTFIT_CITIZEN = 1;
const std::uint16_t OUTFIT_MOUNT = 2;
const std::uint16_t LAST_OUTFIT = OUTFIT_MOUNT;

// Magic effects.
const std::uint16_t EFFECT_SPARKLES = 1;
const std::uint16_t EFFECT_FIRE = 2;
const std::uint16_t EFFECT_POOF = 3;
const std::uint16_t LAST_EFFECT = EFFECT_POOF;

// Missiles: nine direction patterns.
const std::uint16_t MISSILE_ARROW = 1;
const std::uint16_t MISSILE_FIREBALL = 2;
const std::uint16_t LAST_MISSILE = MISSILE_FIREBALL;

// The signatures of the demo sprite and thing-type files: "KMZs" and "KMZd" read as words.
const std::uint32_t SPRITE_SIGNATURE = 0x735A4D4B;
const std::uint32_t THING_TYPE_SIGNATURE = 0x645A4D4B;
}
