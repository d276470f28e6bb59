#pragma once

#include "render/OpenglCoreFunctions.h"
#include "render/OpenglSurfaceBase.h"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OpenglCoreProgram
{
	GLuint program = 0;
	GLuint vertexShader = 0;
	GLuint fragmentShader = 0;
	GLint projection = -1;
};

// The OpenGL 4.0 core-profile back end. Everything is a textured, vertex-coloured quad of the
// shared quad batch, drawn by one GLSL 1.50 program: a batch mixes up to 16 textures (pictures,
// atlas pages, automap areas) in one vertex upload, and each run of quads of one texture is a draw
// with that texture bound. Untextured quads sample a 1x1 white texture. Textures hold blue-green-red-alpha pixels, and the screen
// reads back in that order.
class SurfaceOpenglCore : public OpenglSurfaceBase<OpenglCoreFunctions>
{
public:
	SurfaceOpenglCore();
	~SurfaceOpenglCore() override;
	SurfaceOpenglCore(const SurfaceOpenglCore&) = delete;
	SurfaceOpenglCore& operator=(const SurfaceOpenglCore&) = delete;

	bool createDevice() override;
	const char* getEngineName() override { return "OpenGL Core"; }
	std::uint32_t getMemoryMB() override { return m_memory; }
	void Init() override;

	void beginFrame() override;
	void endFrame() override;

	void beginScreen() override;
	void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
	void resetClipRect() override;

private:
	// The batch's draws (GpuCacheDevice::drawQuads): its texture 0 is the white texture.
	void drawBatch(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) override;

	// GameViewSurface: the game view and the prescale target are textures with framebuffers; the
	// light maps multiply with the white texture on unit 0.
	bool bindGameViewTarget() override;
	void bindPrescaleTarget() override;
	void replacePixels(bool replace) override;
	bool beginSharpening(float stepX, float stepY) override;
	void endSharpening() override;
	bool beginLightMap() override;
	void endLightMap() override;
	void drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength) override;

	bool compileShader(GLuint& shader, const char* source, bool vertex);
	bool linkProgram(OpenglCoreProgram& program, GLuint vertexShader, GLuint fragmentShader);
	void useProgram(const OpenglCoreProgram& program);
	void deleteProgram(OpenglCoreProgram& program);
	void deleteShader(GLuint& shader);
	void queryVideoMemory();

	BatchTexture createTexture(OpenglTexture& texture, std::int32_t width, std::int32_t height, bool linear,
		bool renderTarget, const std::uint8_t* pixels) override;
	void uploadVertices(const void* bytes, std::size_t length);

	void resetRenderState() override;
	void applyViewport() override;
	// Makes a texture's framebuffer (or the window's, for null) the target with a viewport over it.
	void bindTarget(const OpenglTexture* target, std::int32_t width, std::int32_t height);
	void setBlend(GLenum colorSource, GLenum colorDestination, GLenum alphaSource, GLenum alphaDestination);
	void setDefaultBlend();

	OpenglCoreProgram m_mainProgram;
	OpenglCoreProgram m_sharpenProgram;
	GLuint m_vertexShader = 0;
	GLuint m_fragmentShader = 0;
	GLuint m_sharpenFragmentShader = 0;
	GLint m_textureSizeLocation = -1;
	bool m_sharpeningAvailable = false;

	GLuint m_defaultFramebuffer = 0;
	std::uint32_t m_memory = 0;

	OpenglTexture m_whiteTexture;

	GLuint m_vertexArray = 0;
	GLuint m_indexBuffer = 0;
	GLuint m_vertexBuffer = 0;
	std::size_t m_vertexBufferCapacity = 0;
	// The plain light map's strips, kept between frames so that steady frames allocate nothing.
	std::vector<GLint> m_stripFirsts;
	std::vector<GLsizei> m_stripCounts;
};
