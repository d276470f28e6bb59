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
		{"\"caf\\u00e9\"", "\"caf?\""},
		{"\"\\u00\"", FAILS},
		{"\"\\u", FAILS},
		{"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", "\"\\\"\\/\\\\\\b\\f\\n\\r\\t\""},
		{"\"\\x\"", FAILS},
		{"\"caf\xe9\"", FAILS},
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
	bytes["\xe9"] = new JSON_VALUE();
	JSON_VALUE ordered(std::move(bytes));
	EXPECT_EQ(jsonToText(&ordered), "{\"B\":null,\"a\":null,\"ab\":null,\"?\":null,\"?\":null}");
	EXPECT_EQ(jsonToText(nullptr), "");
}

TEST(Json, WriterQuotesStringsWithoutUnicodeEscapes)
{
	const std::pair<std::string, std::string> cases[] = {
		{"caf\xe9", "\"caf?\""},
		{"a/b", "\"a\\/b\""},
		{"\"\\", "\"\\\"\\\\\""},
		{"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
		{std::string("\x01\x1f\x7f\x80\xff\0", 6), "\"??????\""},
		{"", "\"\""},
	};
	for(const auto& c : cases)
	{
		JSON_VALUE value(c.first);
		EXPECT_EQ(jsonToText(&value), c.second);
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
