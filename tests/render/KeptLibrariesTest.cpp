#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <link.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> loadedLibraries()
{
	std::vector<std::string> names;
	dl_iterate_phdr(
		[](dl_phdr_info* info, size_t, void* list) {
			if(info->dlpi_name && info->dlpi_name[0])
				static_cast<std::vector<std::string>*>(list)->push_back(info->dlpi_name);
			return 0;
		},
		&names);
	return names;
}
}

// A test program keeps what it loaded until it ends, whatever a test does, so that the leak check at
// its end finds what a driver keeps for the whole process under the driver's name. Closing SDL's
// video unloads the OpenGL library, and the driver with it, unless the program keeps them.
TEST(KeptLibraries, AnOpenglContextsLibrariesOutliveSdlsVideo)
{
	if(!std::getenv("DISPLAY"))
		GTEST_SKIP() << "needs an X display";
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_Window* window = SDL_CreateWindow("kept", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
	ASSERT_NE(window, nullptr) << SDL_GetError();
	SDL_GLContext context = SDL_GL_CreateContext(window);
	ASSERT_NE(context, nullptr) << SDL_GetError();
	const std::vector<std::string> withContext = loadedLibraries();
	SDL_GL_DeleteContext(context);
	SDL_DestroyWindow(window);
	SDL_Quit();

	const std::vector<std::string> after = loadedLibraries();
	std::vector<std::string> unloaded;
	for(const std::string& name : withContext)
		if(std::find(after.begin(), after.end(), name) == after.end())
			unloaded.push_back(name);
	EXPECT_EQ(unloaded, std::vector<std::string>());
}
