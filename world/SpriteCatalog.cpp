#include "world/SpriteCatalog.h"

SpriteCatalog g_spriteCatalog;

std::uint8_t* SpriteCatalog::getSpriteBgra(std::uint32_t spriteId)
{
	return m_source ? m_source->getSpritePixels(spriteId, true) : nullptr;
}

std::uint8_t* SpriteCatalog::getSpriteRgba(std::uint32_t spriteId)
{
	return m_source ? m_source->getSpritePixels(spriteId, false) : nullptr;
}

std::uint32_t SpriteCatalog::getSpriteCount() const
{
	return m_source ? m_source->getSpriteCount() : 0;
}

SpriteSource* SpriteCatalog::setSource(SpriteSource* source)
{
	SpriteSource* previous = m_source;
	m_source = source;
	return previous;
}
