#pragma once

#include <cstdint>

// The client's own numbering of speech and text-message modes. Every protocol generation numbers
// them differently on the wire; the game protocol translates at its boundary, so everything above
// it sees only these values. Names that differ only by a trailing digit are handled alike and
// differ only on the wire.
enum class MessageMode : std::uint8_t
{
	None = 0,
	Say = 1,
	Whisper = 2,
	Yell = 3,
	PrivateFrom = 4,
	PrivateTo = 5,
	ChannelManagement = 6,
	Channel = 7,
	ChannelHighlight = 8,
	Spell = 9,
	NpcFrom = 10,
	NpcTo = 11,
	Broadcast = 12,
	RedChannel = 13,
	RedPrivateFrom = 14,
	RedPrivateTo = 15,
	Event = 16,
	Warning = 17,
	EventCentre = 18,
	Failure = 19,
	Info = 20,
	StatusPair = 21,
	StatusPair2 = 22,
	StatusValue = 23,
	StatusValue2 = 24,
	OthersPair = 25,
	OthersValue = 26,
	OthersValue2 = 27,
	Status = 28,
	Info2 = 29,
	Info3 = 30,
	ChannelText = 31,
	ChannelText2 = 32,
	ChannelText3 = 33,
	OrangeSpeech = 34,
	OrangeSpeech2 = 35,
	EventCentre2 = 36,
	Info4 = 37,
	TutorialHint = 38,
	EventCentre3 = 39,
	Market = 40,
	StatusValue3 = 41,
	Event2 = 42,
	OrangeSpeech3 = 43,
	OrangeSpeech4 = 44,
	ConsoleRed = 45,
	ConsoleBlue = 46,
	AuxAged = 47,
	AuxReply = 48,
	AuxPlain = 49,
	LogHighlight = 50,
	NpcFromQuiet = 51,
	// A wire byte without a meaning at the current client version; handlers drop such messages.
	Invalid = 255
};

// The mode byte that has no meaning at the current client version.
const std::uint8_t INVALID_WIRE_MESSAGE_MODE = 255;
