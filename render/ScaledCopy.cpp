#include "render/ScaledCopy.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// The plain form: each of the four bytes filtered on its own, whatever the channel order.
struct PlainPixels
{
	static std::uint32_t filter(std::uint32_t p, std::uint32_t r, std::uint32_t d, std::uint32_t e, std::int32_t wx,
	                            std::int32_t wy)
	{
		std::uint32_t result = 0;
		for(int shift = 0; shift < 32; shift += 8)
		{
			std::int32_t p8 = std::int32_t((p >> shift) & 0xFF);
			std::int32_t r8 = std::int32_t((r >> shift) & 0xFF);
			std::int32_t d8 = std::int32_t((d >> shift) & 0xFF);
			std::int32_t e8 = std::int32_t((e >> shift) & 0xFF);
			std::int32_t top = p8 + (((r8 - p8) * wx) >> 16);
			std::int32_t bottom = d8 + (((e8 - d8) * wx) >> 16);
			result |= std::uint32_t(top + (((bottom - top) * wy) >> 16)) << shift;
		}
		return result;
	}

	static void store(std::uint32_t* target, std::uint32_t value) { *target = value; }

	static void finish() {}
};

#if defined(__x86_64__)
// The vector forms widen a pixel's four bytes to four 32-bit lanes and differ only in how they widen,
// multiply and narrow. Stores bypass the cache: the destination is far larger than what is read.
template <class Lanes>
struct VectorPixels
{
	static std::uint32_t filter(std::uint32_t p, std::uint32_t r, std::uint32_t d, std::uint32_t e, std::int32_t wx,
	                            std::int32_t wy)
	{
		__m128i weightX = _mm_set1_epi32(wx);
		__m128i p32 = Lanes::widen(p);
		__m128i d32 = Lanes::widen(d);
		__m128i top = _mm_add_epi32(p32, _mm_srai_epi32(Lanes::multiply(_mm_sub_epi32(Lanes::widen(r), p32), weightX), 16));
		__m128i bottom =
		    _mm_add_epi32(d32, _mm_srai_epi32(Lanes::multiply(_mm_sub_epi32(Lanes::widen(e), d32), weightX), 16));
		__m128i result = _mm_add_epi32(
		    top, _mm_srai_epi32(Lanes::multiply(_mm_sub_epi32(bottom, top), _mm_set1_epi32(wy)), 16));
		return Lanes::narrow(result);
	}

	static void store(std::uint32_t* target, std::uint32_t value)
	{
		_mm_stream_si32(reinterpret_cast<int*>(target), std::int32_t(value));
	}

	static void finish() { _mm_sfence(); }
};

// SSE2 has no 32-bit lane multiply: two 32 x 32 -> 64-bit multiplies of the even and the odd lanes,
// whose low halves are the products whatever the signs.
__m128i multiplyLanes32(__m128i a, __m128i b)
{
	__m128i even = _mm_mul_epu32(a, b);
	__m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
	return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
	                          _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

struct Sse2Lanes
{
	static __m128i widen(std::uint32_t pixel)
	{
		__m128i zero = _mm_setzero_si128();
		return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(std::int32_t(pixel)), zero), zero);
	}

	static __m128i multiply(__m128i a, __m128i b) { return multiplyLanes32(a, b); }

	static std::uint32_t narrow(__m128i lanes)
	{
		__m128i words = _mm_packs_epi32(lanes, lanes);
		return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
	}
};

struct Ssse3Lanes
{
	__attribute__((target("ssse3"))) static __m128i widen(std::uint32_t pixel)
	{
		const __m128i spread = _mm_setr_epi8(0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3, -1, -1, -1);
		return _mm_shuffle_epi8(_mm_cvtsi32_si128(std::int32_t(pixel)), spread);
	}

	static __m128i multiply(__m128i a, __m128i b) { return multiplyLanes32(a, b); }

	__attribute__((target("ssse3"))) static std::uint32_t narrow(__m128i lanes)
	{
		const __m128i gather = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
		return std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi8(lanes, gather)));
	}
};

struct Sse41Lanes
{
	__attribute__((target("sse4.1"))) static __m128i widen(std::uint32_t pixel)
	{
		return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(std::int32_t(pixel)));
	}

	__attribute__((target("sse4.1"))) static __m128i multiply(__m128i a, __m128i b) { return _mm_mullo_epi32(a, b); }

	__attribute__((target("ssse3"))) static std::uint32_t narrow(__m128i lanes) { return Ssse3Lanes::narrow(lanes); }
};
#endif

template <class Pixels>
void copyScaled(const RasterImage& source, const SDL_Rect& sourceRect, const RasterImage& destination,
                const SDL_Rect& destinationRect)
{
	std::int32_t sw = sourceRect.w;
	std::int32_t sh = sourceRect.h;
	std::int32_t dw = destinationRect.w;
	std::int32_t dh = destinationRect.h;
	if(sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
		return;
	// A single destination column or row has no second point to stretch the source to: it takes the
	// source's first column or row.
	std::uint32_t stepX = dw == 1 ? 0u : std::uint32_t(65536.0f * float(sw - 1) / float(dw - 1));
	std::uint32_t stepY = dh == 1 ? 0u : std::uint32_t(65536.0f * float(sh - 1) / float(dh - 1));
	std::uint32_t limitX = std::uint32_t(sw) * 65536u - 1u;
	std::uint32_t limitY = std::uint32_t(sh) * 65536u - 1u;
	std::uint32_t fy = 0;
	for(std::int32_t row = 0; row < dh; ++row)
	{
		std::uint32_t iy = fy >> 16;
		std::int32_t wy = std::int32_t(fy & 0xFFFF);
		const std::uint32_t* upper = source.row(sourceRect.y + std::int32_t(iy)) + sourceRect.x;
		const std::uint32_t* lower = iy < std::uint32_t(sh - 1) ? source.row(sourceRect.y + std::int32_t(iy) + 1) + sourceRect.x : upper;
		std::uint32_t* target = destination.row(destinationRect.y + row) + destinationRect.x;
		std::uint32_t fx = 0;
		for(std::int32_t column = 0; column < dw; ++column)
		{
			std::uint32_t ix = fx >> 16;
			std::uint32_t right = ix < std::uint32_t(sw - 1) ? ix + 1 : ix;
			Pixels::store(target + column, Pixels::filter(upper[ix], upper[right], lower[ix], lower[right],
			                                              std::int32_t(fx & 0xFFFF), wy));
			fx = fx + stepX < limitX ? fx + stepX : limitX;
		}
		fy = fy + stepY < limitY ? fy + stepY : limitY;
	}
	Pixels::finish();
}

void copyScaledPlain(const RasterImage& source, const SDL_Rect& sourceRect, const RasterImage& destination,
                     const SDL_Rect& destinationRect)
{
	copyScaled<PlainPixels>(source, sourceRect, destination, destinationRect);
}

#if defined(__x86_64__)
__attribute__((flatten)) void copyScaledSse2(const RasterImage& source, const SDL_Rect& sourceRect,
                                             const RasterImage& destination, const SDL_Rect& destinationRect)
{
	copyScaled<VectorPixels<Sse2Lanes>>(source, sourceRect, destination, destinationRect);
}

__attribute__((target("ssse3"), flatten)) void copyScaledSsse3(const RasterImage& source, const SDL_Rect& sourceRect,
                                                               const RasterImage& destination,
                                                               const SDL_Rect& destinationRect)
{
	copyScaled<VectorPixels<Ssse3Lanes>>(source, sourceRect, destination, destinationRect);
}

__attribute__((target("sse4.1"), flatten)) void copyScaledSse41(const RasterImage& source, const SDL_Rect& sourceRect,
                                                                const RasterImage& destination,
                                                                const SDL_Rect& destinationRect)
{
	copyScaled<VectorPixels<Sse41Lanes>>(source, sourceRect, destination, destinationRect);
}
#endif
}

ScaledCopyRoutine scaledCopyRoutine(ScaledCopyForm form)
{
#if defined(__x86_64__)
	switch(form)
	{
	case ScaledCopyForm::Sse41:
		return copyScaledSse41;
	case ScaledCopyForm::Ssse3:
		return copyScaledSsse3;
	case ScaledCopyForm::Sse2:
		return copyScaledSse2;
	case ScaledCopyForm::Plain:
		break;
	}
#else
	(void)form;
#endif
	return copyScaledPlain;
}
