/*
 * Sorts shield numbers into overlapping groups: 6, 8 and 10 are in all three, 2 in none.
 */
#include "game/PartyShield.h"

bool isPartyLeaderShield(std::uint8_t shield)
{
	return shield == 1 || shield == 4 || shield == 6 || shield == 8 || shield == 10;
}

bool isPartyMemberShield(std::uint8_t shield)
{
	return shield == 1 || (shield >= 3 && shield <= 10);
}

bool isSharedExpShield(std::uint8_t shield)
{
	return shield >= 5 && shield <= 10;
}
