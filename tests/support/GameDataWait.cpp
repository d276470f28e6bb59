/*
 * Polls the loading on the caller's thread until it ends or patience runs out.
 */
#include "support/GameDataWait.h"

#include "support/Patience.h"
#include "world/GameDataLoading.h"

#include <chrono>
#include <thread>

bool waitForGameData()
{
	const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PATIENCE_MS);
	while(GameDataLoading::isLoading())
	{
		// Asked after isLoading, so a read that ended late still returns true.
		if(std::chrono::steady_clock::now() > until)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
		GameDataLoading::tellLoaded();
	}
	return true;
}
