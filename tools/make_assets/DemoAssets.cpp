#include "DemoAssets.h"

#include "Background.h"
#include "FontSheets.h"
#include "PictureWriter.h"
#include "Skin.h"

#include <cstdio>

namespace
{
// The tutorial hints cut their pictures from the first 903 x 975 pixels of picture 1.
const int TUTORIAL_SHEET_WIDTH = 928;
const int TUTORIAL_SHEET_HEIGHT = 992;

Canvas makeTutorialSheet()
{
	Canvas sheet(TUTORIAL_SHEET_WIDTH, TUTORIAL_SHEET_HEIGHT);
	sheet.fill(0, 0, sheet.width(), sheet.height(), {58, 62, 70, 255});
	return sheet;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if(!file)
		return false;
	bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	return std::fclose(file) == 0 && written;
}
}

bool makeDemoPictures(std::vector<Canvas>& pictures, std::string& error)
{
	pictures.assign(6, Canvas(0, 0));
	if(!makeBackground(pictures[0], error))
		return false;
	pictures[1] = makeTutorialSheet();
	pictures[3] = makeSkin();
	const int fontPictures[3] = {2, 4, 5};
	for(int font = 0; font < 3; ++font)
		if(!makeFontSheet(font, pictures[fontPictures[font]], error))
			return false;
	return true;
}

bool writeDemoAssets(const std::string& folder, std::string& error)
{
	std::vector<Canvas> pictures;
	if(!makeDemoPictures(pictures, error))
		return false;
	std::string path = folder + "Data2.bin";
	if(!writeFile(path, writePictureFile(DEMO_PICTURE_SIGNATURE, pictures)))
	{
		error = "cannot write '" + path + "'";
		return false;
	}
	return true;
}
