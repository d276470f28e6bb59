#pragma once

#include <cstdint>
#include <string>

// The software back end on SDL's dummy video driver, for benchmarks that time whole frames: drawing
// with the benchmarks' pictures and font, or with the demo asset set of a client version loaded as
// the program loads it (pictures, fonts, sprites and thing types). What it changed of the engine's
// pictures comes back when it goes.
class BenchScreen
{
public:
	BenchScreen(std::int32_t width, std::int32_t height);
	BenchScreen(std::int32_t width, std::int32_t height, std::uint32_t demoVersion);
	~BenchScreen();
	BenchScreen(const BenchScreen&) = delete;
	BenchScreen& operator=(const BenchScreen&) = delete;

	// False when SDL's video, the demo asset set or the software back end did not start.
	bool isReady() const { return m_ready; }

private:
	void start(std::int32_t width, std::int32_t height);

	std::string m_savedPictureFile;
	std::uint16_t m_savedPictureCount = 0;
	bool m_videoStarted = false;
	bool m_demo = false;
	bool m_ready = false;
};
