#include "foundation/Json.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
const char* const FAILS = nullptr;

struct ReadCase
{
	std::string text;
	const char* written; // the parsed tree written back, or FAILS
};
}

TEST(Json, ReaderAcceptsAndRefusesAsDocumented)
{
	const ReadCase cases[] = {
		{"", FAILS},
		{" \t\r\n", FAILS},
		{"TRUE", "true"},
		{"False", "false"},
		{"NULL", "null"},
		{"trueish", "true"},
		{"tru", FAILS},
		{"nul", FAILS},
		{"[1,2]xyz", "[1,2]"},
		{" \r\n\t[ 1 ,\t2 ] ", "[1,2]"},
		{"[1 2]", FAILS},
		{"[1,]", FAILS},
		{"[,1]", FAILS},
		{"[", FAILS},
		{"[1", FAILS},
		{"[1,", FAILS},
		{"[]", "[]"},
		{"[ ]", "[]"},
		{"{}", "{}"},
		{"{ }", "{}"},
		{"{\"a\":1,\"a\":2}", "{\"a\":2}"},
		{"{\"a\":null,\"b\":[true,{}]}", "{\"a\":null,\"b\":[true,{}]}"},
		{"{ \"a\" : 1 }", "{\"a\":1}"},
		{"{a:1}", FAILS},
		{"{\"a\":1,}", FAILS},
		{"{\"a\" 1}", FAILS},
		{"{\"a\":}", FAILS},
		{"{\"a\":1 \"b\":2}", FAILS},
		{"{", FAILS},
		{"{\"a\"", FAILS},
		{"{\"a\":", FAILS},
		{"{\"a\":1", FAILS},
		{"\"\\u00\"", FAILS},
		{"\"\\u", FAILS},
		{"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", "\"\\\"\\/\\\\\\b\\f\\n\\r\\t\""},
		{"\"\\x\"", FAILS},
		{"\"a\tb\"", "\"a\\tb\""},
		{"\"a\x01\"", FAILS},
		{"\"a\nb\"", FAILS},
		{"\"unclosed", FAILS},
		{"012", "0"},
		{"-0", "-0"},
		{"1.5e3", "1500"},
		{"2E-2", "0.02"},
		{"1E+2", "100"},
		{"0.25", "0.25"},
		{"-12.5", "-12.5"},
		{"1.", FAILS},
		{"-", FAILS},
		{"-a", FAILS},
		{".5", FAILS},
		{"1e", FAILS},
		{"1e+", FAILS},
		{"+1", FAILS},
		{"'a'", FAILS},
	};
	for(const ReadCase& c : cases)
	{
		std::unique_ptr<JSON_VALUE> value = parseJson(c.text.c_str());
		if(!c.written)
			EXPECT_EQ(value, nullptr) << c.text;
		else if(!value)
			ADD_FAILURE() << c.text << " failed to parse";
		else
			EXPECT_EQ(jsonToText(value.get()), c.written) << c.text;
	}
}

TEST(Json, DecimalFractionsAccumulateDigitByDigit)
{
	// 2E-2 is 2 divided by 10 twice, which is not the double nearest 0.02.
	EXPECT_EQ(parseJson("2E-2")->getNumber(), 2.0 / 10 / 10);
	EXPECT_EQ(parseJson("0.1")->getNumber(), 0.1);
	EXPECT_TRUE(std::signbit(parseJson("-0")->getNumber()));
}

TEST(Json, AbsurdExponentsEndAtOnce)
{
	const std::pair<const char*, double> cases[] = {
		{"1e999999999", std::numeric_limits<double>::infinity()},
		{"-1e999999999", -std::numeric_limits<double>::infinity()},
		{"1e-999999999", 0.0},
		{"0e999999999", 0.0},
		{"5e99999999999999999999999999999", std::numeric_limits<double>::infinity()},
	};
	for(const auto& c : cases)
	{
		std::unique_ptr<JSON_VALUE> value = parseJson(c.first);
		ASSERT_NE(value, nullptr) << c.first;
		EXPECT_EQ(value->getNumber(), c.second) << c.first;
	}
}

TEST(Json, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
	EXPECT_EQ(parseJson(std::string(100000, '[').c_str()), nullptr);
	EXPECT_EQ(parseJson((std::string(100000, '[') + std::string(100000, ']')).c_str()), nullptr);
	std::string objects;
	for(int i = 0; i < 100000; ++i)
		objects += "{\"a\":";
	EXPECT_EQ(parseJson(objects.c_str()), nullptr);

	std::string deepest = std::string(256, '[') + std::string(256, ']');
	std::unique_ptr<JSON_VALUE> value = parseJson(deepest.c_str());
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(jsonToText(value.get()), deepest);
	EXPECT_EQ(parseJson((std::string(257, '[') + std::string(257, ']')).c_str()), nullptr);
}

TEST(Json, AccessorsGiveNullOrZeroForOtherKinds)
{
	std::unique_ptr<JSON_VALUE> root = parseJson("{\"list\":[1,\"two\",false],\"Name\":\"x\"}");
	ASSERT_NE(root, nullptr);
	EXPECT_TRUE(root->isObject());
	EXPECT_EQ(root->childCount(), 2u);
	EXPECT_EQ(root->getMember("name"), nullptr);
	EXPECT_EQ(root->getElement(0), nullptr);
	ASSERT_NE(root->getMember("Name"), nullptr);
	EXPECT_EQ(root->getMember("Name")->getString(), "x");

	JSON_VALUE* list = root->getMember("list");
	ASSERT_NE(list, nullptr);
	EXPECT_TRUE(list->isArray());
	EXPECT_EQ(list->childCount(), 3u);
	EXPECT_EQ(list->getMember("list"), nullptr);
	EXPECT_EQ(list->getElement(3), nullptr);
	EXPECT_EQ(list->getElement(UINT64_MAX), nullptr);
	EXPECT_TRUE(list->getElement(0)->isNumber());
	EXPECT_EQ(list->getElement(0)->getNumber(), 1.0);
	EXPECT_TRUE(list->getElement(1)->isString());
	EXPECT_TRUE(list->getElement(2)->isBool());
	EXPECT_FALSE(list->getElement(2)->getBool());
	EXPECT_EQ(list->getElement(0)->childCount(), 0u);
	EXPECT_EQ(list->getElement(1)->getElement(0), nullptr);
}

TEST(Json, CopyIsDeep)
{
	std::unique_ptr<JSON_VALUE> original = parseJson("{\"a\":[1,{\"b\":\"text\"}],\"c\":true,\"d\":null}");
	ASSERT_NE(original, nullptr);
	JSON_VALUE copy(*original);
	std::string expected = jsonToText(original.get());
	original.reset();
	EXPECT_EQ(jsonToText(&copy), expected);
}

TEST(Json, WriterSortsMembersByName)
{
	JsonObject request;
	request["type"] = new JSON_VALUE("login");
	request["email"] = new JSON_VALUE(std::string("a@b.c"));
	request["accountname"] = new JSON_VALUE("x");
	request["password"] = new JSON_VALUE("p/w");
	request["stayloggedin"] = new JSON_VALUE(true);
	JSON_VALUE value(std::move(request));
	EXPECT_EQ(jsonToText(&value),
		"{\"accountname\":\"x\",\"email\":\"a@b.c\",\"password\":\"p\\/w\",\"stayloggedin\":true,\"type\":\"login\"}");

	JsonObject bytes;
	bytes["ab"] = new JSON_VALUE();
	bytes["a"] = new JSON_VALUE();
	bytes["B"] = new JSON_VALUE();
	bytes["\x7f"] = new JSON_VALUE();
	bytes["\xc3\xa9"] = new JSON_VALUE();
	JSON_VALUE ordered(std::move(bytes));
	EXPECT_EQ(jsonToText(&ordered), "{\"B\":null,\"a\":null,\"ab\":null,\"\x7f\":null,\"\xc3\xa9\":null}");
	EXPECT_EQ(jsonToText(nullptr), "");
}

// JSON text is UTF-8 (RFC 8259, section 8.1). Characters come as UTF-8 bytes or as \u escapes, those
// beyond U+FFFF as a surrogate pair (section 7); the tree keeps them as UTF-8, whose bytes RFC 3629
// gives: U+00E9 C3 A9, U+00FC C3 BC, U+00DF C3 9F, U+00E6 C3 A6, U+0141 C5 81, U+20AC E2 82 AC,
// U+1D11E (the pair D834 DD1E) F0 9D 84 9E. What is no UTF-8 (RFC 3629, sections 3 and 10) fails.
TEST(Json, StringsAreReadAsUtf8FromItsBytesAndFromEscapes)
{
	const std::pair<std::string, const char*> cases[] = {
		{"\"caf\\u00e9\"", "caf\xc3\xa9"},
		{"\"caf\xc3\xa9\"", "caf\xc3\xa9"},
		{"\"m\\u00FCller stra\\u00dfe \\u00e6\"", "m\xc3\xbcller stra\xc3\x9f" "e \xc3\xa6"},
		{"\"m\xc3\xbcller stra\xc3\x9f" "e \xc3\xa6\"", "m\xc3\xbcller stra\xc3\x9f" "e \xc3\xa6"},
		{"\"\\u0141ucja \\u20ac\"", "\xc5\x81ucja \xe2\x82\xac"},
		{"\"\xc5\x81ucja \xe2\x82\xac\"", "\xc5\x81ucja \xe2\x82\xac"},
		{"\"\\uD834\\uDD1E\"", "\xf0\x9d\x84\x9e"},
		{"\"\xf0\x9d\x84\x9e\"", "\xf0\x9d\x84\x9e"},
		{"\"\\u0041\\u007f\"", "A\x7f"},
		// A surrogate escaped without its partner: high alone, before a plain character or escape, and
		// low alone, as the whole string, between plain characters, at either end of the low range and
		// before a high one.
		{"\"\\ud834\"", FAILS},
		{"\"\\ud834x\"", FAILS},
		{"\"\\ud834\\u0041\"", FAILS},
		{"\"\\ud834\\ud834\"", FAILS},
		{"\"\\udd1e\"", FAILS},
		{"\"a\\udd1eb\"", FAILS},
		{"\"\\uDC00\"", FAILS},
		{"\"\\udfff\"", FAILS},
		{"\"\\udd1e\\ud834\"", FAILS},
		{"\"\\u00g9\"", FAILS},
		{"\"\\u00\xc3\xa9\"", FAILS},
		// Overlong forms of '/' and of U+00E9, and C0, C1 and F5 to FF, which never appear.
		{"\"\xc0\xaf\"", FAILS},
		{"\"\xe0\x80\xaf\"", FAILS},
		{"\"\xf0\x80\x80\xaf\"", FAILS},
		{"\"\xc1\xbf\"", FAILS},
		{"\"\xe0\x83\xa9\"", FAILS},
		{"\"\xf5\x80\x80\x80\"", FAILS},
		{"\"\xff\"", FAILS},
		// A surrogate written in UTF-8, and a code beyond U+10FFFF.
		{"\"\xed\xa0\x80\"", FAILS},
		{"\"\xed\xbf\xbf\"", FAILS},
		{"\"\xf4\x90\x80\x80\"", FAILS},
		// Characters cut short, by the closing quote, another character or the end of the text.
		{"\"\xc3\"", FAILS},
		{"\"\xe2\x82\"", FAILS},
		{"\"\xf0\x9d\x84\"", FAILS},
		{"\"\xe2\x82" "A\"", FAILS},
		{"\"\xc3", FAILS},
		// A byte that only continues a character, and Latin-1 as it stands.
		{"\"\x80\"", FAILS},
		{"\"caf\xe9\"", FAILS},
		{"\"stra\xdf" "e\"", FAILS},
		{"{\"\xe9\":1}", FAILS},
	};
	for(const auto& [text, expected] : cases)
	{
		std::unique_ptr<JSON_VALUE> value = parseJson(text.c_str());
		if(!expected)
		{
			EXPECT_EQ(value, nullptr) << text;
			continue;
		}
		ASSERT_NE(value, nullptr) << text;
		ASSERT_TRUE(value->isString()) << text;
		EXPECT_EQ(value->getString(), expected) << text;
	}
	// U+0000 is a character as well, a NUL byte within the string.
	std::unique_ptr<JSON_VALUE> nul = parseJson("\"a\\u0000b\"");
	ASSERT_NE(nul, nullptr);
	EXPECT_EQ(nul->getString(), std::string("a\0b", 3));
	// A member name is a string like any other.
	std::unique_ptr<JSON_VALUE> object = parseJson("{\"J\\u00fcrgen\":1}");
	ASSERT_NE(object, nullptr);
	EXPECT_NE(object->getMember("J\xc3\xbcrgen"), nullptr);
}

// Strings are written as their UTF-8 (RFC 8259, section 8.1), with what section 7 must have escaped
// (the quote, the backslash and the control characters U+0000 to U+001F, those without a short form
// as \u00XX); DEL needs no escape. A byte that starts no UTF-8 character cannot be written as
// itself: it is written as U+FFFD, the replacement character (EF BF BD).
TEST(Json, WriterWritesStringsAsUtf8WithTheEscapesJsonAsks)
{
	const std::pair<std::string, std::string> cases[] = {
		{"caf\xc3\xa9", "\"caf\xc3\xa9\""},
		{"m\xc3\xbcller stra\xc3\x9f" "e \xc3\xa6", "\"m\xc3\xbcller stra\xc3\x9f" "e \xc3\xa6\""},
		{"\xc5\x81 \xf0\x9d\x84\x9e", "\"\xc5\x81 \xf0\x9d\x84\x9e\""},
		{"a/b", "\"a\\/b\""},
		{"\"\\", "\"\\\"\\\\\""},
		{"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
		{std::string("\x01\x1f\x7f\0", 4), "\"\\u0001\\u001f\x7f\\u0000\""},
		{"caf\xe9", "\"caf\xef\xbf\xbd\""},
		{"\xc3", "\"\xef\xbf\xbd\""},
		{"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
		{"", "\"\""},
	};
	for(const auto& c : cases)
	{
		JSON_VALUE value(c.first);
		const std::string written = jsonToText(&value);
		EXPECT_EQ(written, c.second);
		// What is written reads back as the string, but for what was no UTF-8.
		std::unique_ptr<JSON_VALUE> read = parseJson(written.c_str());
		ASSERT_NE(read, nullptr) << written;
		if(written.find("\xef\xbf\xbd") == std::string::npos)
			EXPECT_EQ(read->getString(), c.first);
	}
}

TEST(Json, WriterNumbersUse15DigitsAndAPointInAnyLocale)
{
	const std::pair<double, const char*> cases[] = {
		{1, "1"},
		{0.1, "0.1"},
		{1e21, "1e+21"},
		{1.0 / 3, "0.333333333333333"},
		{1e15, "1e+15"},
		{123456789012345, "123456789012345"},
		{0.0001, "0.0001"},
		{0.00001, "1e-05"},
		{-2.5, "-2.5"},
		{-0.0, "-0"},
		{std::nan(""), "null"},
		{std::numeric_limits<double>::infinity(), "null"},
		{-std::numeric_limits<double>::infinity(), "null"},
	};
	// A locale with a decimal comma must not leak into the text, where one is installed.
	const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
	std::string previous = std::setlocale(LC_ALL, nullptr);
	for(const char* locale : locales)
		if(std::setlocale(LC_ALL, locale))
			break;
	for(const auto& c : cases)
	{
		JSON_VALUE value(c.first);
		EXPECT_EQ(jsonToText(&value), c.second) << c.first;
	}
	std::setlocale(LC_ALL, previous.c_str());
}
