#include "world/ClassicSpriteFile.h"

#include "foundation/RegularFile.h"
#include "world/SpriteCatalog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::size_t LAST_PIXEL = SPRITE_BYTES - 4;
// The three unread bytes and the u16 size in front of a record's runs.
const std::size_t RECORD_HEADER = 5;
// A record's runs read with its header: a sprite opaque all over takes 3,076 bytes and more, a
// typical one less, so that most sprites take one read.
const std::size_t FIRST_RUN_BYTES = 4096;
// The records checked between two looks at the stop.
const std::size_t RECORDS_BETWEEN_STOPS = 4096;

std::uint32_t littleEndian(const std::uint8_t* bytes, std::size_t size)
{
	std::uint32_t value = 0;
	for(std::size_t i = size; i > 0; --i)
		value = value << 8 | bytes[i - 1];
	return value;
}

// Reads up to `size` bytes at `offset`; what lies past the file's end reads as zeros.
void readAt(int descriptor, std::uint64_t offset, std::uint8_t* bytes, std::size_t size)
{
	std::size_t done = 0;
	while(done < size)
	{
		const ssize_t got = pread(descriptor, bytes + done, size - done, off_t(offset + done));
		if(got < 0 && errno == EINTR)
			continue;
		if(got <= 0)
			break;
		done += std::size_t(got);
	}
	std::memset(bytes + done, 0, size - done);
}

// Reads a file at offsets that mostly climb through a window of its bytes, so that checking a
// quarter of a million records takes a few thousand reads.
class WindowReader
{
public:
	explicit WindowReader(int descriptor) : m_descriptor(descriptor) {}

	std::uint32_t u16(std::uint64_t offset)
	{
		if(!m_filled || offset < m_start || offset + 2 > m_start + WINDOW)
		{
			m_filled = true;
			m_start = offset;
			readAt(m_descriptor, m_start, m_window.data(), WINDOW);
		}
		return littleEndian(&m_window[std::size_t(offset - m_start)], 2);
	}

private:
	static const std::size_t WINDOW = 64 * 1024;
	const int m_descriptor;
	bool m_filled = false;
	std::uint64_t m_start = 0;
	std::vector<std::uint8_t> m_window = std::vector<std::uint8_t>(WINDOW);
};
}

ClassicSpriteFile::~ClassicSpriteFile()
{
	if(m_descriptor >= 0)
		close(m_descriptor);
}

bool ClassicSpriteFile::open(const std::string& path, bool u32Count, const std::atomic<bool>& stop)
{
	FileRead result = FileRead::READ;
	m_descriptor = openRegularDescriptor(path.c_str(), result);
	struct stat status;
	if(m_descriptor < 0 || fstat(m_descriptor, &status) != 0)
		return false;
	const std::uint64_t size = std::uint64_t(status.st_size);
	m_headerSize = u32Count ? 8 : 6;
	std::uint8_t header[8] = {};
	readAt(m_descriptor, 0, header, m_headerSize);
	m_signature = littleEndian(header, 4);
	m_count = littleEndian(header + 4, m_headerSize - 4);
	// A file cut inside its header, or one without sprites, would bring up a world of invisible
	// things instead of a word.
	if(size < m_headerSize || m_count == 0 || m_headerSize + 4 * std::uint64_t(m_count) > size)
		return false;
	std::vector<std::uint8_t> table(4 * std::size_t(m_count));
	readAt(m_descriptor, m_headerSize, table.data(), table.size());
	std::vector<std::uint32_t> addresses;
	for(std::size_t entry = 0; entry < table.size(); entry += 4)
		if(const std::uint32_t address = littleEndian(&table[entry], 4); address != 0)
			addresses.push_back(address);
	table = {};
	// In file order, so that the headers are read as the file lies, whatever order the table gives.
	std::sort(addresses.begin(), addresses.end());
	WindowReader reader(m_descriptor);
	for(std::size_t i = 0; i < addresses.size(); ++i)
	{
		if(i % RECORDS_BETWEEN_STOPS == 0 && stop.load(std::memory_order_relaxed))
			return false;
		const std::uint64_t address = addresses[i];
		if(address + RECORD_HEADER > size || address + RECORD_HEADER + reader.u16(address + 3) > size)
			return false;
	}
	return true;
}

void ClassicSpriteFile::readSprite(std::uint32_t spriteId, bool bgra, std::uint8_t* pixels)
{
	std::memset(pixels, 0, SPRITE_BYTES);
	std::uint8_t entry[4];
	readAt(m_descriptor, m_headerSize + 4 * (std::uint64_t(spriteId) - 1), entry, sizeof(entry));
	const std::uint64_t address = littleEndian(entry, 4);
	// The four spare zero bytes behind the runs let a run header that starts in their last bytes
	// read as zeros.
	m_record.assign(RECORD_HEADER + FIRST_RUN_BYTES + 4, 0);
	readAt(m_descriptor, address, m_record.data(), RECORD_HEADER + FIRST_RUN_BYTES);
	const std::size_t dataSize = littleEndian(&m_record[3], 2);
	if(dataSize > FIRST_RUN_BYTES)
	{
		m_record.resize(RECORD_HEADER + dataSize + 4, 0);
		readAt(m_descriptor, address + RECORD_HEADER + FIRST_RUN_BYTES, &m_record[RECORD_HEADER + FIRST_RUN_BYTES],
			dataSize - FIRST_RUN_BYTES);
	}
	else
		std::fill(m_record.begin() + std::ptrdiff_t(RECORD_HEADER + dataSize), m_record.end(), 0);
	const std::uint8_t* data = &m_record[RECORD_HEADER];
	std::size_t consumed = 0;
	std::size_t position = 0;
	while(consumed < dataSize)
	{
		std::size_t transparent = data[consumed] | (data[consumed + 1] << 8);
		std::size_t colored = data[consumed + 2] | (data[consumed + 3] << 8);
		position += 4 * transparent;
		consumed += 4;
		for(std::size_t i = 0; i < colored && position <= LAST_PIXEL; ++i)
		{
			std::uint8_t rgb[3] = {0, 0, 0};
			for(std::size_t c = 0; c < 3; ++c)
				if(consumed + c < dataSize)
					rgb[c] = data[consumed + c];
			pixels[position] = bgra ? rgb[2] : rgb[0];
			pixels[position + 1] = rgb[1];
			pixels[position + 2] = bgra ? rgb[0] : rgb[2];
			pixels[position + 3] = 255;
			position += 4;
			consumed += 3;
		}
	}
}
