/*
 * Hands the shared packet parser a version table and a login protocol, and clears up after an
 * input.
 */
#include "support/LoginInput.h"

#include "engine/Engine.h"
#include "foundation/CpuDispatch.h"
#include "net/ProtocolLogin.h"
#include "support/PacketInput.h"

#include <SDL.h>

// The first input byte modulo the table's length picks the entry: of these nine, byte 10 picks
// index 1, version 772. Reordering or adding entries changes what stored inputs mean.
const std::uint32_t LOGIN_INPUT_VERSIONS[] = {760, 772, 860, 1000, 1012, 1080, 1082, 1098, 1250};
const std::size_t LOGIN_INPUT_VERSION_COUNT = sizeof(LOGIN_INPUT_VERSIONS) / sizeof(LOGIN_INPUT_VERSIONS[0]);

void prepareLoginInputs()
{
	SDL_Init(SDL_INIT_EVENTS);
	initCpuDispatch();
}

bool parseLoginInput(const std::uint8_t* data, std::size_t size)
{
	return parsePacketInput(data, size, LOGIN_INPUT_VERSIONS, LOGIN_INPUT_VERSION_COUNT, [] {
		return static_cast<Protocol*>(new ProtocolLogin());
	});
}

void resetAfterLoginInput()
{
	g_engine.closeDialogs();
	g_engine.deleteClosedWindows();
	SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
