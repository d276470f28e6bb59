#pragma once

#include <cstddef>
#include <cstdint>

// Memory followed by an unreadable page, so that a routine reading or writing past the end of the
// bytes placed before it faults at once instead of passing unnoticed.
class GuardedBuffer
{
public:
	explicit GuardedBuffer(std::size_t capacity);
	~GuardedBuffer();
	GuardedBuffer(const GuardedBuffer&) = delete;
	GuardedBuffer& operator=(const GuardedBuffer&) = delete;

	// Copies length bytes so that they end slack bytes before the unreadable page and returns where
	// they start. The slack bytes are filled with the canary byte.
	std::uint8_t* place(const void* data, std::size_t length, std::size_t slack = 0);
	// Whether the bytes between the placed range and the unreadable page still hold the canary.
	bool slackIntact() const;

	static constexpr std::uint8_t CANARY = 0xA5;

private:
	std::uint8_t* m_mapping = nullptr;
	std::size_t m_mappingSize = 0;
	std::size_t m_usable = 0;
	std::uint8_t* m_end = nullptr;
	std::size_t m_slack = 0;
};
