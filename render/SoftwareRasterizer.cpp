#include "render/SoftwareRasterizer.h"

#include "foundation/CpuFeatures.h"
#include "render/LightMapRows.h"
#include "render/RasterImage.h"
#include "render/ScaledCopy.h"
#include "render/ShadedTriangle.h"

#include <algorithm>
#include <initializer_list>

namespace
{
const std::int32_t MAX_WORKERS = 4;

enum class RasterJobKind : std::uint8_t
{
	ScaledCopy = 0,
	LightMap = 1,
	SmoothLightMap = 2
};

// The first image is the light map's destination or the scaled copy's source. The blocks hold
// x, y, cell size, columns and rows, first pixel row, end pixel row (of the band to draw) for a light
// map, and the source and destination rectangles for a scaled copy, whose band of destination rows
// is the last block.
struct RasterJob
{
	RasterJobKind m_kind;
	SDL_Surface* m_firstImage;
	SDL_Surface* m_secondImage;
	const std::uint8_t* m_light;
	std::int32_t m_firstBlock[4];
	std::int32_t m_secondBlock[4];
	std::int32_t m_band[2];
};

struct RasterizerWorker
{
	SDL_Thread* m_thread = nullptr;
	SDL_mutex* m_mutex = nullptr;
	SDL_cond* m_wake = nullptr;
	SDL_cond* m_done = nullptr;
	RasterJob m_job = {};
	bool m_waiting = false;
	bool m_pending = false;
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

// Draws the quad rows that reach into the band of pixel rows, with the clip narrowed to the band:
// every pixel comes out as if the whole map were drawn at once.
void drawLightMapBand(const RasterJob& job)
{
	const std::int32_t x = job.m_firstBlock[0];
	const std::int32_t y = job.m_firstBlock[1];
	const std::int32_t cellSize = job.m_firstBlock[2];
	const std::int32_t columns = job.m_firstBlock[3];
	const std::int32_t rows = job.m_secondBlock[0];
	const std::int32_t bandTop = job.m_secondBlock[1];
	const std::int32_t bandBottom = job.m_secondBlock[2];
	RasterImage image(job.m_firstImage);
	const std::int32_t clipBottom = std::min(image.m_clip.y + image.m_clip.h, bandBottom);
	image.m_clip.y = std::max(image.m_clip.y, bandTop);
	image.m_clip.h = clipBottom - image.m_clip.y;
	if(image.m_clip.h <= 0)
		return;
	// Quad row r covers the pixel rows from y - cellSize / 2 + r * cellSize on for cellSize rows.
	const std::int32_t gridTop = y - cellSize / 2;
	const std::int32_t firstRow = std::max(floorDivide(image.m_clip.y - gridTop, cellSize), -1);
	const std::int32_t endRow = std::min(floorDivide(clipBottom - 1 - gridTop, cellSize) + 1, rows - 1);
	auto drawRows = job.m_kind == RasterJobKind::LightMap ? drawLightMapRows : drawLightMapSmoothRows;
	drawRows(g_pool.m_triangleFill, image, job.m_light, x, y, cellSize, columns, firstRow, endRow);
}

void runJob(const RasterJob& job)
{
	switch(job.m_kind)
	{
	case RasterJobKind::LightMap:
	case RasterJobKind::SmoothLightMap:
		drawLightMapBand(job);
		break;
	case RasterJobKind::ScaledCopy:
		g_pool.m_scaledCopy(RasterImage(job.m_firstImage), rectOf(job.m_firstBlock), RasterImage(job.m_secondImage),
		                    rectOf(job.m_secondBlock), job.m_band[0], job.m_band[1]);
		break;
	}
}

int rasterizerThreadMain(void* argument)
{
	RasterizerWorker& worker = *static_cast<RasterizerWorker*>(argument);
	SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
	SDL_LockMutex(worker.m_mutex);
	for(;;)
	{
		while(!worker.m_pending && !worker.m_stop)
			SDL_CondWait(worker.m_wake, worker.m_mutex);
		if(worker.m_stop)
			break;
		// The job runs under the mutex: the main thread's join then simply waits for the lock.
		runJob(worker.m_job);
		worker.m_pending = false;
		if(worker.m_waiting)
			SDL_CondSignal(worker.m_done);
	}
	SDL_UnlockMutex(worker.m_mutex);
	return 0;
}

void postJob(RasterizerWorker& worker, const RasterJob& job)
{
	SDL_LockMutex(worker.m_mutex);
	worker.m_job = job;
	worker.m_pending = true;
	SDL_CondSignal(worker.m_wake);
	SDL_UnlockMutex(worker.m_mutex);
}

void joinWorkers(std::int32_t count)
{
	for(std::int32_t index = 0; index < count; ++index)
	{
		RasterizerWorker& worker = g_pool.m_workers[index];
		SDL_LockMutex(worker.m_mutex);
		while(worker.m_pending)
		{
			worker.m_waiting = true;
			SDL_CondWait(worker.m_done, worker.m_mutex);
			worker.m_waiting = false;
		}
		SDL_UnlockMutex(worker.m_mutex);
	}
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
	SDL_DestroyCond(worker.m_done);
	SDL_DestroyCond(worker.m_wake);
	SDL_DestroyMutex(worker.m_mutex);
	worker = RasterizerWorker();
}

bool createWorker(RasterizerWorker& worker)
{
	worker = RasterizerWorker();
	worker.m_mutex = SDL_CreateMutex();
	worker.m_wake = SDL_CreateCond();
	worker.m_done = SDL_CreateCond();
	if(worker.m_mutex && worker.m_wake && worker.m_done)
		worker.m_thread = SDL_CreateThread(rasterizerThreadMain, "SOFTWARE RASTERIZER", &worker);
	if(worker.m_thread)
		return true;
	destroyWorker(worker);
	return false;
}

void drawLightMapSplit(RasterJobKind kind, SDL_Surface* image, const std::uint8_t* light, std::int32_t x,
                       std::int32_t y, std::int32_t cellSize, std::int32_t columns, std::int32_t rows)
{
	if(cellSize <= 0)
		return;
	// Quad rows run from -1 (the band above the first sample points) up to, not including, rows - 1;
	// the workers share the pixel rows of them that the clip rectangle shows, in equal bands.
	SDL_Rect clip;
	SDL_GetClipRect(image, &clip);
	const std::int32_t gridTop = y - cellSize / 2 - cellSize;
	const std::int32_t top = std::max(clip.y, gridTop);
	const std::int32_t bottom = std::min(clip.y + clip.h, gridTop + rows * cellSize);
	if(bottom <= top)
		return;
	const std::int32_t workers = g_pool.m_setup.m_workerCount;
	for(std::int32_t index = 0; index < workers; ++index)
	{
		const std::int32_t bandTop = top + (bottom - top) * index / workers;
		const std::int32_t bandBottom = top + (bottom - top) * (index + 1) / workers;
		const RasterJob job{kind, image, nullptr, light, {x, y, cellSize, columns}, {rows, bandTop, bandBottom, 0},
		                    {0, 0}};
		if(workers == 1)
			runJob(job);
		else
			postJob(g_pool.m_workers[index], job);
	}
	if(workers > 1)
		joinWorkers(workers);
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
	for(TriangleFillForm form : {TriangleFillForm::Fma3, TriangleFillForm::Fma4, TriangleFillForm::Sse})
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
	while(g_pool.m_running < count && createWorker(g_pool.m_workers[g_pool.m_running]))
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
	// Each worker writes a band of destination rows of the one copy, so the seams between the bands
	// cannot show.
	for(std::int32_t index = 0; index < workers; ++index)
	{
		const std::int32_t firstRow = to.h * index / workers;
		const std::int32_t endRow = to.h * (index + 1) / workers;
		postJob(g_pool.m_workers[index], RasterJob{RasterJobKind::ScaledCopy, source, destination, nullptr,
		                                           {from.x, from.y, from.w, from.h}, {to.x, to.y, to.w, to.h},
		                                           {firstRow, endRow}});
	}
	joinWorkers(workers);
	return 0;
}
