#pragma once

#include "foundation/TickStamp.h"
#include "gui/GUI_Element.h"
#include "world/Animator.h"

class ThingType;

// The outfit dialog's preview: the chosen outfit in the chosen colours and addons, on its mount,
// standing or walking on the spot on a strip of ground, drawn in the game-view target and scaled
// into the widget. It reads the dialog's state anew on every frame and takes no input.
class GUI_Outfit_View : public GUI_Element
{
public:
	GUI_Outfit_View(const Rect& rect, std::int32_t elementId);
	~GUI_Outfit_View() override = default;

	void render() override;

	void updateOutfit();
	void turnClockwise() { m_direction = std::uint8_t((m_direction + 1) % 4); }
	void turnCounterClockwise() { m_direction = std::uint8_t((m_direction + 3) % 4); }
	void startMovement();
	void stopMovement();
	// As a new preview begins.
	void faceSouthStanding()
	{
		m_direction = 2;
		stopMovement();
	}

	std::uint8_t getDirection() const { return m_direction; }
	bool isWalking() const { return m_walking; }

private:
	// The group the type is drawn with: the walking group only where the type has one.
	std::uint8_t drawnGroup(const ThingType& type) const;
	void resetAnimation();
	void updateAnimation();
	std::uint8_t animationPhase(const ThingType* type, AnimationState* states) const;
	std::int32_t getWalkOffsetX() const;
	std::int32_t getWalkOffsetY() const;
	void drawGround(std::int32_t offsetX, std::int32_t offsetY) const;
	void drawOutfit(std::int32_t baseX, std::int32_t baseY, bool mounted) const;

	const ThingType* m_groundType = nullptr;
	const ThingType* m_outfitType = nullptr;
	const ThingType* m_mountType = nullptr;
	// Outfit groups 0 and 1, then mount groups 0 and 1.
	AnimationState m_outfitStates[2];
	AnimationState m_mountStates[2];
	TickStamp m_walkStart = 0;
	std::int32_t m_walkStep = 0;
	std::uint8_t m_direction = 2;
	std::uint8_t m_outfitPhase = 0;
	std::uint8_t m_mountPhase = 0;
	std::uint8_t m_frameGroup = 0;
	bool m_showOutfit = true;
	bool m_showMount = true;
	bool m_walking = false;
};
