#pragma once

#include "render/OpenglFunctions.h"
#include "render/OpenglSurfaceBase.h"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OpenglProgram
{
	GLhandleARB program = 0;
	GLhandleARB vertexShader = 0;
	GLhandleARB fragmentShader = 0;
};

// What the back end pretends its driver lacks, so that the paths for weaker drivers run on any
// machine. Tests set it before createDevice; the default hides nothing.
struct OpenglDriverLimits
{
	// An entry point fetched as if the driver had none by this name.
	std::string missingFunction;
	bool noFramebufferObjects = false;
	bool noNonPowerOfTwoTextures = false;
	// 0: the driver's own maximum; else the smaller of the two.
	std::int32_t maxTextureSize = 0;
};

// The OpenGL legacy back end: an OpenGL 1.2 context without a profile, the fixed-function pipeline
// and client-side vertex arrays. Every picture, glyph, sprite and rectangle is a quad of the shared
// quad batch, one texture per draw. Framebuffer objects, non-power-of-two textures, auxiliary
// buffers and the sharpen shader are used when the driver has them.
//
// [SECTION] Device, texts and resources
// [SECTION] Frame, targets and game view
// [SECTION] Test seams
// [SECTION] Internals
class SurfaceOpengl : public OpenglSurfaceBase<OpenglFunctions>
{
public:
	SurfaceOpengl();
	~SurfaceOpengl() override;
	SurfaceOpengl(const SurfaceOpengl&) = delete;
	SurfaceOpengl& operator=(const SurfaceOpengl&) = delete;

	// [SECTION] Device, texts and resources

	bool createDevice() override;
	const char* getEngineName() override { return "OpenGL Legacy"; }
	std::uint32_t getMemoryMB() override { return m_videoMemoryMB; }
	void Init() override;

	// [SECTION] Frame, targets and game view

	void beginFrame() override;
	void endFrame() override;
	void beginScreen() override;
	void setClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
	void resetClipRect() override;

	// [SECTION] Test seams

	// Applies to every createDevice from now on.
	static void setDriverLimits(const OpenglDriverLimits& limits);
	// Indexed draws issued since the device was made: one per flush of the quad batch.
	std::uint32_t getDrawCallCount() const { return m_drawCalls; }
	bool hasFramebufferObjects() const { return m_framebufferObjects; }
	bool hasSharpenShader() const { return m_sharpenShader; }

private:
	// [SECTION] Internals

	// The batch's draws (GpuCacheDevice::drawQuads): texture 0 draws untextured quads.
	void drawBatch(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) override;

	// GameViewSurface: the game view is a texture with a framebuffer object, or without them a
	// copy of the window's corner; the prescale target needs framebuffer objects.
	BatchTexture createTarget(ViewTarget target, std::int32_t width, std::int32_t height, bool linear) override;
	bool bindGameViewTarget() override;
	bool gameViewUpsideDown() const override { return !m_framebufferObjects; }
	void bindPrescaleTarget() override;
	void replacePixels(bool replace) override;
	bool beginSharpening(float stepX, float stepY) override;
	void endSharpening() override;
	bool beginLightMap() override;
	void endLightMap() override;
	void drawLightMapStrips(const std::vector<BatchVertex>& vertices, std::int32_t stripLength) override;

	bool fetchFunctions();
	void buildSharpenShader();
	void readVideoMemory();

	// Without non-power-of-two textures the allocated size is the asked size rounded up to powers
	// of two.
	BatchTexture createTexture(OpenglTexture& texture, std::int32_t width, std::int32_t height, bool linear,
		bool renderTarget, const std::uint8_t* pixels) override;

	// Draws one quad at once with the blend (GL_ONE, GL_ZERO): the texture replaces what is below.
	void drawReplacingQuad(const OpenglTexture& texture, const BatchVertex (&corners)[4]);
	void flushBatch() { m_batch.flush(); }
	void applyViewport() override;
	void resetRenderState() override;

	bool buildProgram(OpenglProgram& program, const char* vertexSource, const char* fragmentSource);
	void deleteProgram(OpenglProgram& program);
	void saveScreenRegion(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
	void restoreScreenRegion(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

	std::vector<std::uint16_t> m_indices;
	OpenglTexture m_savedScreen;

	OpenglProgram m_sharpenProgram;
	GLint m_textureSizeLocation = -1;
	std::uint32_t m_videoMemoryMB = 0;
	std::uint32_t m_drawCalls = 0;


	bool m_framebufferObjects = false;
	bool m_auxiliaryBuffer = false;
	bool m_nonPowerOfTwo = false;
	bool m_sharpenShader = false;
};
