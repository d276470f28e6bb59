#include "world/GameDataLoading.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "foundation/FreedMemory.h"
#include "game/GameFeature.h"
#include "render/Surface.h"
#include "world/ClassicThingTypeFile.h"
#include "world/GameDataFiles.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// One read and the thread it runs on. The thread touches the request, the read and the two flags
// only; the main thread reads the read once `m_ended` is set, after joining the thread.
struct Job
{
	GameDataRequest m_request;
	GameDataRead m_read;
	std::atomic<bool> m_stop{false};
	std::atomic<bool> m_ended{false};
	std::thread m_thread;
	GameDataLoading::Reader m_reader;
	GameDataLoading::Done m_done;

	void run()
	{
		m_reader(m_request, m_read, m_stop);
		// What the reading allocated and let go again (the files' bytes while they were parsed, the
		// types before their ids placed them) goes back to the system: the heap this thread
		// allocated from would keep it for the session, megabytes with players' files.
		releaseFreedMemory();
		m_ended.store(true, std::memory_order_release);
	}
};

struct Loading
{
	// The read whose files the program waits for.
	std::unique_ptr<Job> m_current;
	// Reads dropped while their thread went on, stopping: each is let go once its thread ended.
	std::vector<std::unique_ptr<Job>> m_stopping;
	GameDataLoading::Reader m_reader = readGameData;
};

// Never destroyed: a thread still reading as the program exits must find its job, and the exit must
// not wait for it.
Loading& loading()
{
	static Loading* const state = new Loading;
	return *state;
}

GameDataRequest currentRequest()
{
	GameDataRequest request;
	request.m_folder = g_programFolder;
	request.m_catalog = hasFeature(FeatureAssetCatalog);
	request.m_readSprites = !g_spriteCatalog.isLoaded();
	request.m_readThings = !g_thingTypes.isLoaded();
	request.m_layout = currentClassicThingTypeLayout();
	request.m_datSignature = g_datSignature;
	if(request.m_catalog && !request.m_readSprites)
		request.m_appearancesFile = g_appearancesFile;
	return request;
}

void join(Job& job)
{
	if(job.m_thread.joinable())
		job.m_thread.join();
}

// Lets go of the stopped reads whose thread has ended.
void forgetEnded(Loading& state)
{
	state.m_stopping.erase(std::remove_if(state.m_stopping.begin(), state.m_stopping.end(),
							   [](const std::unique_ptr<Job>& job) {
								   if(!job->m_ended.load(std::memory_order_acquire))
									   return false;
								   join(*job);
								   return true;
							   }),
		state.m_stopping.end());
}

// Stops the job and keeps it until its thread has ended; tells it dropped.
void drop(std::unique_ptr<Job> job)
{
	job->m_stop.store(true);
	const GameDataLoading::Done done = std::move(job->m_done);
	loading().m_stopping.push_back(std::move(job));
	if(done)
		done(GameDataLoading::Outcome::DROPPED, "");
}

// Makes what the job read the program's, as the login loads the files one after the other: the
// sprites first, then, when they were read, the thing types.
GameDataLoading::Outcome install(Job& job)
{
	GameDataRead& read = job.m_read;
	if(job.m_request.m_readSprites)
	{
		if(job.m_request.m_catalog)
			g_spriteCatalog.useCatalog(std::move(read.m_catalog));
		else if(read.m_spritesRead)
			g_spriteCatalog.useSpriteFile(std::move(read.m_spriteFile));
		else
			g_spriteCatalog.unload();
		if(!read.m_spritesRead)
			return GameDataLoading::Outcome::FAILED;
		if(g_engine.getSurface())
			g_engine.getSurface()->flushCaches();
	}
	if(job.m_request.m_readThings)
	{
		g_datSignature = read.m_datSignature;
		g_thingTypes.swap(read.m_things);
	}
	return read.m_failedPath.empty() ? GameDataLoading::Outcome::LOADED : GameDataLoading::Outcome::FAILED;
}
}

bool GameDataLoading::isLoaded()
{
	return g_spriteCatalog.isLoaded() && g_thingTypes.isLoaded();
}

void GameDataLoading::load(const Done& done)
{
	GameDataRequest request = currentRequest();
	std::unique_ptr<Job>& current = loading().m_current;
	if(current && current->m_request.sameFiles(request))
		return;
	if(current)
		drop(std::move(current));
	if(request.m_catalog && request.m_readThings && !request.m_readSprites)
		request.m_loadedCatalog = g_spriteCatalog.catalog();
	current = std::make_unique<Job>();
	current->m_request = std::move(request);
	current->m_reader = loading().m_reader;
	current->m_done = done;
	try
	{
		current->m_thread = std::thread(&Job::run, current.get());
	}
	catch(const std::system_error&)
	{
		current->run();
	}
}

bool GameDataLoading::isLoading()
{
	return loading().m_current != nullptr;
}

void GameDataLoading::tellLoaded()
{
	Loading& state = loading();
	forgetEnded(state);
	if(!state.m_current || !state.m_current->m_ended.load(std::memory_order_acquire))
		return;
	std::unique_ptr<Job> job = std::move(state.m_current);
	join(*job);
	// A version or a folder chosen since reads other files: these no longer count.
	const Outcome outcome = job->m_request.sameFiles(currentRequest()) ? install(*job) : Outcome::DROPPED;
	if(job->m_done)
		job->m_done(outcome, outcome == Outcome::FAILED ? job->m_read.m_failedPath : std::string());
}

void GameDataLoading::stop()
{
	Loading& state = loading();
	if(state.m_current)
		drop(std::move(state.m_current));
}

void GameDataLoading::finish(std::chrono::steady_clock::time_point deadline)
{
	stop();
	Loading& state = loading();
	for(const std::unique_ptr<Job>& job : state.m_stopping)
		while(!job->m_ended.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	forgetEnded(state);
	for(const std::unique_ptr<Job>& job : state.m_stopping)
		if(job->m_thread.joinable())
			job->m_thread.detach();
}

GameDataLoading::Reader GameDataLoading::setReader(Reader reader)
{
	std::swap(loading().m_reader, reader);
	return reader;
}
