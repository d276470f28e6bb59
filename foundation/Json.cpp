#include "foundation/Json.h"

#include "foundation/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace
{
// Deeper documents are refused: the reader recurses once per level.
const std::uint32_t MAXIMUM_DEPTH = 256;
}

JSON_VALUE::JSON_VALUE(bool value) : m_type(JSON_TYPE_BOOL), m_bool(value) {}

JSON_VALUE::JSON_VALUE(double value) : m_type(JSON_TYPE_NUMBER), m_number(value) {}

JSON_VALUE::JSON_VALUE(const std::string& value) : m_type(JSON_TYPE_STRING), m_string(new std::string(value)) {}

JSON_VALUE::JSON_VALUE(const char* value) : m_type(JSON_TYPE_STRING), m_string(new std::string(value)) {}

JSON_VALUE::JSON_VALUE(JsonArray&& elements) : m_type(JSON_TYPE_ARRAY), m_array(new JsonArray(std::move(elements))) {}

JSON_VALUE::JSON_VALUE(JsonObject&& members) : m_type(JSON_TYPE_OBJECT), m_object(new JsonObject(std::move(members))) {}

JSON_VALUE::JSON_VALUE(const JSON_VALUE& other) : m_type(other.m_type)
{
	switch(m_type)
	{
		case JSON_TYPE_NULL:
			break;
		case JSON_TYPE_STRING:
			m_string = new std::string(*other.m_string);
			break;
		case JSON_TYPE_BOOL:
			m_bool = other.m_bool;
			break;
		case JSON_TYPE_NUMBER:
			m_number = other.m_number;
			break;
		case JSON_TYPE_ARRAY:
			m_array = new JsonArray();
			m_array->reserve(other.m_array->size());
			for(const JSON_VALUE* element : *other.m_array)
				m_array->push_back(new JSON_VALUE(*element));
			break;
		case JSON_TYPE_OBJECT:
			m_object = new JsonObject();
			for(const auto& member : *other.m_object)
				m_object->emplace_hint(m_object->end(), member.first, new JSON_VALUE(*member.second));
			break;
	}
}

JSON_VALUE::~JSON_VALUE()
{
	switch(m_type)
	{
		case JSON_TYPE_STRING:
			delete m_string;
			break;
		case JSON_TYPE_ARRAY:
			for(JSON_VALUE* element : *m_array)
				delete element;
			delete m_array;
			break;
		case JSON_TYPE_OBJECT:
			for(auto& member : *m_object)
				delete member.second;
			delete m_object;
			break;
		default:
			break;
	}
}

JSON_VALUE* JSON_VALUE::getMember(const std::string& name) const
{
	if(m_type != JSON_TYPE_OBJECT)
		return nullptr;
	auto found = m_object->find(name);
	return found != m_object->end() ? found->second : nullptr;
}

JSON_VALUE* JSON_VALUE::getElement(std::uint64_t index) const
{
	if(m_type != JSON_TYPE_ARRAY || index >= m_array->size())
		return nullptr;
	return (*m_array)[size_t(index)];
}

size_t JSON_VALUE::childCount() const
{
	if(m_type == JSON_TYPE_ARRAY)
		return m_array->size();
	if(m_type == JSON_TYPE_OBJECT)
		return m_object->size();
	return 0;
}

// The reader's state is the cursor into the NUL-terminated text. Every failure returns null, and
// the node under construction takes everything built so far with it.
class JsonReader
{
public:
	explicit JsonReader(const char* text) : m_cursor(text) {}

	// Moves over blanks; true when a character other than the terminating NUL follows.
	bool skipWhitespace()
	{
		while(*m_cursor == ' ' || *m_cursor == '\t' || *m_cursor == '\r' || *m_cursor == '\n')
			++m_cursor;
		return *m_cursor != '\0';
	}

	JSON_VALUE* parseValue(std::uint32_t depth)
	{
		char character = *m_cursor;
		if(character == '"')
		{
			++m_cursor;
			std::string text;
			return parseString(text) ? new JSON_VALUE(text) : nullptr;
		}
		if(matchKeyword("true"))
			return new JSON_VALUE(true);
		if(matchKeyword("false"))
			return new JSON_VALUE(false);
		if(matchKeyword("null"))
			return new JSON_VALUE();
		if(character == '-' || isDigit(character))
			return parseNumber();
		if(character == '{')
			return depth < MAXIMUM_DEPTH ? parseObject(depth + 1) : nullptr;
		if(character == '[')
			return depth < MAXIMUM_DEPTH ? parseArray(depth + 1) : nullptr;
		return nullptr;
	}

private:
	static bool isDigit(char character) { return character >= '0' && character <= '9'; }

	static char lowerAscii(char character)
	{
		return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
	}

	// Consumes only the keyword's own characters: "trueish" reads as true with "ish" left unread.
	bool matchKeyword(const char* keyword)
	{
		size_t length = 0;
		for(; keyword[length]; ++length)
			if(m_cursor[length] == '\0' || lowerAscii(m_cursor[length]) != keyword[length])
				return false;
		m_cursor += length;
		return true;
	}

	// Entered behind the opening quote. The text is UTF-8 (RFC 8259), and so is what is kept of it.
	bool parseString(std::string& text)
	{
		for(;;)
		{
			unsigned char character = static_cast<unsigned char>(*m_cursor);
			if(character == '"')
			{
				++m_cursor;
				return true;
			}
			if(character == '\\')
			{
				if(!parseEscape(text))
					return false;
				continue;
			}
			// The terminating NUL (an unclosed string) falls in here too.
			if(character < 0x20 && character != '\t')
				return false;
			if(character >= 0x80)
			{
				// No byte of a character beyond its first is NUL, so the look ahead ends at the text's end.
				std::uint32_t code = 0;
				const size_t length = decodeUtf8(std::string_view(m_cursor, strnlen(m_cursor, 4)), code);
				if(length == 0)
					return false;
				text.append(m_cursor, length);
				m_cursor += length;
				continue;
			}
			text.push_back(char(character));
			++m_cursor;
		}
	}

	// The four hexadecimal digits of a \u escape, the cursor on its backslash.
	bool parseCodeUnit(std::uint32_t& unit)
	{
		if(m_cursor[0] != '\\' || m_cursor[1] != 'u')
			return false;
		unit = 0;
		for(int i = 2; i < 6; ++i)
		{
			const char digit = m_cursor[i];
			std::uint32_t value = 0;
			if(isDigit(digit))
				value = std::uint32_t(digit - '0');
			else if(lowerAscii(digit) >= 'a' && lowerAscii(digit) <= 'f')
				value = std::uint32_t(lowerAscii(digit) - 'a' + 10);
			else
				return false;
			unit = unit << 4 | value;
		}
		m_cursor += 6;
		return true;
	}

	// A character beyond the first 65,536 is escaped as two code units, a high surrogate and a low one
	// (RFC 8259); a surrogate without its partner is no character and fails.
	bool parseUnicodeEscape(std::string& text)
	{
		std::uint32_t code = 0;
		if(!parseCodeUnit(code) || (code >= 0xDC00 && code <= 0xDFFF))
			return false;
		if(code >= 0xD800 && code <= 0xDBFF)
		{
			std::uint32_t low = 0;
			if(!parseCodeUnit(low) || low < 0xDC00 || low > 0xDFFF)
				return false;
			code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
		}
		appendUtf8(code, text);
		return true;
	}

	bool parseEscape(std::string& text)
	{
		static const char ESCAPED[] = "\"/\\bfnrt";
		static const char UNESCAPED[] = "\"/\\\b\f\n\r\t";
		char escaped = m_cursor[1];
		if(escaped == 'u')
			return parseUnicodeEscape(text);
		for(size_t i = 0; ESCAPED[i]; ++i)
		{
			if(escaped == ESCAPED[i])
			{
				text.push_back(UNESCAPED[i]);
				m_cursor += 2;
				return true;
			}
		}
		return false;
	}

	double parseDigits()
	{
		double value = 0;
		while(isDigit(*m_cursor))
			value = value * 10 + (*m_cursor++ - '0');
		return value;
	}

	JSON_VALUE* parseNumber()
	{
		bool negative = *m_cursor == '-';
		if(negative)
			++m_cursor;
		double value = 0;
		if(*m_cursor == '0')
			++m_cursor;
		else if(isDigit(*m_cursor))
			value = parseDigits();
		else
			return nullptr;
		if(*m_cursor == '.')
		{
			++m_cursor;
			if(!isDigit(*m_cursor))
				return nullptr;
			for(double factor = 0.1; isDigit(*m_cursor); factor *= 0.1)
				value += (*m_cursor++ - '0') * factor;
		}
		if(*m_cursor == 'e' || *m_cursor == 'E')
		{
			++m_cursor;
			bool negativeExponent = *m_cursor == '-';
			if(*m_cursor == '+' || *m_cursor == '-')
				++m_cursor;
			if(!isDigit(*m_cursor))
				return nullptr;
			// One power of ten at a time; a value that has become 0 or infinite stays so, which
			// keeps an absurd exponent from spinning.
			for(double exponent = parseDigits(); exponent > 0 && value != 0 && !std::isinf(value); exponent -= 1)
				value = negativeExponent ? value / 10 : value * 10;
		}
		return new JSON_VALUE(negative ? value * -1 : value);
	}

	JSON_VALUE* parseObject(std::uint32_t depth)
	{
		++m_cursor;
		std::unique_ptr<JSON_VALUE> object(new JSON_VALUE(JsonObject()));
		JsonObject& members = *object->m_object;
		for(;;)
		{
			if(!skipWhitespace())
				return nullptr;
			if(members.empty() && *m_cursor == '}')
				break;
			if(*m_cursor != '"')
				return nullptr;
			++m_cursor;
			std::string name;
			if(!parseString(name) || !skipWhitespace() || *m_cursor != ':')
				return nullptr;
			++m_cursor;
			if(!skipWhitespace())
				return nullptr;
			JSON_VALUE* value = parseValue(depth);
			if(!value)
				return nullptr;
			JSON_VALUE*& slot = members[name];
			delete slot;
			slot = value;
			if(!skipWhitespace())
				return nullptr;
			if(*m_cursor == '}')
				break;
			if(*m_cursor != ',')
				return nullptr;
			++m_cursor;
		}
		++m_cursor;
		return object.release();
	}

	JSON_VALUE* parseArray(std::uint32_t depth)
	{
		++m_cursor;
		std::unique_ptr<JSON_VALUE> array(new JSON_VALUE(JsonArray()));
		JsonArray& elements = *array->m_array;
		for(;;)
		{
			if(!skipWhitespace())
				return nullptr;
			if(elements.empty() && *m_cursor == ']')
				break;
			JSON_VALUE* element = parseValue(depth);
			if(!element)
				return nullptr;
			elements.push_back(element);
			if(!skipWhitespace())
				return nullptr;
			if(*m_cursor == ']')
				break;
			if(*m_cursor != ',')
				return nullptr;
			++m_cursor;
		}
		++m_cursor;
		return array.release();
	}

	const char* m_cursor;
};

class JsonWriter
{
public:
	static void write(const JSON_VALUE& value, std::string& text)
	{
		switch(value.m_type)
		{
			case JSON_TYPE_NULL:
				text.append("null");
				break;
			case JSON_TYPE_STRING:
				quoteString(*value.m_string, text);
				break;
			case JSON_TYPE_BOOL:
				text.append(value.m_bool ? "true" : "false");
				break;
			case JSON_TYPE_NUMBER:
				writeNumber(value.m_number, text);
				break;
			case JSON_TYPE_ARRAY:
				text.push_back('[');
				for(size_t i = 0; i < value.m_array->size(); ++i)
				{
					if(i > 0)
						text.push_back(',');
					write(*(*value.m_array)[i], text);
				}
				text.push_back(']');
				break;
			case JSON_TYPE_OBJECT:
				text.push_back('{');
				for(auto member = value.m_object->begin(); member != value.m_object->end(); ++member)
				{
					if(member != value.m_object->begin())
						text.push_back(',');
					quoteString(member->first, text);
					text.push_back(':');
					write(*member->second, text);
				}
				text.push_back('}');
				break;
		}
	}

private:
	// printf's %.15g, but with a point whatever the locale.
	static void writeNumber(double number, std::string& text)
	{
		if(std::isnan(number) || std::isinf(number))
		{
			text.append("null");
			return;
		}
		char buffer[32];
		std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), number, std::chars_format::general, 15);
		text.append(buffer, result.ptr);
	}

	// The string's characters as they are, UTF-8, with the escapes JSON asks for: the quote and the
	// backslash, and the control characters, which have no form of their own. A byte that starts no
	// UTF-8 character is written as U+FFFD, the replacement character, so that the text stays JSON.
	static void quoteString(const std::string& value, std::string& text)
	{
		text.push_back('"');
		for(size_t at = 0; at < value.size();)
		{
			const char character = value[at];
			const unsigned char byte = static_cast<unsigned char>(character);
			if(byte >= 0x80)
			{
				std::uint32_t code = 0;
				const size_t length = decodeUtf8(std::string_view(value).substr(at), code);
				if(length == 0)
					appendUtf8(0xFFFD, text);
				else
					text.append(value, at, length);
				at += length > 0 ? length : 1;
				continue;
			}
			++at;
			switch(byte)
			{
				case '"':
				case '\\':
				case '/':
					text.push_back('\\');
					text.push_back(character);
					break;
				case '\b':
					text.append("\\b");
					break;
				case '\f':
					text.append("\\f");
					break;
				case '\n':
					text.append("\\n");
					break;
				case '\r':
					text.append("\\r");
					break;
				case '\t':
					text.append("\\t");
					break;
				default:
					if(byte < 0x20)
					{
						static const char HEX[] = "0123456789abcdef";
						text.append("\\u00");
						text.push_back(HEX[byte >> 4]);
						text.push_back(HEX[byte & 0xF]);
					}
					else
						text.push_back(character);
					break;
			}
		}
		text.push_back('"');
	}
};

std::unique_ptr<JSON_VALUE> parseJson(const char* text)
{
	JsonReader reader(text);
	if(!reader.skipWhitespace())
		return nullptr;
	return std::unique_ptr<JSON_VALUE>(reader.parseValue(0));
}

std::string jsonToText(const JSON_VALUE* value)
{
	std::string text;
	if(value)
		JsonWriter::write(*value, text);
	return text;
}
