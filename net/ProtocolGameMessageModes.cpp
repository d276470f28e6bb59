#include "net/ProtocolGame.h"

#include "engine/Globals.h"

#include <array>
#include <cstddef>

namespace
{
using Mode = MessageMode;

const std::uint8_t NONE = INVALID_WIRE_MESSAGE_MODE;

// The old protocols, before 900: one column per version range, NONE where a mode has no byte.
const std::array<std::uint32_t, 5> OLD_RANGE_STARTS = {710, 723, 820, 840, 861};

struct OldModeRow
{
	Mode mode;
	// The private modes the client writes share the byte of the modes it receives.
	bool writingOnly;
	std::array<std::uint8_t, OLD_RANGE_STARTS.size()> wire;
};

const OldModeRow OLD_MODES[] = {
	{Mode::None, false, {0, 0, 0, 0, 0}},
	{Mode::Say, false, {1, 1, 1, 1, 1}},
	{Mode::Whisper, false, {2, 2, 2, 2, 2}},
	{Mode::Yell, false, {3, 3, 3, 3, 3}},
	{Mode::PrivateFrom, false, {4, 4, 6, 6, 6}},
	{Mode::PrivateTo, true, {4, 4, 6, 6, 6}},
	{Mode::ChannelManagement, false, {NONE, NONE, NONE, 8, 8}},
	{Mode::Channel, false, {5, 5, 7, 7, 7}},
	{Mode::ChannelHighlight, false, {NONE, 12, 14, 15, 12}},
	{Mode::NpcFrom, false, {NONE, NONE, 5, 5, 5}},
	{Mode::NpcTo, false, {NONE, NONE, 4, 4, 4}},
	{Mode::Broadcast, false, {9, 9, 11, 12, 9}},
	{Mode::RedChannel, false, {NONE, 10, 12, 13, 10}},
	{Mode::RedPrivateFrom, false, {10, 11, 13, 14, 11}},
	{Mode::RedPrivateTo, true, {10, 11, 13, 14, 11}},
	{Mode::Event, false, {17, 20, 22, 23, 17}},
	{Mode::Warning, false, {15, 18, 20, 21, 15}},
	{Mode::EventCentre, false, {16, 19, 21, 22, 16}},
	{Mode::Failure, false, {20, 23, 25, 26, 20}},
	{Mode::Info, false, {19, 22, 24, 25, 19}},
	{Mode::Status, false, {18, 21, 23, 24, 18}},
	{Mode::OrangeSpeech3, false, {14, 17, 19, 20, 14}},
	{Mode::OrangeSpeech4, false, {13, 16, 18, 19, 13}},
	{Mode::ConsoleRed, false, {NONE, 25, 17, 18, 22}},
	{Mode::ConsoleBlue, false, {NONE, 24, 26, 27, 21}},
	{Mode::AuxAged, false, {6, 6, 8, 9, NONE}},
	{Mode::AuxReply, false, {7, 7, 9, 10, NONE}},
	{Mode::AuxPlain, false, {8, 8, 10, 11, NONE}},
};

// The column of a version from 710 to 899.
std::size_t oldRange(std::uint32_t version)
{
	std::size_t range = 0;
	while(range + 1 < OLD_RANGE_STARTS.size() && version >= OLD_RANGE_STARTS[range + 1])
		++range;
	return range;
}

// From 900 on the modes are stretches of consecutive numbers, each moved by a fixed offset.
struct ModeStretch
{
	std::uint8_t firstMode;
	std::uint8_t lastMode;
	std::uint8_t firstWire;
};

struct StretchTable
{
	std::uint32_t fromVersion;
	std::array<ModeStretch, 4> stretches;
	std::size_t count;
};

const StretchTable NEW_MODES[] = {
	{1055, {{{0, 10, 0}, {11, 18, 12}, {19, 40, 21}, {50, 50, 20}}}, 4},
	{1036, {{{0, 10, 0}, {11, 39, 12}}}, 2},
	{900, {{{0, 39, 0}}}, 1},
};

// Additions of newer versions, checked before the version's own table in both directions.
struct ModeAddition
{
	std::uint32_t fromVersion;
	Mode mode;
	std::uint8_t wire;
};

const ModeAddition ADDITIONS[] = {
	{1200, Mode::Event2, 49},
	{1094, Mode::StatusValue3, 43},
	// The quiet NPC speech carries no position; it took the byte that older versions read as
	// NPC speech.
	{1055, Mode::NpcFromQuiet, 11},
};

const StretchTable* stretchTable(std::uint32_t version)
{
	for(const StretchTable& table : NEW_MODES)
		if(version >= table.fromVersion)
			return &table;
	return nullptr;
}
}

MessageMode ProtocolGame::fromWireMessageMode(std::uint8_t wireMode)
{
	const std::uint32_t version = g_clientVersion;
	for(const ModeAddition& addition : ADDITIONS)
		if(version >= addition.fromVersion && wireMode == addition.wire)
			return addition.mode;
	if(const StretchTable* table = stretchTable(version))
	{
		for(std::size_t i = 0; i < table->count; ++i)
		{
			const ModeStretch& stretch = table->stretches[i];
			std::uint32_t lastWire = stretch.firstWire + stretch.lastMode - stretch.firstMode;
			if(wireMode >= stretch.firstWire && wireMode <= lastWire)
				return Mode(stretch.firstMode + wireMode - stretch.firstWire);
		}
		// Between 1036 and 1054 the byte 11 is a second NPC speech byte that is never written.
		if(version < 1055 && version >= 1036 && wireMode == 11)
			return Mode::NpcFrom;
		return Mode::Invalid;
	}
	if(version < OLD_RANGE_STARTS[0])
		return Mode::Invalid;
	std::size_t range = oldRange(version);
	for(const OldModeRow& row : OLD_MODES)
		if(!row.writingOnly && row.wire[range] != NONE && row.wire[range] == wireMode)
			return row.mode;
	return Mode::Invalid;
}

std::uint8_t ProtocolGame::toWireMessageMode(MessageMode mode)
{
	const std::uint32_t version = g_clientVersion;
	for(const ModeAddition& addition : ADDITIONS)
		if(version >= addition.fromVersion && mode == addition.mode)
			return addition.wire;
	const auto value = std::uint8_t(mode);
	if(const StretchTable* table = stretchTable(version))
	{
		for(std::size_t i = 0; i < table->count; ++i)
		{
			const ModeStretch& stretch = table->stretches[i];
			if(value >= stretch.firstMode && value <= stretch.lastMode)
				return std::uint8_t(stretch.firstWire + value - stretch.firstMode);
		}
		return NONE;
	}
	if(version < OLD_RANGE_STARTS[0])
		return NONE;
	std::size_t range = oldRange(version);
	for(const OldModeRow& row : OLD_MODES)
		if(row.mode == mode)
			return row.wire[range];
	return NONE;
}

bool ProtocolGame::talkCarriesChannelId(MessageMode mode)
{
	return mode == Mode::ChannelManagement || mode == Mode::Channel || mode == Mode::ChannelHighlight ||
	       mode == Mode::RedChannel;
}
