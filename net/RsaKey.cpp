#include "net/RsaKey.h"

#include "foundation/DebugLog.h"
#include "foundation/DeploymentSettings.h"
#include "foundation/SecretWipe.h"
#include "net/NetworkMessage.h"

#include <cstring>

RsaKey g_rsaKey;

namespace
{
const int MODULUS_BITS = 1024;
const char TWO_TO_THE_1024[] =
	"1797693134862315907729305190789024733617976978942306572734300811577326758055009631327084773224075360211"
	"2011387987139335765878976881441662249284743063947412437776789342486548527630221960124609411945308295208"
	"5005768838150682342462881473913110540827237163350510684586298239947245938479716304835356329624224137216";
}

RsaKey::RsaKey()
{
	bigIntFromText(DEFAULT_RSA_MODULUS, 10, m_modulus);
}

bool RsaKey::setModulus(const std::string& text)
{
	// A 1024-bit number has 308 or 309 decimal digits; a 309-digit text at or above 2^1024 would
	// lose its top bits in the parse, so it is compared as text first.
	const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
	if(digitsOnly && (text.size() == 308 || (text.size() == 309 && text < TWO_TO_THE_1024)))
	{
		std::uint32_t modulus[BIG_INT_WORDS];
		bigIntFromText(text.c_str(), 10, modulus);
		if(bigIntBitLength(modulus, BIG_INT_WORDS) == MODULUS_BITS && (modulus[0] & 1))
		{
			std::memcpy(m_modulus, modulus, sizeof(modulus));
			m_chosen = true;
			return true;
		}
	}
	// The modulus comes from the deployment file, whose errors go to standard error as well.
	DebugLog::addLogLineAndPrint(DEBUG_LOG_ERROR,
		"[RsaKey::setModulus] The RSA modulus is not an odd 1024-bit number; the one in force stays.");
	return false;
}

void RsaKey::encrypt(std::uint8_t* block) const
{
	std::uint32_t message[BIG_INT_WORDS];
	for(int i = 0; i < BIG_INT_WORDS; ++i)
	{
		const std::uint8_t* bytes = block + 4 * i;
		message[BIG_INT_WORDS - 1 - i] =
			std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
	}
	std::uint32_t cipher[BIG_INT_WORDS];
	bigIntModPow(message, m_exponent, m_modulus, cipher);
	// The block in clear: the credentials and the session's XTEA key.
	wipeSecret(message, sizeof(message));
	for(int i = 0; i < BIG_INT_WORDS; ++i)
	{
		const std::uint32_t word = cipher[BIG_INT_WORDS - 1 - i];
		for(int j = 0; j < 4; ++j)
			block[4 * i + j] = std::uint8_t(word >> (24 - 8 * j));
	}
}

bool RsaKey::finishBlock(NetworkMessage& message, std::uint32_t blockStart) const
{
	const std::uint32_t used = message.getOffset() - blockStart;
	if(message.getOffset() < blockStart || used > BLOCK_SIZE)
		return false;
	message.addPaddingBytes(std::uint16_t(BLOCK_SIZE - used), 0xFF);
	if(message.getOffset() != blockStart + BLOCK_SIZE)
		return false;
	encrypt(message.getBuffer() + blockStart);
	return true;
}
