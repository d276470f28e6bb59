/*
 * Reads, filters, blends and writes texels on the processor for the Direct3D layer. Colours travel
 * as floats: readTexel turns bytes into channels from 0 to 1, both samplers fetch through it,
 * blendColors combines a source with a destination colour, and writeTexel turns the result back
 * into bytes. No state is kept between calls. The samplers bring their coordinates into the image
 * themselves, while readTexel and writeTexel check nothing and need x and y inside it.
 */
#include "d3dlayer/Pipeline.h"

#include "d3dlayer/Direct3D11.h"

namespace
{
float unorm(std::uint8_t byte)
{
	return float(byte) / 255.0f;
}

std::uint8_t toByte(float value)
{
	// Written as a negation so that NaN, which fails each comparison, becomes 0 too and never
	// reaches the cast below.
	if(!(value > 0.0f))
		return 0;
	if(value >= 1.0f)
		return 255;
	// Adding a half before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
	return std::uint8_t(value * 255.0f + 0.5f);
}

float clampUnit(float value)
{
	// NaN passes through unchanged; toByte later stores it as 0.
	return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

Color4 mix(const Color4& first, const Color4& second, float weight)
{
	return {first.r + (second.r - first.r) * weight, first.g + (second.g - first.g) * weight,
		first.b + (second.b - first.b) * weight, first.a + (second.a - first.a) * weight};
}

// The factor of one blend input, per channel; the alpha blend uses its alpha, so a colour factor
// there reads the alpha of its colour.
Color4 blendFactor(std::uint32_t factor, const Color4& source, const Color4& destination)
{
	switch(factor)
	{
		case D3D11_BLEND_ZERO:
			return {0, 0, 0, 0};
		case D3D11_BLEND_SRC_COLOR:
			return source;
		case D3D11_BLEND_INV_SRC_COLOR:
			return {1 - source.r, 1 - source.g, 1 - source.b, 1 - source.a};
		case D3D11_BLEND_SRC_ALPHA:
			return {source.a, source.a, source.a, source.a};
		case D3D11_BLEND_INV_SRC_ALPHA:
			return {1 - source.a, 1 - source.a, 1 - source.a, 1 - source.a};
		case D3D11_BLEND_DEST_ALPHA:
			return {destination.a, destination.a, destination.a, destination.a};
		case D3D11_BLEND_INV_DEST_ALPHA:
			return {1 - destination.a, 1 - destination.a, 1 - destination.a, 1 - destination.a};
		case D3D11_BLEND_DEST_COLOR:
			return destination;
		case D3D11_BLEND_INV_DEST_COLOR:
			return {1 - destination.r, 1 - destination.g, 1 - destination.b, 1 - destination.a};
		// D3D11_BLEND_ONE has no case of its own and is answered here.
		default:
			return {1, 1, 1, 1};
	}
}

float blendOperation(std::uint32_t operation, float source, float sourceFactor, float destination,
	float destinationFactor)
{
	switch(operation)
	{
		case D3D11_BLEND_OP_SUBTRACT:
			return source * sourceFactor - destination * destinationFactor;
		case D3D11_BLEND_OP_REV_SUBTRACT:
			return destination * destinationFactor - source * sourceFactor;
		// Minimum and maximum compare the plain colours and ignore both factors, as Direct3D
		// defines them.
		case D3D11_BLEND_OP_MIN:
			return std::min(source, destination);
		case D3D11_BLEND_OP_MAX:
			return std::max(source, destination);
		// D3D11_BLEND_OP_ADD ends up here.
		default:
			return source * sourceFactor + destination * destinationFactor;
	}
}
}

Color4 readTexel(const TexelImage& image, std::int32_t x, std::int32_t y)
{
	const std::uint8_t* texel = image.bytes + std::size_t(y) * image.rowPitch + std::size_t(x) * 4;
	if(image.bgra)
		return {unorm(texel[2]), unorm(texel[1]), unorm(texel[0]), unorm(texel[3])};
	return {unorm(texel[0]), unorm(texel[1]), unorm(texel[2]), unorm(texel[3])};
}

void writeTexel(const TexelImage& image, std::int32_t x, std::int32_t y, const Color4& color, std::uint32_t mask)
{
	std::uint8_t* texel = image.bytes + std::size_t(y) * image.rowPitch + std::size_t(x) * 4;
	// Only red and blue trade places between the two layouts; green stays at byte 1 and alpha at
	// byte 3.
	const std::int32_t red = image.bgra ? 2 : 0;
	const std::int32_t blue = image.bgra ? 0 : 2;
	if(mask & 1)
		texel[red] = toByte(color.r);
	if(mask & 2)
		texel[1] = toByte(color.g);
	if(mask & 4)
		texel[blue] = toByte(color.b);
	if(mask & 8)
		texel[3] = toByte(color.a);
}

Color4 samplePoint(const TexelImage& image, float u, float v)
{
	if(image.width <= 0 || image.height <= 0)
		return {0, 0, 0, 0};
	float x = std::floor(u * float(image.width));
	float y = std::floor(v * float(image.height));
	// The clamp runs on the float, before the cast, so a huge coordinate cannot overflow the
	// integer; infinity and NaN take column 0. With width 4, u = 0.6 gives column 2, and u = 1
	// gives 4, clamped to 3.
	std::int32_t column = std::isfinite(x) ? std::int32_t(std::clamp(x, 0.0f, float(image.width - 1))) : 0;
	std::int32_t row = std::isfinite(y) ? std::int32_t(std::clamp(y, 0.0f, float(image.height - 1))) : 0;
	return readTexel(image, column, row);
}

Color4 sampleLinear(const TexelImage& image, float u, float v)
{
	// NaN would pass through the clamps below and make the integer casts undefined, so such
	// coordinates give transparent black here, where samplePoint falls back to column or row 0.
	if(image.width <= 0 || image.height <= 0 || !std::isfinite(u) || !std::isfinite(v))
		return {0, 0, 0, 0};
	// Taking off half a texel puts texel centres on whole numbers. With width 4, u = 0.5 gives x =
	// 1.5: left is 1, the weight 0.5, and columns 1 and 2 count equally. At u = 0, x is -0.5 and
	// both columns clamp to 0, so the edge texel comes out unmixed.
	float x = std::clamp(u * float(image.width) - 0.5f, -1.0f, float(image.width));
	float y = std::clamp(v * float(image.height) - 0.5f, -1.0f, float(image.height));
	float left = std::floor(x);
	float top = std::floor(y);
	float weightX = x - left;
	float weightY = y - top;
	auto texel = [&](float column, float row) {
		return readTexel(image, std::int32_t(std::clamp(column, 0.0f, float(image.width - 1))),
			std::int32_t(std::clamp(row, 0.0f, float(image.height - 1))));
	};
	Color4 upper = mix(texel(left, top), texel(left + 1, top), weightX);
	Color4 lower = mix(texel(left, top + 1), texel(left + 1, top + 1), weightX);
	return mix(upper, lower, weightY);
}

Color4 blendColors(const BlendSetup& setup, const Color4& source, const Color4& destination)
{
	// The source goes out unclamped here; toByte limits it when it is written.
	if(!setup.enabled)
		return source;
	Color4 sourceFactor = blendFactor(setup.source, source, destination);
	Color4 destinationFactor = blendFactor(setup.destination, source, destination);
	float sourceAlphaFactor = blendFactor(setup.sourceAlpha, source, destination).a;
	float destinationAlphaFactor = blendFactor(setup.destinationAlpha, source, destination).a;
	// Colour and alpha each have their own factors and operation. With source alpha 0.25, factors
	// SRC_ALPHA and INV_SRC_ALPHA and addition, red 1 over red 0 gives 1 * 0.25 + 0 * 0.75 = 0.25.
	// The write mask is not applied here; writeTexel takes it as an argument.
	return {clampUnit(blendOperation(setup.operation, source.r, sourceFactor.r, destination.r, destinationFactor.r)),
		clampUnit(blendOperation(setup.operation, source.g, sourceFactor.g, destination.g, destinationFactor.g)),
		clampUnit(blendOperation(setup.operation, source.b, sourceFactor.b, destination.b, destinationFactor.b)),
		clampUnit(blendOperation(setup.operationAlpha, source.a, sourceAlphaFactor, destination.a,
			destinationAlphaFactor))};
}
