#include "foundation/NumberHelpers.h"

#include <random>

namespace
{
std::mt19937& sharedGenerator()
{
	static std::mt19937 generator = []
	{
		std::random_device entropy;
		std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
		return std::mt19937(seed);
	}();
	return generator;
}

// One step of fitScaledSize for one axis; true once the axis is settled.
bool settleAxis(std::int32_t base, std::int32_t factor, std::int32_t target, std::int32_t maximum, std::int32_t& size)
{
	std::int64_t scaled = std::int64_t(base) * factor;
	// The maximum is looked at first: a multiple that reaches the target but passes the maximum
	// could never be made into a texture.
	if(scaled > maximum)
	{
		size = std::int32_t(std::int64_t(base) * (factor - 1));
		return true;
	}
	if(scaled >= target)
	{
		size = std::int32_t(scaled);
		return true;
	}
	return false;
}
}

std::int32_t randomInt(std::int32_t a, std::int32_t b)
{
	if(a == b)
		return a;
	if(b < a)
		std::swap(a, b);
	return std::uniform_int_distribution<std::int32_t>(a, b)(sharedGenerator());
}

std::uint16_t normalizeKeyModifiers(std::uint16_t modifiers)
{
	static const std::uint16_t pairs[] = {0x3, 0xC0, 0x300, 0xC00};
	std::uint16_t result = 0;
	for(std::uint16_t pair : pairs)
		if(modifiers & pair)
			result = std::uint16_t(result | pair);
	return result;
}

void fitScaledSize(std::int32_t& w, std::int32_t& h, std::int32_t targetWidth, std::int32_t targetHeight,
	std::int32_t maximumWidth, std::int32_t maximumHeight)
{
	const std::int32_t baseWidth = w;
	const std::int32_t baseHeight = h;
	bool widthSettled = false;
	bool heightSettled = false;
	for(std::int32_t factor = 2; factor <= 49; ++factor)
	{
		if(!widthSettled)
			widthSettled = settleAxis(baseWidth, factor, targetWidth, maximumWidth, w);
		if(!heightSettled)
			heightSettled = settleAxis(baseHeight, factor, targetHeight, maximumHeight, h);
		if(widthSettled && heightSettled)
			return;
	}
	w = maximumWidth;
	h = maximumHeight;
}
