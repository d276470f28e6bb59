#include "engine/Globals.h"
#include "foundation/CpuDispatch.h"
#include "net/Connection.h"
#include "net/NetworkMessage.h"
#include "net/Protocol.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// The unframing path of a received packet. The first input byte chooses the framing (bits 0-1 the
// checksum mode, bit 2 XTEA on); the rest is the packet behind its length prefix. The XTEA key is
// fixed so that seeds can reach the payload.
namespace
{
const std::uint32_t KEY[4] = {0x01020304, 0xA1B2C3D4, 0x55AA55AA, 0x0F0E0D0C};

// Reads messages the way parsers do: an opcode and fields, past the end included.
class FuzzProtocol : public Protocol
{
public:
	void parseMessage(NetworkMessage& message) override
	{
		const std::uint32_t before = message.getOffset();
		switch(message.getU8() % 4)
		{
			case 0:
				message.getString();
				break;
			case 1:
				message.getPosition();
				message.getDouble();
				break;
			case 2:
				message.getU64();
				message.skipString();
				break;
			default:
				message.setOffset(message.getLength());
				break;
		}
		// Every parse must move on, or a packet could loop for ever.
		if(message.getOffset() == before)
			std::abort();
	}
	void onConnect() override {}
	void onConnectionError(std::int32_t) override {}
	void onClose() override { delete this; }
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
	static const bool ready = [] {
		initCpuDispatch();
		// Never polled: the framing only needs a live connection to exist.
		g_connection = new Connection("127.0.0.1", 1, "", "", nullptr);
		return true;
	}();
	(void)ready;
	if(size < 1 || size - 1 > NetworkMessage::BODY_SIZE - 2)
		return 0;
	auto message = std::make_unique<NetworkMessage>();
	message->addU16(std::uint16_t(size - 1));
	message->setLength(std::uint32_t(size + 1));
	std::memcpy(message->getBuffer() + 2, data + 1, size - 1);
	message->setOffset(2);

	FuzzProtocol* protocol = new FuzzProtocol();
	protocol->setChecksumMode(data[0] & 3);
	protocol->enableXtea((data[0] & 4) != 0);
	protocol->setXteaKey(KEY);
	protocol->onRecv(*message);
	if(message->getLength() > NetworkMessage::BODY_SIZE)
		std::abort();
	protocol->onClose();
	return 0;
}
