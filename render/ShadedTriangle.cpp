#include "render/ShadedTriangle.h"

#include <algorithm>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Every form must give the same bytes, so no form may fuse a multiply and an add into one rounding
// (the FMA forms are compiled for processors that could).
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace
{
// One edge of a triangle, upper end first.
template <class Colour>
struct ShadedEdge
{
	Colour m_topColour;
	Colour m_bottomColour;
	std::int32_t m_topX;
	std::int32_t m_topY;
	std::int32_t m_bottomX;
	std::int32_t m_bottomY;

	std::int32_t height() const { return m_bottomY - m_topY; }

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
template <class Colour>
struct EdgeRows
{
	EdgeRows(const ShadedEdge<Colour>& edge, std::int32_t firstY)
	    : m_x(edge.xAt(firstY)), m_height(edge.height()),
	      m_remainder(std::int64_t(edge.m_bottomX - edge.m_topX) * (firstY - edge.m_topY) -
	                  std::int64_t(m_x - edge.m_topX) * m_height),
	      m_stepX(std::int32_t(ShadedEdge<Colour>::floorDivide(edge.m_bottomX - edge.m_topX, m_height))),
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

template <class Colour>
ShadedEdge<Colour> makeEdge(const Colour* colours, const ShadedTriangle& triangle, int first, int second)
{
	if(triangle.m_positions[first][1] >= triangle.m_positions[second][1])
	{
		int swap = first;
		first = second;
		second = swap;
	}
	return ShadedEdge<Colour>{colours[first],
	                          colours[second],
	                          triangle.m_positions[first][0],
	                          triangle.m_positions[first][1],
	                          triangle.m_positions[second][0],
	                          triangle.m_positions[second][1]};
}

// One row piece: covers left x up to, not including, right x.
template <class Colour>
struct ShadedSpan
{
	Colour m_leftColour;
	Colour m_rightColour;
	std::int32_t m_leftX;
	std::int32_t m_rightX;
};

template <class Colour>
ShadedSpan<Colour> makeSpan(const Colour& firstColour, std::int32_t firstX, const Colour& secondColour,
                            std::int32_t secondX)
{
	if(firstX < secondX)
		return ShadedSpan<Colour>{firstColour, secondColour, firstX, secondX};
	return ShadedSpan<Colour>{secondColour, firstColour, secondX, firstX};
}

// Where along a span each pixel lies: 0, dt, dt + dt and so on with dt = 1 / width, added up in
// float pixel by pixel, each held four times so that a vector form loads it ready for its lanes.
// Kept for every width up to TABLED_SPAN_WIDTH, which spares a span that chain of dependent
// additions and lets it start at the clip rectangle.
struct alignas(16) SpanStep
{
	float m_t[4];
};

class SpanSteps
{
public:
	static const std::int32_t TABLED_SPAN_WIDTH = 256;

	SpanSteps() : m_steps(std::size_t(TABLED_SPAN_WIDTH) * (TABLED_SPAN_WIDTH + 1) / 2)
	{
		for(std::int32_t width = 1; width <= TABLED_SPAN_WIDTH; ++width)
		{
			SpanStep* steps = &m_steps[start(width)];
			float dt = 1.0f / float(width);
			float t = 0.0f;
			for(std::int32_t pixel = 0; pixel < width; ++pixel, t += dt)
				steps[pixel] = SpanStep{{t, t, t, t}};
		}
	}

	// Null above TABLED_SPAN_WIDTH.
	const SpanStep* forWidth(std::int32_t width) const
	{
		return width <= TABLED_SPAN_WIDTH ? &m_steps[start(width)] : nullptr;
	}

private:
	static std::size_t start(std::int32_t width) { return std::size_t(width) * std::size_t(width - 1) / 2; }

	std::vector<SpanStep> m_steps;
};

const SpanSteps& spanSteps()
{
	static const SpanSteps steps;
	return steps;
}

// The plain form: red, green and blue one by one, addressed through the format's shifts.
struct PlainLanes
{
	struct Colour
	{
		float m_channels[3];
	};

	static Colour load(const float rgb[3], const RasterImage&) { return Colour{{rgb[0], rgb[1], rgb[2]}}; }

	static Colour difference(const Colour& from, const Colour& to)
	{
		return Colour{{to.m_channels[0] - from.m_channels[0], to.m_channels[1] - from.m_channels[1],
		               to.m_channels[2] - from.m_channels[2]}};
	}

	static Colour step(const Colour& from, const Colour& difference, float t)
	{
		return Colour{{from.m_channels[0] + difference.m_channels[0] * t,
		               from.m_channels[1] + difference.m_channels[1] * t,
		               from.m_channels[2] + difference.m_channels[2] * t}};
	}

	static std::uint32_t modulate(std::uint32_t pixel, const Colour& light, const RasterImage& image)
	{
		const std::uint8_t shifts[3] = {image.m_redShift, image.m_greenShift, image.m_blueShift};
		std::uint32_t result = image.m_alphaMask;
		for(int channel = 0; channel < 3; ++channel)
		{
			std::uint32_t level = std::uint32_t(std::int32_t(light.m_channels[channel] * 255.0f));
			std::uint32_t value = (pixel >> shifts[channel]) & 0xFF;
			result |= ((level * value) >> 8) << shifts[channel];
		}
		return result;
	}

	// Four neighbouring pixels at the four steps along a span from left.
	static void modulateFour(std::uint32_t* pixels, const Colour& left, const Colour& difference,
	                         const SpanStep* steps, const RasterImage& image)
	{
		for(int pixel = 0; pixel < 4; ++pixel)
			pixels[pixel] = modulate(pixels[pixel], step(left, difference, steps[pixel].m_t[0]), image);
	}
};

#if defined(__x86_64__)
// The vector forms: four float lanes, placed at setup in the order of the pixel's bytes, so that a
// pixel is modulated lane by lane; the lane of the byte outside the three channels carries 1 and its
// result is replaced by the alpha rule.
struct VectorLanes
{
	struct Colour
	{
		__m128 m_lanes;
	};

	static Colour load(const float rgb[3], const RasterImage& image)
	{
		alignas(16) float lanes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
		lanes[image.m_redShift / 8] = rgb[0];
		lanes[image.m_greenShift / 8] = rgb[1];
		lanes[image.m_blueShift / 8] = rgb[2];
		return Colour{_mm_load_ps(lanes)};
	}

	static Colour difference(const Colour& from, const Colour& to)
	{
		return Colour{_mm_sub_ps(to.m_lanes, from.m_lanes)};
	}

	static Colour step(const Colour& from, const Colour& difference, float t)
	{
		return Colour{_mm_add_ps(from.m_lanes, _mm_mul_ps(difference.m_lanes, _mm_set1_ps(t)))};
	}

	static std::uint32_t modulate(std::uint32_t pixel, const Colour& light, const RasterImage& image)
	{
		__m128i levels = _mm_cvttps_epi32(_mm_mul_ps(light.m_lanes, _mm_set1_ps(255.0f)));
		levels = _mm_packs_epi32(levels, levels);
		__m128i values = _mm_unpacklo_epi8(_mm_cvtsi32_si128(std::int32_t(pixel)), _mm_setzero_si128());
		__m128i products = _mm_srli_epi16(_mm_mullo_epi16(levels, values), 8);
		std::uint32_t result = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(products, products)));
		return (result & image.m_colourMask) | image.m_alphaMask;
	}

	// modulate for four neighbouring pixels at the four steps along a span from left, with the
	// integer steps done for two pixels at a time.
	static void modulateFour(std::uint32_t* pixels, const Colour& left, const Colour& difference,
	                         const SpanStep* steps, const RasterImage& image)
	{
		const __m128 scale = _mm_set1_ps(255.0f);
		__m128i levels[4];
		for(int pixel = 0; pixel < 4; ++pixel)
		{
			__m128 light = _mm_add_ps(left.m_lanes, _mm_mul_ps(difference.m_lanes, _mm_load_ps(steps[pixel].m_t)));
			levels[pixel] = _mm_cvttps_epi32(_mm_mul_ps(light, scale));
		}
		__m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
		__m128i first = _mm_srli_epi16(
		    _mm_mullo_epi16(_mm_packs_epi32(levels[0], levels[1]), _mm_unpacklo_epi8(values, _mm_setzero_si128())), 8);
		__m128i second = _mm_srli_epi16(
		    _mm_mullo_epi16(_mm_packs_epi32(levels[2], levels[3]), _mm_unpackhi_epi8(values, _mm_setzero_si128())), 8);
		__m128i result = _mm_packus_epi16(first, second);
		result = _mm_or_si128(_mm_and_si128(result, _mm_set1_epi32(std::int32_t(image.m_colourMask))),
		                      _mm_set1_epi32(std::int32_t(image.m_alphaMask)));
		_mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), result);
	}
};
#endif

template <class Lanes>
void modulateSpan(const RasterImage& target, std::int32_t y, const ShadedSpan<typename Lanes::Colour>& span)
{
	const std::int32_t width = span.m_rightX - span.m_leftX;
	if(width == 0)
		return;
	// A local copy, which the pixel stores cannot alias, keeps the format and the clip in registers.
	const RasterImage image = target;
	std::uint32_t* row = image.row(y);
	typename Lanes::Colour difference = Lanes::difference(span.m_leftColour, span.m_rightColour);
	const SpanStep* steps = spanSteps().forWidth(width);
	if(steps)
	{
		const std::int32_t first = std::max(span.m_leftX, image.m_clip.x);
		const std::int32_t end = std::min(span.m_rightX, image.m_clip.x + image.m_clip.w);
		std::int32_t x = first;
		for(; x + 3 < end; x += 4)
			Lanes::modulateFour(row + x, span.m_leftColour, difference, steps + (x - span.m_leftX), image);
		for(; x < end; ++x)
			row[x] = Lanes::modulate(
			    row[x], Lanes::step(span.m_leftColour, difference, steps[x - span.m_leftX].m_t[0]), image);
		return;
	}
	float dt = 1.0f / float(width);
	float t = 0.0f;
	for(std::int32_t x = span.m_leftX; x < span.m_rightX; ++x, t += dt)
	{
		if(std::uint32_t(x - image.m_clip.x) < std::uint32_t(image.m_clip.w))
			row[x] = Lanes::modulate(row[x], Lanes::step(span.m_leftColour, difference, t), image);
	}
}

// Walks the rows of the short edge together with the long edge beside it.
template <class Lanes>
void walkTriangleEdges(const RasterImage& image, const ShadedEdge<typename Lanes::Colour>& longEdge,
                       const ShadedEdge<typename Lanes::Colour>& shortEdge)
{
	if(longEdge.height() == 0 || shortEdge.height() == 0)
		return;
	typename Lanes::Colour longDifference = Lanes::difference(longEdge.m_topColour, longEdge.m_bottomColour);
	typename Lanes::Colour shortDifference = Lanes::difference(shortEdge.m_topColour, shortEdge.m_bottomColour);
	float longStep = 1.0f / float(longEdge.height());
	float shortStep = 1.0f / float(shortEdge.height());
	float longT = float(shortEdge.m_topY - longEdge.m_topY) / float(longEdge.height());
	float shortT = 0.0f;
	EdgeRows<typename Lanes::Colour> longRows(longEdge, shortEdge.m_topY);
	EdgeRows<typename Lanes::Colour> shortRows(shortEdge, shortEdge.m_topY);
	for(std::int32_t y = shortEdge.m_topY; y < shortEdge.m_bottomY;
	    ++y, longT += longStep, shortT += shortStep, longRows.next(), shortRows.next())
	{
		if(std::uint32_t(y - image.m_clip.y) >= std::uint32_t(image.m_clip.h))
			continue;
		modulateSpan<Lanes>(image, y,
		                    makeSpan(Lanes::step(longEdge.m_topColour, longDifference, longT), longRows.m_x,
		                             Lanes::step(shortEdge.m_topColour, shortDifference, shortT), shortRows.m_x));
	}
}

template <class Lanes>
void fillTriangle(const RasterImage& image, const ShadedTriangle& triangle)
{
	using Colour = typename Lanes::Colour;
	Colour colours[3];
	for(int vertex = 0; vertex < 3; ++vertex)
		colours[vertex] = Lanes::load(triangle.m_colours[vertex], image);
	ShadedEdge<Colour> edges[3] = {makeEdge(colours, triangle, 0, 1), makeEdge(colours, triangle, 1, 2),
	                               makeEdge(colours, triangle, 2, 0)};
	int longest = 0;
	for(int edge = 1; edge < 3; ++edge)
	{
		if(edges[edge].height() > edges[longest].height())
			longest = edge;
	}
	walkTriangleEdges<Lanes>(image, edges[longest], edges[(longest + 1) % 3]);
	walkTriangleEdges<Lanes>(image, edges[longest], edges[(longest + 2) % 3]);
}

void fillShadedTrianglePlain(const RasterImage& image, const ShadedTriangle& triangle)
{
	fillTriangle<PlainLanes>(image, triangle);
}

#if defined(__x86_64__)
// The vector forms share one body; each is compiled for its instruction set (flatten pulls the
// shared body into it).
__attribute__((flatten)) void fillShadedTriangleSse(const RasterImage& image, const ShadedTriangle& triangle)
{
	fillTriangle<VectorLanes>(image, triangle);
}

__attribute__((target("avx,fma"), flatten)) void fillShadedTriangleFma3(const RasterImage& image,
                                                                        const ShadedTriangle& triangle)
{
	fillTriangle<VectorLanes>(image, triangle);
}

__attribute__((target("avx,fma4"), flatten)) void fillShadedTriangleFma4(const RasterImage& image,
                                                                         const ShadedTriangle& triangle)
{
	fillTriangle<VectorLanes>(image, triangle);
}
#endif
}

TriangleFillRoutine triangleFillRoutine(TriangleFillForm form)
{
#if defined(__x86_64__)
	switch(form)
	{
	case TriangleFillForm::Fma3:
		return fillShadedTriangleFma3;
	case TriangleFillForm::Fma4:
		return fillShadedTriangleFma4;
	case TriangleFillForm::Sse:
		return fillShadedTriangleSse;
	case TriangleFillForm::Plain:
		break;
	}
#else
	(void)form;
#endif
	return fillShadedTrianglePlain;
}
