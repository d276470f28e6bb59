/*
 * Converts between PNG files and tightly packed 8-bit RGB images through libpng's simplified API,
 * whose begin and finish calls share one png_image.
 */
#include "support/PngFile.h"

#include <png.h>

bool readPngFile(const std::string& path, ConformanceImage& image)
{
	image = ConformanceImage();
	png_image png{};
	png.version = PNG_IMAGE_VERSION;
	if(!png_image_begin_read_from_file(&png, path.c_str()))
		return false;
	// Set between the two read calls, because PNG_IMAGE_SIZE depends on the format: a 2 by 2
	// picture needs 12 bytes in RGB.
	png.format = PNG_FORMAT_RGB;
	std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
	if(!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr))
	{
		png_image_free(&png);
		return false;
	}
	image.width = std::int32_t(png.width);
	image.height = std::int32_t(png.height);
	image.rgb = std::move(rgb);
	return true;
}

bool writePngFile(const std::string& path, const ConformanceImage& image)
{
	png_image png{};
	png.version = PNG_IMAGE_VERSION;
	png.width = png_uint_32(image.width);
	png.height = png_uint_32(image.height);
	png.format = PNG_FORMAT_RGB;
	return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}
