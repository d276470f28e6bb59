#pragma once

#include "render/BatchVertex.h"
#include "render/KeptFrame.h"
#include "render/TextAndTileLayout.h"

// Both entry-point tables take their types from the prototypes, whichever header comes first.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <SDL_opengl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// What the two OpenGL back ends do alike: calls that read the same in an OpenGL 1.2 context and a
// 4.0 core context. Gl is the caller's own entry-point table; every member used here has the same
// name and type in both tables.

// Drops the errors of earlier calls, so the next glGetError speaks only of what follows.
template<class Gl>
void clearOpenglErrors(const Gl& gl)
{
	while(gl.glGetError() != GL_NO_ERROR)
	{
	}
}

// Filter and edge clamping of the texture bound to GL_TEXTURE_2D.
template<class Gl>
void setTextureSampling(const Gl& gl, bool linear)
{
	GLint filter = linear ? GL_LINEAR : GL_NEAREST;
	gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
	gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
	gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Makes framebuffer a render target drawing into texture, then binds restoreFramebuffer again.
// False when the driver calls the result incomplete; framebuffer is set either way.
template<class Gl>
bool attachFramebuffer(const Gl& gl, GLuint texture, GLuint restoreFramebuffer, GLuint& framebuffer)
{
	gl.glGenFramebuffers(1, &framebuffer);
	gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
	GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
	gl.glBindFramebuffer(GL_FRAMEBUFFER, restoreFramebuffer);
	return status == GL_FRAMEBUFFER_COMPLETE;
}

// Deletes what of the pair exists and zeroes both names.
template<class Gl>
void deleteTextureAndFramebuffer(const Gl& gl, GLuint& texture, GLuint& framebuffer)
{
	if(framebuffer)
		gl.glDeleteFramebuffers(1, &framebuffer);
	if(texture)
		gl.glDeleteTextures(1, &texture);
	framebuffer = 0;
	texture = 0;
}

// The texture name behind a shared cache's handle.
template<class Gl>
void deleteTextureName(const Gl& gl, std::uint64_t handle)
{
	GLuint name = GLuint(handle);
	gl.glDeleteTextures(1, &name);
}

// Writes width x height pixels, rows packed top to bottom, into texture with their top-left corner
// at (x, y); format and type give the caller's byte order.
template<class Gl>
void uploadTexelRect(const Gl& gl, GLuint texture, std::int32_t x, std::int32_t y, std::int32_t width,
	std::int32_t height, GLenum format, GLenum type, const std::uint8_t* pixels)
{
	gl.glBindTexture(GL_TEXTURE_2D, texture);
	gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
	gl.glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, type, pixels);
}

// The height of the window's drawable in pixels: GL counts window rows from the bottom.
std::int32_t getOpenglDrawableHeight();

// Clips to the rectangle (x, y, w, h) of the current viewport, in top-down pixels. A render target
// is addressed top-down already; the window is flipped.
template<class Gl>
void setScissorRect(const Gl& gl, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
	std::int32_t viewportX, std::int32_t viewportY, bool renderTarget)
{
	gl.glEnable(GL_SCISSOR_TEST);
	if(renderTarget)
		gl.glScissor(x + viewportX, y + viewportY, w, h);
	else
		gl.glScissor(x + viewportX, getOpenglDrawableHeight() - viewportY - y - h, w, h);
}

// Turns rows of rowBytes over (GL reads the bottom row first); an odd middle row stays.
void flipRows(std::vector<std::uint8_t>& pixels, std::size_t rowBytes, std::int32_t height);

// Called at the end of a frame, before the swap, with the drawable bound: reads it into frame
// (width x height pixels in format and type, 4 bytes each) when wanted, and otherwise only drops
// the earlier copy, so that nothing is read or held while no one asks.
template<class Gl>
void keepFrame(const Gl& gl, KeptFrame& frame, std::int32_t width, std::int32_t height, GLenum format, GLenum type)
{
	frame.pixels.clear();
	frame.width = 0;
	frame.height = 0;
	if(!frame.wanted || width <= 0 || height <= 0)
		return;
	clearOpenglErrors(gl);
	std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
	gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
	gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
	gl.glReadPixels(0, 0, width, height, format, type, pixels.data());
	if(gl.glGetError() != GL_NO_ERROR)
		return;
	flipRows(pixels, std::size_t(width) * 4, height);
	frame.pixels = std::move(pixels);
	frame.width = width;
	frame.height = height;
}

// A copy of the kept frame from SDL_malloc, or nullptr when no frame is kept.
std::uint8_t* copyKeptFrame(const KeptFrame& frame, std::int32_t& width, std::int32_t& height);
