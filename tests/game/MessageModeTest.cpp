/*
 * Checks the translation between message modes and their wire bytes in both directions. The
 * conversions read the global client version, so the helpers set it before each call and the
 * fixture puts the default back afterwards. Two sweeps run every mode value and every byte through
 * a round trip at the edges of each version range, and tables of fixed cases pin down single
 * values that a round trip alone could not prove right.
 */
#include "engine/Globals.h"
#include "net/ProtocolGame.h"

#include <gtest/gtest.h>

namespace
{
using Mode = MessageMode;

// The versions stand in pairs, the first and the last of a range, such as 723 and 819. A range
// limit that is off by one then shows at one of the two.
const std::uint32_t RANGE_VERSIONS[] = {710, 722, 723, 819, 820, 839, 840, 860, 861, 899, 900, 1035, 1036, 1054,
	1055, 1093, 1094, 1199, 1200, 1250};

// Each test sets the client version it needs; the next one starts from the default.
class MessageModes : public testing::Test
{
protected:
	void TearDown() override { g_clientVersion = 772; }
};

Mode received(std::uint32_t version, std::uint8_t wire)
{
	g_clientVersion = version;
	return ProtocolGame::fromWireMessageMode(wire);
}

std::uint8_t written(std::uint32_t version, Mode mode)
{
	g_clientVersion = version;
	return ProtocolGame::toWireMessageMode(mode);
}

// The modes the client writes but reads back as the matching received mode.
Mode readBackAs(std::uint32_t version, Mode mode)
{
	// Below 900 the sent and the received private message share a byte: at 860 PrivateTo is
	// written as 6, and 6 reads as PrivateFrom.
	if(version < 900 && mode == Mode::PrivateTo)
		return Mode::PrivateFrom;
	if(version < 900 && mode == Mode::RedPrivateTo)
		return Mode::RedPrivateFrom;
	return mode;
}
}

TEST_F(MessageModes, EveryModeWithAWireValueReadsBackAsItself)
{
	for(std::uint32_t version : RANGE_VERSIONS)
		for(int value = 0; value < 256; ++value)
		{
			// The cast also makes values that name no mode. They must come out as the invalid byte
			// and are skipped below.
			auto mode = Mode(value);
			std::uint8_t wire = written(version, mode);
			if(wire == INVALID_WIRE_MESSAGE_MODE)
				continue;
			EXPECT_EQ(received(version, wire), readBackAs(version, mode)) << "mode " << value << " at " << version;
		}
}

TEST_F(MessageModes, EveryWireByteThatMeansSomethingIsWrittenAsItself)
{
	for(std::uint32_t version : RANGE_VERSIONS)
		for(int wire = 0; wire < 256; ++wire)
		{
			// Starting from the byte finds what the sweep over modes cannot: two bytes that read
			// as the same mode. At 1054 both 10 and 11 give NpcFrom, which is written as 10.
			Mode mode = received(version, std::uint8_t(wire));
			if(mode == Mode::Invalid)
				continue;
			// Between 1036 and 1054 the NPC speech has a second byte that is only read.
			bool secondNpcByte = version >= 1036 && version < 1055 && wire == 11;
			EXPECT_EQ(written(version, mode), secondNpcByte ? 10 : wire) << "wire " << wire << " at " << version;
		}
}

TEST_F(MessageModes, VersionBoundaries)
{
	struct Case
	{
		std::uint32_t version;
		std::uint8_t wire;
		Mode mode;
	};
	const Case reads[] = {
		{1054, 10, Mode::NpcFrom}, {1054, 11, Mode::NpcFrom}, {1055, 11, Mode::NpcFromQuiet},
		{1055, 20, Mode::LogHighlight}, {1055, 21, Mode::Failure}, {1055, 42, Mode::Market}, {1055, 43, Mode::Invalid},
		{1094, 43, Mode::StatusValue3}, {1199, 49, Mode::Invalid}, {1200, 49, Mode::Event2},
		{1035, 39, Mode::EventCentre3}, {1035, 40, Mode::Invalid}, {1036, 40, Mode::EventCentre3},
		{860, 8, Mode::ChannelManagement}, {860, 6, Mode::PrivateFrom}, {861, 12, Mode::ChannelHighlight},
		{722, 12, Mode::Invalid}, {723, 12, Mode::ChannelHighlight}, {899, 6, Mode::PrivateFrom},
		{899, 8, Mode::ChannelManagement}, {899, 23, Mode::Invalid}, {710, 17, Mode::Event}, {709, 1, Mode::Invalid}, {0, 0, Mode::Invalid},
	};
	for(const Case& c : reads)
		EXPECT_EQ(received(c.version, c.wire), c.mode) << int(c.wire) << " at " << c.version;
	// Here the mode goes in and the byte is the expected result. 255 marks a mode without a byte
	// at that version: StatusValue3 has none at 1093 and is 43 at 1100.
	const Case writes[] = {
		{860, 6, Mode::PrivateTo}, {860, 14, Mode::RedPrivateTo}, {1100, 43, Mode::StatusValue3},
		{1093, 255, Mode::StatusValue3}, {1199, 255, Mode::Event2}, {1200, 49, Mode::Event2},
		{1054, 12, Mode::NpcTo}, {1055, 12, Mode::NpcTo}, {1054, 255, Mode::LogHighlight},
		{1055, 20, Mode::LogHighlight}, {1035, 255, Mode::Market}, {899, 255, Mode::AuxAged},
		{719, 255, Mode::ChannelManagement}, {1250, 255, Mode::Invalid}, {1250, 255, Mode(52)},
	};
	for(const Case& c : writes)
		EXPECT_EQ(written(c.version, c.mode), c.wire) << int(c.mode) << " at " << c.version;
}

TEST_F(MessageModes, BelowVersion710NothingHasAMeaning)
{
	// 709 is the last version before the first range, so it catches a lower limit set one too low.
	for(std::uint32_t version : {0u, 500u, 709u})
		for(int value = 0; value < 256; ++value)
		{
			EXPECT_EQ(received(version, std::uint8_t(value)), Mode::Invalid);
			EXPECT_EQ(written(version, Mode(value)), INVALID_WIRE_MESSAGE_MODE);
		}
}

// A dash in the old tables is no wire value, not a byte that reads as the mode of its row.
TEST_F(MessageModes, TheByteWrittenForNoValueReadsAsNothing)
{
	for(std::uint32_t version : RANGE_VERSIONS)
		EXPECT_EQ(received(version, INVALID_WIRE_MESSAGE_MODE), Mode::Invalid) << "at " << version;
}
