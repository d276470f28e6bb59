#include "render/ScaledCopy.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// One destination pixel from its source pixel p, right neighbour r, lower neighbour d and lower
// right e: each of the four bytes filtered on its own, whatever the channel order.
std::uint32_t filterPixel(std::uint32_t p, std::uint32_t r, std::uint32_t d, std::uint32_t e, std::int32_t wx,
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

// One destination row and the two source rows it is filtered from (the same row twice at the
// source's bottom edge).
struct ScaledRow
{
	const std::uint32_t* m_upper;
	const std::uint32_t* m_lower;
	std::uint32_t* m_target;
	std::int32_t m_width;
	std::uint32_t m_lastColumn;
	std::uint32_t m_stepX;
	std::uint32_t m_limitX;
	std::uint32_t m_fy;

	std::uint32_t nextX(std::uint32_t fx) const { return fx + m_stepX < m_limitX ? fx + m_stepX : m_limitX; }
};

// The row from column on, one pixel at a time; fx is that column's source position.
void finishRow(const ScaledRow& row, std::int32_t column, std::uint32_t fx)
{
	std::int32_t wy = std::int32_t(row.m_fy & 0xFFFF);
	for(; column < row.m_width; ++column, fx = row.nextX(fx))
	{
		std::uint32_t ix = fx >> 16;
		std::uint32_t right = ix < row.m_lastColumn ? ix + 1 : ix;
		row.m_target[column] = filterPixel(row.m_upper[ix], row.m_upper[right], row.m_lower[ix], row.m_lower[right],
		                                   std::int32_t(fx & 0xFFFF), wy);
	}
}

struct PlainRows
{
	static void run(const ScaledRow& row) { finishRow(row, 0, 0); }
	static void finish() {}
};

#if defined(__x86_64__)
// The vector forms filter two pixels at once in 16-bit lanes, one lane per byte. A 16-bit high
// multiply gives floor(d * w / 65536) only for weights below 32768; for larger weights, read as
// w - 65536, adding d back restores the exact product, so these forms give the plain form's bytes.
// They differ only in how they widen a neighbour pair of pixels to 16-bit lanes.
struct Sse2Lanes
{
	static __m128i widenPair(const std::uint32_t* pair)
	{
		return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)), _mm_setzero_si128());
	}
};

struct Ssse3Lanes
{
	__attribute__((target("ssse3"))) static __m128i widenPair(const std::uint32_t* pair)
	{
		const __m128i spread = _mm_setr_epi8(0, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1);
		return _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)), spread);
	}
};

struct Sse41Lanes
{
	__attribute__((target("sse4.1"))) static __m128i widenPair(const std::uint32_t* pair)
	{
		return _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pair)));
	}
};

struct LaneWeight
{
	explicit LaneWeight(__m128i weight) : m_weight(weight), m_large(_mm_srai_epi16(weight, 15)) {}

	// from + floor((to - from) * weight / 65536) in every lane.
	__m128i blend(__m128i from, __m128i to) const
	{
		__m128i difference = _mm_sub_epi16(to, from);
		return _mm_add_epi16(from, _mm_add_epi16(_mm_mulhi_epi16(difference, m_weight),
		                                         _mm_and_si128(difference, m_large)));
	}

	__m128i m_weight;
	__m128i m_large;
};

// Pixels a and b of a row whose right neighbours lie inside the source row. Stores bypass the cache:
// the destination is far larger than what is read.
template <class Lanes>
void filterPair(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t ixA, std::uint32_t ixB,
                std::uint32_t fxA, std::uint32_t fxB, const LaneWeight& weightY, std::uint32_t* target)
{
	__m128i upperA = Lanes::widenPair(upper + ixA);
	__m128i upperB = Lanes::widenPair(upper + ixB);
	__m128i lowerA = Lanes::widenPair(lower + ixA);
	__m128i lowerB = Lanes::widenPair(lower + ixB);
	LaneWeight weightX(_mm_unpacklo_epi64(_mm_set1_epi16(std::int16_t(fxA & 0xFFFF)),
	                                      _mm_set1_epi16(std::int16_t(fxB & 0xFFFF))));
	__m128i top = weightX.blend(_mm_unpacklo_epi64(upperA, upperB), _mm_unpackhi_epi64(upperA, upperB));
	__m128i bottom = weightX.blend(_mm_unpacklo_epi64(lowerA, lowerB), _mm_unpackhi_epi64(lowerA, lowerB));
	__m128i result = weightY.blend(top, bottom);
	_mm_stream_si64(reinterpret_cast<long long*>(target),
	                _mm_cvtsi128_si64(_mm_packus_epi16(result, result)));
}

// Pairs of pixels while both have a right neighbour in the source row; the few columns at the
// source's right edge go one by one.
template <class Lanes>
struct VectorRows
{
	static void run(const ScaledRow& row)
	{
		LaneWeight weightY(_mm_set1_epi16(std::int16_t(row.m_fy & 0xFFFF)));
		std::uint32_t fx = 0;
		std::int32_t column = 0;
		for(; column + 1 < row.m_width; column += 2)
		{
			std::uint32_t fxB = row.nextX(fx);
			if((fxB >> 16) >= row.m_lastColumn)
				break;
			filterPair<Lanes>(row.m_upper, row.m_lower, fx >> 16, fxB >> 16, fx, fxB, weightY, row.m_target + column);
			fx = row.nextX(fxB);
		}
		finishRow(row, column, fx);
	}

	static void finish() { _mm_sfence(); }
};
#endif

template <class Rows>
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
	std::uint32_t limitY = std::uint32_t(sh) * 65536u - 1u;
	ScaledRow row = {nullptr, nullptr, nullptr, dw, std::uint32_t(sw - 1), stepX, std::uint32_t(sw) * 65536u - 1u, 0};
	for(std::int32_t y = 0; y < dh; ++y, row.m_fy = row.m_fy + stepY < limitY ? row.m_fy + stepY : limitY)
	{
		std::int32_t iy = std::int32_t(row.m_fy >> 16);
		row.m_upper = source.row(sourceRect.y + iy) + sourceRect.x;
		row.m_lower = iy < sh - 1 ? source.row(sourceRect.y + iy + 1) + sourceRect.x : row.m_upper;
		row.m_target = destination.row(destinationRect.y + y) + destinationRect.x;
		Rows::run(row);
	}
	Rows::finish();
}

void copyScaledPlain(const RasterImage& source, const SDL_Rect& sourceRect, const RasterImage& destination,
                     const SDL_Rect& destinationRect)
{
	copyScaled<PlainRows>(source, sourceRect, destination, destinationRect);
}

#if defined(__x86_64__)
__attribute__((flatten)) void copyScaledSse2(const RasterImage& source, const SDL_Rect& sourceRect,
                                             const RasterImage& destination, const SDL_Rect& destinationRect)
{
	copyScaled<VectorRows<Sse2Lanes>>(source, sourceRect, destination, destinationRect);
}

__attribute__((target("ssse3"), flatten)) void copyScaledSsse3(const RasterImage& source, const SDL_Rect& sourceRect,
                                                               const RasterImage& destination,
                                                               const SDL_Rect& destinationRect)
{
	copyScaled<VectorRows<Ssse3Lanes>>(source, sourceRect, destination, destinationRect);
}

__attribute__((target("sse4.1"), flatten)) void copyScaledSse41(const RasterImage& source, const SDL_Rect& sourceRect,
                                                                const RasterImage& destination,
                                                                const SDL_Rect& destinationRect)
{
	copyScaled<VectorRows<Sse41Lanes>>(source, sourceRect, destination, destinationRect);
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
