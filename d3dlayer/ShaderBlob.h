#pragma once

#include <cstdint>
#include <vector>

// The compiled shaders of the Direct3D layer. There is no shader compiler here, so a shader is a
// small byte string the layer recognises: the magic, the program id, the input signature of a
// vertex shader, and a checksum over all of it. The layer runs the program as a built-in
// function; an unknown program, a wrong length or a broken checksum is refused like bad bytecode.
enum ShaderProgram : std::uint32_t
{
	SHADER_PROGRAM_TRANSFORM = 1,     // clip position = x * row 0 + y * row 1 + row 3 of the constants
	SHADER_PROGRAM_SOLID = 2,         // the vertex colour
	SHADER_PROGRAM_TEXTURED = 3,      // texture sample times the vertex colour
	SHADER_PROGRAM_SHARPEN = 4,       // the game view's sharpen filter
	SHADER_PROGRAM_COUNT = 5
};

const std::uint32_t SHADER_BLOB_MAGIC = 0x42534C51u; // "QLSB"
const std::uint32_t SHADER_SEMANTIC_POSITION = 1;
const std::uint32_t SHADER_SEMANTIC_TEXCOORD = 2;
const std::uint32_t SHADER_SEMANTIC_COLOR = 3;

// Layout, all u32 little-endian: magic, program, input count, that many semantics, checksum (the
// sum of the words before it).
inline std::vector<std::uint8_t> makeShaderBlob(std::uint32_t program, const std::vector<std::uint32_t>& inputs)
{
	std::vector<std::uint32_t> words = {SHADER_BLOB_MAGIC, program, std::uint32_t(inputs.size())};
	words.insert(words.end(), inputs.begin(), inputs.end());
	std::uint32_t sum = 0;
	for(std::uint32_t word : words)
		sum += word;
	words.push_back(sum);
	std::vector<std::uint8_t> bytes(words.size() * 4);
	for(std::size_t index = 0; index < words.size(); ++index)
		for(std::size_t byte = 0; byte < 4; ++byte)
			bytes[index * 4 + byte] = std::uint8_t(words[index] >> (8 * byte));
	return bytes;
}

// The program of a well-formed blob and its inputs; false for anything else.
inline bool readShaderBlob(const void* data, std::size_t length, std::uint32_t& program,
	std::vector<std::uint32_t>& inputs)
{
	const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
	if(!bytes || length < 16 || length % 4 != 0)
		return false;
	std::size_t wordCount = length / 4;
	auto word = [&](std::size_t index) {
		return std::uint32_t(bytes[index * 4]) | std::uint32_t(bytes[index * 4 + 1]) << 8 |
			std::uint32_t(bytes[index * 4 + 2]) << 16 | std::uint32_t(bytes[index * 4 + 3]) << 24;
	};
	if(word(0) != SHADER_BLOB_MAGIC || word(2) != wordCount - 4)
		return false;
	std::uint32_t sum = 0;
	for(std::size_t index = 0; index + 1 < wordCount; ++index)
		sum += word(index);
	if(sum != word(wordCount - 1))
		return false;
	program = word(1);
	if(program == 0 || program >= SHADER_PROGRAM_COUNT)
		return false;
	inputs.clear();
	for(std::size_t index = 3; index + 1 < wordCount; ++index)
		inputs.push_back(word(index));
	return true;
}
