/*
 * Lowers the process's file size limit and restores it.
 */
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
	EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_saved), 0);
	m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
	rlimit limit = m_saved;
	// Only the soft limit drops, so the destructor needs no privilege to raise it.
	limit.rlim_cur = bytes;
	EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit()
{
	setrlimit(RLIMIT_FSIZE, &m_saved);
	std::signal(SIGXFSZ, m_savedSignal);
}
