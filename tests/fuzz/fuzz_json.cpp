#include "foundation/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Parses the bytes. A tree that results must write to a text the reader takes again, and a deep
// copy of it must write the same text. (Numbers may move by the reader's rounding and bytes outside
// printable ASCII become '?', so the re-read tree need not equal the first.)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	std::unique_ptr<JSON_VALUE> value = parseJson(text.c_str());
	if(!value)
		return 0;
	std::string written = jsonToText(value.get());
	if(!parseJson(written.c_str()))
		std::abort();
	JSON_VALUE copy(*value);
	value.reset();
	if(jsonToText(&copy) != written)
		std::abort();
	return 0;
}
