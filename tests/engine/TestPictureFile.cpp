/*
 * Points the program's picture file globals at a temporary Data2.bin. The constructors save path,
 * signature and count before open() changes them, and the destructor writes them back. A failed
 * write or open is reported as a test failure, and construction goes on.
 */
#include "TestPictureFile.h"

#include "engine/Globals.h"
#include "engine/PictureFile.h"
#include "tools/make_assets/DemoAssets.h"
#include "tools/make_assets/PictureWriter.h"

#include <gtest/gtest.h>

TestPictureFile::TestPictureFile()
	: m_path(m_folder.file("Data2.bin")), m_savedPath(g_pictureFile), m_savedSignature(g_pictureSignature),
	  m_savedCount(g_pictureCount)
{
	std::string error;
	if(!writeDemoAssets(m_folder.path(), 772, error))
		ADD_FAILURE() << "cannot write the demo assets: " << error;
	open();
}

TestPictureFile::TestPictureFile(const std::vector<Canvas>& pictures)
	: m_path(m_folder.file("Data2.bin")), m_savedPath(g_pictureFile), m_savedSignature(g_pictureSignature),
	  m_savedCount(g_pictureCount)
{
	writeWholeFile(m_path, writePictureFile(0x12345678, pictures));
	open();
}

TestPictureFile::~TestPictureFile()
{
	// The globals alone are put back; openPictureFile() does not run again.
	g_pictureFile = m_savedPath;
	g_pictureSignature = m_savedSignature;
	g_pictureCount = m_savedCount;
}

void TestPictureFile::open()
{
	g_pictureFile = m_path;
	if(!openPictureFile())
		ADD_FAILURE() << "cannot open " << m_path;
}
