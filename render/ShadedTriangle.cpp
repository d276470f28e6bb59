#include "render/ShadedTriangle.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// Light is carried in fixed point, a level of 0 to 255 with 16 bits below it, one lane for each byte
// of the pixel (the lane of the byte outside the three channels stays 0). Every step along an edge or
// a span is rounded toward zero, so the light between two ends never leaves the range between them;
// and integer steps add up to the same value in any order, so every form gives the same bytes.
const int LIGHT_FRACTION_BITS = 16;
const std::int32_t LIGHT_LIMIT = (256 << LIGHT_FRACTION_BITS) - 1;

struct Light
{
	std::int32_t m_lanes[4];
};

// The level the float light would truncate to at this point, in fixed point.
std::int32_t toFixedLight(float channel)
{
	const float scaled = channel * 255.0f * float(1 << LIGHT_FRACTION_BITS);
	if(!(scaled > 0.0f))
		return 0;
	return scaled >= float(LIGHT_LIMIT) ? LIGHT_LIMIT : std::int32_t(scaled);
}

Light loadLight(const float rgb[3], const RasterImage& image)
{
	Light light = {{0, 0, 0, 0}};
	light.m_lanes[image.m_redShift / 8] = toFixedLight(rgb[0]);
	light.m_lanes[image.m_greenShift / 8] = toFixedLight(rgb[1]);
	light.m_lanes[image.m_blueShift / 8] = toFixedLight(rgb[2]);
	return light;
}

// 2^32 / count, rounded down and never 2^32, for the lengths of edges and spans a light map has:
// one multiplication per lane then spares a division per lane.
const std::int32_t RECIPROCAL_COUNT = 1024;

struct Reciprocals
{
	std::uint32_t m_values[RECIPROCAL_COUNT];
};

constexpr Reciprocals makeReciprocals()
{
	Reciprocals reciprocals = {};
	for(std::int32_t count = 1; count < RECIPROCAL_COUNT; ++count)
		reciprocals.m_values[count] = 0xFFFFFFFFu / std::uint32_t(count);
	return reciprocals;
}

constexpr Reciprocals RECIPROCALS = makeReciprocals();

// count is positive.
std::uint32_t reciprocalOf(std::int32_t count)
{
	return count < RECIPROCAL_COUNT ? RECIPROCALS.m_values[count] : 0xFFFFFFFFu / std::uint32_t(count);
}

// (to - from) / count per lane, rounded toward zero or one below that in size: the size of the
// difference times reciprocalOf(count), shifted down by 32, with the difference's sign.
Light stepBetween(const Light& from, const Light& to, std::int32_t count)
{
	const std::uint64_t reciprocal = reciprocalOf(count);
	Light step;
	for(int lane = 0; lane < 4; ++lane)
	{
		const std::int32_t difference = to.m_lanes[lane] - from.m_lanes[lane];
		const std::uint64_t size = std::uint64_t(std::abs(std::int64_t(difference)));
		const std::int32_t stepSize = std::int32_t((size * reciprocal) >> 32);
		step.m_lanes[lane] = difference < 0 ? -stepSize : stepSize;
	}
	return step;
}

// from + step * count per lane.
Light advance(const Light& from, const Light& step, std::int32_t count)
{
	Light light;
	for(int lane = 0; lane < 4; ++lane)
		light.m_lanes[lane] = from.m_lanes[lane] + step.m_lanes[lane] * count;
	return light;
}

// One edge of a triangle, upper end first, with its light's step from one row to the next.
struct ShadedEdge
{
	Light m_topLight;
	Light m_rowStep;
	std::int32_t m_topX;
	std::int32_t m_topY;
	std::int32_t m_bottomX;
	std::int32_t m_bottomY;

	std::int32_t height() const { return m_bottomY - m_topY; }

	Light lightAt(std::int32_t y) const { return advance(m_topLight, m_rowStep, y - m_topY); }

	// The edge's x on row y, rounded down. Exact integers make two triangles that share the edge
	// agree on every row whichever way each walks it, and rounding every edge the same way keeps
	// the ends of a thin span in order.
	std::int32_t xAt(std::int32_t y) const
	{
		return m_topX + std::int32_t(floorDivide(std::int64_t(m_bottomX - m_topX) * (y - m_topY), height()));
	}

	static std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
	{
		std::int64_t quotient = value / divisor;
		return value % divisor < 0 ? quotient - 1 : quotient;
	}
};

// An edge's xAt row after row from a first row, kept as a whole part and a remainder so that the
// next row needs an addition instead of a division.
struct EdgeRows
{
	EdgeRows(const ShadedEdge& edge, std::int32_t firstY)
	    : m_x(edge.xAt(firstY)), m_height(edge.height()),
	      m_remainder(std::int64_t(edge.m_bottomX - edge.m_topX) * (firstY - edge.m_topY) -
	                  std::int64_t(m_x - edge.m_topX) * m_height),
	      m_stepX(std::int32_t(ShadedEdge::floorDivide(edge.m_bottomX - edge.m_topX, m_height))),
	      m_stepRemainder(std::int64_t(edge.m_bottomX - edge.m_topX) - std::int64_t(m_stepX) * m_height)
	{
	}

	void next()
	{
		m_x += m_stepX;
		m_remainder += m_stepRemainder;
		if(m_remainder >= m_height)
		{
			m_remainder -= m_height;
			++m_x;
		}
	}

	std::int32_t m_x;
	std::int64_t m_height;
	// Both from 0 up to, not including, the height.
	std::int64_t m_remainder;
	std::int32_t m_stepX;
	std::int64_t m_stepRemainder;
};

ShadedEdge makeEdge(const Light* lights, const ShadedTriangle& triangle, int first, int second)
{
	if(triangle.m_positions[first][1] >= triangle.m_positions[second][1])
		std::swap(first, second);
	ShadedEdge edge = {lights[first],
	                   {{0, 0, 0, 0}},
	                   triangle.m_positions[first][0],
	                   triangle.m_positions[first][1],
	                   triangle.m_positions[second][0],
	                   triangle.m_positions[second][1]};
	if(edge.height() > 0)
		edge.m_rowStep = stepBetween(lights[first], lights[second], edge.height());
	return edge;
}

// Red, green and blue of a pixel, each p, become (level * p) >> 8; the byte outside them becomes the
// format's alpha rule.
std::uint32_t modulatePixel(std::uint32_t pixel, const Light& light, std::uint32_t colourMask,
                            std::uint32_t alphaMask)
{
	std::uint32_t result = 0;
	for(int lane = 0; lane < 4; ++lane)
	{
		const std::uint32_t level = std::uint32_t(light.m_lanes[lane] >> LIGHT_FRACTION_BITS);
		const std::uint32_t value = (pixel >> (8 * lane)) & 0xFF;
		result |= ((level * value) >> 8) << (8 * lane);
	}
	return (result & colourMask) | alphaMask;
}

// The light's step along a span and its value at the first pixel drawn, worked out one lane at a time,
// for forms whose pixel loop `Pixels::modulateRun` does the rest.
template <class Pixels>
struct ScalarSpanSetup
{
	// count pixels from the one offset pixels right of the span's left end, width pixels wide.
	static void modulateSpan(std::uint32_t* pixels, std::int32_t count, std::int32_t offset, const Light& left,
	                         const Light& right, std::int32_t width, std::uint32_t colourMask,
	                         std::uint32_t alphaMask)
	{
		const Light step = stepBetween(left, right, width);
		Pixels::modulateRun(pixels, count, advance(left, step, offset), step, colourMask, alphaMask);
	}
};

// The plain form: one pixel at a time.
struct PlainLanes : ScalarSpanSetup<PlainLanes>
{
	static void modulateRun(std::uint32_t* pixels, std::int32_t count, Light light, const Light& step,
	                        std::uint32_t colourMask, std::uint32_t alphaMask)
	{
		for(std::int32_t pixel = 0; pixel < count; ++pixel)
		{
			pixels[pixel] = modulatePixel(pixels[pixel], light, colourMask, alphaMask);
			light = advance(light, step, 1);
		}
	}
};

#if defined(__x86_64__)
// Four neighbouring pixels, pixel n lit by the 32-bit lanes of lightN.
inline __m128i modulatedFour(__m128i values, __m128i light0, __m128i light1, __m128i light2, __m128i light3,
                             __m128i colourMask, __m128i alphaMask)
{
	const __m128i zero = _mm_setzero_si128();
	const __m128i first =
	    _mm_packs_epi32(_mm_srai_epi32(light0, LIGHT_FRACTION_BITS), _mm_srai_epi32(light1, LIGHT_FRACTION_BITS));
	const __m128i second =
	    _mm_packs_epi32(_mm_srai_epi32(light2, LIGHT_FRACTION_BITS), _mm_srai_epi32(light3, LIGHT_FRACTION_BITS));
	const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(first, _mm_unpacklo_epi8(values, zero)), 8);
	const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(second, _mm_unpackhi_epi8(values, zero)), 8);
	return _mm_or_si128(_mm_and_si128(_mm_packus_epi16(low, high), colourMask), alphaMask);
}

// Four pixels at a time in 128-bit integer lanes, the rest one by one.
struct SseLanes : ScalarSpanSetup<SseLanes>
{
	static void modulateRun(std::uint32_t* pixels, std::int32_t count, Light light, const Light& step,
	                        std::uint32_t colourMask, std::uint32_t alphaMask)
	{
		const __m128i colour = _mm_set1_epi32(std::int32_t(colourMask));
		const __m128i alpha = _mm_set1_epi32(std::int32_t(alphaMask));
		const __m128i one = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step.m_lanes));
		const __m128i four = _mm_slli_epi32(one, 2);
		__m128i light0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light.m_lanes));
		__m128i light1 = _mm_add_epi32(light0, one);
		__m128i light2 = _mm_add_epi32(light1, one);
		__m128i light3 = _mm_add_epi32(light2, one);
		for(; count >= 4; count -= 4, pixels += 4)
		{
			__m128i* block = reinterpret_cast<__m128i*>(pixels);
			_mm_storeu_si128(block,
			                 modulatedFour(_mm_loadu_si128(block), light0, light1, light2, light3, colour, alpha));
			light0 = _mm_add_epi32(light0, four);
			light1 = _mm_add_epi32(light1, four);
			light2 = _mm_add_epi32(light2, four);
			light3 = _mm_add_epi32(light3, four);
		}
		_mm_storeu_si128(reinterpret_cast<__m128i*>(light.m_lanes), light0);
		PlainLanes::modulateRun(pixels, count, light, step, colourMask, alphaMask);
	}
};

// Eight pixels at a time in 256-bit integer lanes, the last up to seven through masked loads and
// stores; the step and the first light are worked out in vector lanes too, by the same integer
// arithmetic as stepBetween and advance. Each register of light holds pixel n in its lower half and
// pixel n + 4 in its upper half, the order in which the in-half unpacks and packs of AVX2 meet the
// pixels.
struct Avx2Lanes
{
	__attribute__((target("avx2"))) static void modulateSpan(std::uint32_t* pixels, std::int32_t count,
	                                                         std::int32_t offset, const Light& left,
	                                                         const Light& right, std::int32_t width,
	                                                         std::uint32_t colourMask, std::uint32_t alphaMask)
	{
		const __m128i leftLight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left.m_lanes));
		const __m128i difference =
		    _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right.m_lanes)), leftLight);
		const __m128i size = _mm_abs_epi32(difference);
		const __m128i reciprocal = _mm_set1_epi64x(std::int64_t(reciprocalOf(width)));
		const __m128i evenLanes = _mm_srli_epi64(_mm_mul_epu32(size, reciprocal), 32);
		const __m128i oddLanes = _mm_mul_epu32(_mm_srli_epi64(size, 32), reciprocal);
		const __m128i oneStep = _mm_sign_epi32(_mm_blend_epi32(evenLanes, oddLanes, 0xA), difference);
		const __m128i firstLight = _mm_add_epi32(leftLight, _mm_mullo_epi32(oneStep, _mm_set1_epi32(offset)));
		const __m256i colour = _mm256_set1_epi32(std::int32_t(colourMask));
		const __m256i alpha = _mm256_set1_epi32(std::int32_t(alphaMask));
		const __m256i one = _mm256_broadcastsi128_si256(oneStep);
		const __m256i eight = _mm256_slli_epi32(one, 3);
		const __m256i fourInUpperHalf =
		    _mm256_inserti128_si256(_mm256_setzero_si256(), _mm_slli_epi32(oneStep, 2), 1);
		__m256i light0 = _mm256_add_epi32(_mm256_broadcastsi128_si256(firstLight), fourInUpperHalf);
		__m256i light1 = _mm256_add_epi32(light0, one);
		__m256i light2 = _mm256_add_epi32(light1, one);
		__m256i light3 = _mm256_add_epi32(light2, one);
		for(; count >= 8; count -= 8, pixels += 8)
		{
			__m256i* block = reinterpret_cast<__m256i*>(pixels);
			_mm256_storeu_si256(block, modulatedEight(_mm256_loadu_si256(block), light0, light1, light2, light3,
			                                          colour, alpha));
			light0 = _mm256_add_epi32(light0, eight);
			light1 = _mm256_add_epi32(light1, eight);
			light2 = _mm256_add_epi32(light2, eight);
			light3 = _mm256_add_epi32(light3, eight);
		}
		if(count == 0)
			return;
		const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
		int* block = reinterpret_cast<int*>(pixels);
		_mm256_maskstore_epi32(block, mask,
		                       modulatedEight(_mm256_maskload_epi32(block, mask), light0, light1, light2, light3,
		                                      colour, alpha));
	}

	__attribute__((target("avx2"))) static __m256i modulatedEight(__m256i values, __m256i light0, __m256i light1,
	                                                               __m256i light2, __m256i light3, __m256i colour,
	                                                               __m256i alpha)
	{
		const __m256i zero = _mm256_setzero_si256();
		const __m256i first = _mm256_packs_epi32(_mm256_srai_epi32(light0, LIGHT_FRACTION_BITS),
		                                         _mm256_srai_epi32(light1, LIGHT_FRACTION_BITS));
		const __m256i second = _mm256_packs_epi32(_mm256_srai_epi32(light2, LIGHT_FRACTION_BITS),
		                                          _mm256_srai_epi32(light3, LIGHT_FRACTION_BITS));
		const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(first, _mm256_unpacklo_epi8(values, zero)), 8);
		const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(second, _mm256_unpackhi_epi8(values, zero)), 8);
		return _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(low, high), colour), alpha);
	}
};
#endif

// Modulates row y from the lit point (firstX, firstLight) up to, not including, the other one, within
// the clip rectangle.
template <class Lanes>
void modulateSpan(const RasterImage& image, std::int32_t y, const Light& firstLight, std::int32_t firstX,
                  const Light& secondLight, std::int32_t secondX)
{
	const bool firstIsLeft = firstX < secondX;
	const Light& left = firstIsLeft ? firstLight : secondLight;
	const Light& right = firstIsLeft ? secondLight : firstLight;
	const std::int32_t leftX = firstIsLeft ? firstX : secondX;
	const std::int32_t rightX = firstIsLeft ? secondX : firstX;
	const std::int32_t first = std::max(leftX, image.m_clip.x);
	const std::int32_t end = std::min(rightX, image.m_clip.x + image.m_clip.w);
	if(first >= end)
		return;
	Lanes::modulateSpan(image.row(y) + first, end - first, first - leftX, left, right, rightX - leftX,
	                    image.m_colourMask, image.m_alphaMask);
}

// The rows of a triangle that pair its long edge with one of its short edges, walked a row at a time
// from the first row the clip rectangle shows.
struct SpanWalk
{
	SpanWalk(const ShadedEdge& longEdge, const ShadedEdge& shortEdge, std::int32_t first, std::int32_t end)
	    : m_longRows(longEdge, first), m_shortRows(shortEdge, first), m_longLight(longEdge.lightAt(first)),
	      m_shortLight(shortEdge.lightAt(first)), m_longStep(longEdge.m_rowStep), m_shortStep(shortEdge.m_rowStep),
	      m_first(first), m_end(end)
	{
	}

	void next()
	{
		m_longRows.next();
		m_shortRows.next();
		m_longLight = advance(m_longLight, m_longStep, 1);
		m_shortLight = advance(m_shortLight, m_shortStep, 1);
	}

	EdgeRows m_longRows;
	EdgeRows m_shortRows;
	Light m_longLight;
	Light m_shortLight;
	Light m_longStep;
	Light m_shortStep;
	std::int32_t m_first;
	std::int32_t m_end;
};

// Adds the walks of one triangle that the clip rectangle shows: its long edge with the next edge
// after it and with the edge after that (cyclic order).
void addSpanWalks(const RasterImage& image, const ShadedTriangle& triangle, SpanWalk* walks, std::int32_t& count)
{
	Light lights[3];
	for(int vertex = 0; vertex < 3; ++vertex)
		lights[vertex] = loadLight(triangle.m_colours[vertex], image);
	const ShadedEdge edges[3] = {makeEdge(lights, triangle, 0, 1), makeEdge(lights, triangle, 1, 2),
	                             makeEdge(lights, triangle, 2, 0)};
	int longest = 0;
	for(int edge = 1; edge < 3; ++edge)
	{
		if(edges[edge].height() > edges[longest].height())
			longest = edge;
	}
	const ShadedEdge& longEdge = edges[longest];
	if(longEdge.height() == 0)
		return;
	for(int next = 1; next <= 2; ++next)
	{
		const ShadedEdge& shortEdge = edges[(longest + next) % 3];
		const std::int32_t first = std::max(shortEdge.m_topY, image.m_clip.y);
		const std::int32_t end = std::min(shortEdge.m_bottomY, image.m_clip.y + image.m_clip.h);
		if(shortEdge.height() > 0 && first < end)
			new(&walks[count++]) SpanWalk(longEdge, shortEdge, first, end);
	}
}

// Triangles filled together, each contributing at most two walks.
const std::int32_t TRIANGLES_TOGETHER = 64;

template <class Lanes>
void fillTriangles(const RasterImage& target, const ShadedTriangle* triangles, std::int32_t count)
{
	// A local copy, which the pixel stores cannot alias, keeps the format and the clip in registers.
	const RasterImage image = target;
	for(std::int32_t start = 0; start < count; start += TRIANGLES_TOGETHER)
	{
		alignas(16) unsigned char storage[sizeof(SpanWalk) * 2 * TRIANGLES_TOGETHER];
		SpanWalk* walks = reinterpret_cast<SpanWalk*>(storage);
		std::int32_t walkCount = 0;
		for(std::int32_t index = start; index < std::min(count, start + TRIANGLES_TOGETHER); ++index)
			addSpanWalks(image, triangles[index], walks, walkCount);
		std::int32_t first = image.m_clip.y + image.m_clip.h;
		std::int32_t end = image.m_clip.y;
		for(std::int32_t walk = 0; walk < walkCount; ++walk)
		{
			first = std::min(first, walks[walk].m_first);
			end = std::max(end, walks[walk].m_end);
		}
		// Row by row across all the triangles, so the image is worked in the order of its addresses,
		// which the processor's own prefetching follows; no pixel lies in two of them.
		for(std::int32_t y = first; y < end; ++y)
		{
			for(std::int32_t index = 0; index < walkCount; ++index)
			{
				SpanWalk& walk = walks[index];
				if(y < walk.m_first || y >= walk.m_end)
					continue;
				modulateSpan<Lanes>(image, y, walk.m_longLight, walk.m_longRows.m_x, walk.m_shortLight,
				                    walk.m_shortRows.m_x);
				walk.next();
			}
		}
	}
}

void fillShadedTrianglesPlain(const RasterImage& image, const ShadedTriangle* triangles,
                              std::int32_t count)
{
	fillTriangles<PlainLanes>(image, triangles, count);
}

#if defined(__x86_64__)
// Each vector form is compiled for its instruction set (flatten pulls the shared body into it). The
// FMA forms are the SSE form compiled for processors with AVX: light in fixed point has nothing to fuse.
__attribute__((flatten)) void fillShadedTrianglesSse(const RasterImage& image, const ShadedTriangle* triangles,
                                                     std::int32_t count)
{
	fillTriangles<SseLanes>(image, triangles, count);
}

__attribute__((target("avx,fma"), flatten)) void fillShadedTrianglesFma3(const RasterImage& image,
                                                                        const ShadedTriangle* triangles,
                                                                        std::int32_t count)
{
	fillTriangles<SseLanes>(image, triangles, count);
}

__attribute__((target("avx,fma4"), flatten)) void fillShadedTrianglesFma4(const RasterImage& image,
                                                                        const ShadedTriangle* triangles,
                                                                        std::int32_t count)
{
	fillTriangles<SseLanes>(image, triangles, count);
}

__attribute__((target("avx2"), flatten)) void fillShadedTrianglesAvx2(const RasterImage& image,
                                                                        const ShadedTriangle* triangles,
                                                                        std::int32_t count)
{
	fillTriangles<Avx2Lanes>(image, triangles, count);
}
#endif
}

TriangleFillRoutine triangleFillRoutine(TriangleFillForm form)
{
#if defined(__x86_64__)
	switch(form)
	{
	case TriangleFillForm::Avx2:
		return fillShadedTrianglesAvx2;
	case TriangleFillForm::Fma3:
		return fillShadedTrianglesFma3;
	case TriangleFillForm::Fma4:
		return fillShadedTrianglesFma4;
	case TriangleFillForm::Sse:
		return fillShadedTrianglesSse;
	case TriangleFillForm::Plain:
		break;
	}
#else
	(void)form;
#endif
	return fillShadedTrianglesPlain;
}
