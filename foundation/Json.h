#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class JSON_VALUE;

// Containers of owned nodes. Members are ordered by unsigned byte comparison of their names, so an
// object is always written with its members sorted, whatever order they were added in.
typedef std::vector<JSON_VALUE*> JsonArray;
typedef std::map<std::string, JSON_VALUE*> JsonObject;

enum JsonType : std::uint8_t
{
	JSON_TYPE_NULL = 0,
	JSON_TYPE_STRING = 1,
	JSON_TYPE_BOOL = 2,
	JSON_TYPE_NUMBER = 3,
	JSON_TYPE_ARRAY = 4,
	JSON_TYPE_OBJECT = 5
};

// One JSON node. It owns everything below it; its strings, member names among them, are UTF-8. Build
// a container from new nodes and move it into a value: the value takes the nodes over.
class JSON_VALUE
{
public:
	JSON_VALUE() = default;
	explicit JSON_VALUE(bool value);
	explicit JSON_VALUE(double value);
	explicit JSON_VALUE(const std::string& value);
	explicit JSON_VALUE(const char* value);
	explicit JSON_VALUE(JsonArray&& elements);
	explicit JSON_VALUE(JsonObject&& members);
	// A deep copy.
	JSON_VALUE(const JSON_VALUE& other);
	JSON_VALUE& operator=(const JSON_VALUE&) = delete;
	~JSON_VALUE();

	bool isString() const { return m_type == JSON_TYPE_STRING; }
	bool isBool() const { return m_type == JSON_TYPE_BOOL; }
	bool isNumber() const { return m_type == JSON_TYPE_NUMBER; }
	bool isArray() const { return m_type == JSON_TYPE_ARRAY; }
	bool isObject() const { return m_type == JSON_TYPE_OBJECT; }

	// Unchecked: callers test the type first.
	bool getBool() const { return m_bool; }
	double getNumber() const { return m_number; }
	const std::string& getString() const { return *m_string; }

	// Null for a missing child or a value of another kind.
	JSON_VALUE* getMember(const std::string& name) const;
	JSON_VALUE* getElement(std::uint64_t index) const;
	// Elements of an array or members of an object; 0 for every other kind.
	size_t childCount() const;

private:
	friend class JsonReader;
	friend class JsonWriter;

	JsonType m_type = JSON_TYPE_NULL;
	union
	{
		bool m_bool;
		double m_number = 0;
		std::string* m_string;
		JsonArray* m_array;
		JsonObject* m_object;
	};
};

// Reads the first complete value of a NUL-terminated text; what follows it is not looked at. Null
// for an empty or all-blank text and for any error. JSON text is UTF-8 (RFC 8259): strings are kept
// as UTF-8, \u escapes (a surrogate pair as one character) decoded into it, and a string that is not
// UTF-8 (RFC 3629: a byte that starts no character, a character cut short or written longer than it
// is, a surrogate) or that escapes a surrogate without its partner is an error. Accepted beyond
// strict JSON: keywords in any case, a raw tab inside a string and a leading zero that ends the
// number ("012" reads as 0). Refused: nesting deeper than 256 arrays and objects. Of a repeated
// member name the last wins.
std::unique_ptr<JSON_VALUE> parseJson(const char* text);

// The compact text of a tree; empty for a null pointer. Numbers are written with 15 significant
// digits and a point whatever the locale, NaN and infinities as null. Strings are UTF-8 and written
// as they are, with control characters escaped; a byte that starts no UTF-8 character is written as
// U+FFFD.
std::string jsonToText(const JSON_VALUE* value);
