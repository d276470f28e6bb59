#include "net/ProtocolGame.h"

#include "foundation/StandInCalls.h"

// Stand-in until the protocol writes messages: the send is only recorded.
void ProtocolGame::sendAutoWalkNotice()
{
	recordStandInCall("sendAutoWalkNotice");
}
