/*
 * Does unsigned arithmetic on fixed arrays of 32-bit words, leading up to raising a number to a
 * power under a modulus. Text is parsed into 32 words, the size the power routine takes and widens
 * to 64 so that a full product fits before it is reduced. Multiplication and remainder then
 * alternate on the wide arrays, which belong to the caller or the stack.
 */
#include "net/BigInt.h"

#include <cstring>

namespace
{
int significantWords(const std::uint32_t* number, int words)
{
	while(words > 0 && number[words - 1] == 0)
		--words;
	return words;
}

// Word by word, as in long division: each step estimates one quotient word from the top words and
// subtracts that multiple of n, correcting the rare estimate that was one or two too large.
void divideRemainder(std::uint32_t* a, int aWords, const std::uint32_t* n, int nWords)
{
	// Normalised so that the divisor's top word has its high bit set, which keeps each estimate
	// within two of the true quotient word.
	const int shift = __builtin_clz(n[nWords - 1]);
	// The divisor needs at least two significant words, as the estimate reads v[nWords - 2]; u has
	// one word more than a to hold the bits shifted out of its top.
	std::uint32_t v[BIG_INT_WIDE_WORDS];
	std::uint32_t u[BIG_INT_WIDE_WORDS + 1];
	// A zero shift is handled apart because shifting a 32-bit word by 32 is undefined.
	for(int i = nWords - 1; i > 0; --i)
		v[i] = shift ? n[i] << shift | n[i - 1] >> (32 - shift) : n[i];
	v[0] = n[0] << shift;
	u[aWords] = shift ? a[aWords - 1] >> (32 - shift) : 0;
	for(int i = aWords - 1; i > 0; --i)
		u[i] = shift ? a[i] << shift | a[i - 1] >> (32 - shift) : a[i];
	u[0] = a[0] << shift;

	const std::uint64_t base = std::uint64_t(1) << 32;
	for(int j = aWords - nWords; j >= 0; --j)
	{
		const std::uint64_t top = std::uint64_t(u[j + nWords]) << 32 | u[j + nWords - 1];
		std::uint64_t estimate = top / v[nWords - 1];
		std::uint64_t rest = top % v[nWords - 1];
		// The divisor's second word exposes an estimate that is too large. Once rest reaches 2^32
		// no further decrease can be called for, and shifting rest left would overflow.
		while(estimate >= base || estimate * v[nWords - 2] > (rest << 32 | u[j + nWords - 2]))
		{
			--estimate;
			rest += v[nWords - 1];
			if(rest >= base)
				break;
		}
		std::int64_t borrow = 0;
		for(int i = 0; i < nWords; ++i)
		{
			const std::uint64_t product = estimate * v[i];
			const std::int64_t difference = std::int64_t(u[i + j]) - borrow - std::int64_t(product & 0xFFFFFFFF);
			u[i + j] = std::uint32_t(difference);
			// A negative difference shifts down to -1 and so adds one to the borrow: 0 minus 1
			// stores 0xFFFFFFFF and borrows 1.
			borrow = std::int64_t(product >> 32) - (difference >> 32);
		}
		const std::int64_t difference = std::int64_t(u[j + nWords]) - borrow;
		u[j + nWords] = std::uint32_t(difference);
		// A negative top means one multiple too many was taken, so the divisor is added back once
		// and the final carry cancels the borrow.
		if(difference < 0)
		{
			std::uint64_t carry = 0;
			for(int i = 0; i < nWords; ++i)
			{
				const std::uint64_t sum = std::uint64_t(u[i + j]) + v[i] + carry;
				u[i + j] = std::uint32_t(sum);
				carry = sum >> 32;
			}
			u[j + nWords] = std::uint32_t(u[j + nWords] + carry);
		}
	}
	std::memset(a, 0, BIG_INT_WIDE_WORDS * sizeof(std::uint32_t));
	for(int i = 0; i < nWords; ++i)
		a[i] = shift ? u[i] >> shift | u[i + 1] << (32 - shift) : u[i];
}

void widen(const std::uint32_t* number, std::uint32_t* wide)
{
	std::memcpy(wide, number, BIG_INT_WORDS * sizeof(std::uint32_t));
	std::memset(wide + BIG_INT_WORDS, 0, BIG_INT_WORDS * sizeof(std::uint32_t));
}

// The separate product lets a and b be the same array, as when squaring.
void mulMod(std::uint32_t* a, const std::uint32_t* b, const std::uint32_t* n)
{
	std::uint32_t product[BIG_INT_WIDE_WORDS];
	bigIntMul(a, b, product);
	bigIntMod(product, n);
	std::memcpy(a, product, sizeof(product));
}
}

void bigIntFromText(const char* text, std::uint32_t radix, std::uint32_t number[BIG_INT_WORDS])
{
	std::memset(number, 0, BIG_INT_WORDS * sizeof(std::uint32_t));
	if(radix == 16 && text[0] == '0' && text[1] == 'x')
		text += 2;
	for(; *text; ++text)
	{
		std::uint32_t digit;
		const char c = *text;
		if(c >= '0' && c <= '9')
			digit = std::uint32_t(c - '0');
		else if(radix == 16 && c >= 'a' && c <= 'f')
			digit = std::uint32_t(c - 'a' + 10);
		else if(radix == 16 && c >= 'A' && c <= 'F')
			digit = std::uint32_t(c - 'A' + 10);
		else
			break;
		if(digit >= radix)
			break;
		// Each digit multiplies the number so far by the radix and is then added: "0x1F" gives 1,
		// then 1 * 16 + 15 = 31.
		std::uint64_t carry = 0;
		for(int i = 0; i < BIG_INT_WORDS; ++i)
		{
			const std::uint64_t value = std::uint64_t(number[i]) * radix + carry;
			number[i] = std::uint32_t(value);
			carry = value >> 32;
		}
		carry = digit;
		for(int i = 0; i < BIG_INT_WORDS && carry; ++i)
		{
			const std::uint64_t value = std::uint64_t(number[i]) + carry;
			number[i] = std::uint32_t(value);
			carry = value >> 32;
		}
	}
}

int bigIntBitLength(const std::uint32_t* number, int words)
{
	for(int i = words - 1; i >= 0; --i)
	{
		if(number[i])
		{
			int bits = 32;
			while(!(number[i] & (1u << (bits - 1))))
				--bits;
			return i * 32 + bits;
		}
	}
	return 0;
}

void bigIntMul(const std::uint32_t a[BIG_INT_WIDE_WORDS], const std::uint32_t b[BIG_INT_WIDE_WORDS],
	std::uint32_t product[BIG_INT_WIDE_WORDS])
{
	// product must not overlap a or b, which are still read after it is cleared.
	std::memset(product, 0, BIG_INT_WIDE_WORDS * sizeof(std::uint32_t));
	for(int i = 0; i < BIG_INT_WIDE_WORDS; ++i)
	{
		if(!a[i])
			continue;
		std::uint64_t carry = 0;
		for(int j = 0; i + j < BIG_INT_WIDE_WORDS; ++j)
		{
			// The largest sum, (2^32 - 1)^2 plus twice 2^32 - 1, is exactly 2^64 - 1, so it cannot
			// overflow.
			const std::uint64_t value = std::uint64_t(a[i]) * b[j] + product[i + j] + carry;
			product[i + j] = std::uint32_t(value);
			carry = value >> 32;
		}
	}
}

void bigIntMod(std::uint32_t a[BIG_INT_WIDE_WORDS], const std::uint32_t n[BIG_INT_WIDE_WORDS])
{
	const int aWords = significantWords(a, BIG_INT_WIDE_WORDS);
	const int nWords = significantWords(n, BIG_INT_WIDE_WORDS);
	if(nWords == 0 || aWords < nWords)
		return;
	if(nWords > 1)
	{
		divideRemainder(a, aWords, n, nWords);
		return;
	}
	std::uint64_t rest = 0;
	for(int i = aWords - 1; i >= 0; --i)
	{
		// rest stays below n[0], so it fits in 32 bits before each shift.
		rest = (rest << 32 | a[i]) % n[0];
		a[i] = 0;
	}
	a[0] = std::uint32_t(rest);
}

void bigIntModPow(const std::uint32_t base[BIG_INT_WORDS], std::uint32_t exponent,
	const std::uint32_t modulus[BIG_INT_WORDS], std::uint32_t result[BIG_INT_WORDS])
{
	std::uint32_t r[BIG_INT_WIDE_WORDS] = {1};
	std::uint32_t x[BIG_INT_WIDE_WORDS];
	std::uint32_t n[BIG_INT_WIDE_WORDS];
	widen(base, x);
	widen(modulus, n);
	// A base at or above the modulus is reduced first, so every product stays within the width.
	bigIntMod(x, n);
	// Square and multiply from the lowest bit: x runs through base, base^2, base^4, and exponent 5
	// (binary 101) multiplies r by the first and third.
	while(exponent > 0)
	{
		if(exponent & 1)
			mulMod(r, x, n);
		mulMod(x, x, n);
		exponent >>= 1;
	}
	// Needed for exponent 0 with modulus 1, where r is still 1 but the remainder is 0.
	bigIntMod(r, n);
	std::memcpy(result, r, BIG_INT_WORDS * sizeof(std::uint32_t));
}
