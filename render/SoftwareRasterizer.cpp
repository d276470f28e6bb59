#include "render/SoftwareRasterizer.h"

#include "foundation/CpuFeatures.h"
#include "render/LightMapRows.h"
#include "render/RasterImage.h"
#include "render/ScaledCopy.h"
#include "render/ShadedTriangle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace
{
const std::int32_t MAX_WORKERS = 4;
// Bands of a split job for each thread that shares it: a thread that is done early takes another, so
// the threads even out by the work they meet rather than by the rows they were given.
const std::int32_t BANDS_PER_THREAD = 4;
// How long a thread that found no band to take keeps looking before it sleeps. Waking a sleeping
// thread can take tens of microseconds, a good part of a thread's share of a light map, and a frame
// posts its game-view copy and its light map one soon after the other: a worker still looking takes
// the next job's bands at once, and the calling thread has no wake-up to send it.
const std::chrono::microseconds POLL_TIME(50);
// Looks between two readings of the clock; the polling thread also yields there, so that with more
// threads than processors it gives way to a thread that still draws.
const std::int32_t POLL_STRIDE = 16;

enum class RasterJobKind : std::uint8_t
{
	ScaledCopy = 0,
	LightMap = 1,
	SmoothLightMap = 2
};

// A job split into bands of rows. The first image is the light map's destination or the scaled copy's
// source. The blocks hold x, y, cell size and columns, and the first and end pixel row of the light
// drawn (within the clip) for a light map, and the source and destination rectangles for a scaled
// copy. A light map's band is one of `m_splits` equal parts of one quad row's rows, so that no band
// sets up the triangles of two quad rows; a scaled copy's band is one of `m_splits` equal parts of its
// destination rows.
struct RasterJob
{
	RasterJobKind m_kind;
	SDL_Surface* m_firstImage;
	SDL_Surface* m_secondImage;
	const std::uint8_t* m_light;
	std::int32_t m_firstBlock[4];
	std::int32_t m_secondBlock[4];
	std::int32_t m_splits;
};

// A worker that sleeps is woken through its mutex and condition when a job is posted; one that is
// still polling is left to find the job itself. The bands are taken from the pool's ticket without a
// lock. The flags are guarded by the mutex. `m_started` is posted once the worker has raised its
// priority.
struct RasterizerWorker
{
	SDL_Thread* m_thread = nullptr;
	SDL_mutex* m_mutex = nullptr;
	SDL_cond* m_wake = nullptr;
	SDL_sem* m_started = nullptr;
	bool m_sleeping = false;
	bool m_stop = false;
};

struct RasterizerPool
{
	~RasterizerPool() { stopRasterizerThreads(); }

	RasterizerWorker m_workers[MAX_WORKERS];
	// Workers with a running thread. With one worker it idles and the calling thread draws.
	std::int32_t m_running = 0;
	RasterizerSetup m_setup = {1, TriangleFillForm::Plain, ScaledCopyForm::Plain};
	TriangleFillRoutine m_triangleFill = triangleFillRoutine(TriangleFillForm::Plain);
	ScaledCopyRoutine m_scaledCopy = scaledCopyRoutine(ScaledCopyForm::Plain);
	// The job. The calling thread writes it only after the previous job's count reached 0, and a thread
	// reads it only after taking a band, so one still holding an earlier job's ticket never sees it
	// half written.
	RasterJob m_job = {};
	// The job's band count in the high 32 bits and the next band to take in the low 32. A band is
	// taken by raising the next band only while the ticket is still the one read, so a thread that read
	// it for an earlier job either fails or takes exactly that band of the job now posted.
	std::atomic<std::uint64_t> m_ticket{0};
	// Bands not yet drawn. Stored relaxed: the ticket's release store publishes it with the job. The
	// thread that takes it to 0 must see the calling thread woken, and the calling thread's acquire read
	// of 0 makes every band's pixels visible before the drawing call returns.
	std::atomic<std::int32_t> m_bandsLeft{0};
	// The calling thread sleeps on `m_done` while `m_waiting`, both guarded by `m_doneMutex`, once it
	// has polled for the job's end in vain; the worker that finishes the last band wakes it.
	SDL_mutex* m_doneMutex = nullptr;
	SDL_cond* m_done = nullptr;
	bool m_waiting = false;
};

RasterizerPool g_pool;

SDL_Rect rectOf(const std::int32_t block[4])
{
	return SDL_Rect{block[0], block[1], block[2], block[3]};
}

std::int32_t floorDivide(std::int32_t value, std::int32_t divisor)
{
	std::int32_t quotient = value / divisor;
	return value % divisor < 0 ? quotient - 1 : quotient;
}

// Part `split` of `parts` of the rows from first up to end.
void splitRows(std::int32_t first, std::int32_t end, std::int32_t split, std::int32_t parts, std::int32_t& bandTop,
               std::int32_t& bandBottom)
{
	bandTop = first + std::int32_t(std::int64_t(end - first) * split / parts);
	bandBottom = first + std::int32_t(std::int64_t(end - first) * (split + 1) / parts);
}

// Draws the quad rows that reach into the band's pixel rows, with the clip narrowed to the band:
// every pixel comes out as if the whole map were drawn at once.
void drawLightMapBand(const RasterJob& job, std::int32_t band)
{
	const std::int32_t x = job.m_firstBlock[0];
	const std::int32_t y = job.m_firstBlock[1];
	const std::int32_t cellSize = job.m_firstBlock[2];
	const std::int32_t columns = job.m_firstBlock[3];
	const std::int32_t top = job.m_secondBlock[0];
	const std::int32_t bottom = job.m_secondBlock[1];
	// Quad row r covers the pixel rows from y - cellSize / 2 + r * cellSize on for cellSize rows.
	const std::int32_t gridTop = y - cellSize / 2;
	const std::int32_t quadRow = floorDivide(top - gridTop, cellSize) + band / job.m_splits;
	const std::int32_t quadTop = std::max(top, gridTop + quadRow * cellSize);
	const std::int32_t quadBottom = std::min(bottom, gridTop + (quadRow + 1) * cellSize);
	RasterImage image(job.m_firstImage);
	splitRows(quadTop, quadBottom, band % job.m_splits, job.m_splits, image.m_clip.y, image.m_clip.h);
	image.m_clip.h -= image.m_clip.y;
	if(image.m_clip.h <= 0)
		return;
	auto drawRows = job.m_kind == RasterJobKind::LightMap ? drawLightMapRows : drawLightMapSmoothRows;
	drawRows(g_pool.m_triangleFill, image, job.m_light, x, y, cellSize, columns, quadRow, quadRow + 1);
}

void runBand(const RasterJob& job, std::int32_t band)
{
	switch(job.m_kind)
	{
	case RasterJobKind::LightMap:
	case RasterJobKind::SmoothLightMap:
		drawLightMapBand(job, band);
		break;
	case RasterJobKind::ScaledCopy:
	{
		std::int32_t firstRow;
		std::int32_t endRow;
		splitRows(0, job.m_secondBlock[3], band, job.m_splits, firstRow, endRow);
		g_pool.m_scaledCopy(RasterImage(job.m_firstImage), rectOf(job.m_firstBlock), RasterImage(job.m_secondImage),
		                    rectOf(job.m_secondBlock), firstRow, endRow);
		break;
	}
	}
}

void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
	_mm_pause();
#endif
}

// Polls until ready() holds or the polling time is over; returns ready().
template<typename Ready> bool pollUntil(Ready ready)
{
	const auto end = std::chrono::steady_clock::now() + POLL_TIME;
	for(;;)
	{
		for(std::int32_t look = 0; look < POLL_STRIDE; ++look)
		{
			if(ready())
				return true;
			spinPause();
		}
		if(std::chrono::steady_clock::now() >= end)
			return ready();
		std::this_thread::yield();
	}
}

// Only a hint: the band is taken, and its job seen, through takeBand's exchange or the worker's mutex.
bool bandWaiting()
{
	const std::uint64_t ticket = g_pool.m_ticket.load(std::memory_order_relaxed);
	return (ticket & 0xFFFFFFFFu) < ticket >> 32;
}

bool jobDone()
{
	return g_pool.m_bandsLeft.load(std::memory_order_acquire) == 0;
}

bool takeBand(std::int32_t& band)
{
	std::uint64_t ticket = g_pool.m_ticket.load(std::memory_order_acquire);
	for(;;)
	{
		const std::uint64_t next = ticket & 0xFFFFFFFFu;
		if(next >= ticket >> 32)
			return false;
		if(g_pool.m_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acquire))
		{
			band = std::int32_t(next);
			return true;
		}
	}
}

// Runs bands until none is left to take. True when this thread finished the last band of the last job
// it worked on; a worker may go on into a later job, which is posted only once the earlier one is
// done, so nobody waits for the earlier one any more.
bool runBands()
{
	std::int32_t band;
	bool finished = false;
	while(takeBand(band))
	{
		runBand(g_pool.m_job, band);
		finished = g_pool.m_bandsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1;
	}
	return finished;
}

// Called by the worker that finished a job's last band. The calling thread looks at the count under
// the mutex before it sleeps, so it either sees the job done or is asleep by the time this looks.
void wakeCaller()
{
	SDL_LockMutex(g_pool.m_doneMutex);
	const bool waiting = g_pool.m_waiting;
	SDL_UnlockMutex(g_pool.m_doneMutex);
	if(waiting)
		SDL_CondSignal(g_pool.m_done);
}

// A worker sleeps only after a last look for a band under its mutex: the calling thread posts a job
// before it takes the mutex to see whether the worker sleeps, so either the look finds the job or the
// calling thread finds the worker asleep and wakes it.
int rasterizerThreadMain(void* argument)
{
	RasterizerWorker& worker = *static_cast<RasterizerWorker*>(argument);
	SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
	SDL_SemPost(worker.m_started);
	for(;;)
	{
		if(runBands())
			wakeCaller();
		if(pollUntil(bandWaiting))
			continue;
		SDL_LockMutex(worker.m_mutex);
		worker.m_sleeping = true;
		while(!worker.m_stop && !bandWaiting())
			SDL_CondWait(worker.m_wake, worker.m_mutex);
		const bool stop = worker.m_stop;
		worker.m_sleeping = false;
		SDL_UnlockMutex(worker.m_mutex);
		if(stop)
			return 0;
	}
}

// Returns when every band of the job is done, polling a while before it sleeps.
void waitForJob()
{
	if(pollUntil(jobDone))
		return;
	SDL_LockMutex(g_pool.m_doneMutex);
	g_pool.m_waiting = true;
	while(!jobDone())
		SDL_CondWait(g_pool.m_done, g_pool.m_doneMutex);
	g_pool.m_waiting = false;
	SDL_UnlockMutex(g_pool.m_doneMutex);
}

// Shares the job's bands among the workers and the calling thread, and returns when all are done.
// With one worker the calling thread draws alone: the worker's thread is never handed a band.
void runSplit(const RasterJob& job, std::int32_t bands)
{
	if(g_pool.m_setup.m_workerCount == 1)
	{
		for(std::int32_t band = 0; band < bands; ++band)
			runBand(job, band);
		return;
	}
	if(bands <= 0)
		return;
	g_pool.m_job = job;
	g_pool.m_bandsLeft.store(bands, std::memory_order_relaxed);
	g_pool.m_ticket.store(std::uint64_t(bands) << 32, std::memory_order_release);
	for(std::int32_t index = 0; index < g_pool.m_setup.m_workerCount; ++index)
	{
		// The ticket is stored before this lock, which is what lets a worker that is about to sleep
		// either see the job or be seen asleep. Signalled after the unlock, so that the woken worker
		// does not wait for the mutex.
		RasterizerWorker& worker = g_pool.m_workers[index];
		SDL_LockMutex(worker.m_mutex);
		const bool sleeping = worker.m_sleeping;
		SDL_UnlockMutex(worker.m_mutex);
		if(sleeping)
			SDL_CondSignal(worker.m_wake);
	}
	if(!runBands())
		waitForJob();
}

// The bands for the threads that share a job: the workers and the calling thread.
std::int32_t bandsForThreads()
{
	const std::int32_t workers = g_pool.m_setup.m_workerCount;
	return workers == 1 ? 1 : (workers + 1) * BANDS_PER_THREAD;
}

void destroyWorker(RasterizerWorker& worker)
{
	if(worker.m_thread)
	{
		SDL_LockMutex(worker.m_mutex);
		worker.m_stop = true;
		SDL_CondSignal(worker.m_wake);
		SDL_UnlockMutex(worker.m_mutex);
		SDL_WaitThread(worker.m_thread, nullptr);
	}
	SDL_DestroySemaphore(worker.m_started);
	SDL_DestroyCond(worker.m_wake);
	SDL_DestroyMutex(worker.m_mutex);
	worker = RasterizerWorker();
}

// Raising a thread's priority reads SDL's hints, which SDL does not lock, and may set up SDL's
// D-Bus connection to ask the desktop for it: so each worker does it while the starting thread waits,
// one worker after the other. After that a worker touches only its own mutex and condition and the
// pool's, never SDL's shared state, whatever the calling thread does with SDL meanwhile.
bool createWorker(RasterizerWorker& worker)
{
	worker = RasterizerWorker();
	worker.m_mutex = SDL_CreateMutex();
	worker.m_wake = SDL_CreateCond();
	worker.m_started = SDL_CreateSemaphore(0);
	if(worker.m_mutex && worker.m_wake && worker.m_started)
		worker.m_thread = SDL_CreateThread(rasterizerThreadMain, "SOFTWARE RASTERIZER", &worker);
	if(worker.m_thread)
	{
		SDL_SemWait(worker.m_started);
		return true;
	}
	destroyWorker(worker);
	return false;
}

void drawLightMapSplit(RasterJobKind kind, SDL_Surface* image, const std::uint8_t* light, std::int32_t x,
                       std::int32_t y, std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	if(cellSize <= 0)
		return;
	// Quad rows run from -1 (the band above the first sample points) up to, not including, rows - 1;
	// the bands share the pixel rows of them that the clip rectangle shows.
	SDL_Rect clip;
	SDL_GetClipRect(image, &clip);
	const std::int32_t gridTop = y - cellSize / 2 - cellSize;
	const std::int32_t top = std::max(clip.y, gridTop);
	const std::int32_t bottom = std::min(clip.y + clip.h, gridTop + rows * cellSize);
	if(bottom <= top)
		return;
	const std::int32_t quadRows =
	    floorDivide(bottom - 1 - gridTop, cellSize) - floorDivide(top - gridTop, cellSize) + 1;
	const std::int32_t splits = std::max((bandsForThreads() + quadRows - 1) / quadRows, 1);
	runSplit(RasterJob{kind, image, nullptr, light, {x, y, cellSize, columns}, {top, bottom, 0, 0}, splits},
	         quadRows * splits);
}

// Null means the whole image; false when the rectangle does not lie inside the image.
bool resolveRect(SDL_Surface* image, const SDL_Rect* rect, SDL_Rect& resolved)
{
	if(!rect)
	{
		resolved = SDL_Rect{0, 0, image->w, image->h};
		return true;
	}
	resolved = *rect;
	return rect->x >= 0 && rect->y >= 0 && std::int64_t(rect->x) + rect->w <= image->w &&
	       std::int64_t(rect->y) + rect->h <= image->h;
}
}

std::int32_t workerCountForProcessors(std::int32_t processorCount)
{
	if(processorCount < 2)
		return 1;
	return processorCount < 4 ? 2 : 4;
}

bool isTriangleFillFormSupported(TriangleFillForm form)
{
	switch(form)
	{
	case TriangleFillForm::Avx2:
		return SDL_HasAVX2();
	case TriangleFillForm::Fma3:
		return SDL_HasAVX() && cpuHasFma3();
	case TriangleFillForm::Fma4:
		return SDL_HasAVX() && cpuHasFma4();
	case TriangleFillForm::Sse:
		return SDL_HasSSE();
	case TriangleFillForm::Plain:
		return true;
	}
	return false;
}

bool isScaledCopyFormSupported(ScaledCopyForm form)
{
	switch(form)
	{
	case ScaledCopyForm::Sse41:
		return SDL_HasSSE41();
	case ScaledCopyForm::Ssse3:
		return cpuHasSsse3();
	case ScaledCopyForm::Sse2:
		return SDL_HasSSE2();
	case ScaledCopyForm::Plain:
		return true;
	}
	return false;
}

RasterizerSetup chooseRasterizerSetup()
{
	RasterizerSetup setup = {workerCountForProcessors(SDL_GetCPUCount()), TriangleFillForm::Plain,
	                         ScaledCopyForm::Plain};
	for(TriangleFillForm form :
	    {TriangleFillForm::Avx2, TriangleFillForm::Fma3, TriangleFillForm::Fma4, TriangleFillForm::Sse})
	{
		if(isTriangleFillFormSupported(form))
		{
			setup.m_triangleFill = form;
			break;
		}
	}
	for(ScaledCopyForm form : {ScaledCopyForm::Sse41, ScaledCopyForm::Ssse3, ScaledCopyForm::Sse2})
	{
		if(isScaledCopyFormSupported(form))
		{
			setup.m_scaledCopy = form;
			break;
		}
	}
	return setup;
}

void startRasterizerThreads()
{
	startRasterizerThreadsWith(chooseRasterizerSetup());
}

void startRasterizerThreadsWith(const RasterizerSetup& setup)
{
	stopRasterizerThreads();
	std::int32_t count = setup.m_workerCount == 2 || setup.m_workerCount == 4 ? setup.m_workerCount : 1;
	g_pool.m_doneMutex = SDL_CreateMutex();
	g_pool.m_done = SDL_CreateCond();
	while(g_pool.m_doneMutex && g_pool.m_done && g_pool.m_running < count && createWorker(g_pool.m_workers[g_pool.m_running]))
		++g_pool.m_running;
	if(g_pool.m_running < count)
	{
		// A part posted to a missing worker would never be joined: draw alone on the calling thread.
		stopRasterizerThreads();
		count = 1;
	}
	// A form the processor lacks would stop the program on its first instruction.
	TriangleFillForm triangleFill =
	    isTriangleFillFormSupported(setup.m_triangleFill) ? setup.m_triangleFill : TriangleFillForm::Plain;
	ScaledCopyForm scaledCopy =
	    isScaledCopyFormSupported(setup.m_scaledCopy) ? setup.m_scaledCopy : ScaledCopyForm::Plain;
	g_pool.m_setup = RasterizerSetup{count, triangleFill, scaledCopy};
	g_pool.m_triangleFill = triangleFillRoutine(triangleFill);
	g_pool.m_scaledCopy = scaledCopyRoutine(scaledCopy);
}

void stopRasterizerThreads()
{
	for(std::int32_t index = 0; index < g_pool.m_running; ++index)
		destroyWorker(g_pool.m_workers[index]);
	g_pool.m_running = 0;
	SDL_DestroyCond(g_pool.m_done);
	SDL_DestroyMutex(g_pool.m_doneMutex);
	g_pool.m_done = nullptr;
	g_pool.m_doneMutex = nullptr;
	g_pool.m_setup.m_workerCount = 1;
}

RasterizerSetup currentRasterizerSetup()
{
	return g_pool.m_setup;
}

void drawLightMapThreaded(SDL_Surface* image, const std::uint8_t* light, std::int32_t x, std::int32_t y,
                          std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	drawLightMapSplit(RasterJobKind::LightMap, image, light, x, y, cellSize, columns, rows);
}

void drawLightMapSmoothThreaded(SDL_Surface* image, const std::uint8_t* light, std::int32_t x, std::int32_t y,
                                std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	drawLightMapSplit(RasterJobKind::SmoothLightMap, image, light, x, y, cellSize, columns, rows);
}

std::int32_t fillRectBlended(SDL_Surface* image, SDL_Rect* rect, std::uint32_t colour, std::uint8_t alpha)
{
	RasterImage view(image);
	SDL_Rect area = {0, 0, image->w, image->h};
	if(rect)
	{
		const SDL_Rect& clip = view.m_clip;
		if(clip.x > rect->x)
		{
			rect->w -= clip.x - rect->x;
			rect->x = clip.x;
		}
		if(rect->x + rect->w > clip.x + clip.w)
			rect->w = clip.x + clip.w - rect->x;
		if(clip.y > rect->y)
		{
			rect->h -= clip.y - rect->y;
			rect->y = clip.y;
		}
		if(rect->y + rect->h > clip.y + clip.h)
			rect->h = clip.y + clip.h - rect->y;
		area = *rect;
	}
	if(area.w <= 0 || area.h <= 0)
		return 0;
	std::uint32_t a = alpha;
	if(view.m_colourMask == 0xFFFFFF)
	{
		// Red and blue blend together in one word, green in another; the byte above them becomes 0.
		for(std::int32_t y = area.y; y < area.y + area.h; ++y)
		{
			std::uint32_t* row = view.row(y);
			for(std::int32_t x = area.x; x < area.x + area.w; ++x)
			{
				std::uint32_t p = row[x];
				if(a == 128)
					row[x] = ((colour >> 1) & 0x7F7F7F) + ((p >> 1) & 0x7F7F7F) + (colour & p & 0x010101);
				else
					row[x] = (((((colour & 0xFF00FF) - (p & 0xFF00FF)) * a >> 8) + (p & 0xFF00FF)) & 0xFF00FF) |
					         (((((colour & 0xFF00) - (p & 0xFF00)) * a >> 8) + (p & 0xFF00)) & 0xFF00);
			}
		}
		return 0;
	}
	const std::uint8_t shifts[3] = {view.m_redShift, view.m_greenShift, view.m_blueShift};
	for(std::int32_t y = area.y; y < area.y + area.h; ++y)
	{
		std::uint32_t* row = view.row(y);
		for(std::int32_t x = area.x; x < area.x + area.w; ++x)
		{
			std::uint32_t p = row[x];
			std::uint32_t result = view.m_alphaMask;
			for(std::uint8_t shift : shifts)
			{
				std::int32_t c = std::int32_t((p >> shift) & 0xFF);
				std::int32_t v = std::int32_t((colour >> shift) & 0xFF);
				// Arithmetic shift: floor of the division for negative differences too.
				result |= std::uint32_t(c + ((std::int32_t(a) * (v - c)) >> 8)) << shift;
			}
			row[x] = result;
		}
	}
	return 0;
}

std::int32_t blitSmooth(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                        const SDL_Rect* destinationRect)
{
	SDL_Rect from;
	SDL_Rect to;
	if(!resolveRect(source, sourceRect, from) || !resolveRect(destination, destinationRect, to))
		return -1;
	g_pool.m_scaledCopy(RasterImage(source), from, RasterImage(destination), to, 0, to.h);
	return 0;
}

std::int32_t blitSmoothThreaded(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                                const SDL_Rect* destinationRect)
{
	std::int32_t workers = g_pool.m_setup.m_workerCount;
	if(workers == 1)
		return blitSmooth(source, sourceRect, destination, destinationRect);
	SDL_Rect from;
	SDL_Rect to;
	if(!resolveRect(source, sourceRect, from) || !resolveRect(destination, destinationRect, to))
		return -1;
	if(from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0)
		return 0;
	// Each band is a part of the destination rows of the one copy, so the seams between them cannot show.
	const std::int32_t bands = std::min(bandsForThreads(), to.h);
	runSplit(RasterJob{RasterJobKind::ScaledCopy, source, destination, nullptr, {from.x, from.y, from.w, from.h},
	                   {to.x, to.y, to.w, to.h}, bands},
	         bands);
	return 0;
}
