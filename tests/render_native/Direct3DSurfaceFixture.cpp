/*
 * Replaces message, exit and library loading functions: messages and exit codes are recorded in
 * global lists, and a chosen library or function can be made to seem absent.
 */
#include "Direct3DSurfaceFixture.h"

#include <cstring>

std::vector<std::string> g_direct3DMessages;
std::vector<int> g_direct3DExits;
// Null withholds nothing. These globals keep their values between tests, so a test that sets one
// must reset it.
const char* g_withheldLibrary = nullptr;
const char* g_withheldFunction = nullptr;

void recordDirect3DMessage(const char* caption, const char* message)
{
	g_direct3DMessages.push_back(std::string(caption) + " | " + message);
}

void recordDirect3DExit(int status)
{
	g_direct3DExits.push_back(status);
}

void* withholdingLoadObject(const char* name)
{
	if(g_withheldLibrary && std::strcmp(name, g_withheldLibrary) == 0)
		return nullptr;
	return SDL_LoadObject(name);
}

void* withholdingLoadFunction(void* library, const char* name)
{
	if(g_withheldFunction && std::strcmp(name, g_withheldFunction) == 0)
		return nullptr;
	return SDL_LoadFunction(library, name);
}

std::ostream& operator<<(std::ostream& stream, const Pixel& pixel)
{
	return stream << "(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ")";
}
