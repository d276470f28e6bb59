#pragma once

#include "foundation/TickStamp.h"
#include "world/Animator.h"
#include "world/LooksBefore.h"
#include "world/Thing.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ThingType;
class Tile;

// The scale of the last creature overlay, from which the speech texts take theirs.
extern float g_overlayScale;

// A picture cell: the top-left pixel of an icon on the interface skin; (-1, -1) for none yet.
struct IconCell
{
	std::int32_t x = -1;
	std::int32_t y = -1;
};

// One creature on the map: the local player, other players and every other creature the server
// shows. The map's registry owns it; tiles only list it.
class Creature : public Thing
{
public:
	// A name is a short label over the creature; a longer one from the server is cut. The map keeps
	// every creature standing in its window, tens of thousands when a server fills it.
	static constexpr std::size_t MAX_NAME_LENGTH = 255;

	Creature() = default;
	Creature(const Creature&) = delete;
	Creature& operator=(const Creature&) = delete;

	const Creature* getCreatureConst() const override { return this; }
	Creature* getCreature() override { return this; }
	bool isCreature() const override { return true; }

	void setId(std::uint32_t id) { m_id = id; }
	void setName(const std::string& name);
	void setHealthPercent(std::uint8_t percent);
	void setManaPercent(std::uint8_t percent) { m_manaPercent = percent; }
	void setStatusKnown(bool known) { m_statusKnown = known; }
	void setHelpers(std::uint16_t helpers) { m_helpers = helpers; }
	void setVocation(std::uint8_t vocation) { m_vocation = vocation; }
	void setUnpassable(bool unpassable) { m_unpassable = unpassable; }
	void setIsLocalPlayer(bool localPlayer) { m_localPlayer = localPlayer; }
	void setLight(std::uint16_t intensity, std::uint16_t color);
	// The look is the outfit lookType, else the item itemLook, else the invisible effect 13.
	void setOutfit(std::uint16_t lookType, std::uint16_t itemLook, std::uint8_t head, std::uint8_t body,
		std::uint8_t legs, std::uint8_t feet, std::uint8_t addons, std::uint16_t mount);
	void setSpeed(std::uint16_t speed);
	void setSkull(std::uint8_t skull);
	void setPartyShield(std::uint8_t shield);
	void setGuildEmblem(std::uint8_t emblem);
	void setType(std::uint8_t type);
	void setLargeIcon(std::uint8_t icon);
	void setTimedMark(std::uint8_t colorIndex);
	void clearTimedMark() { m_timedMarkShown = false; }
	void setPermanentMark(std::uint8_t colorIndex);
	void clearPermanentMark() { m_permanentMarkShown = false; }
	void setInBattleList(bool shown);
	void setDrawnThisFrame(bool drawn) { m_drawnThisFrame = drawn; }

	std::uint32_t getId() const { return m_id; }
	const std::string& getName() const { return m_name; }
	const ThingType* getOutfitType() const { return m_outfitType; }
	const ThingType* getMountType() const { return m_mountType; }
	std::uint32_t getOutfitColors() const { return m_outfitColors; }
	std::uint8_t getAddons() const { return m_addons; }
	std::uint8_t getHealthPercent() const { return m_healthPercent; }
	std::uint8_t getManaPercent() const { return m_manaPercent; }
	const std::uint8_t* getHealthColor() const { return m_healthColor; }
	std::uint16_t getSpeed() const { return m_speed; }
	std::int32_t getStepFactor() const { return m_stepFactor; }
	std::uint8_t getSkull() const { return m_skull; }
	std::uint8_t getPartyShield() const { return m_partyShield; }
	std::uint8_t getGuildEmblem() const { return m_guildEmblem; }
	std::uint8_t getType() const { return m_type; }
	std::uint8_t getLargeIcon() const { return m_largeIcon; }
	const IconCell& getSkullCell() const { return m_skullCell; }
	const IconCell& getPartyShieldCell() const { return m_partyShieldCell; }
	const IconCell& getGuildEmblemCell() const { return m_guildEmblemCell; }
	const IconCell& getTypeCell() const { return m_typeCell; }
	const IconCell& getLargeIconCell() const { return m_largeIconCell; }
	bool isShieldBlinkOn() const { return m_shieldBlinkOn; }
	TickStamp getBattleListTime() const { return m_battleListTick; }
	bool isInBattleList() const { return m_inBattleList; }
	bool isDrawnThisFrame() const { return m_drawnThisFrame; }
	bool isLocalPlayer() const { return m_localPlayer; }
	bool isUnpassable() const { return m_unpassable; }
	bool isPlayer() const { return m_type == 0; }
	bool isStatusKnown() const { return m_statusKnown; }
	std::uint16_t getLightIntensity() const { return m_lightIntensity; }
	std::uint16_t getLightColor() const { return m_lightColor; }
	std::uint8_t getDirection() const { return m_direction; }
	std::uint8_t getWalkDirection() const { return m_walkDirection; }
	std::uint8_t getOutfitPhase() const { return m_outfitPhase; }
	std::uint8_t getMountPhase() const { return m_mountPhase; }
	std::int32_t getWalkProgress() const { return m_walkProgress; }

	// Paints the creature at the game-view point of its square: its light, its mark frames, its
	// mount and its look with the outfit colours and addons. A creature underneath another on its
	// square is coloured after the ones on top, which the player sees.
	void draw(std::int32_t x, std::int32_t y, bool underneath);
	// Paints its name, health bar and icons over the scaled game view on the screen; (x, y) is
	// the middle of the top of its square in game-view pixels, visible whether nothing above the
	// player covers it.
	void drawOverlay(std::int32_t viewX, std::int32_t viewY, std::int32_t x, std::int32_t y, float scale,
		bool visible);

	// Walking. A step moves the creature from fromTile to toTile at once (unless animateOnly, the
	// local player's step ahead of the server) and starts the glide between the squares.
	void walk(const Position& from, const Position& to, Tile* fromTile, Tile* toTile, bool animateOnly);
	void preWalk(const Position& from, const Position& to);
	// The server's walk-wait: the step ends that much later.
	void extendStep(std::uint16_t milliseconds) { m_walkEndTick += milliseconds; }
	// The step's progress and phases at this frame; the work is done once per tick stamp.
	void advanceStep();
	// Milliseconds of a step onto ground of that speed; diagonal steps take three times as long
	// unless noDiagonal.
	std::uint32_t getStepTime(std::uint16_t groundSpeed, bool noDiagonal) const;
	void setAnimationGroup(std::uint8_t group);
	void setDirection(std::uint8_t direction);
	void stopWalk();
	// Ends the walk without touching the draw tile's list, which its destructor is emptying.
	void resetWalk();
	void setDrawTile(Tile* tile);
	void removeFromDrawTile();
	Tile* getDrawTile() const { return m_drawTile; }
	bool isWalking() const { return m_walking; }
	bool isPreWalking() const { return m_preWalking; }
	// Drawn by its draw tile rather than by its own tile.
	bool isMoving() const { return m_walking && !(m_walkProgress == 32 && !m_preWalking); }
	std::int32_t getWalkOffsetX(bool fromOrigin) const;
	std::int32_t getWalkOffsetY(bool fromOrigin) const;
	std::int32_t getDrawOffsetX() const { return m_drawOffsetX; }
	std::int32_t getDrawOffsetY() const { return m_drawOffsetY; }
	// The look's drawing shift: the mount's or the outfit's displacement, 8 for the invisible look.
	void getDisplacement(std::int32_t& x, std::int32_t& y) const;

	// Paints the creature's battle-list row with its top-left corner at the screen point: its
	// outfit facing south, frames, one or two bars, icons and name.
	void drawInBattleList(std::int32_t x, std::int32_t y, bool twoBars);

	// The frame group a look is drawn with: the moving group only where the look has one, so that a
	// look without moving frames walks in its idle ones instead of vanishing.
	static std::uint8_t drawnGroup(const ThingType& look, std::uint8_t group);

protected:
	std::uint8_t lookPhase(bool mount, std::uint8_t group, bool walking);
	// The colour of the attack, follow or hover frame; false when none applies.
	bool getTargetFrameColor(std::uint8_t color[3]) const;
	bool isPartyShieldShown();
	std::string m_name;
	const ThingType* m_outfitType = nullptr;
	const ThingType* m_mountType = nullptr;
	// Outfit group 0, outfit group 1, mount group 0, mount group 1.
	const Animator* m_animators[4] = {};
	AnimationState m_animationStates[4];
	Tile* m_drawTile = nullptr;
	std::int32_t m_halfNameWidth = 0;
	TickStamp m_lastUpdateTick = 0;
	TickStamp m_walkStartTick = 0;
	TickStamp m_walkEndTick = 0;
	std::uint32_t m_stepDuration = 0;
	TickStamp m_timedMarkStartTick = 0;
	TickStamp m_shieldBlinkTick = 0;
	TickStamp m_battleListTick = 0;
	std::int32_t m_stepFactor = 0;
	std::int32_t m_walkProgress = 0;
	std::int32_t m_drawOffsetX = 0;
	std::int32_t m_drawOffsetY = 0;
	IconCell m_partyShieldCell;
	IconCell m_skullCell;
	IconCell m_typeCell;
	IconCell m_largeIconCell;
	IconCell m_guildEmblemCell;
	std::uint32_t m_id = 0;
	std::uint32_t m_outfitColors = 78u | 69u << 8 | 58u << 16 | 76u << 24;
	// What the outfit shows while a new colouring waits.
	LooksBefore m_looksBefore;
	std::uint16_t m_lightIntensity = 0;
	std::uint16_t m_lightColor = 0;
	std::uint16_t m_speed = 220;
	std::uint16_t m_helpers = 0;
	std::uint8_t m_addons = 0;
	std::uint8_t m_healthPercent = 100;
	std::uint8_t m_skull = 0;
	std::uint8_t m_partyShield = 0;
	std::uint8_t m_guildEmblem = 0;
	std::uint8_t m_type = 2;
	std::uint8_t m_largeIcon = 0;
	std::uint8_t m_timedMarkColor[3] = {0, 0, 0};
	std::uint8_t m_permanentMarkColor[3] = {0, 0, 0};
	std::uint8_t m_healthColor[3] = {0, 188, 0};
	std::uint8_t m_manaPercent = 100;
	std::uint8_t m_vocation = 0;
	std::uint8_t m_direction = 2;
	std::uint8_t m_pendingDirection = 2;
	std::uint8_t m_walkDirection = 2;
	std::uint8_t m_outfitPhase = 0;
	std::uint8_t m_mountPhase = 0;
	std::uint8_t m_animationGroup = 0;
	std::uint8_t m_lastAnimationGroup = 0;
	bool m_walking = false;
	bool m_preWalking = false;
	bool m_localPlayer = false;
	bool m_unpassable = true;
	bool m_timedMarkShown = false;
	bool m_permanentMarkShown = false;
	bool m_shieldBlinkOn = false;
	bool m_statusKnown = true;
	bool m_inBattleList = false;
	bool m_drawnThisFrame = false;
};
