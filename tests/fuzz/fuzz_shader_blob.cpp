#include "d3dlayer/ShaderBlob.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Reads the bytes as a shader of the Direct3D layer. A blob that is accepted must be exactly the
// blob its program and inputs make again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	std::uint32_t program = 0;
	std::vector<std::uint32_t> inputs;
	if(!readShaderBlob(data, size, program, inputs))
		return 0;
	std::vector<std::uint8_t> made = makeShaderBlob(program, inputs);
	if(made.size() != size || std::memcmp(made.data(), data, size) != 0)
		std::abort();
	return 0;
}
