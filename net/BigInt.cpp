#include "net/BigInt.h"

#include <cstring>

namespace
{
bool isAtLeast(const std::uint32_t* a, const std::uint32_t* b)
{
	for(int i = BIG_INT_WIDE_WORDS - 1; i >= 0; --i)
	{
		if(a[i] != b[i])
			return a[i] > b[i];
	}
	return true;
}

void subtract(std::uint32_t* a, const std::uint32_t* b)
{
	std::uint64_t borrow = 0;
	for(int i = 0; i < BIG_INT_WIDE_WORDS; ++i)
	{
		const std::uint64_t difference = std::uint64_t(a[i]) - b[i] - borrow;
		a[i] = std::uint32_t(difference);
		borrow = (difference >> 63) & 1;
	}
}

void shiftLeft(std::uint32_t* number, int bits)
{
	const int words = bits / 32;
	const int rest = bits % 32;
	for(int i = BIG_INT_WIDE_WORDS - 1; i >= 0; --i)
	{
		std::uint32_t word = i - words >= 0 ? number[i - words] << rest : 0;
		if(rest != 0 && i - words - 1 >= 0)
			word |= number[i - words - 1] >> (32 - rest);
		number[i] = word;
	}
}

void shiftRightOne(std::uint32_t* number)
{
	for(int i = 0; i < BIG_INT_WIDE_WORDS; ++i)
		number[i] = number[i] >> 1 | (i + 1 < BIG_INT_WIDE_WORDS ? number[i + 1] << 31 : 0);
}

void widen(const std::uint32_t* number, std::uint32_t* wide)
{
	std::memcpy(wide, number, BIG_INT_WORDS * sizeof(std::uint32_t));
	std::memset(wide + BIG_INT_WORDS, 0, BIG_INT_WORDS * sizeof(std::uint32_t));
}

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
	std::memset(product, 0, BIG_INT_WIDE_WORDS * sizeof(std::uint32_t));
	for(int i = 0; i < BIG_INT_WIDE_WORDS; ++i)
	{
		if(!a[i])
			continue;
		std::uint64_t carry = 0;
		for(int j = 0; i + j < BIG_INT_WIDE_WORDS; ++j)
		{
			const std::uint64_t value = std::uint64_t(a[i]) * b[j] + product[i + j] + carry;
			product[i + j] = std::uint32_t(value);
			carry = value >> 32;
		}
	}
}

void bigIntMod(std::uint32_t a[BIG_INT_WIDE_WORDS], const std::uint32_t n[BIG_INT_WIDE_WORDS])
{
	const int aBits = bigIntBitLength(a, BIG_INT_WIDE_WORDS);
	const int nBits = bigIntBitLength(n, BIG_INT_WIDE_WORDS);
	if(nBits == 0 || aBits < nBits)
		return;
	std::uint32_t shifted[BIG_INT_WIDE_WORDS];
	std::memcpy(shifted, n, sizeof(shifted));
	shiftLeft(shifted, aBits - nBits);
	for(int round = 0; round <= aBits - nBits; ++round)
	{
		if(isAtLeast(a, shifted))
			subtract(a, shifted);
		shiftRightOne(shifted);
	}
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
	while(exponent > 0)
	{
		if(exponent & 1)
			mulMod(r, x, n);
		mulMod(x, x, n);
		exponent >>= 1;
	}
	bigIntMod(r, n);
	std::memcpy(result, r, BIG_INT_WORDS * sizeof(std::uint32_t));
}
