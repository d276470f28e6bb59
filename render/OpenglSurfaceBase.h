#pragma once

#include "render/GpuTextureSize.h"
#include "render/HeldTexelWrites.h"
#include "render/KeptFrame.h"
#include "render/OpenglShared.h"
#include "render/TextureRecordSurface.h"

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>

// A texture of an OpenGL back end: its GL name and, for a render target drawn into through a
// framebuffer object, that framebuffer. It holds a texture while name is not 0.
struct OpenglTexture : GpuTextureSize
{
	GLuint name = 0;
	GLuint framebuffer = 0;

	bool isValid() const { return name != 0; }
};

// The texel layout of an OpenGL back end: the internal format its textures are made with, and the
// format and type its pixels come in.
struct OpenglTexelFormat
{
	GLint internalFormat;
	GLenum format;
	GLenum type;
};

// What the two OpenGL back ends do alike through their own entry-point table Gl: their textures,
// the viewport of the current target, the device's names and the frame kept for a screenshot.
template<class Gl>
class OpenglSurfaceBase : public TextureRecordSurface<OpenglTexture>
{
public:
	const char* getApiText() override { return m_apiText.c_str(); }
	const char* getAdapterName() override { return m_adapterName.c_str(); }

	// The drawable's back buffer is undefined once swapped: while keeping is on, every frame is
	// read before the swap.
	std::uint8_t* readScreenPixels(std::int32_t& width, std::int32_t& height, bool& bgra) override
	{
		bgra = m_bgra;
		return copyKeptFrame(m_keptFrame, width, height);
	}
	void keepPresentedFrames(bool keep) override { m_keptFrame.wanted = keep; }
	std::size_t heldTexelBytes() const override { return m_heldTexels.storageBytes(); }

	void onResize(std::int32_t width, std::int32_t height) override
	{
		coverViewport(width, height);
		if(m_context && SDL_GL_GetCurrentContext() == m_context)
			resetRenderState();
	}

protected:
	// Their smooth light map ends where the plain one does, as the software back end's does, so
	// that they draw the same picture.
	OpenglSurfaceBase(const char* engineName, std::int32_t textureSlots, const OpenglTexelFormat& texels, bool bgra) :
		TextureRecordSurface(engineName, textureSlots, bgra, LightMapRightEdge::LastColumn), m_texels(texels),
		m_heldTexels([this](TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width,
						 std::int32_t height, const std::uint8_t* pixels) {
			uploadTexelRect(m_gl, GLuint(texture), x, y, width, height, m_texels.format, m_texels.type, pixels);
		}, m_making)
	{
	}

	// Sets the context's whole drawing state, the viewport included.
	virtual void resetRenderState() = 0;
	// Applies the viewport of the current target.
	virtual void applyViewport() = 0;

	// Makes the texture anew with allocatedWidth x allocatedHeight texels, of which width x height
	// are used; with framebuffer set it gets a framebuffer object, and restoreFramebuffer is bound
	// again afterwards.
	BatchTexture makeTexture(OpenglTexture& texture, std::int32_t width, std::int32_t height,
		std::int32_t allocatedWidth, std::int32_t allocatedHeight, bool linear, bool framebuffer,
		GLuint restoreFramebuffer, const std::uint8_t* pixels)
	{
		deleteTexture(texture);
		clearOpenglErrors(m_gl);
		texture.setSize(width, height, allocatedWidth, allocatedHeight);
		m_gl.glGenTextures(1, &texture.name);
		m_gl.glBindTexture(GL_TEXTURE_2D, texture.name);
		setTextureSampling(m_gl, linear);
		m_gl.glTexImage2D(GL_TEXTURE_2D, 0, m_texels.internalFormat, allocatedWidth, allocatedHeight, 0,
			m_texels.format, m_texels.type, nullptr);
		bool failed = framebuffer && !attachFramebuffer(m_gl, texture.name, restoreFramebuffer, texture.framebuffer);
		if(failed || m_gl.glGetError() != GL_NO_ERROR)
		{
			deleteTexture(texture);
			return {};
		}
		// Nothing can have drawn a texture just made: its pixels need not wait for the next draw.
		if(pixels)
			uploadTexelRect(m_gl, texture.name, 0, 0, width, height, m_texels.format, m_texels.type, pixels);
		return texture.drawnAs(texture.name);
	}

	void deleteTexture(OpenglTexture& texture) { deleteTextureAndFramebuffer(m_gl, texture.name, texture.framebuffer); }

	// Makes target (null: the window) the current target with a viewport over width x height of
	// it.
	void setTarget(const OpenglTexture* target, std::int32_t width, std::int32_t height)
	{
		m_currentTarget = target;
		coverViewport(width, height);
		applyViewport();
	}

	// The renderer string, which a driver may leave out, as the adapter name.
	void readAdapterName()
	{
		const char* renderer = reinterpret_cast<const char*>(m_gl.glGetString(GL_RENDERER));
		m_adapterName = renderer ? renderer : "";
	}

	// Called at the end of a frame with the drawable of width x height pixels bound.
	void keepPresentedFrame(std::int32_t width, std::int32_t height)
	{
		keepFrame(m_gl, m_keptFrame, width, height, m_texels.format, m_texels.type);
	}

	// GpuCacheDevice: the atlas pages and automap areas are plain nearest textures named by their
	// GL name. Their writes wait for the next draw (see HeldTexelWrites), and for the texture's
	// deletion, after which its name may be given to another.
	TextureHandle createCacheTexture(std::int32_t width, std::int32_t height) override
	{
		const TextureHandle texture = TextureRecordSurface::createCacheTexture(width, height);
		if(texture)
			m_heldTexels.made(texture);
		return texture;
	}
	void deleteCacheTexture(TextureHandle texture) override
	{
		m_heldTexels.writeAll();
		deleteTextureName(m_gl, texture);
	}
	bool uploadTexels(TextureHandle texture, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
		const std::uint8_t* pixels) override
	{
		m_heldTexels.hold(texture, x, y, width, height, pixels);
		return true;
	}
	void drawQuads(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) final
	{
		m_heldTexels.writeAll();
		drawBatch(textures, textureCount, vertices, vertexCount, indexCount);
	}
	// GpuCacheDevice::drawQuads, once the textures hold what was written into them.
	virtual void drawBatch(const TextureHandle* textures, std::int32_t textureCount, const BatchVertex* vertices,
		std::int32_t vertexCount, std::int32_t indexCount) = 0;

	Gl m_gl;
	SDL_GLContext m_context = nullptr;
	std::string m_apiText;
	std::string m_adapterName;
	KeptFrame m_keptFrame;

	const OpenglTexture* m_currentTarget = nullptr;
	std::int32_t m_viewportX = 0;
	std::int32_t m_viewportY = 0;
	std::int32_t m_viewportWidth = 0;
	std::int32_t m_viewportHeight = 0;

private:
	void coverViewport(std::int32_t width, std::int32_t height)
	{
		m_viewportX = 0;
		m_viewportY = 0;
		m_viewportWidth = width;
		m_viewportHeight = height;
	}

	const OpenglTexelFormat m_texels;
	HeldTexelWrites m_heldTexels;
};
