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

	// Loads a modulus given as decimal text, which then counts as chosen. Anything but an odd number
	// of exactly 1024 bits is refused with an "Error" line, and the modulus in force stays.
	bool setModulus(const std::string& text);
	// False while the built-in modulus is in force without the deployment having chosen it: its
	// private half ships with the project's sources, so a block under it hides nothing from anyone
	// who has them.
	bool isChosen() const { return m_chosen; }
	// Replaces the 128 bytes by their encryption.
	void encrypt(std::uint8_t* block) const;
	// Closes a block that a login packet wrote from blockStart (its first byte 0): pads it with
	// 0xFF to 128 bytes and encrypts it. Content beyond 128 bytes would travel in clear behind the
	// block, so it is refused: false, and the caller must not send the message.
	bool finishBlock(NetworkMessage& message, std::uint32_t blockStart) const;

private:
	std::uint32_t m_modulus[BIG_INT_WORDS];
	std::uint32_t m_exponent = 65537;
	bool m_chosen = false;
};

extern RsaKey g_rsaKey;
