#pragma once

#include "Canvas.h"

#include <cstdint>

// The pixel art of the demo thing types: each painter draws one look of a type into a canvas of
// the type's size (32 pixels per square), lit from the top left, with dark outlines around
// objects. The same arguments always give the same pixels.

// Grounds fill the whole square; `variant` picks one of several tiles, `phase` moves the water.
void paintGrass(Canvas& canvas, int variant);
void paintStoneFloor(Canvas& canvas, int variant);
void paintSand(Canvas& canvas, int variant);
void paintWater(Canvas& canvas, int variant, int phase);

// Walls: horizontal runs west to east along the square's top, vertical north to south along its
// left; the pillar joins them. Doors sit in a horizontal wall.
void paintWall(Canvas& canvas, bool horizontal, bool vertical);
void paintDoor(Canvas& canvas, bool open);

// Items. `pattern` is the count pattern (0 one piece to 7 a heap), the fluid (0 empty to 7), or
// the hanging place (0 lying, 1 on a south wall, 2 on an east wall).
void paintCoins(Canvas& canvas, int pattern);
void paintArrows(Canvas& canvas, int pattern);
void paintFlask(Canvas& canvas, int fluid);
void paintSplash(Canvas& canvas, int fluid);
void paintChest(Canvas& canvas);
void paintBag(Canvas& canvas);
void paintTree(Canvas& canvas);  // 64 x 64
void paintTorch(Canvas& canvas, int phase);
void paintPainting(Canvas& canvas, int place);
void paintShield(Canvas& canvas, int place);

// Outfits: direction 0 north, 1 east, 2 south, 3 west; phase 0 standing, 1 and 2 the two steps.
// Layer 0 is the figure with its clothes in greys; layer 1 the colour template over it (yellow
// head, red body, green legs, blue feet). `addon` 0 is the figure, 1 and 2 only the addon's
// pixels; `riding` draws the figure seated.
void paintCitizen(Canvas& canvas, int layer, int direction, int addon, bool riding, int phase);
void paintMount(Canvas& canvas, int layer, int direction, int phase);

// Effects by phase, and missiles by their direction pattern (x and y 0 to 2, 1,1 the centre).
void paintSparkles(Canvas& canvas, int phase);
void paintFire(Canvas& canvas, int phase);
void paintPoof(Canvas& canvas, int phase);
void paintArrowMissile(Canvas& canvas, int patternX, int patternY);
void paintFireball(Canvas& canvas, int patternX, int patternY);
