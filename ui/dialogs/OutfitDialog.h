#pragma once

#include "game/OutfitChoices.h"

#include <cstdint>
#include <vector>

// The outfit dialog (dialog type 20): steps through the outfits the server offers, chooses the
// colours, turns and walks the preview, and sends the choice back. Its state lives from program
// start to exit; the colour chooser and the preview read and write it directly.
extern OutfitChoices outfitDialogOutfits;
extern std::vector<MountDetail> outfitDialogMounts;
extern std::uint16_t outfitDialogLookType;
extern std::uint16_t outfitDialogMount;
// Head, body, legs and feet.
extern std::uint8_t outfitDialogColors[4];
// Sent back as received: 1 the first addon, 2 the second.
extern std::uint8_t outfitDialogAddons;

// A look type missing from the list is added to it as "Outfit"; a look type of 0 with an empty
// list opens nothing.
void openOutfitDialog(std::uint16_t lookType, std::uint8_t head, std::uint8_t body, std::uint8_t legs,
	std::uint8_t feet, std::uint8_t addons, std::uint16_t mount, OutfitChoices& outfits,
	std::vector<MountDetail>& mounts);
void onOutfitDialog(std::uint32_t eventId, std::int32_t value);
