#include "foundation/Json.h"
#include "foundation/Utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// Whether the writer's compact text holds a number: a digit or a minus sign outside the strings.
bool writesNumbers(const std::string& written)
{
	bool inString = false;
	for(std::size_t at = 0; at < written.size(); ++at)
	{
		const char character = written[at];
		if(inString && character == '\\')
			++at;
		else if(character == '"')
			inString = !inString;
		else if(!inString && (character == '-' || (character >= '0' && character <= '9')))
			return true;
	}
	return false;
}
}

// Parses the bytes. A tree that results must write to a text in UTF-8 that the reader takes again,
// and a deep copy of it must write the same text. Strings come through the writer whole: without
// numbers, which may move by the reader's rounding, the text read again writes the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	std::unique_ptr<JSON_VALUE> value = parseJson(text.c_str());
	if(!value)
		return 0;
	std::string written = jsonToText(value.get());
	std::unique_ptr<JSON_VALUE> again = parseJson(written.c_str());
	if(!again || classifyUtf8(written) == Utf8Content::NOT_UTF8)
		std::abort();
	if(!writesNumbers(written) && jsonToText(again.get()) != written)
		std::abort();
	JSON_VALUE copy(*value);
	value.reset();
	if(jsonToText(&copy) != written)
		std::abort();
	return 0;
}
