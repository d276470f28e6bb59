/*
 * Builds outgoing game messages, with one method for each opcode or variant of an opcode, on top
 * of a small chaining writer. The writer puts the opcode down first, the chained calls append
 * fields in wire order, and send() hands the finished message to the protocol. Where the layout
 * depends on a kind, a version or a feature, the method keeps a named writer and appends the
 * optional fields step by step. Lists are cut to what their count field can hold, so that the
 * count and the entries agree.
 */
#include "net/ProtocolGame.h"

#include "game/GameFeature.h"
#include "world/Creature.h"
#include "world/Map.h"

#include <algorithm>

// Nothing in the client sends these; each writes its body and no more, and the values that are
// not arguments are the servers' fixed ones.

namespace
{
// Each append returns the same object, which lets a whole message be one expression: the temporary
// lives until the end of that expression, and so past send(). Call send() last, as a field
// appended after it would come too late for the message.
class Body
{
public:
	Body(ProtocolGame& protocol, std::uint8_t opcode) : m_protocol(protocol), m_message(protocol.getHeaderSize())
	{
		m_message.addU8(opcode);
	}
	Body& u8(std::uint8_t value)
	{
		m_message.addU8(value);
		return *this;
	}
	Body& u16(std::uint16_t value)
	{
		m_message.addU16(value);
		return *this;
	}
	Body& u32(std::uint32_t value)
	{
		m_message.addU32(value);
		return *this;
	}
	Body& flag(bool value)
	{
		m_message.addBool(value);
		return *this;
	}
	Body& text(const std::string& value)
	{
		m_message.addString(value);
		return *this;
	}
	Body& position(const Position& value)
	{
		m_message.addPosition(value);
		return *this;
	}
	Body& zeros(std::size_t count)
	{
		for(std::size_t i = 0; i < count; ++i)
			m_message.addU8(0);
		return *this;
	}
	// Without the feature only the low eight bits go out, so a caller's 300 is written as 44.
	Body& count(std::uint16_t value)
	{
		if(hasFeature(FeatureItemCountU16))
			m_message.addU16(value);
		else
			m_message.addU8(std::uint8_t(value));
		return *this;
	}
	void send() { m_protocol.send(m_message); }

private:
	// Not owned. A Body must not outlive its protocol, which holds as long as it stays a local of
	// a ProtocolGame method.
	ProtocolGame& m_protocol;
	NetworkMessage m_message;
};

// The number of entries to announce in a one-byte count. A plain cast would turn 256 entries into
// 0, while the cap announces 255. Callers must loop up to this result and not up to the list's
// size, or entries would follow that the count does not cover.
std::uint8_t cappedByte(std::size_t size)
{
	return std::uint8_t(std::min<std::size_t>(255, size));
}
} // namespace

void ProtocolGame::sendMessage1C()
{
	Body(*this, 0x1C).send();
}

void ProtocolGame::sendMessage28(std::uint8_t kind)
{
	Body body(*this, 0x28);
	body.u8(kind);
	// Kinds 0 to 2 share one layout, except that kind 0 ends with one more zero byte; zeros(0)
	// writes nothing for the other two. Kind 3 has seven zero bytes instead, and a higher kind
	// goes out as the kind byte alone.
	if(kind <= 2)
		body.position(NO_POSITION).u16(0).u8(0).zeros(kind == 0 ? 1 : 0);
	else if(kind == 3)
		body.u16(0).u32(0).u8(0);
	body.send();
}

void ProtocolGame::sendMessage29(std::uint16_t value, std::uint8_t byte)
{
	Body(*this, 0x29).u16(value).u8(byte).send();
}

void ProtocolGame::sendMessage2A()
{
	Body(*this, 0x2A).zeros(3).send();
}

void ProtocolGame::sendMessage2B()
{
	Body(*this, 0x2B).zeros(1).send();
}

void ProtocolGame::sendMessage2C()
{
	Body(*this, 0x2C).zeros(1).send();
}

void ProtocolGame::sendMessage2D()
{
	Body(*this, 0x2D).zeros(5).send();
}

void ProtocolGame::sendMessage73(const Position& position)
{
	Body(*this, 0x73).position(position).send();
}

void ProtocolGame::sendMessage76()
{
	Body(*this, 0x76).zeros(1).send();
}

void ProtocolGame::sendMessage77(std::uint16_t value, std::uint16_t count)
{
	// The amount goes through count(), so this body is three or four bytes long depending on
	// FeatureItemCountU16.
	Body(*this, 0x77).u16(value).count(count).send();
}

void ProtocolGame::sendMessage81()
{
	Body(*this, 0x81).zeros(1).send();
}

void ProtocolGame::sendMessage8F(const Position& position, std::uint16_t value, std::uint8_t byte)
{
	Body(*this, 0x8F).position(position).u16(value).u8(byte).send();
}

void ProtocolGame::sendMessage90(const Message90Record& record)
{
	Body body(*this, 0x90);
	body.u8(record.kind);
	// Kind 3 sends its value as a flag, so 7 and 1 both go out as true; the other kinds send the
	// byte as it is. The position, thing id and stack position follow for kind 0 alone and are
	// ignored in the record otherwise.
	if(record.kind == 3)
		body.flag(record.value != 0);
	else
		body.u8(record.value);
	if(record.kind == 0)
		body.position(record.position).u16(record.thingId).u8(record.stackPosition);
	body.send();
}

void ProtocolGame::sendMessage91(std::uint8_t byte, const std::vector<std::uint16_t>& values)
{
	// The count field has two bytes here, hence the higher cap: of 70000 values the first 65535
	// are sent and the rest are dropped.
	const std::size_t count = std::min<std::size_t>(0xFFFF, values.size());
	Body body(*this, 0x91);
	body.u8(byte).u16(std::uint16_t(count));
	for(std::size_t i = 0; i < count; ++i)
		body.u16(values[i]);
	body.send();
}

void ProtocolGame::sendMessage92()
{
	Body(*this, 0x92).send();
}

void ProtocolGame::sendMessage93()
{
	Body(*this, 0x93).send();
}

void ProtocolGame::sendMessage94(std::uint16_t value)
{
	Body(*this, 0x94).u16(value).send();
}

void ProtocolGame::sendMessage95(const Position& position)
{
	Body(*this, 0x95).position(position).send();
}

void ProtocolGame::sendMessage9B()
{
	Body(*this, 0x9B).send();
}

// Shares its opcode with sendMessage9B, which has no body. No field tells the two forms apart, so
// the caller has to pick the one the server expects.
void ProtocolGame::sendMessage9BText(const std::string& text)
{
	Body(*this, 0x9B).text(text).send();
}

void ProtocolGame::sendMessage9C(const std::string& text)
{
	Body(*this, 0x9C).text(text).send();
}

void ProtocolGame::sendMessage9CSecond(const std::string& text)
{
	// Goes through sendMessage9C, so a change to that layout reaches both methods.
	sendMessage9C(text);
}

void ProtocolGame::sendMessage9D()
{
	Body(*this, 0x9D).send();
}

void ProtocolGame::sendMessageA8(bool flag)
{
	Body(*this, 0xA8).flag(flag).send();
}

void ProtocolGame::sendMessageAD()
{
	Body(*this, 0xAD).zeros(3).send();
}

void ProtocolGame::sendMessageB1()
{
	Body(*this, 0xB1).zeros(11).send();
}

void ProtocolGame::sendMessageBA()
{
	Body(*this, 0xBA).zeros(2).send();
}

void ProtocolGame::sendMessageC3(std::uint8_t byte)
{
	Body(*this, 0xC3).u8(byte).send();
}

void ProtocolGame::sendMessageC4()
{
	Body(*this, 0xC4).send();
}

void ProtocolGame::sendMessageC6(bool flag, std::uint8_t byte)
{
	Body(*this, 0xC6).flag(flag).u8(byte).send();
}

void ProtocolGame::sendMessageC7(const std::string& first, std::uint16_t value, const std::string& second, std::uint8_t byte)
{
	Body body(*this, 0xC7);
	// The leading byte tells the server which form follows. An empty second text selects form 0,
	// with the first text and the value; otherwise form 1 carries both texts and the value is not
	// sent. The last byte closes both forms.
	if(second.empty())
		body.u8(0).text(first).u16(value);
	else
		body.u8(1).text(first).text(second);
	body.u8(byte).send();
}

void ProtocolGame::sendMessageC8()
{
	Body(*this, 0xC8).zeros(6).send();
}

void ProtocolGame::sendMessageC9(std::uint32_t value)
{
	Body(*this, 0xC9).u32(value).send();
}

void ProtocolGame::sendMessageCA()
{
	Body(*this, 0xCA).zeros(14).send();
}

void ProtocolGame::sendMessageCD(const MessageCDRecord& record)
{
	Body body(*this, 0xCD);
	body.u8(record.kind);
	// The kind decides which fields of the record count: 0 sends the position, 1 and 3 send the
	// thing id and value, and 2 sends two zero bytes. With a higher kind nothing follows the kind
	// byte.
	if(record.kind == 0)
		body.position(record.position);
	else if(record.kind == 1 || record.kind == 3)
		body.u16(record.thingId).u8(record.value);
	else if(record.kind == 2)
		body.zeros(2);
	body.send();
}

void ProtocolGame::sendMessageCE(std::uint8_t kind, std::uint32_t value)
{
	Body body(*this, 0xCE);
	body.u8(kind);
	// Kinds 0 to 5 carry the value; from 6 on it is dropped and the kind stands alone.
	if(kind <= 5)
		body.u32(value);
	body.send();
}

void ProtocolGame::sendMessageCF()
{
	Body(*this, 0xCF).send();
}

void ProtocolGame::sendMessageD0(const std::vector<std::uint16_t>& values)
{
	// One count byte, unlike the two of sendMessage91, so at most 255 values go out.
	const std::uint8_t count = cappedByte(values.size());
	Body body(*this, 0xD0);
	body.u8(count);
	for(std::size_t i = 0; i < count; ++i)
		body.u16(values[i]);
	body.send();
}

void ProtocolGame::sendMessageD1()
{
	Body(*this, 0xD1).send();
}

void ProtocolGame::sendMessageD5(std::uint8_t byte, std::uint32_t value, bool flag)
{
	Body(*this, 0xD5).u8(byte).u32(value).flag(flag).send();
}

void ProtocolGame::sendMessageD6(std::uint8_t byte)
{
	Body(*this, 0xD6).u8(byte).send();
}

void ProtocolGame::sendMessageD7()
{
	Body(*this, 0xD7).send();
}

void ProtocolGame::sendMessageD8()
{
	Body(*this, 0xD8).send();
}

void ProtocolGame::sendMessageD9()
{
	Body(*this, 0xD9).send();
}

void ProtocolGame::sendMessageDA(bool flag, const std::vector<RewardCollection>& rewards)
{
	const std::uint8_t count = cappedByte(rewards.size());
	Body body(*this, 0xDA);
	body.flag(flag).u8(count);
	for(std::size_t i = 0; i < count; ++i)
		body.u16(rewards[i].value).u8(rewards[i].count);
	body.send();
}

void ProtocolGame::sendMessageDB()
{
	Body(*this, 0xDB).send();
}

void ProtocolGame::sendMessageE0(std::uint32_t value, bool flag)
{
	Body(*this, 0xE0).u32(value).flag(flag).send();
}

void ProtocolGame::sendMessageE1()
{
	Body(*this, 0xE1).send();
}

void ProtocolGame::sendMessageE2(const std::string& text)
{
	Body body(*this, 0xE2);
	// From 1215 a zero byte stands in front of the text. Older versions must not get it, as it
	// would be read as part of the text's own field.
	if(getClientVersion() >= 1215)
		body.u8(0);
	body.text(text).send();
}

void ProtocolGame::sendMessageE3(std::uint16_t value)
{
	Body(*this, 0xE3).u16(value).send();
}

void ProtocolGame::sendMessageE4(std::uint8_t a, std::uint8_t b, std::uint16_t c)
{
	Body body(*this, 0xE4);
	// The wire order is the reverse of the parameters: b goes first, then a. The third value
	// follows only when a is 1.
	body.u8(b).u8(a);
	if(a == 1)
		body.u16(c);
	body.send();
}

void ProtocolGame::sendMessageE5(std::uint8_t kind)
{
	Body body(*this, 0xE5);
	// Before 1220 the kind is the whole body. From 1220 four zero bytes precede it, and kinds 3
	// and 4 add two 16-bit zeros, so kind 3 has a body of 4 + 1 + 4 = 9 bytes.
	if(getClientVersion() < 1220)
		body.u8(kind);
	else
	{
		body.u32(0).u8(kind);
		if(kind == 3 || kind == 4)
			body.u16(0).u16(0);
	}
	body.send();
}

void ProtocolGame::sendMessageE6(const std::string& text)
{
	Body(*this, 0xE6).text(text).send();
}

void ProtocolGame::sendMessageE6Extended(std::uint8_t kind, const std::string& first, const std::string& second,
                                         const std::string& third)
{
	Body body(*this, 0xE6);
	body.u8(kind).text(first);
	// Kind 0 uses the player's position and ignores the second and third text; kind 1 sends those
	// two texts. Other kinds end after the first text.
	if(kind == 0)
	{
		const Creature* player = g_map.getLocalPlayer();
		// There may be no local player. NO_POSITION then fills the field, so the message keeps its
		// layout.
		body.position(player ? player->getPosition() : NO_POSITION);
	}
	else if(kind == 1)
		body.text(second).text(third);
	body.send();
}

void ProtocolGame::sendMessageE7(const std::string& first, std::uint8_t a, std::uint8_t b, const std::string& second,
                                 const std::string& third, std::uint16_t value, bool flag)
{
	Body(*this, 0xE7).text(first).u8(a).u8(b).text(second).text(third).u16(value).flag(flag).send();
}

// The short form of 0xE7, with an id in place of the fields that sendMessageE7 writes. The opcode
// is the same, so the choice between them rests with the caller.
void ProtocolGame::sendMessageE7Id(std::uint32_t id)
{
	Body(*this, 0xE7).u32(id).send();
}

void ProtocolGame::sendMessageE8(const std::string& first, const std::string& second, const std::string& third,
                                 const std::string& fourth)
{
	Body(*this, 0xE8).text(first).text(second).text(third).text(fourth).send();
}

void ProtocolGame::sendMessageE8Id(std::uint32_t id)
{
	Body(*this, 0xE8).u32(id).send();
}

void ProtocolGame::sendMessageEB(std::uint8_t a, std::uint8_t kind, std::uint8_t b)
{
	Body body(*this, 0xEB);
	body.u8(a).u8(kind);
	// Only kind 2 uses b. Kind 4 ends with two zero bytes, kind 5 with one, and the remaining
	// kinds with nothing.
	if(kind == 2)
		body.u8(b);
	else if(kind == 4)
		body.u16(0);
	else if(kind == 5)
		body.u8(0);
	body.send();
}

void ProtocolGame::sendMessageEC()
{
	Body(*this, 0xEC).zeros(10).send();
}

void ProtocolGame::sendMessageED(std::uint8_t byte)
{
	Body(*this, 0xED).u8(byte).send();
}

void ProtocolGame::sendMessageEE(std::uint32_t value)
{
	Body(*this, 0xEE).u32(value).send();
}

void ProtocolGame::sendMessageEF(const std::string& text, std::uint32_t value)
{
	// An empty text means that no message is sent at all, not one with an empty field.
	if(text.empty())
		return;
	Body(*this, 0xEF).text(text).u32(value).send();
}

void ProtocolGame::sendMessageF2(std::uint8_t a, std::uint8_t b, const std::string& first, const std::string& second,
                                 const std::string& third, std::uint32_t c)
{
	// The first text is required: without it nothing is sent.
	if(first.empty())
		return;
	Body body(*this, 0xF2);
	body.u8(a).u8(b).text(first).text(second);
	// The two checks build on each other: a of 0 adds the third text, 1 and 3 add that text and
	// then c, and any other value, such as 2, ends after the second text.
	if(a == 0 || a == 1 || a == 3)
		body.text(third);
	if(a == 1 || a == 3)
		body.u32(c);
	body.send();
}

void ProtocolGame::sendMessageF3(const std::vector<RequestItems>& items)
{
	const std::uint8_t count = cappedByte(items.size());
	Body body(*this, 0xF3);
	body.u8(count);
	for(std::size_t i = 0; i < count; ++i)
		body.u16(items[i].itemId).u8(items[i].count);
	body.send();
}

void ProtocolGame::sendMessageF4()
{
	Body(*this, 0xF4).send();
}

void ProtocolGame::sendMessageF5(std::uint16_t value)
{
	Body(*this, 0xF5).u16(value).send();
}

void ProtocolGame::sendMessageF6(std::uint8_t byte, std::uint16_t first, std::uint16_t second, std::uint32_t value, bool flag)
{
	Body(*this, 0xF6).u8(byte).u16(first).u16(second).u32(value).flag(flag).send();
}

void ProtocolGame::sendMessageF7(std::uint32_t value, std::uint16_t second)
{
	Body(*this, 0xF7).u32(value).u16(second).send();
}

void ProtocolGame::sendMessageF8(std::uint32_t value, std::uint16_t first, std::uint16_t second)
{
	Body(*this, 0xF8).u32(value).u16(first).u16(second).send();
}

void ProtocolGame::sendMessageFA(std::uint8_t byte, const std::string& text)
{
	Body body(*this, 0xFA);
	// Without the feature the opcode goes out alone and both arguments are ignored.
	if(hasFeature(FeatureStoreServiceType))
		body.u8(byte).text(text);
	body.send();
}

void ProtocolGame::sendMessageFB(std::uint8_t a, const std::string& text)
{
	Body body(*this, 0xFB);
	// Two separate layouts. Before 1220 the text is the body, preceded by a if the feature is on.
	// From 1220 a always comes first and selects the fields after it, none at all for 0 or for
	// values above 5, and two zero bytes close the body in each case.
	if(getClientVersion() < 1220)
	{
		if(hasFeature(FeatureStoreServiceType))
			body.u8(a);
		body.text(text);
	}
	else
	{
		body.u8(a);
		if(a == 1 || a == 3)
			body.u8(0);
		else if(a == 2)
			body.text("").text("");
		else if(a == 4)
			body.u32(0);
		else if(a == 5)
			body.text("");
		body.u8(0).u8(0);
	}
	body.send();
}

void ProtocolGame::sendMessageFC(std::uint32_t value, std::uint8_t kind, const std::string& text)
{
	Body body(*this, 0xFC);
	body.u32(value).u8(kind);
	// The text argument is sent for kind 1 only. Kinds 9 to 12 have fixed fields of their own, and
	// kind 11 is kind 10 with one more string. Any other kind ends the body after the kind byte.
	if(kind == 1)
		body.text(text);
	else if(kind == 9 || kind == 12)
		body.text("");
	else if(kind == 10)
		body.text("").u8(0);
	else if(kind == 11)
		body.text("").u8(0).text("");
	body.send();
}

void ProtocolGame::sendMessageFD(std::uint8_t byte)
{
	Body(*this, 0xFD).u8(byte).send();
}

void ProtocolGame::sendMessageFE(std::uint32_t a, std::uint8_t b)
{
	Body body(*this, 0xFE);
	// The first field is four bytes wide above 1096. Up to and including 1096 only its low 16 bits
	// are sent, so 65537 would arrive as 1.
	if(getClientVersion() > 1096)
		body.u32(a);
	else
		body.u16(std::uint16_t(a));
	body.u8(b).send();
}
