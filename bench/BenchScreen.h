#pragma once

#include <cstdint>
#include <string>

// The software back end on SDL's dummy video driver, drawing with the benchmarks' pictures and font,
// for benchmarks that time whole frames; the engine's picture file comes back when it goes.
class BenchScreen
{
public:
	BenchScreen(std::int32_t width, std::int32_t height);
	~BenchScreen();
	BenchScreen(const BenchScreen&) = delete;
	BenchScreen& operator=(const BenchScreen&) = delete;

	// False when SDL's video or the software back end did not start.
	bool isReady() const { return m_ready; }

private:
	std::string m_savedPictureFile;
	std::uint16_t m_savedPictureCount = 0;
	bool m_videoStarted = false;
	bool m_ready = false;
};
