/*
 * Builds each shader blob on the first call and returns the same vector afterwards, so the
 * references stay valid until the program's statics are destroyed.
 */
#include "render_native/Direct3D11Shaders.h"

#include "d3dlayer/ShaderBlob.h"

const std::vector<std::uint8_t>& direct3D11VertexShader()
{
	// The input layout is checked against these semantics, so its element names must match them.
	static const std::vector<std::uint8_t> blob = makeShaderBlob(SHADER_PROGRAM_TRANSFORM,
		{SHADER_SEMANTIC_POSITION, SHADER_SEMANTIC_TEXCOORD, SHADER_SEMANTIC_COLOR});
	return blob;
}

const std::vector<std::uint8_t>& direct3D11SolidShader()
{
	static const std::vector<std::uint8_t> blob = makeShaderBlob(SHADER_PROGRAM_SOLID, {});
	return blob;
}

const std::vector<std::uint8_t>& direct3D11TexturedShader()
{
	static const std::vector<std::uint8_t> blob = makeShaderBlob(SHADER_PROGRAM_TEXTURED, {});
	return blob;
}

const std::vector<std::uint8_t>& direct3D11SharpenShader()
{
	static const std::vector<std::uint8_t> blob = makeShaderBlob(SHADER_PROGRAM_SHARPEN, {});
	return blob;
}
