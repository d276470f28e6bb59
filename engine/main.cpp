/*
 * Exits with success at once; SDL.h may redefine main on some platforms.
 */
#include <SDL.h>

int main(int, char**)
{
	return 0;
}
