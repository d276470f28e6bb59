/*
 * Maps whole pages plus one more that is barred from access, and places data backwards from that
 * border.
 */
#include "GuardedBuffer.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

GuardedBuffer::GuardedBuffer(std::size_t capacity)
{
	const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
	// Rounds up to whole pages: with pages of 4096 bytes, a capacity of 5000 gives 8192 usable
	// bytes in a mapping of 12288.
	m_usable = (capacity + page - 1) / page * page;
	m_mappingSize = m_usable + page;
	void* mapping = mmap(nullptr, m_mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if(mapping == MAP_FAILED)
		std::abort();
	m_mapping = static_cast<std::uint8_t*>(mapping);
	m_end = m_mapping + m_usable;
	if(mprotect(m_end, page, PROT_NONE) != 0)
		std::abort();
}

GuardedBuffer::~GuardedBuffer()
{
	munmap(m_mapping, m_mappingSize);
}

std::uint8_t* GuardedBuffer::place(const void* data, std::size_t length, std::size_t slack)
{
	if(length + slack > m_usable)
		std::abort();
	m_slack = slack;
	std::memset(m_end - slack, CANARY, slack);
	std::uint8_t* start = m_end - slack - length;
	// With a length of 0 the copy is skipped, so data may be null.
	if(length != 0)
		std::memcpy(start, data, length);
	return start;
}

bool GuardedBuffer::slackIntact() const
{
	for(std::size_t i = 1; i <= m_slack; ++i)
		if(m_end[-std::ptrdiff_t(i)] != CANARY)
			return false;
	return true;
}
