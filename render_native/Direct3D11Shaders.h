#pragma once

#include <cstdint>
#include <vector>

// The compiled shaders of the Direct3D 11 back end, in the bytecode the Direct3D layer runs (see
// d3dlayer/ShaderBlob.h): the transforming vertex shader with its POSITION, TEXCOORD and COLOR
// inputs, and the pixel shaders "SOLID COLORS", "RGBA TEXTURES" and the sharpen filter.
const std::vector<std::uint8_t>& direct3D11VertexShader();
const std::vector<std::uint8_t>& direct3D11SolidShader();
const std::vector<std::uint8_t>& direct3D11TexturedShader();
const std::vector<std::uint8_t>& direct3D11SharpenShader();
