#include "WorldFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/TextWrap.h"
#include "game/Game.h"
#include "net/NetworkMessage.h"
#include "net/ProtocolGame.h"
#include "support/HeapBytes.h"
#include "support/PeerFraming.h"
#include "world/AnimatedText.h"
#include "world/Creature.h"
#include "world/DistanceEffect.h"
#include "world/Item.h"
#include "world/Map.h"
#include "world/ScreenText.h"
#include "world/StaticText.h"
#include "world/Tile.h"
#include "world/WrappedLines.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
const std::uint16_t GROUND = 100;

// Every glyph of font 1 advances 6 pixels, 'W' 40; no trailing width.
class MapTextsTest : public WorldTest
{
protected:
	void SetUp() override
	{
		WorldTest::SetUp();
		setGlyphs(6);
		g_engine.setGlyph(1, 'W', 0, 0, 40, 14);
		setFontMetrics({[](std::uint8_t font, std::uint8_t character) { return g_engine.getGlyphAdvance(font, character); },
			[](std::uint8_t font) { return g_engine.getFontTrailingWidth(font); }});
		registerType(0, GROUND, makeType(1, 1, 1, 1, 1, 1, 1, ThingFlag::Ground, 10));
		g_engine.setTextualEffects(true);
		g_overlayScale = 1.0f;
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(CENTRE);
		auto* player = new Creature();
		player->setId(1);
		g_map.addCreature(1, player);
		g_map.setLocalPlayer(player);
		g_map.getOrCreateTile(CENTRE)->addThing(player, false, false);
	}

	void TearDown() override
	{
		// Expire every text the test left, then drop the map's content.
		g_tickStamp += 1000000;
		g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
		g_map.shiftTiles(8);
		g_map.reset();
		g_map.setCenterPosition(Position());
		setGlyphs(0);
		WorldTest::TearDown();
	}

	static void setGlyphs(std::int16_t width)
	{
		g_engine.setGlyph(1, 0, 0, 0, 0, 14);
		for(std::int32_t character = 1; character < 256; ++character)
			g_engine.setGlyph(1, std::uint8_t(character), 0, 0, width, 14);
	}

	// The (x, y, text) of each text drawn since the last look, without the player's empty name.
	struct Drawn
	{
		std::int64_t x, y;
		std::string text;
	};
	std::vector<Drawn> takeTexts()
	{
		std::vector<Drawn> drawn;
		for(const SurfaceCall& call : m_surface->callsTo("drawKeptText"))
			if(!call.text.empty())
				drawn.push_back({call.arguments[1], call.arguments[2], call.text});
		m_surface->m_calls.clear();
		return drawn;
	}

	// Say lines through the game protocol's dispatch at 772, as one packet: statement id, speaker,
	// mode, square and a text.
	static void receiveSpeech(const std::vector<std::pair<std::string, Position>>& lines,
		const std::string& text = "hello")
	{
		std::vector<std::uint8_t> bytes;
		for(const auto& [speaker, square] : lines)
		{
			bytes.push_back(0xAA);
			appendU32(bytes, 0);
			appendString(bytes, speaker);
			bytes.push_back(ProtocolGame::toWireMessageMode(MessageMode::Say));
			appendU16(bytes, square.x);
			appendU16(bytes, square.y);
			bytes.push_back(square.z);
			appendString(bytes, text);
		}
		receive(bytes);
	}
	// An animated text through the game protocol's dispatch at 772: square, colour and text.
	static void receiveAnimatedText(const Position& square, std::uint8_t colour, const std::string& text)
	{
		std::vector<std::uint8_t> bytes = {0x84};
		appendU16(bytes, square.x);
		appendU16(bytes, square.y);
		bytes.push_back(square.z);
		bytes.push_back(colour);
		appendString(bytes, text);
		receive(bytes);
	}
	static void receive(const std::vector<std::uint8_t>& bytes)
	{
		g_game.setupFeatures(772, 772);
		auto message = std::make_unique<NetworkMessage>();
		std::copy(bytes.begin(), bytes.end(), message->getBuffer());
		message->setLength(std::uint32_t(bytes.size()));
		ProtocolGame().parseMessages(*message);
	}
	static void appendString(std::vector<std::uint8_t>& bytes, const std::string& text)
	{
		appendU16(bytes, std::uint16_t(text.size()));
		bytes.insert(bytes.end(), text.begin(), text.end());
	}
	// Speakers "<name> 0" to "<name> count-1" on one square.
	static std::vector<std::pair<std::string, Position>> speakers(const std::string& name, std::int32_t count,
		const Position& square)
	{
		std::vector<std::pair<std::string, Position>> lines;
		for(std::int32_t number = 0; number < count; ++number)
			lines.emplace_back(name + " " + std::to_string(number), square);
		return lines;
	}

	const Position CENTRE{100, 100, 7};
};
}

TEST_F(MapTextsTest, NumbersArrivingQuicklyAtASquareAreSummed)
{
	const struct
	{
		std::string first, second;
		std::uint32_t gap;
		std::uint8_t secondColour;
		std::vector<std::string> texts;
	} cases[] = {
		{"12", "8", 0, 5, {"20"}},
		{"12", "-8", 0, 5, {"4"}},
		{"12", "8", 249, 5, {"20"}},
		{"12", "8", 250, 5, {"12", "8"}},
		{"12", "8", 0, 6, {"12", "8"}},
		{"12", "8a", 0, 5, {"12", "8a"}},
		{"2147483647", "1", 0, 5, {"2147483647", "1"}},
		{"-2147483647", "-1", 0, 5, {"-2147483648"}},
		{"99999999999999999999", "1", 0, 5, {"99999999999999999999", "1"}},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.first + " " + c.second + " " + std::to_string(c.gap));
		g_tickStamp = 10000;
		g_map.addAnimatedText(CENTRE, 5, c.first);
		g_tickStamp += c.gap;
		g_map.addAnimatedText(CENTRE, c.secondColour, c.second);
		std::vector<std::string> texts;
		for(const auto& text : g_map.getAnimatedTexts())
			texts.push_back(text->getText());
		EXPECT_EQ(texts, c.texts);
		g_tickStamp += 1000000;
		g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
		EXPECT_TRUE(g_map.getAnimatedTexts().empty());
	}
}

TEST_F(MapTextsTest, FloatingTextsStackRiseAndStayInsideTheView)
{
	g_tickStamp = 1000;
	g_map.addAnimatedText(CENTRE, 215, "12");
	g_map.addAnimatedText(CENTRE, 215, "hit");
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 2u);
	// The centre square's middle is (7 * 32 + 16, 5 * 32); the text is 8 below it.
	EXPECT_EQ(drawn[0].x, 240 - 6);
	EXPECT_EQ(drawn[0].y, 160 + 8);
	EXPECT_EQ(drawn[1].y, 160 + 8 + 10);
	g_tickStamp = 1500;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	EXPECT_EQ(takeTexts()[0].y, 160 + 8 - 24);
	g_tickStamp = 2000;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	EXPECT_TRUE(takeTexts().empty());
	EXPECT_TRUE(g_map.getAnimatedTexts().empty());

	// Pushed inside from the left; a text wider than the view aligns by its right end.
	g_tickStamp = 0;
	AnimatedText narrow(CENTRE, 215, 0, "1234");
	narrow.draw(5, 100, 0, 0, 480, 352);
	AnimatedText wide(CENTRE, 215, 0, std::string(100, '9'));
	wide.draw(5, 100, 0, 0, 480, 352);
	drawn = takeTexts();
	EXPECT_EQ(drawn[0].x, 1);
	EXPECT_EQ(drawn[1].x, 480 - 300 - 1 - 300);
}

TEST_F(MapTextsTest, ANumberGoesToTheOldestRecentNumberOfItsSquareAndColourThatTakesIt)
{
	const Position east(101, 100, 7);
	g_map.getOrCreateTile(east);
	auto texts = [] {
		std::vector<std::string> shown;
		for(const auto& text : g_map.getAnimatedTexts())
			shown.push_back(text->getText());
		return shown;
	};
	g_tickStamp = 1000;
	// The first number is too big to take a 1, so both wait for more; the 5 fits only the second.
	g_map.addAnimatedText(CENTRE, 5, "2147483647");
	g_map.addAnimatedText(CENTRE, 5, "1");
	g_map.addAnimatedText(east, 5, "7");
	g_map.addAnimatedText(CENTRE, 6, "7");
	g_map.addAnimatedText(CENTRE, 5, "5");
	g_map.addAnimatedText(CENTRE, 5, "hit");
	g_map.addAnimatedText(east, 5, "-2");
	EXPECT_EQ(texts(), (std::vector<std::string>{"2147483647", "6", "5", "7", "hit"}));
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 5u);
	// Three texts of the centre square were younger than a quarter second when "hit" came.
	EXPECT_EQ(drawn[4].y, drawn[0].y + 30);

	// A quarter second later the square starts again: no offset, no sum.
	g_tickStamp = 1250;
	g_map.addAnimatedText(CENTRE, 5, "1");
	g_map.addAnimatedText(CENTRE, 5, "2");
	EXPECT_EQ(texts().back(), "3");
	// Once the first ones are gone, what stays is still summed and stacked.
	g_tickStamp = 2000;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	EXPECT_EQ(texts(), std::vector<std::string>{"3"});
	g_map.addAnimatedText(east, 5, "2");
	g_map.addAnimatedText(CENTRE, 5, "hit");
	g_tickStamp = 2249;
	g_map.addAnimatedText(CENTRE, 5, "4");
	EXPECT_EQ(texts(), (std::vector<std::string>{"3", "2", "hit", "4"}));
	takeTexts();
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 4u);
	EXPECT_EQ(drawn[3].y - drawn[2].y, 10 + 249 * 48 / 1000);
}

TEST_F(MapTextsTest, FloatingTextsAreShownOnlyWhereThePlayerCanSeeThem)
{
	const Position below(101, 101, 8);
	g_map.getOrCreateTile(Position(101, 101, 9));
	g_map.getOrCreateTile(below);
	g_map.addAnimatedText(below, 5, "1");
	EXPECT_EQ(g_map.getAnimatedTexts().size(), 1u);
	// Ground over the square between the floors hides it.
	g_map.getOrCreateTile(Position(101, 101, 7))->addThing(createItem(Position(101, 101, 7), GROUND, 1, -1), false, false);
	g_map.addAnimatedText(Position(101, 101, 9), 5, "2");
	// Too far off, no tile, or with textual effects off: nothing.
	g_map.getOrCreateTile(Position(109, 100, 7));
	g_map.addAnimatedText(Position(109, 100, 7), 5, "3");
	g_map.addAnimatedText(Position(99, 99, 7), 5, "4");
	g_engine.setTextualEffects(false);
	g_map.addAnimatedText(CENTRE, 5, "5");
	EXPECT_EQ(g_map.getAnimatedTexts().size(), 1u);
}

TEST_F(MapTextsTest, SpeechLastsByItsLengthAndKeepsTenMessages)
{
	const struct
	{
		std::uint8_t mode;
		size_t length;
		std::uint32_t duration;
	} cases[] = {{1, 10, 3000}, {1, 100, 6000}, {3, 100, 12000}, {7, 10, 3000}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.length);
		g_tickStamp = 500;
		StaticText bubble(CENTRE);
		bubble.pushMessage("Ann", c.mode, std::string(c.length, 'a'));
		g_tickStamp = 500 + c.duration - 1;
		bubble.draw(240, 160, 0, 0, 480, 352);
		EXPECT_FALSE(bubble.isFinished());
		// Mode 7 has no header and no colour: the bubble shows nothing.
		EXPECT_EQ(takeTexts().empty(), c.mode == 7);
		g_tickStamp = 500 + c.duration;
		bubble.draw(240, 160, 0, 0, 480, 352);
		EXPECT_TRUE(bubble.isFinished());
		EXPECT_TRUE(takeTexts().empty());
	}

	StaticText bubble(CENTRE);
	for(int i = 0; i <= 10; ++i)
		bubble.pushMessage("Ann", 1, "m" + std::to_string(i));
	bubble.draw(240, 160, 0, 0, 480, 352);
	std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 10u);
	EXPECT_EQ(drawn[0].text, "Ann says:\n");
	EXPECT_EQ(drawn[1].text, "m1\n");
	EXPECT_EQ(drawn[9].text, "m9\n");
}

TEST_F(MapTextsTest, MessagesJoinTheBubbleOfTheirSpeakerModeAndSquare)
{
	g_map.addStaticText(CENTRE, "Ann", 1, "hello");
	g_map.addStaticText(CENTRE, "Ann", 1, "again");
	g_map.addStaticText(CENTRE, "Ann", 3, "loud");
	g_map.addStaticText(CENTRE, "Bob", 1, "hi");
	ASSERT_EQ(g_map.getStaticTexts().size(), 3u);
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 3u + 2u + 2u);
	EXPECT_EQ(drawn[1].text, "hello\n");
	EXPECT_EQ(drawn[2].text, "again");
	EXPECT_EQ(drawn[3].text, "Ann yells:\n");
	// The last line of a bubble stands 8 pixels above the square's top at scale 1.
	EXPECT_EQ(drawn[2].y, 160 + 1 - 9);
	EXPECT_EQ(drawn[0].y, 160 + 1 - 9 - 28);
}

TEST_F(MapTextsTest, BubblesThatExpireTogetherLeaveInOneFrameAndTheirSpeakersStartAgainAtTheEnd)
{
	g_tickStamp = 1000;
	g_map.addStaticText(CENTRE, "Ann", 1, "short");
	g_map.addStaticText(CENTRE, "Bob", 1, std::string(100, 'b'));
	g_map.addStaticText(CENTRE, "Cid", 1, "short");
	g_map.addStaticText(CENTRE, "Dan", 1, "short");
	g_tickStamp = 4000;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	ASSERT_EQ(g_map.getStaticTexts().size(), 1u);
	EXPECT_EQ(g_map.getStaticTexts()[0]->getName(), "Bob");
	// A new message of a speaker whose bubble went makes a new one behind the others.
	g_map.addStaticText(CENTRE, "Cid", 1, "back");
	g_map.addStaticText(CENTRE, "Bob", 1, "more");
	g_map.addStaticText(CENTRE, "Ann", 1, "back");
	std::vector<std::string> names;
	for(const auto& bubble : g_map.getStaticTexts())
		names.push_back(bubble->getName());
	EXPECT_EQ(names, (std::vector<std::string>{"Bob", "Cid", "Ann"}));
	takeTexts();
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	std::vector<std::string> lines;
	for(const Drawn& line : takeTexts())
		lines.push_back(line.text);
	EXPECT_EQ(lines.back(), "back");
	EXPECT_NE(std::find(lines.begin(), lines.end(), "more"), lines.end());
}

// A server that keeps talking must not make every frame draw all it ever said: past a thousand
// bubbles the oldest makes way, and past a thousand floating texts further ones are dropped.
TEST_F(MapTextsTest, BubblesAndFloatingTextsStopGrowingAtAThousand)
{
	g_tickStamp = 1000;
	for(std::int32_t speaker = 0; speaker <= 1000; ++speaker)
		g_map.addStaticText(CENTRE, "Speaker " + std::to_string(speaker), 1, "hello");
	ASSERT_EQ(g_map.getStaticTexts().size(), 1000u);
	EXPECT_EQ(g_map.getStaticTexts().front()->getName(), "Speaker 1");
	EXPECT_EQ(g_map.getStaticTexts().back()->getName(), "Speaker 1000");
	// A speaker still shown joins its bubble; the one that made way starts a new one at the end.
	g_map.addStaticText(CENTRE, "Speaker 1", 1, "again");
	g_map.addStaticText(CENTRE, "Speaker 0", 1, "back");
	ASSERT_EQ(g_map.getStaticTexts().size(), 1000u);
	EXPECT_EQ(g_map.getStaticTexts().front()->getName(), "Speaker 2");
	EXPECT_EQ(g_map.getStaticTexts().back()->getName(), "Speaker 0");
	g_map.addStaticText(CENTRE, "Speaker 1", 1, "third");
	EXPECT_EQ(g_map.getStaticTexts().size(), 1000u);

	for(std::int32_t text = 0; text <= 1000; ++text)
		g_map.addAnimatedText(CENTRE, 215, "hit");
	EXPECT_EQ(g_map.getAnimatedTexts().size(), 1000u);
	// Every bubble left and every text still draws and expires.
	g_tickStamp += 1000000;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	EXPECT_TRUE(g_map.getStaticTexts().empty());
	EXPECT_TRUE(g_map.getAnimatedTexts().empty());
}

// Speech far off must not push out the bubble the player is reading: at the thousand bubbles the
// oldest out of view makes way, and the oldest of all only when every one is in view. In view is
// where the game view draws a square (a floor above one square further up and left per level) and a
// square more each way, for the step being walked.
TEST_F(MapTextsTest, SpeechFarOffMakesWayBeforeTheBubblesInView)
{
	const Position farOff(300, 300, 7);
	g_tickStamp = 1000;
	receiveSpeech({{"Ann", Position(101, 100, 7)}});
	receiveSpeech(speakers("Far", 1000, farOff));
	auto names = [] {
		std::vector<std::string> names;
		for(const auto& bubble : g_map.getStaticTexts())
			names.push_back(bubble->getName());
		return names;
	};
	ASSERT_EQ(names().size(), 1000u);
	EXPECT_EQ(names()[0], "Ann");
	EXPECT_EQ(names()[1], "Far 1");
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	std::vector<std::string> lines;
	for(const Drawn& line : takeTexts())
		lines.push_back(line.text);
	EXPECT_NE(std::find(lines.begin(), lines.end(), "Ann says:\n"), lines.end());

	// What is in view goes with the view: once the player stands among other speakers, Ann is the
	// oldest out of view, and the new speakers' bubbles stay while speech far off goes on.
	const Position elsewhere(500, 500, 7);
	g_map.setCenterPosition(elsewhere);
	receiveSpeech(speakers("Near", 2, elsewhere));
	ASSERT_EQ(names().size(), 1000u);
	EXPECT_EQ(names().front(), "Far 2");
	EXPECT_EQ(names().back(), "Near 1");
	g_tickStamp = 2000;
	receiveSpeech(speakers("Again", 999, farOff));
	ASSERT_EQ(names().size(), 1000u);
	EXPECT_EQ(names()[0], "Near 0");
	EXPECT_EQ(names()[1], "Near 1");
	EXPECT_EQ(names()[2], "Again 1");
	// Bubbles that expire leave the others at other places; those are looked at afresh.
	g_tickStamp = 4500;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	ASSERT_EQ(names().front(), "Again 1");
	receiveSpeech(speakers("Later", 3, farOff));
	ASSERT_EQ(names().size(), 1000u);
	EXPECT_EQ(names().front(), "Again 2");

	const struct
	{
		Position square;
		bool inView;
	} squares[] = {
		{Position(108, 106, 7), true},
		{Position(92, 94, 7), true},
		{Position(109, 100, 7), false},
		{Position(100, 107, 7), false},
		{Position(109, 101, 6), true},
		{Position(92, 100, 6), false},
		{Position(91, 100, 8), true},
		{Position(108, 100, 8), false},
	};
	for(const auto& c : squares)
	{
		SCOPED_TRACE(testing::Message() << c.square.x << "," << c.square.y << "," << int(c.square.z));
		g_map.reset();
		g_map.setCenterPosition(CENTRE);
		receiveSpeech({{"Ann", c.square}});
		receiveSpeech(speakers("Far", 1000, farOff));
		EXPECT_EQ(names().front() == "Ann", c.inView);
	}
}

TEST_F(MapTextsTest, LongWordsAreCutWithHyphensAndBubblesShowTenLines)
{
	StaticText bubble(CENTRE);
	bubble.pushMessage("Ann", 1, std::string(500, 'a'));
	bubble.draw(240, 160, 0, 0, 480, 352);
	std::vector<Drawn> drawn = takeTexts();
	// 275 pixels hold 45 glyphs: the first line 44 letters and a hyphen; 500 letters need more
	// than ten lines.
	ASSERT_EQ(drawn.size(), 10u);
	EXPECT_EQ(drawn[1].text, std::string(44, 'a') + "-");
	for(size_t i = 2; i < drawn.size(); ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(drawn[i].text.find_first_not_of('a'), drawn[i].text.size() - 1);
		EXPECT_EQ(drawn[i].text.back(), '-');
	}

	// A glyph wider than the box (the width counts as 32 at least) is not moved on behind a
	// hyphen, which would never end.
	std::string text = "aWW";
	std::vector<WrappedLine> lines = wrapLines(text, 1);
	EXPECT_EQ(text, "aWW");
	EXPECT_FALSE(lines.empty());
}

// A server's speech of nothing but line feeds, ten messages as long as the map keeps them, in bubble
// after bubble: each bubble still shows its ten lines and holds its texts (the messages, and the
// text they make together, some 10 KB), but no record of each of the 5,000 lines it does not show,
// which took more than ten times as much.
TEST_F(MapTextsTest, ABubbleOfThousandsOfLinesKeepsOnlyTheTenItShows)
{
	const std::string lineFeeds(512, '\n');
	const std::size_t BUBBLES = 20;
	std::vector<std::unique_ptr<StaticText>> bubbles;
	const double before = heapBytes();
	for(std::size_t count = 0; count < BUBBLES; ++count)
	{
		bubbles.push_back(std::make_unique<StaticText>(CENTRE));
		for(int message = 0; message < 10; ++message)
			bubbles.back()->pushMessage("Ann", 1, lineFeeds);
	}
	const double perBubble = (heapBytes() - before) / BUBBLES;
	// The texts twice over, with room for what the allocator adds.
	EXPECT_LT(perBubble, 4 * 10 * lineFeeds.size());
	bubbles.back()->draw(240, 160, 0, 0, 480, 352);
	const std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 10u);
	EXPECT_EQ(drawn[0].text, "Ann says:\n");
}

TEST_F(MapTextsTest, WrappingKeepsTheHyphensWhereInsertingThemInPlacePutsThem)
{
	// The texts as the bubble and screen-message rules define them: wrapped by the plain wrapper
	// while each cut inside a word of two or more bytes inserts a hyphen into the text itself, at
	// the line's last byte, and the walk goes on through the changed text.
	struct Reference
	{
		std::string text;
		std::vector<WrappedLine> lines;
	};
	auto inPlace = [](std::string text, std::int32_t width) {
		Reference reference{std::move(text), {}};
		wrapText(reference.text, 0, 1, std::max(width, 32), &reference,
			[](void* context, bool cut, size_t start, size_t length) -> std::uint32_t {
				Reference& wrapped = *static_cast<Reference*>(context);
				const bool hyphen = cut && length >= 2;
				if(hyphen)
					wrapped.text.insert(start + length - 1, 1, '-');
				const std::uint32_t width = g_engine.getSubstringWidth(1, wrapped.text, start, length);
				wrapped.lines.push_back({start, length, std::int32_t(width / 2)});
				return hyphen ? 1 : 0;
			});
		return reference;
	};
	auto same = [](const std::vector<WrappedLine>& a, const std::vector<WrappedLine>& b) {
		return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const WrappedLine& x, const WrappedLine& y) {
			return x.start == y.start && x.length == y.length && x.halfWidth == y.halfWidth;
		});
	};

	// Five glyphs of 6 pixels fit the narrowest width; the byte carried behind a hyphen is not
	// counted again, so the second line holds one letter more.
	std::string text = "abcdefghijkl\nxy";
	std::vector<WrappedLine> lines = wrapLines(text, 1);
	EXPECT_EQ(text, "abcd-efghi-jkl\nxy");
	EXPECT_TRUE(same(lines, {{0, 5, 15}, {5, 6, 18}, {11, 4, 9}, {15, 3, 6}}));

	// Random texts of letters, wide letters, spaces, line feeds, colour escapes and resets.
	const char pieces[] = {'a', 'b', 'W', ' ', ' ', '\n', COLOR_ESCAPE, COLOR_RESET, '7'};
	std::mt19937 random(7);
	for(int round = 0; round < 400; ++round)
	{
		std::string input(random() % 300, 'a');
		for(char& byte : input)
			byte = random() % 3 == 0 ? pieces[random() % sizeof(pieces)] : char('a' + random() % 26);
		const std::int32_t width = std::int32_t(random() % 120);
		SCOPED_TRACE(testing::Message() << round << " width " << width);
		Reference expected = inPlace(input, width);
		std::string wrapped = input;
		lines = wrapLines(wrapped, width);
		EXPECT_EQ(wrapped, expected.text);
		EXPECT_TRUE(same(lines, expected.lines));
	}
}

// What stays over the map from frame to frame is handed to the surface to keep, never glyph by
// glyph: a creature's name, a speech bubble, a floating text and a screen message.
TEST_F(MapTextsTest, EveryTextOverTheMapIsKeptByTheSurface)
{
	g_tickStamp = 1000;
	g_engine.setCreatureInfo(true);
	auto* rat = new Creature();
	rat->setId(2);
	rat->setName("Rat");
	rat->setHealthPercent(100);
	const Position east(CENTRE.x + 1, CENTRE.y, CENTRE.z);
	g_map.addCreature(2, rat);
	g_map.getOrCreateTile(east)->addThing(rat, false, false);
	g_map.addStaticText(east, "Rat", 1, "squeak");
	g_map.addAnimatedText(east, 180, "7");
	g_map.addScreenMessage(0, 19, "A rat squeaks.");
	m_surface->m_calls.clear();
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	EXPECT_TRUE(m_surface->callsTo("drawText").empty());
	std::vector<std::string> texts;
	for(const Drawn& drawn : takeTexts())
		texts.push_back(drawn.text);
	EXPECT_EQ(texts, (std::vector<std::string>{"Rat", "Rat says:\n", "squeak", "7", "A rat squeaks."}));
}

// A server's longest texts over the map: the map keeps a speaker's name and a creature's name to 255
// bytes, and speech and floating texts to 512, so a bubble's message stays only as long as 512 bytes
// take to read (60 ms a byte).
TEST_F(MapTextsTest, TheLongestTextsOfAServerAreCutToWhatTheMapKeeps)
{
	g_tickStamp = 1000;
	g_engine.setCreatureInfo(true);
	const Position east(CENTRE.x + 1, CENTRE.y, CENTRE.z);
	auto* rat = new Creature();
	rat->setId(2);
	rat->setName(std::string(1000, 'n'));
	rat->setHealthPercent(100);
	g_map.addCreature(2, rat);
	g_map.getOrCreateTile(east)->addThing(rat, false, false);
	receiveSpeech({{std::string(1000, 's'), east}}, std::string(60000, 't'));
	receiveAnimatedText(east, 180, std::string(60000, '7'));

	ASSERT_EQ(g_map.getStaticTexts().size(), 1u);
	EXPECT_EQ(g_map.getStaticTexts()[0]->getName(), std::string(255, 's'));
	ASSERT_EQ(g_map.getAnimatedTexts().size(), 1u);
	EXPECT_EQ(g_map.getAnimatedTexts()[0]->getText(), std::string(512, '7'));
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	std::vector<std::string> texts;
	for(const Drawn& drawn : takeTexts())
		texts.push_back(drawn.text);
	EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(255, 'n')), texts.end()) << "the creature's name";

	// The bubble is gone once 512 bytes have been read, not 60,000.
	g_tickStamp += 512 * 60 + 100;
	g_map.drawOverlays(0, 0, 480, 352, 1.0f, 32);
	EXPECT_TRUE(g_map.getStaticTexts().empty());
}

TEST_F(MapTextsTest, ScreenMessagesReplaceOrQueueByKind)
{
	g_tickStamp = 1000;
	ScreenText status(0);
	status.addMessage(19, "first");
	status.addMessage(19, "second");
	status.draw(0, 0, 480, 352);
	std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 1u);
	EXPECT_EQ(drawn[0].text, "second");
	EXPECT_EQ(drawn[0].y, 352 - 14);
	g_tickStamp = 4000;
	status.draw(0, 0, 480, 352);
	EXPECT_TRUE(takeTexts().empty());

	g_tickStamp = 0;
	ScreenText queue(3);
	for(int i = 0; i < 3; ++i)
		queue.addMessage(19, "q" + std::to_string(i));
	const struct
	{
		std::uint32_t tick;
		std::string shown;
	} steps[] = {{0, "q0"}, {2999, "q0"}, {3000, "q1"}, {6000, "q2"}, {9000, ""}};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.tick);
		g_tickStamp = step.tick;
		queue.draw(0, 0, 480, 352);
		drawn = takeTexts();
		EXPECT_EQ(drawn.empty() ? std::string() : drawn[0].text, step.shown);
	}

	g_tickStamp = 0;
	ScreenText full(3);
	for(int i = 0; i < 11; ++i)
		full.addMessage(19, "f" + std::to_string(i));
	full.draw(0, 0, 480, 352);
	EXPECT_EQ(takeTexts()[0].text, "f1");

	// A mode without a colour takes its time invisibly.
	ScreenText hidden(1);
	hidden.addMessage(5, "quiet");
	hidden.draw(0, 0, 480, 352);
	EXPECT_TRUE(takeTexts().empty());
}

TEST_F(MapTextsTest, ScreenMessagesWrapToTheirWidthAndStandAtTheirHeight)
{
	// 60 letters in words of 9 and a blank: 240 pixels hold four words, a 600-pixel view all six.
	std::string words;
	for(int i = 0; i < 6; ++i)
		words += std::string(9, char('a' + i)) + (i < 5 ? " " : "");
	ScreenText status(0);
	status.addMessage(19, words);
	status.draw(0, 0, 600, 352);
	EXPECT_EQ(takeTexts().size(), 1u);
	status.draw(0, 0, 100, 352);
	EXPECT_EQ(takeTexts().size(), 6u);
	ScreenText center(1);
	center.addMessage(19, words);
	center.draw(0, 0, 600, 352);
	std::vector<Drawn> drawn = takeTexts();
	ASSERT_EQ(drawn.size(), 2u);
	EXPECT_EQ(drawn[0].y, 176 + 28 + 14);

	const struct
	{
		bool option;
		bool armed;
	} cases[] = {{false, false}, {true, true}};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.option);
		g_engine.setScreenshotOnLevelAdvance(c.option);
		g_engine.setAutoScreenshotPending(false);
		ScreenText advance(2);
		advance.addMessage(19, "You advanced from Level 7 to Level 8.");
		advance.draw(0, 0, 480, 352);
		EXPECT_EQ(g_engine.isAutoScreenshotPending(), c.armed);
		g_engine.setAutoScreenshotPending(false);
		advance.draw(0, 0, 480, 352);
		EXPECT_EQ(g_engine.isAutoScreenshotPending(), c.armed);
	}
	g_engine.setScreenshotOnLevelAdvance(false);
	g_engine.setAutoScreenshotPending(false);
}

// Leaving the game takes every text and missile of the session with it, so that none shows for a
// moment when the next session's view first draws.
TEST_F(MapTextsTest, LeavingTheGameDropsTheSessionsTextsAndMissiles)
{
	registerType(3, 1, makeType(1, 1, 1, 3, 3, 1, 1, 0));
	g_tickStamp = 1000;
	g_map.addAnimatedText(CENTRE, 180, "12");
	g_map.addStaticText(CENTRE, "Ann", 1, "hello");
	for(std::uint32_t kind = 0; kind < 4; ++kind)
		g_map.addScreenMessage(kind, 19, "left over");
	g_map.addDistanceEffect(createDistanceEffect(CENTRE, Position(102, 100, 7), 0, 1), 7);
	ASSERT_EQ(g_map.getAnimatedTexts().size(), 1u);
	ASSERT_EQ(g_map.getStaticTexts().size(), 1u);
	ASSERT_EQ(g_map.getDistanceEffects(7).size(), 1u);

	g_map.reset();
	EXPECT_TRUE(g_map.getAnimatedTexts().empty());
	EXPECT_TRUE(g_map.getStaticTexts().empty());
	EXPECT_TRUE(g_map.getDistanceEffects(7).empty());
	for(std::uint32_t kind = 0; kind < 4; ++kind)
		EXPECT_EQ(g_map.getScreenText(kind).getLastText(), "") << kind;
	// A new session's screen messages start afresh rather than queue behind the old ones.
	g_map.addScreenMessage(3, 19, "welcome");
	EXPECT_EQ(g_map.getScreenText(3).getLastText(), "welcome");
}
