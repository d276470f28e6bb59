#pragma once

#include "net/ProtocolGame.h"

// The game protocol's ping clock, set directly so that a test need not wait for a late answer.
struct ProtocolGameTestAccess
{
	static void setPingSentAt(ProtocolGame& protocol, TickStamp sentAt) { protocol.m_pingSentAt = sentAt; }
};
