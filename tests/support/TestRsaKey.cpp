/*
 * Decrypts one block with the test key by Montgomery exponentiation. The block's bytes become
 * words, are brought into Montgomery form with R^2 mod n, raised to the private exponent bit by
 * bit, brought back by a multiplication with 1 and written out as bytes again. Every number is an
 * array of WORDS 32-bit words, the lowest first, while the block and the answer have the highest
 * byte first.
 */
#include "support/TestRsaKey.h"

#include "foundation/DeploymentSettings.h"
#include "net/BigInt.h"

#include <cstring>

const char TEST_RSA_PRIVATE_EXPONENT[] =
	"34990495352137797599233857047000168468374870881078248215983419226888718240584861934580517132193597594354715209"
	"45010448723783064138718170341482712116952687723531117056682469714145307715949259757524625267409701044152017469"
	"2698297138969600751987568278737860493043241673248037743377929140241125308165612131255485";

namespace
{
const int WORDS = BIG_INT_WORDS;

// Montgomery arithmetic modulo n with R = 2^1024: fast enough for a private-key operation in a
// test under the sanitizers, and independent of the client's own shift-and-subtract reduction.
struct Montgomery
{
	std::uint32_t n[WORDS];
	std::uint32_t inverse; // -n^-1 mod 2^32

	explicit Montgomery(const std::uint32_t* modulus)
	{
		std::memcpy(n, modulus, sizeof(n));
		// Newton's iteration for n^-1 mod 2^32. As n is odd, 1 is right in the lowest bit, and
		// each round doubles the right bits: 2, 4, 8, 16, 32. An even modulus has no such inverse.
		std::uint32_t x = 1;
		for(int i = 0; i < 5; ++i)
			x *= 2 - n[0] * x;
		inverse = 0u - x;
	}

	// `top` is the carry above the highest word. A number equal to n counts too, so that it is
	// reduced to 0.
	bool atLeastN(const std::uint32_t* a, std::uint32_t top) const
	{
		if(top)
			return true;
		for(int i = WORDS - 1; i >= 0; --i)
		{
			if(a[i] != n[i])
				return a[i] > n[i];
		}
		return true;
	}

	void subtractN(std::uint32_t* a) const
	{
		std::uint64_t borrow = 0;
		for(int i = 0; i < WORDS; ++i)
		{
			// A difference below zero wraps and sets bit 63: 0 - 1 leaves the word 0xFFFFFFFF and
			// a borrow of 1. The borrow left after the last word cancels the caller's top carry.
			const std::uint64_t difference = std::uint64_t(a[i]) - n[i] - borrow;
			a[i] = std::uint32_t(difference);
			borrow = (difference >> 63) & 1;
		}
	}

	// result = a * b / R mod n
	void multiply(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* result) const
	{
		// The product is built apart from the operands, so `result` may be `a` or `b`, as in the
		// squaring below.
		std::uint32_t t[WORDS + 2] = {};
		for(int i = 0; i < WORDS; ++i)
		{
			std::uint64_t carry = 0;
			for(int j = 0; j < WORDS; ++j)
			{
				const std::uint64_t value = std::uint64_t(a[j]) * b[i] + t[j] + carry;
				t[j] = std::uint32_t(value);
				carry = value >> 32;
			}
			std::uint64_t value = std::uint64_t(t[WORDS]) + carry;
			t[WORDS] = std::uint32_t(value);
			t[WORDS + 1] = std::uint32_t(value >> 32);
			// Chosen so that t + m * n ends in a zero word: the value mod n stays the same, and
			// dropping that word divides by 2^32 exactly. Hence only the carry of word 0 is kept,
			// and the others move down one place.
			const std::uint32_t m = t[0] * inverse;
			carry = (std::uint64_t(m) * n[0] + t[0]) >> 32;
			for(int j = 1; j < WORDS; ++j)
			{
				value = std::uint64_t(m) * n[j] + t[j] + carry;
				t[j - 1] = std::uint32_t(value);
				carry = value >> 32;
			}
			value = std::uint64_t(t[WORDS]) + carry;
			t[WORDS - 1] = std::uint32_t(value);
			t[WORDS] = t[WORDS + 1] + std::uint32_t(value >> 32);
		}
		// One subtraction is enough while a * b is below R * n, since t is then below 2n. One
		// operand below n ensures that, so the cipher itself may exceed n.
		if(atLeastN(t, t[WORDS]))
			subtractN(t);
		std::memcpy(result, t, WORDS * sizeof(std::uint32_t));
	}

	// a * 2 mod n, for a below n.
	void doubleModN(std::uint32_t* a) const
	{
		const std::uint32_t top = a[WORDS - 1] >> 31;
		for(int i = WORDS - 1; i > 0; --i)
			a[i] = a[i] << 1 | a[i - 1] >> 31;
		a[0] <<= 1;
		if(atLeastN(a, top))
			subtractN(a);
	}
};
}

std::vector<std::uint8_t> decryptWithTestKey(const std::uint8_t* block)
{
	std::uint32_t modulus[WORDS];
	std::uint32_t exponent[WORDS];
	bigIntFromText(DEFAULT_RSA_MODULUS, 10, modulus);
	bigIntFromText(TEST_RSA_PRIVATE_EXPONENT, 10, exponent);
	const Montgomery montgomery(modulus);

	// R mod n = 2^1024 - n, since n > 2^1023; doubling it 1024 times gives R^2 mod n.
	std::uint32_t one[WORDS];
	std::uint64_t borrow = 0;
	for(int i = 0; i < WORDS; ++i)
	{
		const std::uint64_t difference = 0 - std::uint64_t(modulus[i]) - borrow;
		one[i] = std::uint32_t(difference);
		borrow = (difference >> 63) & 1;
	}
	std::uint32_t rSquared[WORDS];
	std::memcpy(rSquared, one, sizeof(one));
	for(int i = 0; i < 1024; ++i)
		montgomery.doubleModN(rSquared);

	std::uint32_t cipher[WORDS];
	for(int i = 0; i < WORDS; ++i)
	{
		const std::uint8_t* bytes = block + 4 * i;
		cipher[WORDS - 1 - i] =
			std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
	}
	std::uint32_t base[WORDS];
	montgomery.multiply(cipher, rSquared, base);
	std::uint32_t result[WORDS];
	// R mod n is 1 in Montgomery form, so the exponent's leading zero bits just square 1.
	std::memcpy(result, one, sizeof(one));
	for(int bit = WORDS * 32 - 1; bit >= 0; --bit)
	{
		montgomery.multiply(result, result, result);
		if(exponent[bit / 32] >> (bit % 32) & 1)
			montgomery.multiply(result, base, result);
	}
	std::uint32_t plain[WORDS] = {1};
	montgomery.multiply(result, plain, result);

	std::vector<std::uint8_t> bytes(128);
	for(int i = 0; i < WORDS; ++i)
	{
		for(int j = 0; j < 4; ++j)
			bytes[std::size_t(4 * i + j)] = std::uint8_t(result[WORDS - 1 - i] >> (24 - 8 * j));
	}
	return bytes;
}
