#pragma once

#include "support/TempFolder.h"
#include "tools/make_assets/Canvas.h"

#include <vector>

// A classic sprite file written from 32 x 32 canvases (sprite n is canvas n - 1) into a temporary
// folder and loaded as the global sprite catalog, in the layout the game session's features
// choose. The catalog is unloaded again when the object goes away.
class TestSpriteFile
{
public:
	explicit TestSpriteFile(const std::vector<Canvas>& sprites);
	~TestSpriteFile();
	TestSpriteFile(const TestSpriteFile&) = delete;
	TestSpriteFile& operator=(const TestSpriteFile&) = delete;

	const std::string& path() const { return m_path; }

private:
	TempFolder m_folder;
	std::string m_path;
};

// A 32 x 32 sprite of one colour; alpha 0 leaves it transparent.
Canvas solidSprite(Rgba color);
