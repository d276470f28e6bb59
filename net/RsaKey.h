#pragma once

#include "net/BigInt.h"

#include <cstdint>
#include <string>

class NetworkMessage;

// The servers' 1024-bit RSA public key (exponent 65537) that encrypts the secret blocks of the
// login packets: plain c = m^e mod n on a 128-byte block read as a big-endian number.
class RsaKey
{
public:
	static constexpr std::uint32_t BLOCK_SIZE = 128;

	// The compiled-in default modulus.
	RsaKey();

	// Loads a modulus given as decimal text. Anything but an odd number of exactly 1024 bits is
	// refused with an "Error" line, and the modulus in force stays.
	bool setModulus(const std::string& text);
	// Replaces the 128 bytes by their encryption.
	void encrypt(std::uint8_t* block) const;
	// Closes a block that a login packet wrote from blockStart (its first byte 0): pads it with
	// 0xFF to 128 bytes and encrypts it. Content beyond 128 bytes would travel in clear behind the
	// block, so it is refused: false, and the caller must not send the message.
	bool finishBlock(NetworkMessage& message, std::uint32_t blockStart) const;

private:
	std::uint32_t m_modulus[BIG_INT_WORDS];
	std::uint32_t m_exponent = 65537;
};

extern RsaKey g_rsaKey;
