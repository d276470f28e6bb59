#pragma once

#include <cstdint>

namespace Kvt
{
// What a path search gives; the autowalk turns each refusal into its message.
enum PathFindResult : std::uint8_t
{
	PATH_FOUND = 0,
	PATH_SAME_POSITION = 1,
	PATH_OUT_OF_RANGE = 3,
	PATH_NO_WAY = 4,
	PATH_GO_DOWNSTAIRS = 9,
	PATH_GO_UPSTAIRS = 10
};
}
