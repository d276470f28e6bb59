#pragma once

#include "support/RecordingSurface.h"
#include "world/ThingType.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <typeinfo>
#include <vector>

// Thing types made in the test and registered in the global type database, a recording surface as
// the engine's current surface, and the tick stamp, client version and features put back after
// each test.
class WorldTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// A type of the given size and counts; its sprite ids count up from firstSprite in file order.
	static ThingType makeType(std::uint8_t width, std::uint8_t height, std::uint8_t layers, std::uint8_t patternX,
		std::uint8_t patternY, std::uint8_t patternZ, std::uint8_t phases, std::uint64_t flags,
		std::uint32_t firstSprite = 1);
	// Puts the type into the database under the id; the pointer stays valid for the test.
	static const ThingType* registerType(std::int32_t category, std::uint16_t id, ThingType type);

	// The (sprite, x, y) of every drawSprite since the last look, which forgets them.
	std::vector<std::vector<std::int64_t>> takeSprites();

	RecordingSurface* m_surface = nullptr;
};

// The dynamic type of what a smart pointer holds. typeid of a dereferenced smart pointer evaluates a
// call, which the compiler warns about; a reference parameter does not.
template<typename Object> const std::type_info& dynamicType(const Object& object)
{
	return typeid(object);
}
