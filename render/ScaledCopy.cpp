#include "render/ScaledCopy.h"

#include "foundation/CpuFeatures.h"

#include <algorithm>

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

// The 16.16 source positions of a copy: the source's corners land on the destination's corners. A
// single destination column or row has no second point to stretch the source to: it takes the
// source's first column or row.
struct ScaledSteps
{
	ScaledSteps(const SDL_Rect& from, const SDL_Rect& to)
	    : m_stepX(to.w == 1 ? 0u : std::uint32_t(65536.0f * float(from.w - 1) / float(to.w - 1))),
	      m_stepY(to.h == 1 ? 0u : std::uint32_t(65536.0f * float(from.h - 1) / float(to.h - 1))),
	      m_limitX(std::uint32_t(from.w) * 65536u - 1u), m_limitY(std::uint32_t(from.h) * 65536u - 1u)
	{
	}

	std::uint32_t nextX(std::uint32_t fx) const { return fx + m_stepX < m_limitX ? fx + m_stepX : m_limitX; }
	std::uint32_t nextY(std::uint32_t fy) const { return fy + m_stepY < m_limitY ? fy + m_stepY : m_limitY; }
	// The source position of a destination row, as nextY reaches it from row 0.
	std::uint32_t positionY(std::int32_t row) const
	{
		std::uint64_t position = std::uint64_t(row) * m_stepY;
		return position < m_limitY ? std::uint32_t(position) : m_limitY;
	}

	std::uint32_t m_stepX;
	std::uint32_t m_stepY;
	std::uint32_t m_limitX;
	std::uint32_t m_limitY;
};

// The two source rows a destination row is filtered from (the same row twice at the bottom edge).
struct SourceRows
{
	SourceRows(const RasterImage& source, const SDL_Rect& from, std::uint32_t fy)
	    : m_upperIndex(std::int32_t(fy >> 16)),
	      m_lowerIndex(m_upperIndex < from.h - 1 ? m_upperIndex + 1 : m_upperIndex),
	      m_upper(source.row(from.y + m_upperIndex) + from.x), m_lower(source.row(from.y + m_lowerIndex) + from.x),
	      m_weight(std::int32_t(fy & 0xFFFF))
	{
	}

	std::int32_t m_upperIndex;
	std::int32_t m_lowerIndex;
	const std::uint32_t* m_upper;
	const std::uint32_t* m_lower;
	std::int32_t m_weight;
};

// Destination columns from column up to end of one row, one pixel at a time, from source position
// fx on; returns the source position of end.
std::uint32_t filterPixels(const SourceRows& rows, std::int32_t sourceWidth, const ScaledSteps& steps,
                           std::uint32_t* target, std::int32_t column, std::int32_t end, std::uint32_t fx)
{
	for(; column < end; ++column, fx = steps.nextX(fx))
	{
		std::uint32_t ix = fx >> 16;
		std::uint32_t right = ix + 1 < std::uint32_t(sourceWidth) ? ix + 1 : ix;
		target[column] = filterPixel(rows.m_upper[ix], rows.m_upper[right], rows.m_lower[ix], rows.m_lower[right],
		                             std::int32_t(fx & 0xFFFF), rows.m_weight);
	}
	return fx;
}

bool isEmpty(const SDL_Rect& from, const SDL_Rect& to, std::int32_t& firstRow, std::int32_t& endRow)
{
	firstRow = std::max(firstRow, 0);
	endRow = std::min(endRow, to.h);
	return from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || firstRow >= endRow;
}

void copyScaledPlain(const RasterImage& source, const SDL_Rect& from, const RasterImage& destination,
                     const SDL_Rect& to, std::int32_t firstRow, std::int32_t endRow)
{
	if(isEmpty(from, to, firstRow, endRow))
		return;
	ScaledSteps steps(from, to);
	std::uint32_t fy = steps.positionY(firstRow);
	for(std::int32_t y = firstRow; y < endRow; ++y, fy = steps.nextY(fy))
		filterPixels(SourceRows(source, from, fy), from.w, steps, destination.row(to.y + y) + to.x, 0, to.w, 0);
}

#if defined(__x86_64__)
// The vector forms give the plain form's bytes, computed in another order. The destination is cut
// into strips of columns; in a strip each source row is filtered horizontally once and kept, and
// every destination row then only blends its two filtered source rows, so a source row shared by
// several destination rows (the usual enlargement) is not filtered again for each. Lanes are 16
// bits, one per byte, two pixels to a vector. A 16-bit high multiply gives floor(d * w / 65536) for
// weights below 32768; a larger weight is read as w - 65536, and adding d back (the mask) restores
// the exact product. The forms differ only in how they widen a pair of neighbour pixels.
const std::int32_t STRIP_WIDTH = 256;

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

// from + floor((to - from) * weight / 65536) in every lane.
__m128i blendLanes(__m128i from, __m128i to, __m128i weight, __m128i largeWeight)
{
	__m128i difference = _mm_sub_epi16(to, from);
	__m128i product = _mm_add_epi16(_mm_mulhi_epi16(difference, weight), _mm_and_si128(difference, largeWeight));
	return _mm_add_epi16(from, product);
}

// Where each column of a strip reads: the left pixel of a neighbour pair, and the horizontal weight
// with its correction mask in each of the column's four lanes. A column on the source's last pixel
// reads the pair that ends there with the weight 65536 (0 with a full mask), which yields the pixel
// itself, as the plain form's missing right neighbour does.
struct StripColumns
{
	alignas(16) std::int16_t m_weights[STRIP_WIDTH * 4];
	alignas(16) std::int16_t m_masks[STRIP_WIDTH * 4];
	std::uint32_t m_pairStarts[STRIP_WIDTH];
};

// A source row filtered horizontally over the columns of a strip, two columns to a vector.
struct FilteredRow
{
	std::int32_t m_sourceRow;
	__m128i m_pairs[STRIP_WIDTH / 2];
};

template <class Lanes>
void filterRow(const std::uint32_t* sourceRow, const StripColumns& columns, std::int32_t count, FilteredRow& row)
{
	for(std::int32_t column = 0; column < count; column += 2)
	{
		__m128i first = Lanes::widenPair(sourceRow + columns.m_pairStarts[column]);
		__m128i second = Lanes::widenPair(sourceRow + columns.m_pairStarts[column + 1]);
		row.m_pairs[column / 2] =
		    blendLanes(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second),
		               _mm_load_si128(reinterpret_cast<const __m128i*>(columns.m_weights + column * 4)),
		               _mm_load_si128(reinterpret_cast<const __m128i*>(columns.m_masks + column * 4)));
	}
}

// The filtered rows for the upper and lower source row, from the two kept ones or filtered anew
// (without evicting the other one needed).
template <class Lanes>
void fetchFilteredRows(FilteredRow (&kept)[2], const SourceRows& rows, const StripColumns& columns,
                       std::int32_t count, const FilteredRow*& upper, const FilteredRow*& lower)
{
	auto find = [&kept](std::int32_t sourceRow) -> FilteredRow* {
		for(FilteredRow& row : kept)
		{
			if(row.m_sourceRow == sourceRow)
				return &row;
		}
		return nullptr;
	};
	FilteredRow* found = find(rows.m_upperIndex);
	if(!found)
	{
		found = find(rows.m_lowerIndex) == &kept[0] ? &kept[1] : &kept[0];
		filterRow<Lanes>(rows.m_upper, columns, count, *found);
		found->m_sourceRow = rows.m_upperIndex;
	}
	upper = found;
	found = find(rows.m_lowerIndex);
	if(!found)
	{
		found = upper == &kept[0] ? &kept[1] : &kept[0];
		filterRow<Lanes>(rows.m_lower, columns, count, *found);
		found->m_sourceRow = rows.m_lowerIndex;
	}
	lower = found;
}

template <class Lanes>
void copyScaledVector(const RasterImage& source, const SDL_Rect& from, const RasterImage& destination,
                      const SDL_Rect& to, std::int32_t firstRow, std::int32_t endRow)
{
	// A source one pixel wide has no neighbour pairs to load.
	if(isEmpty(from, to, firstRow, endRow) || from.w < 2)
	{
		copyScaledPlain(source, from, destination, to, firstRow, endRow);
		return;
	}
	ScaledSteps steps(from, to);
	// The frame draws over these pixels next (the light map reads them all back): while the copy and
	// the rest of the frame fit the processor's cache, ordinary stores keep them there; a larger copy
	// bypasses the cache, which it would only flush.
	const bool bypassCache = 2 * std::size_t(to.w) * std::size_t(to.h) * 4 > cpuLargestCacheBytes();
	StripColumns columns;
	FilteredRow kept[2];
	std::uint32_t stripFx = 0;
	for(std::int32_t stripStart = 0; stripStart < to.w; stripStart += STRIP_WIDTH)
	{
		std::int32_t count = to.w - stripStart < STRIP_WIDTH ? to.w - stripStart : STRIP_WIDTH;
		// Groups of four columns make one 16-byte store; the rest go one by one.
		std::int32_t vectorCount = count & ~3;
		std::uint32_t fx = stripFx;
		for(std::int32_t column = 0; column < vectorCount; ++column, fx = steps.nextX(fx))
		{
			std::uint32_t ix = fx >> 16;
			bool lastPixel = ix + 1 >= std::uint32_t(from.w);
			std::int16_t weight = lastPixel ? std::int16_t(0) : std::int16_t(fx & 0xFFFF);
			std::int16_t mask = lastPixel || weight < 0 ? std::int16_t(-1) : std::int16_t(0);
			columns.m_pairStarts[column] = lastPixel ? ix - 1 : ix;
			for(std::int32_t lane = 0; lane < 4; ++lane)
			{
				columns.m_weights[column * 4 + lane] = weight;
				columns.m_masks[column * 4 + lane] = mask;
			}
		}
		std::uint32_t restFx = fx;
		for(std::int32_t column = vectorCount; column < count; ++column)
			fx = steps.nextX(fx);
		stripFx = fx;
		kept[0].m_sourceRow = -1;
		kept[1].m_sourceRow = -1;
		std::uint32_t fy = steps.positionY(firstRow);
		for(std::int32_t y = firstRow; y < endRow; ++y, fy = steps.nextY(fy))
		{
			SourceRows rows(source, from, fy);
			const FilteredRow* upper;
			const FilteredRow* lower;
			fetchFilteredRows<Lanes>(kept, rows, columns, vectorCount, upper, lower);
			__m128i weight = _mm_set1_epi16(std::int16_t(fy & 0xFFFF));
			__m128i largeWeight = _mm_srai_epi16(weight, 15);
			std::uint32_t* target = destination.row(to.y + y) + to.x + stripStart;
			// Streaming stores must be aligned; a pitch that is no multiple of 16 bytes leaves some rows
			// unaligned.
			bool stream = bypassCache && (reinterpret_cast<std::uintptr_t>(target) & 15) == 0;
			for(std::int32_t column = 0; column < vectorCount; column += 4)
			{
				__m128i first = blendLanes(upper->m_pairs[column / 2], lower->m_pairs[column / 2], weight, largeWeight);
				__m128i second =
				    blendLanes(upper->m_pairs[column / 2 + 1], lower->m_pairs[column / 2 + 1], weight, largeWeight);
				__m128i pixels = _mm_packus_epi16(first, second);
				__m128i* address = reinterpret_cast<__m128i*>(target + column);
				if(stream)
					_mm_stream_si128(address, pixels);
				else
					_mm_storeu_si128(address, pixels);
			}
			filterPixels(rows, from.w, steps, target, vectorCount, count, restFx);
		}
	}
	_mm_sfence();
}

__attribute__((flatten)) void copyScaledSse2(const RasterImage& source, const SDL_Rect& from,
                                             const RasterImage& destination, const SDL_Rect& to,
                                             std::int32_t firstRow, std::int32_t endRow)
{
	copyScaledVector<Sse2Lanes>(source, from, destination, to, firstRow, endRow);
}

__attribute__((target("ssse3"), flatten)) void copyScaledSsse3(const RasterImage& source, const SDL_Rect& from,
                                                               const RasterImage& destination, const SDL_Rect& to,
                                                               std::int32_t firstRow, std::int32_t endRow)
{
	copyScaledVector<Ssse3Lanes>(source, from, destination, to, firstRow, endRow);
}

__attribute__((target("sse4.1"), flatten)) void copyScaledSse41(const RasterImage& source, const SDL_Rect& from,
                                                                const RasterImage& destination, const SDL_Rect& to,
                                                                std::int32_t firstRow, std::int32_t endRow)
{
	copyScaledVector<Sse41Lanes>(source, from, destination, to, firstRow, endRow);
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
