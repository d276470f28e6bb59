#pragma once

#include <cstdint>

// Unsigned big numbers for the RSA block: arrays of u32 words, least significant first; 1024-bit
// numbers take BIG_INT_WORDS words, products and remainders twice that. Carries out of the top
// word are dropped.
const int BIG_INT_WORDS = 32;
const int BIG_INT_WIDE_WORDS = 2 * BIG_INT_WORDS;

// Digits of the radix (10, or 16 with an optional leading "0x") up to the first other character.
void bigIntFromText(const char* text, std::uint32_t radix, std::uint32_t number[BIG_INT_WORDS]);
// The number of significant bits; 0 for zero.
int bigIntBitLength(const std::uint32_t* number, int words);
// product = a * b, the words beyond the 64th dropped.
void bigIntMul(const std::uint32_t a[BIG_INT_WIDE_WORDS], const std::uint32_t b[BIG_INT_WIDE_WORDS],
	std::uint32_t product[BIG_INT_WIDE_WORDS]);
// a = a mod n, by long division in 32-bit words; a zero n leaves a as it is.
void bigIntMod(std::uint32_t a[BIG_INT_WIDE_WORDS], const std::uint32_t n[BIG_INT_WIDE_WORDS]);
// result = base^exponent mod modulus.
void bigIntModPow(const std::uint32_t base[BIG_INT_WORDS], std::uint32_t exponent,
	const std::uint32_t modulus[BIG_INT_WORDS], std::uint32_t result[BIG_INT_WORDS]);
