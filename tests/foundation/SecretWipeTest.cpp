#include "foundation/SecretWipe.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
bool allZero(const char* bytes, std::size_t size)
{
	return std::all_of(bytes, bytes + size, [](char byte) { return byte == 0; });
}
}

// A secret emptied is not yet gone: its bytes stay in the text's memory, which the text keeps for
// its next contents, until they are written over. Wiped, the memory that held it holds zeros.
// The texts are longer than a text keeps within itself, so their bytes live where the test can
// still look after the wipe.
TEST(SecretWipe, ATextWipedOrReplacedLeavesNoneOfItsBytesInTheMemoryThatHeldIt)
{
	std::string password(64, 'p');
	const char* held = password.data();
	wipeSecret(password);
	EXPECT_TRUE(password.empty());
	EXPECT_TRUE(allZero(held, 64));

	std::string sessionKey(64, 'k');
	held = sessionKey.data();
	std::string given(40, 'n');
	const char* givenHeld = given.data();
	replaceSecret(sessionKey, given);
	EXPECT_EQ(sessionKey, std::string(40, 'n'));
	EXPECT_TRUE(given.empty());
	EXPECT_TRUE(allZero(givenHeld, 40));
	// The new key takes the old one's memory, which is large enough for it: what it does not take
	// is zeros. (Memory given back could not be looked at.)
	if(sessionKey.data() == held)
		EXPECT_TRUE(allZero(held + 41, 64 - 41));
}
