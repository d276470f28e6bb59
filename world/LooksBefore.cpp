/*
 * Keeps a short history of looks: change puts the look just left at the front, and colouring picks
 * from it the colours worn with the same type.
 */
#include "world/LooksBefore.h"

void LooksBefore::change(const Look& from, const Look& to)
{
	if(from == to || !from.type)
		return;
	// The new order is built aside because the loop still reads m_looks.
	Look looks[OutfitColouring::MAX_BEFORE];
	std::int32_t count = 0;
	looks[count++] = from;
	// The look worn again is no longer one before it, and none is kept twice.
	for(const Look& look : m_looks)
		if(count < OutfitColouring::MAX_BEFORE && look.type && !(look == from) && !(look == to))
			looks[count++] = look;
	for(std::int32_t n = 0; n < OutfitColouring::MAX_BEFORE; ++n)
		m_looks[n] = n < count ? looks[n] : Look();
}

OutfitColouring LooksBefore::colouring(const Look& worn, bool underneath) const
{
	OutfitColouring colouring(worn.colors);
	colouring.underneath = underneath;
	for(const Look& look : m_looks)
		if(look.type && look.type == worn.type)
			colouring.colorsBefore[colouring.looksBefore++] = look.colors;
	return colouring;
}
