/*
 * Unpacks a compressed bitmap font into memory and fills the glyph slots for the character codes 0
 * to 255. The directory at the front gives the places of the metrics, bitmap and encoding tables,
 * which are read in that order. The encoding table turns a code into a glyph index, and that index
 * picks both the metrics and the bitmap offset from which readGlyph unpacks the pixels. A failure
 * can leave some slots filled, so the font is usable only after a true result.
 */
#include "PcfFont.h"

#include <zlib.h>

#include <cstdint>

namespace
{
// Table types and format bits of the portable compiled font format.
const std::uint32_t PCF_METRICS = 1 << 2;
const std::uint32_t PCF_BITMAPS = 1 << 3;
const std::uint32_t PCF_BDF_ENCODINGS = 1 << 5;
// This and the next bit belong to a table's format word. They have the same values as two of the
// table types above but are tested on a different number.
const std::uint32_t PCF_BYTE_MSB_FIRST = 1 << 2;
const std::uint32_t PCF_BIT_MSB_FIRST = 1 << 3;
const std::uint32_t PCF_COMPRESSED_METRICS = 0x100;

bool readGzipFile(const std::string& path, std::string& bytes)
{
	gzFile file = gzopen(path.c_str(), "rb");
	if(!file)
		return false;
	char buffer[16384];
	int got;
	while((got = gzread(file, buffer, sizeof(buffer))) > 0)
		bytes.append(buffer, static_cast<size_t>(got));
	// gzread gives 0 at the end of the data and a negative number on an error, so the last result
	// tells the two apart. After an error the string may hold part of the data.
	bool complete = got == 0;
	gzclose(file);
	return complete;
}

// The table directory of a font file is always stored least significant byte first.
std::uint32_t leastSignificantFirst32(const std::string& bytes, size_t offset)
{
	// Does no bounds check: the caller must know that four bytes lie at the offset.
	std::uint32_t value = 0;
	for(int i = 3; i >= 0; --i)
		value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
	return value;
}

// Reads integers of one table, in the table's byte order. A read past the end sets `failed` and
// gives 0, so a parser checks the flag once at the end of a table.
class TableReader
{
public:
	TableReader(const std::string& bytes, size_t offset) : m_bytes(bytes), m_position(offset)
	{
		// The format word is read least significant byte first whatever the table's order, because
		// the order is known only once this word has been read.
		m_format = read32(false);
		m_msbFirst = (m_format & PCF_BYTE_MSB_FIRST) != 0;
	}

	std::uint32_t format() const { return m_format; }
	bool failed() const { return m_failed; }
	size_t position() const { return m_position; }

	std::uint32_t read32() { return read32(m_msbFirst); }
	int read16()
	{
		std::uint32_t value = readBytes(2, m_msbFirst);
		// Extends the sign, so 0xFFFE gives -2. Callers that need an unsigned number cast the
		// result back to 16 bits.
		return static_cast<std::int16_t>(value);
	}
	int read8() { return static_cast<int>(readBytes(1, false)); }
	// Does not check the end; a later read or the check in readGlyph does.
	void skip(size_t count) { m_position += count; }

private:
	std::uint32_t read32(bool msbFirst) { return readBytes(4, msbFirst); }
	std::uint32_t readBytes(int count, bool msbFirst)
	{
		// The first test keeps the unsigned subtraction from wrapping when skip has moved past the
		// end.
		if(m_position > m_bytes.size() || m_bytes.size() - m_position < size_t(count))
		{
			m_failed = true;
			return 0;
		}
		std::uint32_t value = 0;
		for(int i = 0; i < count; ++i)
		{
			std::uint32_t byte = static_cast<unsigned char>(m_bytes[m_position + i]);
			// The bytes 01 02 give 0x0102 with the most significant byte first, otherwise 0x0201.
			value |= msbFirst ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
		}
		m_position += count;
		return value;
	}

	// Held by reference: the file's bytes must outlive the reader.
	const std::string& m_bytes;
	size_t m_position;
	std::uint32_t m_format = 0;
	bool m_msbFirst = false;
	bool m_failed = false;
};

struct Metrics
{
	int left, right, ascent, descent;
};

bool readMetrics(TableReader& table, std::vector<Metrics>& metrics)
{
	bool compressed = (table.format() & PCF_COMPRESSED_METRICS) != 0;
	// A compressed table has a 16-bit count; the cast keeps counts from 0x8000 up from turning
	// negative. The failure test in the loop stops a count larger than the table.
	std::uint32_t count = compressed ? static_cast<std::uint16_t>(table.read16()) : table.read32();
	for(std::uint32_t i = 0; i < count && !table.failed(); ++i)
	{
		Metrics m;
		if(compressed)
		{
			// Compressed values are bytes shifted by 0x80, so 0x86 means 6 and 0x7E means -2.
			m.left = table.read8() - 0x80;
			m.right = table.read8() - 0x80;
			// The value is not used, but it must be read to reach the next one.
			table.read8();
			m.ascent = table.read8() - 0x80;
			m.descent = table.read8() - 0x80;
		}
		else
		{
			m.left = table.read16();
			m.right = table.read16();
			table.read16();
			m.ascent = table.read16();
			m.descent = table.read16();
			table.read16();
		}
		metrics.push_back(m);
	}
	return !table.failed();
}

bool readGlyph(const std::string& bytes, size_t bitmapStart, std::uint32_t format, std::uint32_t offset,
	const Metrics& metrics, FontGlyph& glyph)
{
	glyph.left = metrics.left;
	glyph.right = metrics.right;
	glyph.ascent = metrics.ascent;
	glyph.descent = metrics.descent;
	if(glyph.width() < 0 || glyph.height() < 0)
		return false;
	// The low two format bits give the row padding as a power of two: 0 to 3 mean 1, 2, 4 or 8
	// bytes. A glyph 6 pixels wide needs 1 byte a row, which a padding of 4 rounds up to 4.
	size_t pad = size_t(1) << (format & 3);
	size_t rowBytes = (size_t(glyph.width()) + 7) / 8;
	rowBytes = (rowBytes + pad - 1) / pad * pad;
	size_t start = bitmapStart + offset;
	if(start > bytes.size() || (bytes.size() - start) < rowBytes * glyph.height())
		return false;
	glyph.ink.assign(size_t(glyph.width()) * glyph.height(), 0);
	bool msbBitFirst = (format & PCF_BIT_MSB_FIRST) != 0;
	for(int row = 0; row < glyph.height(); ++row)
		for(int column = 0; column < glyph.width(); ++column)
		{
			unsigned char byte = static_cast<unsigned char>(bytes[start + row * rowBytes + column / 8]);
			// With the most significant bit first, column 9 is bit 6 of the row's second byte.
			int bit = msbBitFirst ? 7 - column % 8 : column % 8;
			glyph.ink[size_t(row) * glyph.width() + column] = (byte >> bit) & 1;
		}
	glyph.present = true;
	return true;
}
}

bool loadPcfFont(const std::string& path, BitmapFont& font, std::string& error)
{
	std::string bytes;
	if(!readGzipFile(path, bytes))
	{
		error = "cannot read the font file '" + path + "'";
		return false;
	}
	// Set in advance for the failures below and cleared on success.
	error = "'" + path + "' is not a usable portable compiled font";
	if(bytes.size() < 8 || bytes.compare(0, 4, "\1fcp") != 0)
		return false;

	std::uint32_t tableCount = leastSignificantFirst32(bytes, 4);
	// Dividing avoids an overflow from a huge count, and passing this test keeps the directory
	// reads below within the file.
	if((bytes.size() - 8) / 16 < tableCount)
		return false;
	size_t metricsOffset = 0, bitmapsOffset = 0, encodingsOffset = 0;
	for(std::uint32_t i = 0; i < tableCount; ++i)
	{
		size_t entry = 8 + size_t(i) * 16;
		std::uint32_t type = leastSignificantFirst32(bytes, entry);
		std::uint32_t offset = leastSignificantFirst32(bytes, entry + 12);
		if(type == PCF_METRICS)
			metricsOffset = offset;
		else if(type == PCF_BITMAPS)
			bitmapsOffset = offset;
		else if(type == PCF_BDF_ENCODINGS)
			encodingsOffset = offset;
	}
	// 0 can stand for a table that was not found, since the file's header occupies that place.
	if(!metricsOffset || !bitmapsOffset || !encodingsOffset)
		return false;

	TableReader metricsTable(bytes, metricsOffset);
	std::vector<Metrics> metrics;
	if(!readMetrics(metricsTable, metrics))
		return false;

	TableReader bitmaps(bytes, bitmapsOffset);
	std::uint32_t bitmapFormat = bitmaps.format();
	// Only byte-wide scan units keep the bit order independent of the byte order.
	if(((bitmapFormat >> 4) & 3) != 0)
		return false;
	std::uint32_t glyphCount = bitmaps.read32();
	// One glyph index is used for both lists, so they must be equally long.
	if(glyphCount != metrics.size())
		return false;
	std::vector<std::uint32_t> offsets;
	for(std::uint32_t i = 0; i < glyphCount && !bitmaps.failed(); ++i)
		offsets.push_back(bitmaps.read32());
	// Steps over four 32-bit numbers; the glyph offsets count from the byte after them.
	bitmaps.skip(16);
	if(bitmaps.failed())
		return false;
	size_t bitmapStart = bitmaps.position();

	TableReader encodings(bytes, encodingsOffset);
	int firstCode = encodings.read16();
	int lastCode = encodings.read16();
	int firstRow = encodings.read16();
	int lastRow = encodings.read16();
	encodings.read16();
	// Accepts fonts with single-byte codes, whose only row is 0.
	if(encodings.failed() || firstRow != 0 || lastRow != 0 || firstCode < 0 || lastCode < firstCode)
		return false;
	for(int code = firstCode; code <= lastCode; ++code)
	{
		std::uint32_t glyphIndex = static_cast<std::uint16_t>(encodings.read16());
		if(encodings.failed())
			return false;
		// 0xFFFF marks a code without a glyph, and its slot stays not present. The index has been
		// read by now, so skipping a code keeps the table in step.
		if(code > 255 || glyphIndex == 0xFFFF)
			continue;
		if(glyphIndex >= glyphCount ||
			!readGlyph(bytes, bitmapStart, bitmapFormat, offsets[glyphIndex], metrics[glyphIndex], font.glyphs[code]))
			return false;
	}
	error.clear();
	return true;
}
