#pragma once

#include <cstddef>
#include <cstdint>

// XTEA with 32 cycles on whole 8-byte blocks, each encrypted or decrypted in place on its own (no
// chaining). A block is two u32 halves read from bytes 0-3 and 4-7, little-endian. The key is four
// u32 words as the caller holds them. A length that is not a multiple of 8 gives false and leaves the
// data unchanged; a length of 0 gives true. Every variant gives the same bytes.
typedef bool (*XteaFunction)(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);

// One block at a time, round keys computed as the cipher goes: the reference.
bool xteaEncryptScalar(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);
bool xteaDecryptScalar(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);

#if defined(__x86_64__)
// Four u32 lanes per vector, 8 blocks per step.
bool xteaEncryptSse2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);
bool xteaDecryptSse2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);
// Eight u32 lanes per vector, 16 blocks per step. Needs AVX2.
bool xteaEncryptAvx2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);
bool xteaDecryptAvx2(std::uint8_t* data, std::size_t length, const std::uint32_t key[4]);
#endif
