#pragma once

// The GL entry points of the OpenGL legacy back end. The program links no GL library: every
// function is fetched from the driver through SDL when the device is made. The prototypes of SDL's
// GL header only lend their types (through decltype) to the pointers below; nothing calls them.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <SDL_opengl.h>

// The fixed-function core every OpenGL 1.2 driver has.
#define QUELLMARK_GL_CORE_FUNCTIONS(X) \
	X(glBindTexture) X(glGenTextures) X(glDeleteTextures) X(glTexImage2D) X(glTexSubImage2D) X(glTexParameteri) \
	X(glTexEnvi) X(glPixelStorei) X(glDrawBuffer) X(glReadBuffer) X(glCopyTexSubImage2D) X(glPolygonMode) \
	X(glEnable) X(glDisable) X(glEnableClientState) X(glDisableClientState) X(glDrawArrays) X(glDrawElements) \
	X(glBlendFunc) X(glColorMask) X(glTexCoordPointer) X(glVertexPointer) X(glColorPointer) X(glReadPixels) \
	X(glGetIntegerv) X(glLoadIdentity) X(glMatrixMode) X(glOrtho) X(glViewport) X(glScissor) X(glGetString) \
	X(glGetError)

// Render targets, by the core (ARB) name and the name of the older EXT extension; both have the
// same signatures.
#define QUELLMARK_GL_FRAMEBUFFER_FUNCTIONS(X) \
	X(glGenFramebuffers, glGenFramebuffersEXT) X(glDeleteFramebuffers, glDeleteFramebuffersEXT) \
	X(glFramebufferTexture2D, glFramebufferTexture2DEXT) X(glBindFramebuffer, glBindFramebufferEXT) \
	X(glCheckFramebufferStatus, glCheckFramebufferStatusEXT)

// The shader objects of the sharpen pass.
#define QUELLMARK_GL_SHADER_FUNCTIONS(X) \
	X(glAttachObjectARB) X(glCompileShaderARB) X(glCreateProgramObjectARB) X(glCreateShaderObjectARB) \
	X(glDeleteObjectARB) X(glGetObjectParameterivARB) X(glGetUniformLocationARB) X(glLinkProgramARB) \
	X(glShaderSourceARB) X(glUniform1iARB) X(glUniform2fARB) X(glUseProgramObjectARB)

struct OpenglFunctions
{
#define QUELLMARK_GL_MEMBER(name) decltype(&::name) name = nullptr;
#define QUELLMARK_GL_FRAMEBUFFER_MEMBER(name, extensionName) decltype(&::name) name = nullptr;
	QUELLMARK_GL_CORE_FUNCTIONS(QUELLMARK_GL_MEMBER)
	QUELLMARK_GL_FRAMEBUFFER_FUNCTIONS(QUELLMARK_GL_FRAMEBUFFER_MEMBER)
	QUELLMARK_GL_SHADER_FUNCTIONS(QUELLMARK_GL_MEMBER)
#undef QUELLMARK_GL_FRAMEBUFFER_MEMBER
#undef QUELLMARK_GL_MEMBER
};
