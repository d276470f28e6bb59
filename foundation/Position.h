#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// One walking step. Paths are sequences of these bytes.
enum Direction : std::uint8_t
{
	DIRECTION_NORTH = 0,
	DIRECTION_EAST = 1,
	DIRECTION_SOUTH = 2,
	DIRECTION_WEST = 3,
	DIRECTION_SOUTHWEST = 4,
	DIRECTION_SOUTHEAST = 5,
	DIRECTION_NORTHWEST = 6,
	DIRECTION_NORTHEAST = 7,
	DIRECTION_NONE = 8
};

// A square of the game world. x = 65535 with a smaller y marks a place off the map: inventory
// slot n is (65535, n, 0) and slot s of open container c is (65535, 64 + c, s).
struct Position
{
	Position() = default;
	Position(std::uint16_t x, std::uint16_t y, std::uint8_t z) : x(x), y(y), z(z) {}

	bool operator==(const Position& other) const { return x == other.x && y == other.y && z == other.z; }
	bool operator!=(const Position& other) const { return !(*this == other); }

	std::int32_t offsetX(const Position& other) const { return std::int32_t(x) - std::int32_t(other.x); }
	std::int32_t offsetY(const Position& other) const { return std::int32_t(y) - std::int32_t(other.y); }
	std::int16_t offsetZ(const Position& other) const { return std::int16_t(std::int16_t(z) - std::int16_t(other.z)); }

	std::int32_t distanceX(const Position& other) const { return std::abs(offsetX(other)); }
	std::int32_t distanceY(const Position& other) const { return std::abs(offsetY(other)); }
	std::int16_t distanceZ(const Position& other) const { return std::int16_t(std::abs(offsetZ(other))); }

	// A position is adjacent to itself; squares on other floors never are.
	bool isAdjacentTo(const Position& other) const
	{
		return distanceX(other) <= 1 && distanceY(other) <= 1 && distanceZ(other) == 0;
	}

	double distanceTo(const Position& other) const
	{
		double dx = double(other.x) - double(x);
		double dy = double(other.y) - double(y);
		return std::sqrt(dx * dx + dy * dy);
	}

	// One step away; x and y wrap in 16 bits. Directions above 7 leave the copy unchanged.
	Position translated(std::uint8_t direction) const
	{
		static const std::int8_t stepX[8] = {0, 1, 0, -1, -1, 1, -1, 1};
		static const std::int8_t stepY[8] = {-1, 0, 1, 0, 1, 1, -1, -1};
		if(direction > 7)
			return *this;
		return Position(std::uint16_t(x + stepX[direction]), std::uint16_t(y + stepY[direction]), z);
	}

	// Paths are stored with their first step at the back; at most 127 steps are walked.
	Position translatedByPath(const std::vector<std::uint8_t>& path) const
	{
		Position result = *this;
		size_t steps = path.size() < 127 ? path.size() : 127;
		for(size_t i = 0; i < steps; ++i)
			result = result.translated(path[path.size() - 1 - i]);
		return result;
	}

	bool moveDown(std::int32_t n = 1)
	{
		std::int32_t sum = std::int32_t(z) + n;
		if(sum > 15)
			return false;
		z = std::uint8_t(sum);
		return true;
	}

	bool moveUp(std::int32_t n = 1)
	{
		std::int32_t difference = std::int32_t(z) - n;
		if(difference < 0)
			return false;
		z = std::uint8_t(difference);
		return true;
	}

	bool moveUpDiagonal(std::uint32_t n = 1)
	{
		if(std::uint32_t(x) + n > 65535 || std::uint32_t(y) + n > 65535 || z < n || z - n > 15)
			return false;
		x = std::uint16_t(x + n);
		y = std::uint16_t(y + n);
		z = std::uint8_t(z - n);
		return true;
	}

	bool moveDownDiagonal(std::uint32_t n = 1)
	{
		if(x < n || y < n || std::uint32_t(z) + n > 15)
			return false;
		x = std::uint16_t(x - n);
		y = std::uint16_t(y - n);
		z = std::uint8_t(z + n);
		return true;
	}

	// Radians from here to the other square, 0 east and counter-clockwise with north up, in
	// [0, 2 pi); -1 for the same x and y (z is not looked at).
	double getAngleTo(const Position& other) const
	{
		if(x == other.x && y == other.y)
			return -1.0;
		double angle = std::atan2(-(double(other.y) - double(y)), double(other.x) - double(x));
		return angle < 0.0 ? angle + 6.2831853 : angle;
	}

	// The direction of the angle to the other square, in eighths around the compass; the same x
	// and y give east, as their angle of -1 falls below the first eighth.
	std::uint8_t getDirectionTo(const Position& other) const
	{
		double degrees = getAngleTo(other) * 180.0 / std::acos(-1.0);
		if(degrees >= 337.5 || degrees < 22.5)
			return DIRECTION_EAST;
		const struct
		{
			double below;
			std::uint8_t direction;
		} eighths[] = {{67.5, DIRECTION_NORTHEAST}, {112.5, DIRECTION_NORTH}, {157.5, DIRECTION_NORTHWEST},
			{202.5, DIRECTION_WEST}, {247.5, DIRECTION_SOUTHWEST}, {292.5, DIRECTION_SOUTH},
			{337.5, DIRECTION_SOUTHEAST}};
		for(const auto& eighth : eighths)
			if(degrees < eighth.below)
				return eighth.direction;
		return DIRECTION_NONE;
	}

	// A copy moved by the offsets, wrapping in 16 and 8 bits.
	Position translatedBy(std::int32_t dx, std::int32_t dy, std::int32_t dz) const
	{
		return Position(std::uint16_t(x + dx), std::uint16_t(y + dy), std::uint8_t(z + dz));
	}

	// The other square lies in the box reaching west, east, north and south of this one, on its floor.
	bool isWithinBox(const Position& other, std::int32_t west, std::int32_t east, std::int32_t north,
		std::int32_t south) const
	{
		return other.x >= std::int32_t(x) - west && other.x <= std::int32_t(x) + east &&
			other.y >= std::int32_t(y) - north && other.y <= std::int32_t(y) + south && other.z == z;
	}

	std::uint16_t x = 0;
	std::uint16_t y = 0;
	std::uint8_t z = 0;
};

// The x of every place off the map: inventory slots and open containers.
const std::uint16_t OFF_MAP = 0xFFFF;
// No position at all: an autowalk without a destination, a text the server sends from nowhere.
const Position NO_POSITION(OFF_MAP, 0xFFFF, 0xFF);
