/*
 * Decodes an outfit at the message's position, where the session's features decide how wide the
 * look type is and which optional fields exist, so a mismatch shifts the reads that follow.
 */
#include "net/OutfitLook.h"

#include "game/GameFeature.h"
#include "net/NetworkMessage.h"

OutfitLook readOutfitLook(NetworkMessage& message)
{
	OutfitLook look;
	look.m_lookType = hasFeature(FeatureLookTypeU16) ? message.getU16() : message.getU8();
	if(look.m_lookType != 0)
	{
		look.m_head = message.getU8();
		look.m_body = message.getU8();
		look.m_legs = message.getU8();
		look.m_feet = message.getU8();
		if(hasFeature(FeatureOutfitAddons))
			look.m_addons = message.getU8();
	}
	else
		look.m_itemLook = message.getU16();
	if(hasFeature(FeatureMounts))
		look.m_mount = message.getU16();
	return look;
}
